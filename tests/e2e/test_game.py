"""The game as a player meets it in the real program: the title for both audiences, play with the
arrow keys and the harpoon, and the game-over interlude, each picture in its scene's palette."""

import os
import time
import unittest

from harness import VK_LEFT, VK_RIGHT, VK_SPACE, GameTestCase, wait_until
from scenes import palette_of
from test_presentation import picture_pixels

ASSETS = os.environ.get("PLIMO_ASSETS", "")
KEY_HOLD_MS = 300
# Palette bitmaps of the scenes.
TITLE, PLAY, INTERLUDE = "bitmap_140.bmp", "bitmap_139.bmp", "bitmap_141.bmp"


@unittest.skipUnless(ASSETS, "needs PLIMO_ASSETS, the folder of the generated assets")
class GameTest(GameTestCase):

    def picture(self, label):
        """The play field as shown, from a screenshot saved with the artefacts."""
        left, top = (int(v) for v in self.driver.ask("client-origin " + self.window).split())
        return picture_pixels(self.desktop.screenshot(label), left, top)

    def assert_in_palette(self, pixels, bitmap):
        self.assertLessEqual(set(pixels), set(palette_of(os.path.join(ASSETS, bitmap))))

    def press(self, key, ms=KEY_HOLD_MS):
        self.desktop.bring_to_front(self.window)
        self.driver.key(key, ms)

    def shows_only(self, bitmap):
        """Whether the play field shows only colours of that palette (the scene is current)."""
        left, top = (int(v) for v in self.driver.ask("client-origin " + self.window).split())
        path = self.desktop.screenshot("probe")
        return set(picture_pixels(path, left, top)) <= set(palette_of(os.path.join(ASSETS, bitmap)))

    def test_title_audiences_play_and_the_game_over_interlude(self):
        time.sleep(1.5)
        gamer = self.picture("title-gamer")
        self.assert_in_palette(gamer, TITLE)
        self.press(VK_RIGHT)
        time.sleep(0.5)
        business = self.picture("title-business")
        self.assert_in_palette(business, TITLE)
        # The pointer moved to the other team.
        self.assertNotEqual(gamer, business)

        self.press(VK_SPACE)
        time.sleep(1.0)
        start = self.picture("play-level-0")
        self.assert_in_palette(start, PLAY)
        # The hero walks with the arrow keys and fires on Space: the picture changes each time.
        self.press(VK_LEFT, 600)
        walked = self.picture("play-walked")
        self.assertNotEqual(start, walked)
        self.press(VK_SPACE, 100)
        time.sleep(0.1)
        fired = self.picture("play-harpoon")
        self.assert_in_palette(fired, PLAY)

        # Standing still, the bubbles take every life; the game ends on the interlude with the
        # score, in the interlude's palette.
        self.assertTrue(wait_until(lambda: self.shows_only(INTERLUDE), timeout=150, interval=2))
        time.sleep(2.5)  # past the closing freeze
        self.assert_in_palette(self.picture("interlude-game-over-business"), INTERLUDE)
        # Continuing from the game over goes back to the title.
        self.press(VK_SPACE)
        self.assertTrue(wait_until(lambda: self.shows_only(TITLE), timeout=10, interval=1))

    def test_the_gamer_team_gets_its_own_game_over_interlude(self):
        time.sleep(1.5)
        self.press(VK_SPACE)
        self.assertTrue(wait_until(lambda: self.shows_only(INTERLUDE), timeout=150, interval=2))
        time.sleep(2.5)
        gamer = self.picture("interlude-game-over-gamer")
        self.assert_in_palette(gamer, INTERLUDE)


if __name__ == "__main__":
    unittest.main()
