"""What the window shows: the back buffer presented through the current scene's palette."""

import os
import subprocess
import time
import unittest

from harness import VK_SPACE, GameTestCase, bitness_sensitive

ASSETS = os.environ.get("PLIMO_ASSETS", "")


def palette_of(bitmap_path):
    """The 256 colours of a palette bitmap (.bmp with file header, 8-bit colour table)."""
    data = open(bitmap_path, "rb").read()
    header = 14
    header_size = int.from_bytes(data[header:header + 4], "little")
    table = data[header + header_size:header + header_size + 1024]
    return [(table[4 * i + 2], table[4 * i + 1], table[4 * i]) for i in range(256)]


def picture_pixels(png_path, left, top, width=420, height=319):
    """The pixels of the play field as (r, g, b) tuples, cut from a screenshot."""
    raw = subprocess.run(["convert", png_path, "-crop", "%dx%d+%d+%d" % (width, height, left, top),
                          "+repage", "-depth", "8", "rgb:-"], check=True, capture_output=True).stdout
    return [tuple(raw[i:i + 3]) for i in range(0, len(raw), 3)]


@unittest.skipUnless(ASSETS, "needs PLIMO_ASSETS, the folder of the generated assets")
class PresentationTest(GameTestCase):

    def shown_colours(self, label):
        left, top = (int(v) for v in self.driver.ask("client-origin " + self.window).split())
        return set(picture_pixels(self.desktop.screenshot(label), left, top))

    @bitness_sensitive
    def test_each_scene_is_shown_exactly_in_its_own_palette(self):
        title = set(palette_of(os.path.join(ASSETS, "bitmap_140.bmp")))
        play = set(palette_of(os.path.join(ASSETS, "bitmap_139.bmp")))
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
