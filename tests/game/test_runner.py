"""The headless runner's command line as other tools script it: the summary, the trace, a
standing player's game over, the bot clearing levels, and refused arguments."""

import json
import os
import subprocess
import sys
import tempfile
import unittest

RUNNER = os.environ.get("PLIMO_HEADLESS", "")


def run(*args):
    return subprocess.run([RUNNER, *args], capture_output=True, text=True, timeout=300)


@unittest.skipUnless(RUNNER, "needs PLIMO_HEADLESS, the runner to test")
class RunnerTest(unittest.TestCase):

    def summary(self, *args):
        result = run(*args)
        self.assertEqual(result.returncode, 0, result.stderr)
        return json.loads(result.stdout)

    def test_standing_still_loses_every_life_and_ends_on_the_game_over_interlude(self):
        with tempfile.TemporaryDirectory() as work:
            trace = os.path.join(work, "trace.jsonl")
            summary = self.summary("--seed", "3", "--start", "--frames", "3000", "--trace", trace)
            with open(trace) as lines_file:
                lines = [json.loads(line) for line in lines_file]
        self.assertEqual((summary["scene"], summary["lives"], summary["livesLost"]),
                         ("interlude", 0, 3))
        self.assertEqual(len(lines), 3000)
        self.assertEqual([line["frame"] for line in lines[:3]], [0, 1, 2])
        self.assertEqual([line["scene"] for line in lines[:3]], ["title", "title", "play"])
        self.assertTrue(lines[-1]["gameFinished"])
        hero = [o for o in lines[2]["objects"] if o["kind"] == 1][0]
        for field in ("x", "y", "vx", "vy", "frame", "expired", "hit", "age", "power"):
            self.assertIn(field, hero)

    def test_the_bot_clears_level_0_within_a_minute_of_play(self):
        summary = self.summary("--seed", "1", "--bot", "--frames", "1500")
        self.assertGreaterEqual(summary["levelsCleared"], 1)

    def test_refused_arguments_exit_with_2_and_say_why(self):
        with tempfile.NamedTemporaryFile("w", suffix=".keys") as keys:
            keys.write("10 space down\n12 jump up\n")
            keys.flush()
            cases = [
                ["--frames", "many"],
                ["--audience", "children"],
                ["--level", "-1"],
                ["--bot", "--keys", keys.name],
                ["--keys", keys.name],
                ["--keys", "/nonexistent/keys"],
                ["--png-every", "0"],
                ["--wat"],
            ]
            for args in cases:
                with self.subTest(args=args):
                    result = run(*args)
                    self.assertEqual(result.returncode, 2)
                    self.assertIn("plimo_headless:", result.stderr)
                    self.assertEqual(result.stdout, "")


if __name__ == "__main__":
    sys.exit(unittest.main())
