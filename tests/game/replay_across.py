#!/usr/bin/python3
"""One replay, one game, in every build: the bot's games from several seeds (thousands of frames,
several levels, the second cycle of layouts among them) are recorded with one runner, then
played by every other runner and Windows program named; each must print the same summary (score,
frames, levels, the final screen's digest, ...) as the recording runner, and every other runner
must verify the score.

    replay_across.py --record RUNNER [--runner RUNNER]... [--linux PROGRAM]... [--windows EXE]...

The Linux program and the Windows programs play a replay without a window through their switch
`--replay FILE --summary OUT`.
A Windows program runs under Wine in a fresh prefix (tests/wine/run-in-prefix.sh); where it
cannot run (a 32-bit program on a kernel without 32-bit emulation) the script exits 77.
"""

import argparse
import json
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
RUN_IN_PREFIX = os.path.join(HERE, "..", "wine", "run-in-prefix.sh")
SKIPPED = 77

# (seed, starting level, frames to run): each run's first game is recorded.
GAMES = [(2, 0, 5000), (5, 0, 3000), (6, 0, 3000), (1, 5, 3000)]


def run(command, cwd=None):
    return subprocess.run(command, capture_output=True, text=True, timeout=600, cwd=cwd)


def summary_of(result, who):
    if result.returncode != 0:
        raise SystemExit(f"{who}: exit code {result.returncode}: {result.stderr.strip()[-300:]}")
    return json.loads(result.stdout.strip().splitlines()[-1])


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--record", required=True)
    parser.add_argument("--runner", action="append", default=[])
    parser.add_argument("--linux", action="append", default=[])
    parser.add_argument("--windows", action="append", default=[])
    args = parser.parse_args()

    with tempfile.TemporaryDirectory() as work:
        expected = {}
        for seed, level, frames in GAMES:
            name = f"seed{seed}-level{level}.rpl"
            path = os.path.join(work, name)
            result = run([args.record, "--bot", "--seed", str(seed), "--level", str(level),
                          "--frames", str(frames), "--record", path])
            if result.returncode != 0 or not os.path.exists(path):
                raise SystemExit(f"recording {name} failed: {result.stderr.strip()}")
            expected[name] = summary_of(run([args.record, "--replay", path]), args.record)
            if not expected[name]["finished"]:
                raise SystemExit(f"{name}: the recorded game did not finish")

        problems = []
        for runner in args.runner:
            for name, want in expected.items():
                path = os.path.join(work, name)
                got = summary_of(run([runner, "--replay", path]), runner)
                if got != want:
                    problems.append(f"{runner} {name}: {got} != {want}")
                verdict = run([runner, "--verify", path, "--claimed", str(want["score"])])
                if verdict.returncode != 0 or json.loads(verdict.stdout)["reason"] != "verified":
                    problems.append(f"{runner} {name}: not verified: {verdict.stdout.strip()}")
        for program in args.linux:
            for name, want in expected.items():
                out = os.path.join(work, name + ".linux.json")
                result = run([program, "--replay", os.path.join(work, name), "--summary", out])
                try:
                    with open(out) as f:
                        got = json.loads(f.read())
                except (OSError, ValueError):
                    got = None
                if result.returncode != 0 or got != want:
                    problems.append(f"{program} {name}: exit code {result.returncode}, "
                                    f"{got} != {want}")
        for exe in args.windows:
            for name, want in expected.items():
                out = name + ".json"
                # Relative names: the program runs in the work folder, whatever Wine calls it.
                result = run([RUN_IN_PREFIX, os.path.abspath(exe), "--replay", name,
                              "--summary", out], cwd=work)
                if result.returncode == SKIPPED:
                    print(f"{exe}: skipped, {result.stderr.strip()}")
                    return SKIPPED
                try:
                    with open(os.path.join(work, out)) as f:
                        got = json.loads(f.read())
                except (OSError, ValueError):
                    got = None
                if result.returncode != 0 or got != want:
                    problems.append(f"{exe} {name}: exit code {result.returncode}, {got} != {want}")

        for p in problems:
            print(p)
        frames = sum(s["frames"] for s in expected.values())
        levels = sum(s["levels"] for s in expected.values())
        players = [args.record] + args.runner + args.linux + args.windows
        print(f"{len(expected)} replays ({frames} frames, {levels} levels cleared) "
              f"{'DIFFER' if problems else 'agree'} in {len(players)} programs: "
              + ", ".join(os.path.relpath(p) for p in players))
        return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
