"""The Linux program played from outside: the title, play, the game-over interlude and F1, each
scene's picture entirely in its own palette."""

import unittest

from native_harness import NativeTestCase, wait_until
from native_play import NativePlayer


class NativeGameTest(NativeTestCase):
    def assert_in_palette(self, shot_label, scene):
        shot = self.desktop.screenshot(shot_label)
        colours = self.desktop.picture_colours(shot)
        stray = colours - self.desktop.palettes[scene]
        self.assertFalse(stray, "%d colours of the %s picture are not in its palette"
                         % (len(stray), scene))

    def test_title_play_game_over_and_f1(self):
        desktop = self.desktop
        desktop.wait_scene("title")
        self.assert_in_palette("title", "title")

        player = NativePlayer(desktop)
        player.start_play()
        self.assert_in_palette("play", "play")
        # Left walks: the picture changes while the key is held.
        before = desktop.screenshot("play-before-walk")
        desktop.key("Left", 600)
        after = desktop.screenshot("play-after-walk")
        self.assertNotEqual(desktop.picture_pixels(before), desktop.picture_pixels(after))
        # Space fires: a harpoon's rope shows.
        desktop.key("space", 150)
        self.assert_in_palette("harpoon", "play")

        # A game that scored asks whether to register: "No" (Tab to it, Enter).
        player.lose_all_lives(until=lambda: desktop.open_dialog() or desktop.scene() == "interlude")
        if desktop.open_dialog():
            desktop.keys("Tab", "Return")
            self.assertTrue(wait_until(lambda: desktop.open_dialog() is None))
        desktop.wait_scene("interlude")
        self.assert_in_palette("game-over", "interlude")
        # F1 starts a new game: back to the title.
        desktop.key("F1", 150)
        desktop.wait_scene("title")
        self.assert_in_palette("title-after-f1", "title")


if __name__ == "__main__":
    unittest.main()
