"""Playing the Linux program from outside: the keys through xdotool, the scene and the open
dialog as its harness reads them; how a game is played is the same in every program
(tests/support/game_player.py)."""

from native_harness import KEY_HOLD_MS
from game_player import GamePlayer  # noqa: I100

KEYS = {"space": "space", "right": "Right"}


class NativePlayer(GamePlayer):
    key_hold_ms = KEY_HOLD_MS

    def __init__(self, desktop):
        self.desktop = desktop

    def hold(self, key, hold_ms):
        self.desktop.key(KEYS[key], hold_ms)

    def scene(self):
        return self.desktop.scene()

    def open_dialog(self):
        return self.desktop.open_dialog()
