#!/usr/bin/python3
"""Replay figures for the benchmark report: the bot's games from several seeds recorded by the
optimised runner, the replays' size per minute of play, and the CPU time the runner's --verify
(what the server's verifier runs) takes per minute of play, start-up included, and its start-up
alone (a replay of one frame). Prints one JSON line.

    /usr/bin/python3 scripts/bench_replay.py build/bench/plimo_headless
"""

import json
import os
import resource
import struct
import subprocess
import sys
import tempfile

SEEDS = range(1, 9)
FRAMES_PER_MINUTE = 25 * 60
TIMES = 3  # each verify runs this often; the least CPU time counts


def child_cpu():
    usage = resource.getrusage(resource.RUSAGE_CHILDREN)
    return usage.ru_utime + usage.ru_stime


def verify_cpu(runner, path, claimed, times=TIMES):
    """The least CPU time of verifying the replay, and whether it was verified."""
    cpu, verified = [], True
    for _ in range(times):
        before = child_cpu()
        result = subprocess.run([runner, "--verify", path, "--claimed", str(claimed)],
                                capture_output=True, text=True)
        cpu.append(child_cpu() - before)
        verified = verified and result.returncode == 0
    return min(cpu), verified


def one_frame(replay):
    """The replay's header with its first frame only: what verifying costs before any play."""
    return replay[:13] + struct.pack("<I", 1) + replay[17:48] + bytes([replay[48], 1])


def main(runner):
    games = []
    with tempfile.TemporaryDirectory() as work:
        for seed in SEEDS:
            path = os.path.join(work, f"{seed}.rpl")
            subprocess.run([runner, "--bot", "--seed", str(seed), "--frames", "6000",
                            "--record", path], check=True, capture_output=True)
            summary = json.loads(subprocess.run([runner, "--replay", path], check=True,
                                                capture_output=True, text=True).stdout)
            cpu, verified = verify_cpu(runner, path, summary["score"])
            if not verified:
                raise SystemExit(f"seed {seed}: not verified")
            games.append({"seed": seed, "frames": summary["frames"], "bytes": os.path.getsize(path),
                          "cpu": cpu})
        with open(os.path.join(work, "1.rpl"), "rb") as f:
            start = os.path.join(work, "start.rpl")
            with open(start, "wb") as out:
                out.write(one_frame(f.read()))
        startup, _ = verify_cpu(runner, start, 0, times=2 * TIMES)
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
        "verifyStartCpuMs": round(startup * 1000, 1),
        "verifyPlayCpuMsPerMinute": round((cpu - startup * len(games)) * 1000 / minutes, 1),
        "longestFrames": longest["frames"],
        "longestBytes": longest["bytes"],
        "longestVerifyCpuMs": round(longest["cpu"] * 1000, 1),
    }))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else "build/bench/plimo_headless"))
