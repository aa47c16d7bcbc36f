"""The running spine: the window, quitting and closing with the play time stored, full screen."""

import time
import unittest

from harness import (GAME_TITLE, SC_MAXIMIZE, VK_RETURN, VK_SPACE, GameTestCase,
                     bitness_sensitive, wait_until)
from play import ASSETS, SHORTEST_GAME_MS, Player

CMD_QUIT = 40024
# The column's buttons from the top: top y and height, all 130 wide two pixels right of the
# picture.
BUTTON_ROWS = [(2, 38), (40, 49), (89, 38), (127, 38), (165, 49), (214, 105)]


class ShellTest(GameTestCase):

    @bitness_sensitive
    def test_window_has_the_play_field_and_button_column_as_client_area(self):
        self.assertEqual(self.driver.client_size(self.window), (552, 319))
        self.desktop.screenshot("window")

    def play_a_game(self):
        """Plays a game from the title to its end. Play time is credited when play is left, here
        at the game over; returns the wall-clock milliseconds from before the start key until the
        end was seen, which the credited time cannot exceed."""
        player = Player(self)
        started = time.time()
        player.start_play()
        player.lose_all_lives()
        return player, (time.time() - started) * 1000

    def quit_game(self):
        self.driver.post_command(self.window, CMD_QUIT)
        self.assertEqual(self.desktop.wait_game(), 0)
        return self.driver.reg_dword(self.settings_key, "time")

    @unittest.skipUnless(ASSETS, "needs PLIMO_ASSETS to tell the scenes apart")
    @bitness_sensitive
    def test_quit_command_ends_with_exit_code_0_and_stores_the_play_time(self):
        _, elapsed = self.play_a_game()
        stored = self.quit_game()
        self.assertIsNotNone(stored)
        self.assertGreaterEqual(stored, SHORTEST_GAME_MS)
        self.assertLessEqual(stored, elapsed)
        # Only where Windows keeps this build's settings: the other word size's view is empty.
        self.assertIsNone(self.driver.reg_dword(self.other_settings_key, "time"))

    @unittest.skipUnless(ASSETS, "needs PLIMO_ASSETS to tell the scenes apart")
    def test_play_time_adds_up_over_runs_and_an_open_stretch_is_not_counted(self):
        player, elapsed = self.play_a_game()
        # A new game, in play for a while when quitting: that stretch is left out.
        player.press(VK_SPACE)
        player.wait_scene("title")
        player.start_play()
        time.sleep(5)
        first = self.quit_game()
        self.assertGreaterEqual(first, SHORTEST_GAME_MS)
        self.assertLessEqual(first, elapsed)

        self.desktop.start_game()
        self.window = self.driver.wait_window(GAME_TITLE)
        _, elapsed = self.play_a_game()
        second = self.quit_game()
        self.assertGreaterEqual(second, first + SHORTEST_GAME_MS)
        self.assertLessEqual(second, first + elapsed)

    def test_closing_the_window_ends_cleanly(self):
        self.driver.ask("close " + self.window)
        self.assertEqual(self.desktop.wait_game(), 0)
        # Nothing was played, and the value is written all the same.
        self.assertEqual(self.driver.reg_dword(self.settings_key, "time"), 0)

    @bitness_sensitive
    def test_maximise_toggles_full_screen_and_back_leaving_the_display_as_it_was(self):
        before = self.driver.screen_size()
        self.driver.post_syscommand(self.window, SC_MAXIMIZE)
        # The display switches to 640 x 480 and the window covers it with its frame just outside
        # (a mode change under Wine on a loaded machine can take several seconds).
        seen = []

        def full_screen():
            seen[:] = [self.driver.screen_size(), self.driver.window_rect(self.window)]
            return seen[0][:2] == (640, 480) and seen[1] == (-3, -3, 643, 483)
        self.assertTrue(wait_until(full_screen, timeout=20),
                        "display and window rectangle: %s" % seen)
        # The picture and the column beside it are centred in the client area, and the buttons
        # moved with the picture.
        width, height = self.driver.client_size(self.window)
        x, y = (width - 552) // 2, (height - 319) // 2
        self.assertGreater(x, 0)
        self.assertTrue(wait_until(lambda: self.button_rects() == self.column_at(x, y)))
        self.desktop.screenshot("full-screen")
        self.driver.post_syscommand(self.window, SC_MAXIMIZE)
        # Back to the desktop's own mode, the window at its windowed size near the corner.
        self.assertTrue(wait_until(lambda: self.driver.screen_size() == before and
                                   self.driver.window_rect(self.window) == (10, 10, 568, 373)))
        self.assertEqual(self.driver.client_size(self.window), (552, 319))
        self.assertTrue(wait_until(lambda: self.button_rects() == self.column_at(0, 0)))
        self.driver.post_command(self.window, CMD_QUIT)
        self.assertEqual(self.desktop.wait_game(), 0)


    def button_rects(self):
        return [self.driver.ask("child-rect " + button)
                for button in self.driver.ask("children " + self.window).split()]

    @staticmethod
    def column_at(dx, dy):
        """The buttons' rectangles when the picture's top-left corner is at (dx, dy)."""
        return ["%d %d %d %d" % (422 + dx, top + dy, 552 + dx, top + height + dy)
                for top, height in BUTTON_ROWS]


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
