#!/usr/bin/python3
"""Figures of the browser program for the benchmark report, in Debian's headless Chromium
against our server on the loopback (build/web served at /play/): what loading the page transfers
(gzip as the server sends it; the song apart), the time from navigation to the first picture of
the title (cold loads, the browser's cache off; median of several), and the work of one pass of
the main loop in play measured with performance.now() (its waits left out; median and 95th
percentile). Prints one JSON line.

    /usr/bin/python3 scripts/bench_web.py build/web
"""

import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "support"))
from chromium import Chromium  # noqa: E402  (the tests' driver)

SONG = "song.ogg"


def start_server(web_dir, folder):
    log = open(os.path.join(folder, "server.log"), "w")
    process = subprocess.Popen([os.path.join(ROOT, "scripts", "server.sh"), "--port", "0",
                                "--db", os.path.join(folder, "scores.sqlite3"), "--web", web_dir,
                                "--builds", folder, "--verifiers", "0"],
                               stdout=subprocess.PIPE, stderr=log, text=True)
    for line in process.stdout:
        if line.startswith("Serving on "):
            return process, line.split()[-1].rstrip("/")
    raise SystemExit("bench_web.py: the server did not start")


def transfer(page, address):
    """Bytes each file of a cold load took on the wire (headers and gzip as sent), by file."""
    page.send("Network.enable")
    page.send("Network.setCacheDisabled", cacheDisabled=True)
    page.events.clear()
    page.navigate(address + "/play/")
    page.wait("window.plimo.firstPicture() > 0", timeout=60)
    # The song is fetched once the music starts; give it its time.
    deadline = time.time() + 30
    names, sizes = {}, {}
    while time.time() < deadline:
        for e in page.events:
            if e["method"] == "Network.requestWillBeSent":
                names[e["params"]["requestId"]] = e["params"]["request"]["url"].rsplit("/", 1)[-1]
            elif e["method"] == "Network.loadingFinished":
                sizes[e["params"]["requestId"]] = e["params"]["encodedDataLength"]
        done = {names[r]: n for r, n in sizes.items() if r in names}
        if SONG in done:
            return {(name or "index.html"): n for name, n in done.items()}
        page.evaluate("1")  # gathers the events that came meanwhile
        time.sleep(0.2)
    raise SystemExit("bench_web.py: the song was never loaded")


def first_title(page, address, runs):
    times = []
    for _ in range(runs):
        page.navigate(address + "/play/")
        times.append(page.wait("window.plimo.firstPicture()", timeout=60))
    return times


def pass_times(page, address, seconds):
    page.navigate(address + "/play/")
    page.wait("window.plimo.firstPicture() > 0", timeout=60)
    time.sleep(1)
    page.key("Space", 100)
    page.wait("window.plimo.state().scene === 'play'", timeout=10)
    page.evaluate("window.Module.plimoFrameTimes = []")
    end = time.time() + seconds
    step = 0
    while time.time() < end:
        # Walking and firing, as a player does; a new game when this one is over.
        page.key(("Left", "Right")[step % 2], 300)
        page.key("Space", 80)
        if page.evaluate("window.plimo.state().scene") != "play":
            page.key("F1", 80)
            page.key("Space", 80)
        step += 1
    return page.evaluate("window.plimo.frameTimes()")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("web_dir")
    parser.add_argument("--loads", type=int, default=7)
    parser.add_argument("--play-seconds", type=float, default=20)
    args = parser.parse_args()
    web_dir = os.path.abspath(args.web_dir)
    folder = tempfile.mkdtemp(prefix="plimo-bench-web-")
    server, address = start_server(web_dir, folder)
    browser = Chromium()
    try:
        page = browser.page()
        sizes = transfer(page, address)
        titles = first_title(page, address, args.loads)
        page.send("Network.setCacheDisabled", cacheDisabled=False)
        passes = pass_times(page, address, args.play_seconds)
    finally:
        browser.close()
        server.terminate()
        server.wait()
        shutil.rmtree(folder, ignore_errors=True)
    files = {name: os.path.getsize(os.path.join(web_dir, name))
             for name in ("index.html", "plimo.js", "plimo.wasm", SONG)}
    passes.sort()
    print(json.dumps({
        "transferBytes": sizes,
        "transferWithoutSong": sum(n for name, n in sizes.items() if name != SONG),
        "songBytes": sizes.get(SONG, 0),
        "fileBytes": files,
        "firstTitleMs": statistics.median(titles),
        "firstTitleRunsMs": [round(t, 1) for t in titles],
        "passes": len(passes),
        "passMedianMs": statistics.median(passes),
        "passP95Ms": passes[int(len(passes) * 0.95)],
    }))
    return 0


if __name__ == "__main__":
    sys.exit(main())
