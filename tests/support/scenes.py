"""Which scene a program shows, told from outside by the palette of its picture: every colour of
the title, play or interlude picture is one of that scene's palette bitmap. The same for every
program, whatever the screenshot came from (the X display, a Wine desktop, the page's canvas)."""

import os
import subprocess

PALETTE_BITMAPS = {"play": "bitmap_139.bmp", "title": "bitmap_140.bmp",
                   "interlude": "bitmap_141.bmp"}
# The drawn programs' canvas: the menu strip above the Windows program's 552 x 319 layout.
CANVAS_WIDTH, CANVAS_HEIGHT, STRIP_HEIGHT = 552, 335, 16
PICTURE_WIDTH, PICTURE_HEIGHT = 420, 319


def palette_of(bitmap_path):
    """The 256 colours of a palette bitmap (.bmp with file header, 8-bit colour table)."""
    with open(bitmap_path, "rb") as bitmap:
        data = bitmap.read()
    header_size = int.from_bytes(data[14:18], "little")
    table = data[14 + header_size:14 + header_size + 1024]
    return {(table[4 * i + 2], table[4 * i + 1], table[4 * i]) for i in range(256)}


def scene_palettes(assets):
    """Each scene's palette, from the palette bitmaps in the asset folder."""
    return {scene: palette_of(os.path.join(assets, bitmap))
            for scene, bitmap in PALETTE_BITMAPS.items()}


def rgb_pixels(png_path, left, top, width, height):
    """The pixels of a part of a picture, as bytes r, g, b, r, g, b, ..."""
    return subprocess.run(["convert", png_path, "-crop", "%dx%d+%d+%d" % (width, height, left, top),
                           "+repage", "-depth", "8", "rgb:-"], check=True,
                          capture_output=True).stdout


def colours_of(rgb):
    """The set of colours in rgb bytes."""
    return {tuple(rgb[i:i + 3]) for i in range(0, len(rgb), 3)}


def scene_of(colours, palettes):
    """"title", "play" or "interlude": the one scene whose palette holds every colour; None while
    the colours are in no single palette (a change of scene under way)."""
    matching = [name for name, palette in palettes.items() if colours <= palette]
    return matching[0] if len(matching) == 1 else None
