"""Playing the real game from outside, the same way in every program's end-to-end tests: starting
play, scoring, and losing every life quickly.

How a game is steered was worked out with the headless runner (build/native/plimo_headless):
  - standing still, the first bubble reaches the hero after about 10 s of play, so an idle game
    ends after about 41 s;
  - walking right for 8 to 14 frames within the first 3.5 s after the level is (re)built puts
    the hero where the bubble comes down within 4 s; pressed every 4 s, a game ends in about 15 s;
  - tapping Space while the bubble passes over the hero pops it into two: a score above 0.
Each life lost freezes play for 60 frames (50 for the last), so a game lasts at least 9 s."""

import time

from polling import wait_until

# About ten frames of walking (see above).
WALK_MS = 400
# The shortest game: three freezes after the hits and the closing one, at 40 ms a frame.
SHORTEST_GAME_MS = (60 + 60 + 50) * 40


class GamePlayer:
    """A program's harness derives from this and says how a key is held (hold, with the keys
    "space" and "right"), which scene shows (scene) and which dialog is open (open_dialog)."""

    key_hold_ms = 250

    def hold(self, key, hold_ms):
        raise NotImplementedError

    def scene(self):
        raise NotImplementedError

    def open_dialog(self):
        return None

    def get_ready(self):
        """Before a burst of keys: what the program needs to hear them (the window in front)."""

    def press(self, key, hold_ms=None):
        self.get_ready()
        self.hold(key, hold_ms or self.key_hold_ms)

    def wait_scene(self, name, timeout=30):
        if not wait_until(lambda: self.scene() == name, timeout=timeout, interval=0.3):
            raise AssertionError("the game does not show the %s scene" % name)

    def start_play(self):
        """From the title: Space, and wait until play shows. A window that has only just come to
        the front may miss the first key, so Space is pressed again while the title stays; in
        play it would only fire the harpoon."""
        for _ in range(3):
            self.press("space")
            if wait_until(lambda: self.scene() == "play", timeout=5, interval=0.3):
                return
        raise AssertionError("Space on the title does not start play")

    def tap_space(self, seconds):
        """Fires the harpoon twice a second while standing still."""
        self.get_ready()
        end = time.time() + seconds
        while time.time() < end:
            self.hold("space", 100)
            time.sleep(0.4)

    def lose_all_lives(self, timeout=120, until=None):
        """Walks into the bubble after each rebuild of the level until the game is over (the
        interlude shows), or until until() is true; returns as soon as either holds."""
        done = until or (lambda: self.scene() == "interlude")
        deadline = time.time() + timeout
        while time.time() < deadline:
            self.press("right", WALK_MS)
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
        for _ in range(attempts):
            self.start_play()
            self.tap_space(9)
            self.lose_all_lives(until=lambda: self.open_dialog() is not None or
                                self.scene() == "interlude")
            if wait_until(lambda: self.open_dialog() is not None, timeout=3):
                return
            self.press("space")
            self.wait_scene("title")
        raise AssertionError("no game ended with a score in %d tries" % attempts)
