#!/usr/bin/python3
"""Writes report.md from what scripts/bench.sh measured in one run: bench.json (Google Benchmark),
headless-time.txt (/usr/bin/time -v), headless-summary.json, replay.json and server.json.

    /usr/bin/python3 scripts/bench_report.py build/bench
"""

import json
import platform
import re
import sys
from pathlib import Path

BUSY_FRAME_GOAL = 2.5  # a whole busy play frame against SDL2 drawing the typical frame
VERIFY_GOAL_MS = 50  # the verifier's CPU time per minute of play


def main(folder: Path) -> int:
    bench = json.loads((folder / "bench.json").read_text())
    # CPU time, not wall time: the machine is shared, and waiting for a core is not our cost.
    cpu = {b["name"]: b for b in bench["benchmarks"] if b.get("run_type", "iteration") == "iteration"}

    def ns(name):
        b = cpu[name]
        scale = {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}[b.get("time_unit", "ns")]
        return b["cpu_time"] * scale

    frame_ours, frame_sdl, busy = ns("frame/ours"), ns("frame/sdl2"), ns("frame/busy_play")
    busy_counters = cpu["frame/busy_play"]
    collision = {n: ns(f"sceneUpdate/{n}") for n in (10, 100, 1000)}
    startup_ms = ns("startup/assets") / 1e6

    time_text = (folder / "headless-time.txt").read_text()
    peak_kib = int(re.search(r"Maximum resident set size \(kbytes\): (\d+)", time_text).group(1))
    wall = re.search(r"Elapsed \(wall clock\) time.*: (\S+)", time_text).group(1)
    headless = json.loads((folder / "headless-summary.json").read_text().strip().splitlines()[-1])
    server = json.loads((folder / "server.json").read_text().strip().splitlines()[-1])
    replay = json.loads((folder / "replay.json").read_text().strip().splitlines()[-1])

    busy_ratio = busy / frame_sdl
    lines = [
        "# Benchmark report",
        "",
        f"Made by `scripts/bench.sh` on {bench['context']['date']} "
        f"({bench['context']['num_cpus']} cores at {bench['context']['mhz_per_cpu']} MHz, "
        f"load average {', '.join(f'{x:.1f}' for x in bench['context'].get('load_avg', []))}; "
        f"{platform.platform()}). Times are CPU time per iteration from one run of "
        "`build/bench/plimo_bench` (optimised build, no sanitizers).",
        "",
        "| Measure | Figure | Ratio |",
        "|---|---|---|",
        f"| Whole typical frame drawn by our blitter | {frame_ours / 1e3:.1f} µs | "
        f"{frame_ours / frame_sdl:.2f} x SDL2 |",
        f"| The same frame through SDL2's RLE colour-key blit | {frame_sdl / 1e3:.1f} µs | 1 |",
        f"| Whole busy play frame of the game (update, collisions, drawing) | {busy / 1e3:.1f} µs | "
        f"{busy_ratio:.2f} x SDL2 frame (goal ≤ {BUSY_FRAME_GOAL}: "
        f"{'met' if busy_ratio <= BUSY_FRAME_GOAL else 'NOT met'}) |",
        f"| Allocations per steady busy frame | {busy_counters['allocsPerFrame']:.2f} | |",
        f"| Collision pass (scene update), 10 sprites | {collision[10] / 1e3:.2f} µs | 1 |",
        f"| Collision pass, 100 sprites | {collision[100] / 1e3:.1f} µs | "
        f"{collision[100] / collision[10]:.0f} x 10 sprites |",
        f"| Collision pass, 1000 sprites | {collision[1000] / 1e6:.2f} ms | "
        f"{collision[1000] / collision[100]:.0f} x 100 sprites |",
        f"| Start-up: every asset decoded and prepared (native) | {startup_ms:.1f} ms | "
        f"{startup_ms / 40:.2f} frames of 40 ms |",
        f"| Peak memory of a 20,000-frame headless run (`/usr/bin/time -v`) | "
        f"{peak_kib / 1024:.1f} MiB | wall {wall} |",
        f"| Replay size per minute of play ({replay['games']} bot games, "
        f"{replay['minutes']} minutes) | {replay['bytesPerMinute'] / 1024:.2f} KiB | "
        f"longest game {replay['longestFrames']} frames in {replay['longestBytes']} bytes |",
        f"| Verifying a replay (`plimo_headless --verify`, optimised), CPU time per minute of "
        f"play | {replay['verifyCpuMsPerMinute']:.1f} ms | goal ≤ {VERIFY_GOAL_MS} ms: "
        f"{'met' if replay['verifyCpuMsPerMinute'] <= VERIFY_GOAL_MS else 'NOT met'} |",
        f"| The same without its start-up ({replay['verifyStartCpuMs']:.0f} ms a replay: the "
        f"runner started, every asset prepared) | {replay['verifyPlayCpuMsPerMinute']:.1f} ms | |",
        f"| Server registrations on the loopback ({server['clients']} clients, "
        f"{server['seconds']} s) | {server['perSecond']} per second | "
        f"{server['registrations']} registered, {server['failures']} failed |",
        "",
        "Notes:",
        "",
        f"- The busy frame is the real game over the null back ends: the level's layout plus 24 "
        f"bubbles of every size, 12 falling items and two harpoons at a time, refilled every 25 "
        f"frames outside the timing; left at the end of each stretch on average: "
        f"{busy_counters['bubblesLeft']:.1f} bubbles, {busy_counters['itemsLeft']:.1f} items, "
        f"{busy_counters['harpoonsLeft']:.1f} harpoons. Its allocations are the objects the "
        "frame creates (sparks, harpoons, split bubbles).",
        "- The SDL2 frame draws the same pictures at the same places as our typical frame "
        "(backdrop, 8 bubbles, the hero, 2 harpoons, 3 sparks, 30 glyphs, two numbers).",
        "- Start-up is measured after the first construction: the folder reader keeps the files' "
        "bytes, so the figure is decoding and preparing, not disk.",
        f"- The headless run ({headless['frames']} frames, {headless['newGames']} new games, "
        f"{headless['livesLost']} lives lost) held {headless['heapEnd']} bytes of heap at its last "
        f"new game ({headless['heapSource']} statistics; the C library's count the chunks its "
        "per-thread cache keeps as in use, so they wander by a few kilobytes from game to game).",
        "- Replays: the bot's games of seeds 1 to 8 as the optimised runner records them; the bot "
        "changes its keys every few frames, far more often than a person. Verifying includes "
        "starting the runner and preparing every asset; each replay is verified three times and "
        f"the least CPU time counts ({replay['verifyCpuMs']:.0f} ms for all "
        f"{replay['frames']} frames).",
        "- Registrations check the member's salted scrypt password hash on every request, which "
        "is where the server's time goes.",
        "",
    ]
    (folder / "report.md").write_text("\n".join(lines))
    print("\n".join(lines))
    return 0


if __name__ == "__main__":
    sys.exit(main(Path(sys.argv[1] if len(sys.argv) > 1 else "build/bench")))
