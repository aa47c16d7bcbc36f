"""Playing the Linux program from outside, as tests/e2e/play.py plays the Windows one (the same
game, so the same timings): starting play, scoring, and losing every life quickly."""

import time

from native_harness import wait_until

# About ten frames of walking: the hero then stands where the first bubble comes down.
WALK_MS = 400


class NativePlayer:
    def __init__(self, desktop):
        self.desktop = desktop

    def start_play(self):
        """From the title: Space until play shows (a window that has only just got the focus may
        miss the first key; in play Space only fires the harpoon)."""
        for _ in range(3):
            self.desktop.key("space")
            if wait_until(lambda: self.desktop.scene() == "play", timeout=5, interval=0.3):
                return
        raise AssertionError("Space on the title does not start play")

    def tap_space(self, seconds):
        """Fires the harpoon twice a second while standing still."""
        end = time.time() + seconds
        while time.time() < end:
            self.desktop.key("space", 100)
            time.sleep(0.4)

    def lose_all_lives(self, timeout=120, until=None):
        """Walks into the bubble after each rebuild of the level until the game-over interlude
        shows, or until until() is true."""
        done = until or (lambda: self.desktop.scene() == "interlude")
        deadline = time.time() + timeout
        while time.time() < deadline:
            self.desktop.key("Right", WALK_MS)
            end = time.time() + 3.6
            while time.time() < end:
                if done():
                    return
                time.sleep(0.3)
        raise AssertionError("the game is not over after %d s" % timeout)

    def finish_with_score(self, attempts=3):
        """Plays games, firing while the first bubble passes over, until one ends with points:
        the register question is then open. A game that ends at 0 (the shots missed) is played
        again from the title."""
        desktop = self.desktop
        for _ in range(attempts):
            self.start_play()
            self.tap_space(9)
            self.lose_all_lives(until=lambda: desktop.open_dialog() is not None or
                                desktop.scene() == "interlude")
            if wait_until(lambda: desktop.open_dialog() is not None, timeout=3):
                return
            desktop.key("space")
            desktop.wait_scene("title")
        raise AssertionError("no game ended with a score in %d tries" % attempts)
