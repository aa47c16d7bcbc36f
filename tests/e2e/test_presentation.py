"""What the window shows: the back buffer presented through the current scene's palette."""

import os
import time
import unittest

from harness import VK_SPACE, GameTestCase, bitness_sensitive
from scenes import PICTURE_HEIGHT, PICTURE_WIDTH, palette_of, rgb_pixels

ASSETS = os.environ.get("PLIMO_ASSETS", "")


def picture_pixels(png_path, left, top):
    """The pixels of the play field as (r, g, b) tuples, cut from a screenshot."""
    raw = rgb_pixels(png_path, left, top, PICTURE_WIDTH, PICTURE_HEIGHT)
    return [tuple(raw[i:i + 3]) for i in range(0, len(raw), 3)]


@unittest.skipUnless(ASSETS, "needs PLIMO_ASSETS, the folder of the generated assets")
class PresentationTest(GameTestCase):

    def shown_colours(self, label):
        left, top = (int(v) for v in self.driver.ask("client-origin " + self.window).split())
        return set(picture_pixels(self.desktop.screenshot(label), left, top))

    @bitness_sensitive
    def test_each_scene_is_shown_exactly_in_its_own_palette(self):
        title = palette_of(os.path.join(ASSETS, "bitmap_140.bmp"))
        play = palette_of(os.path.join(ASSETS, "bitmap_139.bmp"))
        time.sleep(2)
        shown = self.shown_colours("title")
        self.assertLessEqual(shown, title)
        self.assertGreater(len(shown), 40)  # the backdrop, not a blank buffer

        self.desktop.bring_to_front(self.window)
        self.driver.key(VK_SPACE, 300)
        time.sleep(2)
        shown = self.shown_colours("play")
        self.assertLessEqual(shown, play)
        self.assertGreater(len(shown - title), 10)  # colours the title palette does not have


if __name__ == "__main__":
    unittest.main()
