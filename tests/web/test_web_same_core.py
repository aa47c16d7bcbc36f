"""One core: the same key file played by the browser program's module in Chromium and by the
native headless runner gives the same game at the same frame: the same summary, the same trace
line for every frame, and the same picture (the same PNG bytes, from the same writer); and the
replays of the bot's games play to the runner's summary (score, frames, final digest) in both.

The page loaded with ?headless keeps the game from starting and runs the runner's session in
the module instead (window.plimo.runKeys, tools/headless/key_run_web.cpp)."""

import base64
import json
import os
import subprocess
import sys
import tempfile
import unittest

from web_harness import HERE, REPO, RUNNER, WebTestCase

sys.path.insert(0, os.path.join(REPO, "tests", "game"))
from replay_across import GAMES  # noqa: E402

KEYS = os.path.join(HERE, "same_core.keys")
GAME_FIELDS = ("frames", "scene", "level", "lives", "score", "levelsCleared", "livesLost")


class SameCoreTest(WebTestCase):
    query = "?headless"

    def load(self, query=None):
        self.page.navigate(self.server.address + "/play/" + (query or self.query))
        self.page.wait("window.plimo.started || window.plimo.error", timeout=60)
        self.assertIsNone(self.page.evaluate("window.plimo.error"))

    def native_run(self, frames, folder):
        pictures = os.path.join(folder, "pictures")
        trace = os.path.join(folder, "trace.jsonl")
        result = subprocess.run([RUNNER, "--keys", KEYS, "--frames", str(frames), "--trace", trace,
                                 "--png", pictures, "--png-every", str(frames)],
                                check=True, capture_output=True, text=True)
        with open(trace) as lines:
            trace_lines = [json.loads(line) for line in lines]
        with open(os.path.join(pictures, "%06d.png" % (frames - 1)), "rb") as png:
            return json.loads(result.stdout), trace_lines, png.read()

    def test_a_key_file_gives_the_same_game_in_the_browser_and_the_runner(self):
        if not os.access(RUNNER, os.X_OK):
            self.skipTest("no headless runner at %s" % RUNNER)
        with open(KEYS) as keys:
            script = keys.read()
        # The game is still on its first game at the first count and has been through several
        # game overs and new games by the second.
        for frames in (700, 2400):
            with self.subTest(frames=frames), tempfile.TemporaryDirectory() as folder:
                summary, trace, png = self.native_run(frames, folder)
                web = self.page.evaluate("window.plimo.runKeys(%s, %d)" % (json.dumps(script),
                                                                          frames))
                self.assertNotIn("error", web)
                self.assertEqual({k: web[k] for k in GAME_FIELDS},
                                 {k: summary[k] for k in GAME_FIELDS})
                self.assertEqual(len(web["trace"]), frames)
                for frame, (ours, theirs) in enumerate(zip(web["trace"], trace)):
                    self.assertEqual(ours, theirs, "the games part at frame %d" % frame)
                web_png = base64.b64decode(web["png"])
                for name, data in (("browser", web_png), ("runner", png)):
                    with open(os.path.join(self.artefacts, "same-core-%d-%s.png" % (frames, name)),
                              "wb") as out:
                        out.write(data)
                self.assertEqual(web_png, png, "the pictures of frame %d differ" % (frames - 1))
        self.assertGreater(summary["score"], 0)
        self.assertGreater(summary["livesLost"], 3)

    def test_the_bot_s_replays_play_to_the_runner_s_summary(self):
        if not os.access(RUNNER, os.X_OK):
            self.skipTest("no headless runner at %s" % RUNNER)
        for seed, level, frames in GAMES:
            with self.subTest(seed=seed, level=level), tempfile.TemporaryDirectory() as folder:
                path = os.path.join(folder, "game.rpl")
                subprocess.run([RUNNER, "--bot", "--seed", str(seed), "--level", str(level),
                                "--frames", str(frames), "--record", path],
                               check=True, capture_output=True)
                played = subprocess.run([RUNNER, "--replay", path], check=True,
                                        capture_output=True, text=True)
                expected = json.loads(played.stdout.strip().splitlines()[-1])
                self.assertTrue(expected["finished"])
                with open(path, "rb") as replay:
                    data = base64.b64encode(replay.read()).decode()
                web = self.page.evaluate("window.plimo.replaySummary(%s)" % json.dumps(data))
                self.assertEqual(web, expected)
        # What is not a replay is refused with its reason, and the module goes on.
        garbage = base64.b64encode(b"PLRP" + bytes(60)).decode()
        self.assertEqual(self.page.evaluate("window.plimo.replaySummary(%s)" % json.dumps(garbage)),
                         {"error": "unreadable replay"})


if __name__ == "__main__":
    unittest.main()
