"""The running spine: the window, quitting and closing with the play time stored, full screen."""

import time
import unittest

from harness import (GAME_TITLE, SC_MAXIMIZE, VK_RETURN, VK_SPACE, GameTestCase,
                     bitness_sensitive, wait_until)

CMD_QUIT = 40024
# Long enough for the game to poll the key even on a loaded machine: it reads the keyboard once
# per frame (40 ms) and a key that goes down and up between two polls may not be seen.
KEY_HOLD_MS = 300


class ShellTest(GameTestCase):

    @bitness_sensitive
    def test_window_has_the_play_field_and_button_column_as_client_area(self):
        self.assertEqual(self.driver.client_size(self.window), (552, 319))
        self.desktop.screenshot("window")

    def play_for(self, seconds):
        """Starts play from the title, plays, and leaves the play scene so the stretch counts."""
        self.desktop.bring_to_front(self.window)
        self.driver.key(VK_SPACE, KEY_HOLD_MS)
        time.sleep(seconds)
        self.driver.key(VK_SPACE, KEY_HOLD_MS)
        time.sleep(0.3)

    @bitness_sensitive
    def test_quit_command_ends_with_exit_code_0_and_stores_the_play_time(self):
        self.play_for(1.5)
        self.driver.post_command(self.window, CMD_QUIT)
        self.assertEqual(self.desktop.wait_game(), 0)
        stored = self.driver.reg_dword(self.settings_key, "time")
        self.assertIsNotNone(stored)
        self.assertGreaterEqual(stored, 1400)
        self.assertLess(stored, 10000)
        # Only where Windows keeps this build's settings: the other word size's view is empty.
        self.assertIsNone(self.driver.reg_dword(self.other_settings_key, "time"))

    def test_play_time_adds_up_over_runs_and_an_open_stretch_is_not_counted(self):
        self.play_for(1.0)
        # Back in play when quitting: that stretch is left out.
        self.driver.key(VK_SPACE, KEY_HOLD_MS)
        time.sleep(1.0)
        self.driver.post_command(self.window, CMD_QUIT)
        self.assertEqual(self.desktop.wait_game(), 0)
        first = self.driver.reg_dword(self.settings_key, "time")
        self.assertGreaterEqual(first, 900)
        self.assertLess(first, 1900)

        self.desktop.start_game()
        self.window = self.driver.wait_window(GAME_TITLE)
        self.play_for(1.0)
        self.driver.post_command(self.window, CMD_QUIT)
        self.assertEqual(self.desktop.wait_game(), 0)
        self.assertGreaterEqual(self.driver.reg_dword(self.settings_key, "time"), first + 900)

    def test_closing_the_window_ends_cleanly(self):
        self.driver.ask("close " + self.window)
        self.assertEqual(self.desktop.wait_game(), 0)
        # Nothing was played, and the value is written all the same.
        self.assertEqual(self.driver.reg_dword(self.settings_key, "time"), 0)

    @bitness_sensitive
    def test_maximise_toggles_full_screen_and_back_leaving_the_display_as_it_was(self):
        before = self.driver.screen_size()
        self.driver.post_syscommand(self.window, SC_MAXIMIZE)
        # The display switches to 640 x 480 and the window covers it with its frame just outside.
        self.assertTrue(wait_until(lambda: self.driver.screen_size()[:2] == (640, 480) and
                                   self.driver.window_rect(self.window) == (-3, -3, 643, 483)))
        self.desktop.screenshot("full-screen")
        self.driver.post_syscommand(self.window, SC_MAXIMIZE)
        # Back to the desktop's own mode, the window at its windowed size near the corner.
        self.assertTrue(wait_until(lambda: self.driver.screen_size() == before and
                                   self.driver.window_rect(self.window) == (10, 10, 568, 373)))
        self.assertEqual(self.driver.client_size(self.window), (552, 319))
        self.driver.post_command(self.window, CMD_QUIT)
        self.assertEqual(self.desktop.wait_game(), 0)


class StartTest(GameTestCase):
    start_game_at_setup = False

    def test_nothing_is_shown_while_enter_is_held_at_start(self):
        self.driver.ask("key-down %d" % VK_RETURN)
        self.desktop.start_game()
        time.sleep(3)
        self.assertIsNone(self.driver.try_ask("wait-window 100 " + GAME_TITLE))
        self.driver.ask("key-up %d" % VK_RETURN)
        window = self.driver.wait_window(GAME_TITLE)
        self.driver.post_command(window, CMD_QUIT)
        self.assertEqual(self.desktop.wait_game(), 0)


if __name__ == "__main__":
    unittest.main()
