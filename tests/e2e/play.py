"""Playing the Windows program from outside: which scene the window shows (told by the palette
its picture is drawn in, from a screenshot of the desktop), and the keys through the driver; how
a game is played is the same in every program (tests/support/game_player.py)."""

import os

from harness import VK_RIGHT, VK_SPACE
from game_player import SHORTEST_GAME_MS, GamePlayer  # noqa: F401  (the tests take it here)
from scenes import (PICTURE_HEIGHT, PICTURE_WIDTH, colours_of, rgb_pixels, scene_of,
                    scene_palettes)

ASSETS = os.environ.get("PLIMO_ASSETS", "")
KEYS = {"space": VK_SPACE, "right": VK_RIGHT}


class Player(GamePlayer):
    """Drives one game window of a GameTestCase."""

    # Long enough for the game to see a key on a loaded machine: it polls once per 40 ms frame.
    key_hold_ms = 300

    def __init__(self, case):
        self.desktop = case.desktop
        self.driver = case.driver
        self.window = case.window
        self.palettes = scene_palettes(ASSETS)
        self.shots = 0

    def scene(self):
        left, top = (int(v) for v in self.driver.ask("client-origin " + self.window).split())
        self.shots += 1
        shot = self.desktop.screenshot("scene-%03d" % self.shots)
        colours = colours_of(rgb_pixels(shot, left, top, PICTURE_WIDTH, PICTURE_HEIGHT))
        os.remove(shot)
        return scene_of(colours, self.palettes)

    def get_ready(self):
        self.desktop.bring_to_front(self.window, settle=0.2)

    def hold(self, key, hold_ms):
        """key: "space", "right" or a virtual-key code."""
        self.driver.key(KEYS.get(key, key), hold_ms)
