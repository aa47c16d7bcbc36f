"""Watching a recorded game in the Linux program (`plimo --replay FILE`): the same game as the
headless runner plays from the same replay, the same score and the same final picture."""

import json
import os
import subprocess
import unittest

from native_harness import HERE, NativeTestCase, wait_until


class NativeReplayTest(NativeTestCase):
    start_game_at_setup = False

    def test_a_replay_shows_the_game_the_runner_plays(self):
        runner = os.environ.get("PLIMO_HEADLESS")
        if not runner:
            self.skipTest("PLIMO_HEADLESS is not set")
        replay = os.path.join(self.desktop.folder, "game.replay")
        subprocess.run([runner, "--keys", os.path.join(HERE, "short_game.keys"), "--frames",
                        "1500", "--record", replay], check=True, stdout=subprocess.DEVNULL)
        expected = json.loads(subprocess.run([runner, "--replay", replay], check=True,
                                             capture_output=True, text=True).stdout)
        self.assertTrue(expected["finished"])

        self.desktop.start_game(args=["--replay", replay])
        # Played at the game's pace: about 13 s for its 330 frames.
        self.assertTrue(wait_until(lambda: self.desktop.stdout_text().strip(), timeout=90))
        shown = json.loads(self.desktop.stdout_text().strip().splitlines()[-1])
        for field in ("score", "frames", "levels", "finished", "digest", "build"):
            self.assertEqual(shown[field], expected[field], field)
        self.desktop.wait_scene("interlude")
        self.desktop.screenshot("replay-end")
        self.assertEqual(self.desktop.end_game(), 0)


if __name__ == "__main__":
    unittest.main()
