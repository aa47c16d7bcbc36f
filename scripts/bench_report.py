#!/usr/bin/python3
"""Writes report.md from what scripts/bench.sh measured in one run: bench.json (Google Benchmark),
headless-time.txt (/usr/bin/time -v), headless-summary.json, replay.json, linux.json,
web.json, server.json, site.json and lighthouse.json.

    /usr/bin/python3 scripts/bench_report.py build/bench
"""

import json
import platform
import re
import sys
from pathlib import Path

BUSY_FRAME_GOAL = 2.5  # a whole busy play frame against SDL2 drawing the typical frame
VERIFY_GOAL_MS = 50  # the verifier's CPU time per minute of play
WEB_TRANSFER_GOAL = 1.5 * 1024 * 1024  # the page and its worker's copy without the song, as sent
WEB_PASS_GOAL_MS = 2.0  # one main-loop pass of play in Chromium
WEB_SLOW_PASS_GOAL_MS = 4.0  # the same with Chromium's CPU slowed four times
WEB_PHONE_TITLE_GOAL_MS = 3000  # navigation to the title over a phone's network
WEB_FRAME_MS = 40  # a touch is read within a frame of the game
LIGHTHOUSE_GOALS = {"performance": 0.9, "accessibility": 1.0, "best-practices": 1.0, "seo": 1.0}


def web_lines(web: dict) -> list:
    sent, kept = web["transferBytes"], web["workerBytes"]

    def kib(n):
        return f"{n / 1024:.0f} KiB"

    def met(ok):
        return "met" if ok else "NOT met"

    parts = ", ".join(f"`{name}` {kib(n)}" for name, n in sorted(sent.items()))
    kept_parts = ", ".join(f"`{name}` {kib(n)}" for name, n in sorted(kept.items())
                           if name != "song.ogg")
    files = web["fileBytes"]
    without_song = web["transferWithoutSong"]
    lines = [
        "## Browser program in headless Chromium",
        "",
        "`scripts/bench_web.py`: Debian's Chromium against our server on the loopback, which "
        "sends the page's files gzip-compressed.",
        "",
        "| Measure | Figure | Goal |",
        "|---|---|---|",
        f"| Transfer of a cold load with the worker's copy, without the song (gzip, headers "
        f"included) | {kib(without_song)}: the page {kib(sum(sent.values()))} ({parts}); its "
        f"worker's copy {kib(without_song - sum(sent.values()))} ({kept_parts}) | < 1.5 MiB: "
        f"{met(without_song < WEB_TRANSFER_GOAL)} |",
        f"| The song (`song.ogg`, Ogg Vorbis), fetched by the page once the title is drawn and "
        f"the first key made the sound | {kib(web['songBytes'])}, "
        f"{web['songAfterTitleMs'] / 1000:.1f} s after the title | after the title: "
        f"{met(web['songAfterTitleMs'] > 0)} |",
        f"| Files as built | `plimo.wasm` {kib(files['plimo.wasm'])}, `plimo.js` "
        f"{kib(files['plimo.js'])}, `index.html` {kib(files['index.html'])} | |",
        f"| Navigation to the first picture of the title (cold loads, median of "
        f"{len(web['firstTitleRunsMs'])}) | {web['firstTitleMs']:.0f} ms "
        f"({', '.join(f'{t:.0f}' for t in web['firstTitleRunsMs'])}) | |",
        f"| The same on a phone's screen and network (1.6 Mbit/s down, 150 ms latency; cold "
        f"loads, median of {len(web['phoneFirstTitleRunsMs'])}) | "
        f"{web['phoneFirstTitleMs']:.0f} ms "
        f"({', '.join(f'{t:.0f}' for t in web['phoneFirstTitleRunsMs'])}); nothing of the "
        f"song before it: {'no' if web['songBeforeTitle'] else 'yes'} | < 3 s: "
        f"{met(web['phoneFirstTitleMs'] < WEB_PHONE_TITLE_GOAL_MS and not web['songBeforeTitle'])} |",
        f"| One main-loop pass of play, waits left out (`performance.now()`, median of "
        f"{web['passes']}) | {web['passMedianMs']:.2f} ms (95th percentile "
        f"{web['passP95Ms']:.2f} ms) | < {WEB_PASS_GOAL_MS:.0f} ms: "
        f"{met(web['passMedianMs'] < WEB_PASS_GOAL_MS)} |",
        f"| The same with Chromium's CPU slowed four times (median of {web['slowPasses']}) | "
        f"{web['slowPassMedianMs']:.2f} ms (95th percentile {web['slowPassP95Ms']:.2f} ms) | "
        f"< {WEB_SLOW_PASS_GOAL_MS:.0f} ms: {met(web['slowPassMedianMs'] < WEB_SLOW_PASS_GOAL_MS)} |",
    ]
    if web.get("touchDelays"):
        lines.append(
            f"| From a touch on the controls to the next frame's read of the key state (median "
            f"of {web['touchDelays']}) | {web['touchDelayMedianMs']:.1f} ms (95th percentile "
            f"{web['touchDelayP95Ms']:.1f} ms, at most {web['touchDelayMaxMs']:.1f} ms; "
            f"{web['touchDelaysWithinFrame']} of {web['touchDelays']} within a frame) | within a "
            f"frame ({WEB_FRAME_MS} ms): {met(web['touchDelayMedianMs'] <= WEB_FRAME_MS)} |")
    report = web.get("lighthouse")
    if report:
        scores = report["scores"]
        verdict = ", ".join(f"{name} {scores[name]:.2f}" for name in LIGHTHOUSE_GOALS)
        all_met = all(scores[name] >= goal for name, goal in LIGHTHOUSE_GOALS.items())
        m = report["metrics"]
        lines.append(
            f"| Lighthouse {report['version']} on `/play/`, mobile | {verdict} (first paint "
            f"{m['first-contentful-paint'] / 1000:.1f} s, largest paint "
            f"{m['largest-contentful-paint'] / 1000:.1f} s, total blocking time "
            f"{m['total-blocking-time']:.0f} ms, layout shift "
            f"{m['cumulative-layout-shift']:.3f}, speed index {m['speed-index'] / 1000:.1f} s; "
            f"the median of runs scoring {', '.join(f'{r:.2f}' for r in report['runs'])})"
            f"{'; short of full marks: ' + ', '.join(report['failedAudits']) if report['failedAudits'] else ''}"
            f" | performance >= 0.9, the others 1.0: {met(all_met)} |")
    return lines + [
        "",
        "A pass is the frame of the game (update, collisions, drawing), composing the window with "
        "its shell, converting it for the canvas and handing it over (`putImageData`); "
        "`performance.now()` is coarsened to 0.1 ms in Chromium. The worker fetches every file "
        "again past the browser's HTTP cache, so the module crosses the network twice on a "
        "first visit.",
        "",
    ]


SITE_PAGE_GOAL_MS = 50  # a standings page at the 99th percentile, without the micro-cache


def site_lines(site: dict, lighthouse: dict) -> list:
    made = site["generate"]
    lines = [
        "## The site at a million games",
        "",
        f"`scripts/bench_site.py`: PostgreSQL (a private cluster, fsync on) holding "
        f"{site['registrations']:,} registrations of {site['members']:,} members over a year, "
        f"written by the script ({made['rows_seconds']} s), each member's bests and the records "
        f"computed by the server's window functions ({made['bests_seconds']} s, "
        f"{made['member_bests_rows']:,} rows; {made['records_seconds']} s, "
        f"{made['record_rows']} records; {made['database_mib']} MiB in all). The server as 2 "
        "Gunicorn workers; times are its own (Server-Timing), asked one at a time: `db` the "
        "queries, `app` the whole request in the application.",
        "",
        "| Answer | Queries, median | Queries, 99th pct. | Whole request, median | "
        "Whole request, 99th pct. | Goal |",
        "|---|---|---|---|---|---|",
    ]
    for name, t in site["server_times"].items():
        goal = ""
        if name.startswith("page ") and "," not in name:
            goal = (f"< {SITE_PAGE_GOAL_MS} ms: "
                    f"{'met' if t['app_p99_ms'] < SITE_PAGE_GOAL_MS else 'NOT met'}")
        lines.append(f"| {name} | {t['db_median_ms']:.1f} ms | {t['db_p99_ms']:.1f} ms | "
                     f"{t['app_median_ms']:.1f} ms | {t['app_p99_ms']:.1f} ms | {goal} |")
    plain, cached = site["load_without_cache"], site["load_with_micro_cache"]
    lines += [
        "",
        "| Load (wrk, 16 connections, the four periods' standings pages in turn) | Pages a second "
        "| 99th pct. | Not 2xx |",
        "|---|---|---|---|",
        f"| Straight to the 2 workers | {plain['pages_per_second']:,} | {plain['p99']} | "
        f"{plain['non_2xx']} |",
        f"| Through nginx with its one-second micro-cache | {cached['pages_per_second']:,} | "
        f"{cached['p99']} | {cached['non_2xx']} |",
        "",
    ]
    if lighthouse:
        lines += ["| Lighthouse, mobile | Performance | Accessibility | Best practices | SEO |",
                  "|---|---|---|---|---|"]
        for name, r in lighthouse.items():
            lines.append(f"| {name} (`{r['path']}`) | {r['performance']:.2f} | "
                         f"{r['accessibility']:.2f} | {r['best-practices']:.2f} | {r['seo']:.2f} |")
        lines.append("")
    return lines


def server_lines(server: dict) -> list:
    load, faults = server["load"], server["faults"]
    lines = [
        "## Competition server on the loopback",
        "",
        f"{load[0]['clients']} concurrent clients, each a member of its own, sending registrations "
        "as the game builds them to a fresh database each run (`scripts/bench_server.py`). Every answer "
        "\"0\" must have its row and every row its answer.",
        "",
        "| Database | Server | Registrations a second | 50th percentile | 99th percentile | "
        "Registered | Failed | Answers without row / rows without answer |",
        "|---|---|---|---|---|---|---|---|",
    ]
    for r in load:
        lines.append(
            f"| {r['database']} | {r['server']} | {r['perSecond']} | {r['p50ms'] / 1000:.2f} s | "
            f"{r['p99ms'] / 1000:.2f} s | {r['registrations']} in {r['seconds']} s | "
            f"{r['failures']} | {r['answeredWithoutRow']} / {r['rowsWithoutAnswer']} |")
    lines += [
        "",
        "Faults, 2 Gunicorn workers over PostgreSQL; a client whose registration fails sends it "
        "again after 0.5 s, as the player does after \"Try again\":",
        "",
        "| Fault | Registered | Failed tries | Longest time without a registration | "
        "First registration after recovery | Workers after | Acknowledged but lost / "
        "rows without answer |",
        "|---|---|---|---|---|---|---|",
    ]
    for r in faults:
        fault = r["fault"]
        if fault.startswith("PostgreSQL"):
            fault += f" ({r['databaseAwaySeconds']} s away)"
        tries = ", ".join(f"{n} {'connection lost' if k == 'connection' else 'HTTP ' + k}"
                          for k, n in sorted(r["failedTries"].items())) or "none"
        after = r["firstRegistrationAfterRecoverySeconds"]
        lines.append(
            f"| {fault} | {r['registrations']} in {r['seconds']} s | {tries} | "
            f"{r['secondsWithoutRegistration']} s | "
            f"{'-' if after is None else f'{after} s'} | {r['workersAfter']} | "
            f"{r['lostAcknowledged']} / {r['rowsWithoutAnswer']} |")
    lines += [
        "",
        "Each registration checks the member's salted scrypt password hash (about 16 MiB and a "
        "good part of a core each), which is where the server's time goes; worker processes add "
        "no cores, so on this machine they share the same two with the clients.",
        "",
    ]
    return lines + guessing_lines(server)


def guessing_lines(server: dict) -> list:
    guessing, timing = server.get("guessing"), server.get("loginTiming")
    if not guessing:
        return []
    lines = [
        "Password guessing: connections from one address sending wrong passwords for one member "
        "as fast as the server answers (one Waitress process over SQLite). A guess is an "
        "attempt whose password was checked (answered 3); a refusal is an attempt answered 429 "
        "while the name or the address must wait.",
        "",
        "| Login limits | Connections | Guesses | Guesses a second | Refusals a second | "
        "Last guess after |",
        "|---|---|---|---|---|---|",
    ]
    for r in guessing:
        lines.append(f"| {r['limits']} | {r['connections']} | {r['guesses']} in {r['seconds']} s | "
                     f"{r['guessesPerSecond']} | {r['refusedPerSecond']} | "
                     f"{r['lastGuessAtSeconds']} s |")
    if timing:
        lines += ["", f"Answer times, median of {timing['tries']} each: a wrong password for a "
                  f"member {timing['wrongPasswordMs']} ms, a name that is no member's "
                  f"{timing['unknownNameMs']} ms.", ""]
    return lines


def main(folder: Path) -> int:
    bench = json.loads((folder / "bench.json").read_text())
    # CPU time, not wall time: the machine is shared, and waiting for a core is not our cost.
    cpu = {b["name"]: b for b in bench["benchmarks"] if b.get("run_type", "iteration") == "iteration"}

    def ns(name):
        b = cpu[name]
        scale = {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}[b.get("time_unit", "ns")]
        return b["cpu_time"] * scale

    frame_ours, frame_sdl, busy = ns("frame/ours"), ns("frame/sdl2"), ns("frame/busy_play")
    present_ours, present_sdl = ns("present/ours"), ns("present/sdl2")
    linux = json.loads((folder / "linux.json").read_text().strip().splitlines()[-1])
    busy_counters = cpu["frame/busy_play"]
    collision = {n: ns(f"sceneUpdate/{n}") for n in (10, 100, 1000)}
    startup_ms = ns("startup/assets") / 1e6

    time_text = (folder / "headless-time.txt").read_text()
    peak_kib = int(re.search(r"Maximum resident set size \(kbytes\): (\d+)", time_text).group(1))
    wall = re.search(r"Elapsed \(wall clock\) time.*: (\S+)", time_text).group(1)
    headless = json.loads((folder / "headless-summary.json").read_text().strip().splitlines()[-1])
    server = json.loads((folder / "server.json").read_text().strip().splitlines()[-1])
    replay = json.loads((folder / "replay.json").read_text().strip().splitlines()[-1])
    web = json.loads((folder / "web.json").read_text().strip().splitlines()[-1])
    site = json.loads((folder / "site.json").read_text().strip().splitlines()[-1])
    lighthouse_file = folder / "lighthouse.json"
    lighthouse = (json.loads(lighthouse_file.read_text().strip().splitlines()[-1])
                  if lighthouse_file.exists() else {})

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
        f"| Linux program: presenting one frame at scale 2 (palette conversion, shell, scaling "
        f"into the window's surface) | {present_ours / 1e3:.0f} µs | "
        f"{present_ours / present_sdl:.2f} x SDL2 converting and scaling the same 8-bit "
        f"picture ({present_sdl / 1e3:.0f} µs) |",
        f"| Linux program: CPU over {linux['playSeconds']:.0f} s of play (`build/linux/plimo` on "
        f"Xvfb, sound on) | {linux['cpuPercentOfOneCore']:.1f} % of one core | goal < 10 %: "
        f"{'met' if linux['cpuPercentOfOneCore'] < 10 else 'NOT met'} |",
        f"| Linux program: start-up to the first presented frame (median of "
        f"{len(linux['startupRunsMs'])}, with the sound font) | {linux['startupMs']:.0f} ms | "
        f"goal < 300 ms: {'met' if linux['startupMs'] < 300 else 'NOT met'} |",
        f"| Replay size per minute of play ({replay['games']} bot games, "
        f"{replay['minutes']} minutes) | {replay['bytesPerMinute'] / 1024:.2f} KiB | "
        f"longest game {replay['longestFrames']} frames in {replay['longestBytes']} bytes |",
        f"| Verifying a replay (`plimo_headless --verify`, optimised), CPU time per minute of "
        f"play | {replay['verifyCpuMsPerMinute']:.1f} ms | goal ≤ {VERIFY_GOAL_MS} ms: "
        f"{'met' if replay['verifyCpuMsPerMinute'] <= VERIFY_GOAL_MS else 'NOT met'} |",
        f"| The same without its start-up ({replay['verifyStartCpuMs']:.0f} ms a replay: the "
        f"runner started, every asset prepared) | {replay['verifyPlayCpuMsPerMinute']:.1f} ms | |",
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
        "",
    ] + web_lines(web) + server_lines(server) + site_lines(site, lighthouse)
    (folder / "report.md").write_text("\n".join(lines))
    print("\n".join(lines))
    return 0


if __name__ == "__main__":
    sys.exit(main(Path(sys.argv[1] if len(sys.argv) > 1 else "build/bench")))
