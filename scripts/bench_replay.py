#!/usr/bin/python3
"""Replay figures for the benchmark report: the bot's games from several seeds recorded by the
optimised runner, the replays' size per minute of play, and the CPU time the runner's --verify
(what the server's verifier runs) takes per minute of play, start-up included. Prints one JSON
line.

    /usr/bin/python3 scripts/bench_replay.py build/bench/plimo_headless
"""

import json
import os
import resource
import subprocess
import sys
import tempfile

SEEDS = range(1, 9)
FRAMES_PER_MINUTE = 25 * 60
TIMES = 3  # each verify runs this often; the least CPU time counts


def child_cpu():
    usage = resource.getrusage(resource.RUSAGE_CHILDREN)
    return usage.ru_utime + usage.ru_stime


def main(runner):
    games = []
    with tempfile.TemporaryDirectory() as work:
        for seed in SEEDS:
            path = os.path.join(work, f"{seed}.rpl")
            subprocess.run([runner, "--bot", "--seed", str(seed), "--frames", "6000",
                            "--record", path], check=True, capture_output=True)
            summary = json.loads(subprocess.run([runner, "--replay", path], check=True,
                                                capture_output=True, text=True).stdout)
            cpu = []
            for _ in range(TIMES):
                before = child_cpu()
                result = subprocess.run([runner, "--verify", path, "--claimed",
                                         str(summary["score"])], capture_output=True, text=True)
                cpu.append(child_cpu() - before)
                if result.returncode != 0:
                    raise SystemExit(f"seed {seed}: not verified: {result.stdout}")
            games.append({"seed": seed, "frames": summary["frames"], "bytes": os.path.getsize(path),
                          "cpu": min(cpu)})
    frames = sum(g["frames"] for g in games)
    minutes = frames / FRAMES_PER_MINUTE
    size = sum(g["bytes"] for g in games)
    cpu = sum(g["cpu"] for g in games)
    longest = max(games, key=lambda g: g["frames"])
    print(json.dumps({
        "games": len(games),
        "frames": frames,
        "minutes": round(minutes, 2),
        "bytes": size,
        "bytesPerMinute": round(size / minutes),
        "verifyCpuMs": round(cpu * 1000, 1),
        "verifyCpuMsPerMinute": round(cpu * 1000 / minutes, 1),
        "longestFrames": longest["frames"],
        "longestBytes": longest["bytes"],
        "longestVerifyCpuMs": round(longest["cpu"] * 1000, 1),
    }))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else "build/bench/plimo_headless"))
