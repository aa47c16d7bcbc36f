#!/usr/bin/python3
"""Figures of the browser program for the benchmark report, in Debian's headless Chromium
against our server on the loopback (build/web served at /play/). Prints one JSON line:

- what a cold load transfers (gzip as the server sends it, headers included): the page's own
  requests, then what its worker fetches to keep the game for playing offline, the song apart
  (the page fetches it only once the title is drawn and the player's first key made the sound);
- the time from navigation to the first picture of the title: cold loads on the loopback, and
  cold loads with a phone's screen over a phone's network (Chromium's throttling: 1.6 Mbit/s
  down, 750 kbit/s up, 150 ms latency), where nothing of the song may be fetched before the title;
- the work of one pass of the main loop in play by performance.now() (its waits left out), as
  it is and with Chromium's CPU slowed four times;
- how long after a touch on the controls the next frame reads the key state it set (the page's
  own figure, Module.plimoTouchDelays), in play on a phone's screen;
- Lighthouse's verdict on /play/ in its mobile mode (npm's lighthouse, installed from
  tools/lighthouse's lock into build/lighthouse, driving Debian's Chromium): the scores of
  performance, accessibility, best practices and SEO, and its measures of the load, of the run
  with the median performance score of three.

    /usr/bin/python3 scripts/bench_web.py build/web [--lighthouse-report FILE | --no-lighthouse]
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
from polling import wait_until  # noqa: E402

SONG = "song.ogg"
PHONE = (844, 390)
# Chromium's throttling as a phone's network: bytes a second, milliseconds.
PHONE_NETWORK = {"offline": False, "latency": 150, "downloadThroughput": 1.6e6 / 8,
                 "uploadThroughput": 750e3 / 8}
LIGHTHOUSE_DIR = os.path.join(ROOT, "build", "lighthouse")
# What Chromium needs on this machine, for Lighthouse's own launch of it.
LIGHTHOUSE_CHROME_FLAGS = ["--headless=new", "--no-sandbox", "--disable-gpu", "--disable-quic",
                           "--no-first-run", "--disable-background-networking",
                           "--disable-component-update", "--disable-sync",
                           "--disable-dev-shm-usage"]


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


def forget(page, address):
    """Nothing of an earlier visit left: no worker, no kept copy, no HTTP cache."""
    page.send("Storage.clearDataForOrigin", origin=address, storageTypes="all")
    page.send("Network.clearBrowserCache")


def requests_by_file(events):
    """{file: (bytes on the wire, ms after navigation the request went out)} of a load."""
    names, started, sizes, first = {}, {}, {}, None
    for e in events:
        params = e["params"]
        if e["method"] == "Network.requestWillBeSent":
            name = params["request"]["url"].split("?")[0].rsplit("/", 1)[-1] or "index.html"
            names[params["requestId"]] = name
            started[params["requestId"]] = params["timestamp"]
            first = params["timestamp"] if first is None else min(first, params["timestamp"])
        elif e["method"] == "Network.loadingFinished":
            sizes[params["requestId"]] = params["encodedDataLength"]
    return {names[r]: (n, (started[r] - first) * 1000) for r, n in sizes.items() if r in names}


def worker_transfers(browser, address):
    """What the page's worker fetched to keep the game, by file (bytes on the wire)."""
    worker = None
    deadline = time.time() + 60
    while worker is None and time.time() < deadline:
        worker = browser.service_worker(address + "/play/sw.js")
        time.sleep(0.2)
    if worker is None:
        raise SystemExit("bench_web.py: the page's worker never ran")
    try:
        entries = worker.evaluate(
            "performance.getEntriesByType('resource').map(e => [e.name, e.transferSize])")
    finally:
        worker.close()
    return {(url.split("?")[0].rsplit("/", 1)[-1] or "index.html"): n for url, n in entries}


def transfer(browser, page, address):
    page.send("Network.enable")
    page.send("Network.setCacheDisabled", cacheDisabled=True)
    forget(page, address)
    page.events.clear()
    page.navigate(address + "/play/")
    title = page.wait("window.plimo.firstPicture()", timeout=60)
    if not wait_until(lambda: page.evaluate(
            "navigator.serviceWorker.getRegistration().then(r => !!(r && r.active && "
            "r.active.state === 'activated'))", await_promise=True), timeout=60):
        raise SystemExit("bench_web.py: the page's worker did not become active")
    own = requests_by_file(page.events)
    kept = worker_transfers(browser, address)
    # The song comes once the player's first key has made the sound.
    page.key("Space", 80)
    deadline = time.time() + 30
    while time.time() < deadline:
        page.evaluate("1")  # gathers the events that came meanwhile
        own = requests_by_file(page.events)
        if SONG in own:
            break
        time.sleep(0.2)
    else:
        raise SystemExit("bench_web.py: the song was never loaded")
    page.send("Network.setCacheDisabled", cacheDisabled=False)
    song, song_at = own.pop(SONG)
    return {"page": {name: n for name, (n, _) in own.items()}, "worker": kept,
            "song": song, "songAfterTitleMs": song_at - title}


def first_title(page, address, runs, phone=False):
    """Navigation to the first picture of the title in cold loads; with phone, a phone's
    screen and network, and the time of the first request for the song (None: none before)."""
    times, song_before_title = [], False
    page.send("Network.enable")
    if phone:
        page.emulate_phone(*PHONE)
        page.send("Network.emulateNetworkConditions", **PHONE_NETWORK)
    try:
        for _ in range(runs):
            forget(page, address)
            page.events.clear()
            page.navigate(address + "/play/")
            title = page.wait("window.plimo.firstPicture()", timeout=120)
            times.append(title)
            page.evaluate("1")
            if any(name == SONG and at < title
                   for name, (_, at) in requests_by_file(page.events).items()):
                song_before_title = True
    finally:
        if phone:
            page.send("Network.emulateNetworkConditions", offline=False, latency=0,
                      downloadThroughput=-1, uploadThroughput=-1)
            page.emulate_phone(None, None)
    return times, song_before_title


def pass_times(page, address, seconds, cpu_slowdown=1):
    page.navigate(address + "/play/")
    page.wait("window.plimo.firstPicture() > 0", timeout=60)
    time.sleep(1)
    page.send("Emulation.setCPUThrottlingRate", rate=cpu_slowdown)
    try:
        page.key("Space", 100)
        page.wait("window.plimo.state().scene === 'play'", timeout=20)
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
    finally:
        page.send("Emulation.setCPUThrottlingRate", rate=1)


def touch_delays(page, address, seconds):
    """Plays by touch on a phone's screen, and reads how long after each touch a frame read it."""
    def centre(selector):
        return page.evaluate("(() => { const r = document.querySelector(%r)"
                             ".getBoundingClientRect(); return [r.left + r.width / 2,"
                             " r.top + r.height / 2, r.width]; })()" % selector)

    page.emulate_phone(*PHONE)
    try:
        page.navigate(address + "/play/")
        page.wait("window.plimo.firstPicture() > 0", timeout=60)
        go, fire, pad = centre("#go-on"), centre("#fire"), centre("#pad")
        page.touch("touchStart", {1: go[:2]})
        time.sleep(0.1)
        page.touch("touchEnd", {})
        page.wait("window.plimo.state().scene === 'play'", timeout=20)
        page.evaluate("window.Module.plimoTouchDelays = []")
        end = time.time() + seconds
        step = 0
        while time.time() < end:
            side = (-1, 1)[step % 2] * 0.36 * pad[2]
            page.touch("touchStart", {1: (pad[0] + side, pad[1])})
            time.sleep(0.25)
            page.touch("touchStart", {1: (pad[0] + side, pad[1]), 2: fire[:2]})
            time.sleep(0.08)
            page.touch("touchEnd", {})
            time.sleep(0.17 + 0.013 * (step % 3))
            if page.evaluate("window.plimo.state().scene") != "play":
                page.touch("touchStart", {1: go[:2]})
                time.sleep(0.1)
                page.touch("touchEnd", {})
            step += 1
        return page.evaluate("window.plimo.touch.delays()")
    finally:
        page.emulate_phone(None, None)


def lighthouse(address, folder, kept_report, runs):
    """Lighthouse's verdict on the page in its mobile mode (its default), installed on first use
    from the checked-in lock: of several runs (its scores move with the machine's load, as its
    own documentation warns), the one with the median performance score, and every run's
    performance score."""
    source = os.path.join(ROOT, "tools", "lighthouse")
    os.makedirs(LIGHTHOUSE_DIR, exist_ok=True)
    lock = os.path.join(source, "package-lock.json")
    installed = os.path.join(LIGHTHOUSE_DIR, "package-lock.json")
    cli = os.path.join(LIGHTHOUSE_DIR, "node_modules", "lighthouse", "cli", "index.js")
    if not os.path.exists(cli) or not os.path.exists(installed) or \
            open(lock, "rb").read() != open(installed, "rb").read():
        for name in ("package.json", "package-lock.json"):
            shutil.copy(os.path.join(source, name), LIGHTHOUSE_DIR)
        subprocess.run(["npm", "ci", "--ignore-scripts", "--no-audit", "--no-fund"],
                       cwd=LIGHTHOUSE_DIR, check=True, stdout=subprocess.DEVNULL)
    results = []
    for run in range(runs):
        report = os.path.join(folder, "lighthouse-%d.json" % run)
        profile = tempfile.mkdtemp(prefix="plimo-lighthouse-")
        try:
            subprocess.run(
                ["node", cli, address + "/play/", "--output=json", "--output-path=" + report,
                 "--quiet", "--only-categories=performance,accessibility,best-practices,seo",
                 "--chrome-flags=" + " ".join(LIGHTHOUSE_CHROME_FLAGS + ["--user-data-dir=" +
                                                                         profile])],
                check=True, env=dict(os.environ, CHROME_PATH=os.environ.get(
                    "PLIMO_CHROMIUM", "/usr/bin/chromium")))
        finally:
            shutil.rmtree(profile, ignore_errors=True)
        with open(report) as f:
            results.append((json.load(f), report))
    ranked = sorted(results, key=lambda r: r[0]["categories"]["performance"]["score"])
    result, report = ranked[len(ranked) // 2]
    if kept_report:
        shutil.copy(report, kept_report)
    audits = result["audits"]
    # What cost points outside performance (whose audits are its measures and advice).
    failed = sorted(ref["id"] for category in result["categories"].values()
                    if category["id"] != "performance" for ref in category["auditRefs"]
                    if ref.get("weight", 0) > 0 and audits[ref["id"]]["score"] is not None
                    and audits[ref["id"]]["score"] < 1)
    return {
        "runs": [r["categories"]["performance"]["score"] for r, _ in results],
        "version": result["lighthouseVersion"],
        "scores": {name: category["score"] for name, category in result["categories"].items()},
        "metrics": {name: audits[name]["numericValue"] for name in (
            "first-contentful-paint", "largest-contentful-paint", "total-blocking-time",
            "cumulative-layout-shift", "speed-index", "interactive")},
        "failedAudits": failed,
    }


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("web_dir")
    parser.add_argument("--loads", type=int, default=7)
    parser.add_argument("--phone-loads", type=int, default=3)
    parser.add_argument("--play-seconds", type=float, default=20)
    parser.add_argument("--no-lighthouse", action="store_true")
    parser.add_argument("--lighthouse-report", help="where to keep Lighthouse's whole report")
    parser.add_argument("--lighthouse-runs", type=int, default=3)
    args = parser.parse_args()
    web_dir = os.path.abspath(args.web_dir)
    folder = tempfile.mkdtemp(prefix="plimo-bench-web-")
    server, address = start_server(web_dir, folder)
    browser = Chromium()
    try:
        page = browser.page()
        sizes = transfer(browser, page, address)
        titles, _ = first_title(page, address, args.loads)
        phone_titles, song_before_title = first_title(page, address, args.phone_loads,
                                                      phone=True)
        passes = sorted(pass_times(page, address, args.play_seconds))
        slow_passes = sorted(pass_times(page, address, args.play_seconds, cpu_slowdown=4))
        delays = sorted(touch_delays(page, address, args.play_seconds / 2))
        browser.close()
        report = None if args.no_lighthouse else lighthouse(
            address, folder, args.lighthouse_report, args.lighthouse_runs)
    finally:
        browser.close()
        server.terminate()
        server.wait()
        shutil.rmtree(folder, ignore_errors=True)
    files = {name: os.path.getsize(os.path.join(web_dir, name))
             for name in ("index.html", "plimo.js", "plimo.wasm", SONG)}
    print(json.dumps({
        "transferBytes": sizes["page"],
        "workerBytes": sizes["worker"],
        "transferWithoutSong": sum(sizes["page"].values()) +
        sum(n for name, n in sizes["worker"].items() if name != SONG),
        "songBytes": sizes["song"],
        "songAfterTitleMs": sizes["songAfterTitleMs"],
        "fileBytes": files,
        "firstTitleMs": statistics.median(titles),
        "firstTitleRunsMs": [round(t, 1) for t in titles],
        "phoneFirstTitleMs": statistics.median(phone_titles),
        "phoneFirstTitleRunsMs": [round(t, 1) for t in phone_titles],
        "songBeforeTitle": song_before_title,
        "passes": len(passes),
        "passMedianMs": statistics.median(passes),
        "passP95Ms": passes[int(len(passes) * 0.95)],
        "slowPasses": len(slow_passes),
        "slowPassMedianMs": statistics.median(slow_passes),
        "slowPassP95Ms": slow_passes[int(len(slow_passes) * 0.95)],
        "touchDelays": len(delays),
        "touchDelayMedianMs": statistics.median(delays) if delays else None,
        "touchDelayP95Ms": delays[int(len(delays) * 0.95)] if delays else None,
        "touchDelayMaxMs": delays[-1] if delays else None,
        "touchDelaysWithinFrame": sum(1 for d in delays if d <= 40),
        "lighthouse": report,
    }))
    return 0


if __name__ == "__main__":
    sys.exit(main())
