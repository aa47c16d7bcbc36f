"""The Linux program played by game pad: a virtual game controller of SDL's own, plugged in while
the program runs, against the key bits the game reads (tests/support/pad_table.py); a pad pulled
out with a direction held lets it go and leaves the keyboard's keys alone; the menu and a dialog
worked by pad."""

import unittest

from native_harness import CMD_SEND_GAME, NativeTestCase
from native_pads import NativeTestPad, new_pad_file, pad_environment
from pad_table import LEFT, RIGHT, PadTableChecks, frame_keys, keys_now  # noqa: I100

IDOK, IDCANCEL = 1, 2
IDC_SEND_SENDER, IDC_SEND_RECIPIENT = 1014, 1017
# The send-game dialog's fields and buttons in their order of focus (its template's order).
SEND_GAME_FOCUS_ORDER = [IDOK, IDCANCEL, IDC_SEND_SENDER, IDC_SEND_RECIPIENT]


class NativePadTest(PadTableChecks, NativeTestCase):
    start_game_at_setup = False

    def setUp(self):
        super().setUp()
        path = new_pad_file(self.desktop.folder)
        self.desktop.start_game(env=pad_environment(path))
        self.pad = NativeTestPad(path)

    def trace(self):
        return self.desktop.trace()

    def plug_in(self, pad=None):
        pad = pad or self.pad
        mark = len(self.trace())
        pad.attach()
        attached = self.desktop.wait_trace(lambda e: e["event"] == "test-pad" and
                                           e["pad"] == pad.number, after=mark)
        self.assertTrue(attached["attached"])
        self.assertTrue(attached["gameController"], "SDL does not take the pad for a game controller")
        return self.desktop.wait_trace(lambda e: e["event"] == "pad" and e["connected"], after=mark)

    def press(self, control, times=1):
        for _ in range(times):
            self.pad.press(control, 100)

    def test_each_button_and_stick_gives_the_key_bits_of_the_table(self):
        connected = self.plug_in()
        self.assertEqual(connected["name"], "Plimo test pad 0")
        self.check_key_table()
        self.check_stick_hysteresis()
        self.check_back_held_for_a_new_game()

    def test_a_pad_plugged_in_during_play_and_pulled_out_with_a_direction_held_lets_it_go(self):
        desktop = self.desktop
        desktop.wait_scene("title")
        desktop.key("space")
        desktop.wait_scene("play")
        self.assertFalse([e for e in self.trace() if e["event"] == "pad"])
        self.plug_in()
        self.pad.set("left", 1)
        self.wait_keys(LEFT)
        # The keyboard's Right and the pad's Left add up.
        desktop.xdotool("keydown", "Right")
        self.wait_keys(LEFT | RIGHT)
        mark = len(self.trace())
        self.pad.detach()
        desktop.wait_trace(lambda e: e["event"] == "pad" and not e["connected"], after=mark)
        self.wait_keys(RIGHT)
        desktop.xdotool("keyup", "Right")
        self.wait_keys(0)
        # Plugged in again, it plays again.
        self.plug_in()
        self.pad.set("right", 1)
        self.wait_keys(RIGHT)
        self.pad.set("right", 0)
        self.assertEqual(keys_now(self.trace()) & LEFT, 0)

    def test_a_dialog_is_opened_moved_through_and_cancelled_by_pad(self):
        desktop = self.desktop
        desktop.wait_scene("title")
        self.plug_in()
        for cancel_with in ("south on Cancel", "east"):
            with self.subTest(cancel_with):
                # The menu by the left shoulder: right twice to the Internet menu, down twice to
                # its second item, South chooses it.
                mark = len(self.trace())
                self.press("leftshoulder")
                self.press("right", 2)
                self.press("down", 2)
                self.press("south")
                desktop.wait_trace(lambda e: e["event"] == "command" and
                                   e["command"] == CMD_SEND_GAME, after=mark)
                dialog = desktop.wait_dialog("Send the game to a friend", after=mark)
                if cancel_with == "east":
                    self.press("east")
                else:
                    # Down moves the focus on as Tab does: once round every field and button,
                    # then on to Cancel, which South presses.
                    at = SEND_GAME_FOCUS_ORDER.index(dialog["focus"])
                    steps = (SEND_GAME_FOCUS_ORDER.index(IDCANCEL) - at) % 4 + 4
                    self.press("down", steps)
                    desktop.screenshot("send-game-focus-on-cancel")
                    self.press("south")
                done = desktop.wait_trace(lambda e: e["event"] == "dialog-command", after=mark)
                self.assertEqual(done["command"], IDCANCEL)
                desktop.wait_trace(lambda e: e["event"] == "dialog-closed", after=mark)
                self.assertEqual([k for k in frame_keys(self.trace(), mark) if k], [],
                                 "the game heard the pad under the menu or the dialog")


if __name__ == "__main__":
    unittest.main()
