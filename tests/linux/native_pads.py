"""Game pads for the Linux program's tests: virtual game controllers of SDL's own inside the
program, worked through the file PLIMO_TEST_PAD names (src/front/linux/test_pad.h), and a player
that plays by pad alone (tests/support/game_player.py)."""

import os
import time

from native_harness import KEY_HOLD_MS
from game_player import GamePlayer  # noqa: I100

# The standard layout's names (tests/support/pad_table.py) as SDL's game controller names them.
SDL_BUTTONS = {
    "south": "a", "east": "b", "west": "x", "north": "y", "back": "back", "guide": "guide",
    "start": "start", "leftstick": "leftstick", "rightstick": "rightstick",
    "leftshoulder": "leftshoulder", "rightshoulder": "rightshoulder", "up": "dpup",
    "down": "dpdown", "left": "dpleft", "right": "dpright",
}
SDL_AXES = {"leftx": "leftx", "lefty": "lefty", "rightx": "rightx", "righty": "righty",
            "lefttrigger": "lefttrigger", "righttrigger": "righttrigger"}


def pad_environment(path):
    """What the program needs to take its virtual pads from path. SDL reads pads only while its
    window has the focus, unless told otherwise, as SDL's own tests tell it."""
    return {"PLIMO_TEST_PAD": path, "SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS": "1"}


class NativeTestPad:
    """One virtual pad (number 0 to 3) of the program's test file."""

    def __init__(self, path, number=0):
        self.path = path
        self.number = number

    def send(self, line):
        with open(self.path, "a") as commands:
            commands.write(line + "\n")

    def attach(self):
        self.send("attach %d" % self.number)

    def detach(self):
        self.send("detach %d" % self.number)

    def set(self, control, value):
        if control in SDL_BUTTONS:
            self.send("button %d %s %d" % (self.number, SDL_BUTTONS[control], 1 if value else 0))
        else:
            # A trigger's travel is 0 to 32767, a stick's -32768 to 32767.
            self.send("axis %d %s %d" % (self.number, SDL_AXES[control],
                                          max(-32768, min(32767, round(value * 32767)))))

    def press(self, control, hold_ms=KEY_HOLD_MS):
        self.set(control, 1)
        time.sleep(hold_ms / 1000)
        self.set(control, 0)
        time.sleep(0.05)


def new_pad_file(folder):
    path = os.path.join(folder, "test-pad")
    open(path, "w").close()
    return path


class PadPlayer(GamePlayer):
    """Plays as the keys do, by pad: South fires and starts, the d-pad walks."""

    key_hold_ms = KEY_HOLD_MS
    CONTROLS = {"space": "south", "right": "right"}

    def __init__(self, desktop, pad):
        self.desktop = desktop
        self.pad = pad

    def hold(self, key, hold_ms):
        self.pad.press(self.CONTROLS[key], hold_ms)

    def scene(self):
        return self.desktop.scene()

    def open_dialog(self):
        return self.desktop.open_dialog()
