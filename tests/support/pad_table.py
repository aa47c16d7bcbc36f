"""A game pad against the key bits the game reads, the same table in every drawn program's tests.

The programs write the frame's key sample to the shell's trace whenever it changes
({"event":"frame-keys","bits":N}, bits as in src/engine/key_sample.h), so a test sees exactly
what the game read. A harness's pad driver offers set(control, value) with the controls named
as in the standard layout: the buttons south, east, west, north, leftshoulder, rightshoulder,
lefttrigger, righttrigger, back, start, leftstick, rightstick, up, down, left, right, guide (value
1 held, 0 let go) and the axes leftx, lefty, rightx, righty (-1 to 1, right and down positive)."""

import time

from polling import wait_until

LEFT, RIGHT, UP, DOWN, SPACE, ENTER, F1 = 1, 2, 4, 8, 16, 32, 64
# The game's keys; bit 128 says the window is not in front.
GAME_BITS = 127

# (what, control, value, the key bits it holds). Guide and the left shoulder open the menu
# instead (the shell's tests by pad), and Back only once held for a second (below).
KEY_TABLE = [
    ("d-pad left", "left", 1, LEFT),
    ("d-pad right", "right", 1, RIGHT),
    ("d-pad up", "up", 1, UP),
    ("d-pad down", "down", 1, DOWN),
    ("left stick left", "leftx", -1, LEFT),
    ("left stick right", "leftx", 1, RIGHT),
    ("left stick up", "lefty", -1, UP),
    ("left stick down", "lefty", 1, DOWN),
    ("left stick inside the dead zone", "leftx", 0.45, 0),
    ("south", "south", 1, SPACE),
    ("start", "start", 1, ENTER),
    ("back pressed briefly", "back", 1, 0),
    ("east", "east", 1, 0),
    ("west", "west", 1, 0),
    ("north", "north", 1, 0),
    ("right shoulder", "rightshoulder", 1, 0),
    ("left trigger", "lefttrigger", 1, 0),
    ("right trigger", "righttrigger", 1, 0),
    ("left stick pressed", "leftstick", 1, 0),
    ("right stick pressed", "rightstick", 1, 0),
    ("right stick right", "rightx", 1, 0),
    ("right stick down", "righty", 1, 0),
]

# How long a control that holds nothing is watched for a key that should not come.
QUIET_SECONDS = 0.5


def frame_keys(trace, after=0):
    """The game's key bits of the frame keys traced from entry `after` on: each change."""
    return [e["bits"] & GAME_BITS for e in trace[after:] if e["event"] == "frame-keys"]


def keys_now(trace):
    """The game's key bits of the latest frame (0 before any key was traced)."""
    keys = frame_keys(trace)
    return keys[-1] if keys else 0


class PadTableChecks:
    """Mixed into a test case with trace() (the shell's trace) and self.pad (the driver)."""

    def wait_keys(self, bits, timeout=5):
        if not wait_until(lambda: keys_now(self.trace()) == bits, timeout=timeout, interval=0.05):
            self.fail("the game reads key bits %d, not %d" % (keys_now(self.trace()), bits))

    def check_key_table(self):
        self.wait_keys(0)
        for what, control, value, bits in KEY_TABLE:
            with self.subTest(control=what):
                mark = len(self.trace())
                self.pad.set(control, value)
                if bits:
                    self.wait_keys(bits)
                else:
                    time.sleep(QUIET_SECONDS)
                    self.assertEqual([k for k in frame_keys(self.trace(), mark) if k], [])
                self.pad.set(control, 0)
                self.wait_keys(0)

    def check_stick_hysteresis(self):
        """Past half its travel the stick engages; it lets go only below 0.4."""
        for value, bits in ((0.6, RIGHT), (0.45, RIGHT), (0.3, 0), (0.45, 0), (-0.6, LEFT), (0, 0)):
            self.pad.set("leftx", value)
            time.sleep(QUIET_SECONDS)
            self.assertEqual(keys_now(self.trace()), bits, "left stick at %s" % value)

    def check_back_held_for_a_new_game(self):
        """Back held gives F1 for one frame after about a second, once however long it is held."""
        mark = len(self.trace())
        self.pad.set("back", 1)
        time.sleep(0.6)
        self.assertNotIn(F1, frame_keys(self.trace(), mark), "a short press of Back")
        time.sleep(1.6)
        self.pad.set("back", 0)
        self.assertEqual(frame_keys(self.trace(), mark), [F1, 0], "Back held for 2 s")
