"""The headless runner's command line as other tools script it: the summary, the trace, a
standing player's game over, the bot clearing levels, recording a game, replaying it and verifying
a claimed score with every verdict, and refused arguments."""

import collections
import json
import os
import struct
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
                ["--verify", "x.rpl"],
                ["--claimed", "5"],
                ["--verify", "x.rpl", "--claimed", "many"],
                ["--verify", "x.rpl", "--claimed", "2147483648"],
                ["--replay", "x.rpl", "--verify", "y.rpl", "--claimed", "1"],
                ["--replay", "x.rpl", "--bot"],
                ["--verify", "x.rpl", "--claimed", "1", "--seed", "2"],
                ["--verify", "x.rpl", "--claimed", "1", "--trace", "t.jsonl"],
                ["--record"],
            ]
            for args in cases:
                with self.subTest(args=args):
                    result = run(*args)
                    self.assertEqual(result.returncode, 2)
                    self.assertIn("plimo_headless:", result.stderr)
                    self.assertEqual(result.stdout, "")


HEADER = 48  # the replay header's size; the frame count is the 4 bytes at 13


def with_frame_count(replay, frames):
    return replay[:13] + struct.pack("<I", frames) + replay[17:]


def first_frames(replay, frames):
    """The replay cut after its first frames: a game that has not ended."""
    out, at, left = bytearray(replay[:HEADER]), HEADER, frames
    while left:
        keys, at = replay[at], at + 1
        length = 0
        while True:
            byte, at = replay[at], at + 1
            length = length << 7 | (byte & 0x7F)
            if byte < 0x80:
                break
        take = min(length, left)
        groups = []
        while True:
            groups.insert(0, take & 0x7F)
            take >>= 7
            if not take:
                break
        out += bytes([keys] + [g | 0x80 for g in groups[:-1]] + groups[-1:])
        left -= min(length, left)
    return with_frame_count(bytes(out), frames)


@unittest.skipUnless(RUNNER, "needs PLIMO_HEADLESS, the runner to test")
class ReplayCommandLineTest(unittest.TestCase):
    """The contract the server's verifier scripts against."""

    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.TemporaryDirectory()
        cls.replay = os.path.join(cls.work.name, "game.rpl")
        result = run("--bot", "--seed", "1", "--frames", "1700", "--record", cls.replay)
        assert result.returncode == 0, result.stderr
        with open(cls.replay, "rb") as f:
            cls.bytes = f.read()

    @classmethod
    def tearDownClass(cls):
        cls.work.cleanup()

    def file(self, name, data):
        path = os.path.join(self.work.name, name)
        with open(path, "wb") as f:
            f.write(data)
        return path

    def test_a_recorded_game_replays_to_its_game_over(self):
        result = run("--replay", self.replay)
        self.assertEqual(result.returncode, 0, result.stderr)
        summary = json.loads(result.stdout)
        self.assertEqual(
            list(summary),
            ["score", "frames", "levels", "finished", "digest", "scene", "level", "lives",
             "levelsCleared", "livesLost", "build"])
        self.assertTrue(summary["finished"])
        self.assertEqual((summary["scene"], summary["lives"]), ("interlude", 0))
        self.assertGreater(summary["score"], 0)
        self.assertGreaterEqual(summary["levels"], 1)
        self.assertEqual(summary["levels"], summary["levelsCleared"])
        self.assertRegex(summary["digest"], "^[0-9a-f]{8}$")
        self.assertRegex(summary["build"], "^[0-9a-f]{16}$")
        self.assertEqual(summary["build"], self.bytes[5:13].hex())
        self.assertEqual(summary["frames"], struct.unpack("<I", self.bytes[13:17])[0])
        # The same replay, the same game: run again it prints the same line.
        self.assertEqual(run("--replay", self.replay).stdout, result.stdout)

    def test_verify_answers_every_verdict_with_its_reason(self):
        score = json.loads(run("--replay", self.replay).stdout)["score"]
        build = bytearray(self.bytes)
        build[5] ^= 1
        cases = [
            ("the score it shows", self.replay, score, 0, "verified", True),
            ("a higher score", self.replay, score + 1, 1, "different score", True),
            ("a game cut before its end", self.file("cut.rpl", first_frames(self.bytes, 500)),
             score, 1, "unfinished game", True),
            ("a truncated file", self.file("short.rpl", self.bytes[:-3]), score, 1,
             "unreadable replay", False),
            ("garbage", self.file("garbage.rpl", os.urandom(300)), score, 1,
             "unreadable replay", False),
            ("no file", os.path.join(self.work.name, "missing.rpl"), score, 1,
             "unreadable replay", False),
            ("another build", self.file("build.rpl", bytes(build)), score, 1, "unknown build",
             False),
            ("more than three hours", self.file("long.rpl", with_frame_count(self.bytes, 270001)),
             score, 1, "over the limits", False),
        ]
        for name, path, claimed, code, reason, played in cases:
            with self.subTest(name):
                result = run("--verify", path, "--claimed", str(claimed))
                self.assertEqual(result.returncode, code, result.stderr)
                self.assertEqual(len(result.stdout.splitlines()), 1)
                verdict = json.loads(result.stdout, object_pairs_hook=collections.OrderedDict)
                self.assertEqual(list(verdict), ["verified", "reason", "score", "claimed",
                                                 "frames", "digest", "runner_build"])
                # The runner's own identity, the one its replays carry, whatever this replay's.
                self.assertEqual(verdict["runner_build"], self.bytes[5:13].hex())
                self.assertEqual((verdict["verified"], verdict["reason"], verdict["claimed"]),
                                 (code == 0, reason, claimed))
                for field in ("score", "frames", "digest"):
                    self.assertEqual(verdict[field] is not None, played, field)

    def test_a_run_without_a_finished_game_writes_no_replay(self):
        path = os.path.join(self.work.name, "none.rpl")
        result = run("--bot", "--seed", "1", "--frames", "50", "--record", path)
        self.assertEqual(result.returncode, 0)
        self.assertIn("no game finished", result.stderr)
        self.assertFalse(os.path.exists(path))
        json.loads(result.stdout)


if __name__ == "__main__":
    sys.exit(unittest.main())
