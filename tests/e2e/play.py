"""Playing the real game from outside: which scene the window shows (told by the palette its
picture is drawn in), starting play, scoring and losing every life quickly.

How a game is steered was worked out with the headless runner (build/native/plimo_headless):
  - standing still, the first bubble reaches the hero after about 10 s of play, so an idle game
    ends after about 41 s;
  - walking right for 8 to 14 frames within the first 3.5 s after the level is (re)built puts
    the hero where the bubble comes down within 4 s; pressed every 4 s, a game ends in about 15 s;
  - tapping Space while the bubble passes over the hero pops it into two: a score above 0.
Each life lost freezes play for 60 frames (50 for the last), so a game lasts at least 9 s."""

import os
import subprocess
import time

from harness import VK_RIGHT, VK_SPACE, wait_until

ASSETS = os.environ.get("PLIMO_ASSETS", "")
PALETTE_BITMAPS = {"play": "bitmap_139.bmp", "title": "bitmap_140.bmp",
                   "interlude": "bitmap_141.bmp"}
# Long enough for the game to see a key on a loaded machine: it polls once per 40 ms frame.
KEY_HOLD_MS = 300
# About ten frames of walking (see above).
WALK_MS = 400
# The shortest game: three freezes after the hits and the closing one, at 40 ms a frame.
SHORTEST_GAME_MS = (60 + 60 + 50) * 40


def palette_of(bitmap_path):
    """The 256 colours of a palette bitmap (.bmp with file header, 8-bit colour table)."""
    with open(bitmap_path, "rb") as bitmap:
        data = bitmap.read()
    header = 14
    header_size = int.from_bytes(data[header:header + 4], "little")
    table = data[header + header_size:header + header_size + 1024]
    return {(table[4 * i + 2], table[4 * i + 1], table[4 * i]) for i in range(256)}


def picture_colours(png_path, left, top, width=420, height=319):
    raw = subprocess.run(["convert", png_path, "-crop", "%dx%d+%d+%d" % (width, height, left, top),
                          "+repage", "-depth", "8", "rgb:-"], check=True,
                         capture_output=True).stdout
    return {tuple(raw[i:i + 3]) for i in range(0, len(raw), 3)}


class Player:
    """Drives one game window of a GameTestCase."""

    def __init__(self, case):
        self.desktop = case.desktop
        self.driver = case.driver
        self.window = case.window
        self.palettes = {name: palette_of(os.path.join(ASSETS, bitmap))
                         for name, bitmap in PALETTE_BITMAPS.items()}
        self.shots = 0

    def scene(self):
        """"title", "play" or "interlude": the one scene whose palette holds every colour of the
        picture; None while the picture is in no single palette (a change of scene under way)."""
        left, top = (int(v) for v in self.driver.ask("client-origin " + self.window).split())
        self.shots += 1
        shot = self.desktop.screenshot("scene-%03d" % self.shots)
        colours = picture_colours(shot, left, top)
        os.remove(shot)
        matching = [name for name, palette in self.palettes.items() if colours <= palette]
        return matching[0] if len(matching) == 1 else None

    def wait_scene(self, name, timeout=15):
        if not wait_until(lambda: self.scene() == name, timeout=timeout, interval=0.3):
            raise AssertionError("the game does not show the %s scene" % name)

    def press(self, key, hold_ms=KEY_HOLD_MS):
        self.desktop.bring_to_front(self.window, settle=0.2)
        self.driver.key(key, hold_ms)

    def start_play(self):
        """From the title: Space, and wait until play shows. A window that has only just come to
        the front may miss the first key, so Space is pressed again while the title stays; in play
        it would only fire the harpoon."""
        for _ in range(3):
            self.press(VK_SPACE)
            if wait_until(lambda: self.scene() == "play", timeout=5, interval=0.3):
                return
        raise AssertionError("Space on the title does not start play")

    def tap_space(self, seconds):
        """Fires the harpoon twice a second while standing still."""
        self.desktop.bring_to_front(self.window, settle=0.2)
        end = time.time() + seconds
        while time.time() < end:
            self.driver.key(VK_SPACE, 100)
            time.sleep(0.4)

    def lose_all_lives(self, timeout=120, until=None):
        """Walks into the bubble after each rebuild of the level until the game is over (the
        interlude shows), or until until() is true; returns as soon as either holds."""
        done = until or (lambda: self.scene() == "interlude")
        deadline = time.time() + timeout
        while time.time() < deadline:
            self.press(VK_RIGHT, WALK_MS)
            end = time.time() + 3.6
            while time.time() < end:
                if done():
                    return
                time.sleep(0.3)
        raise AssertionError("the game is not over after %d s" % timeout)
