#!/usr/bin/python3
"""Lighthouse's scores of the site's public pages in its mobile mode, printed as one JSON line
(each page's four categories, and the audits that cost a point):

    /usr/bin/python3 scripts/lighthouse_site.py [--out DIR]

Installs npm's lighthouse (a fixed version, into build/tools/lighthouse; no browser of its own:
it drives Debian's Chromium) when it is missing, starts scripts/server.sh over a small
competition made through the data layer, with the browser program's page when build/web holds
it, and runs Lighthouse once per page. The reports are left in --out (build/server/lighthouse).
"""

import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
sys.path[:0] = [str(ROOT / "server"), str(ROOT / "server" / "tests")]

from plimo_server import db  # noqa: E402
from plimo_server.upgrade import open_database  # noqa: E402
from site_data import showcase  # noqa: E402

LIGHTHOUSE_VERSION = "12.8.2"  # the last that runs on node 20
TOOLS = ROOT / "build" / "tools" / "lighthouse"
LIGHTHOUSE = TOOLS / "node_modules" / ".bin" / "lighthouse"
CHROMIUM = "/usr/bin/chromium"
CATEGORIES = ("performance", "accessibility", "best-practices", "seo")
PAGES = {"home": "/", "standings": "/scores/", "standings, this week": "/scores/?period=week",
         "member": "/members/harpoon.queen", "records": "/scores/records"}


def install() -> None:
    if LIGHTHOUSE.exists():
        return
    TOOLS.mkdir(parents=True, exist_ok=True)
    subprocess.run(["npm", "install", "--prefix", str(TOOLS), "--no-audit", "--no-fund",
                    "--loglevel=error", f"lighthouse@{LIGHTHOUSE_VERSION}"], check=True,
                   env=dict(os.environ, PUPPETEER_SKIP_DOWNLOAD="1"))


def competition(where: Path) -> None:
    database = db.Database(where)
    try:
        open_database(database)
        showcase(database)
    finally:
        database.dispose()


def main() -> int:
    parser = argparse.ArgumentParser()
    parser.add_argument("--out", type=Path, default=ROOT / "build" / "server" / "lighthouse")
    args = parser.parse_args()
    install()
    args.out.mkdir(parents=True, exist_ok=True)
    folder = Path(tempfile.mkdtemp(prefix="plimo-lighthouse-"))
    competition(folder / "scores.sqlite3")
    log = open(folder / "server.log", "w")
    server = subprocess.Popen(
        [str(ROOT / "scripts" / "server.sh"), "--port", "0", "--db", str(folder / "scores.sqlite3"),
         "--builds", str(folder), "--web", str(ROOT / "build" / "web"), "--verifiers", "0"],
        stdout=subprocess.PIPE, stderr=log, text=True,
        env=dict(os.environ, PLIMO_SCRAMBLE_KEY="C4175E0A9B31D268"))
    address = next(line.split()[-1].rstrip("/") for line in server.stdout
                   if line.startswith("Serving on "))
    results = {}
    try:
        for name, path in PAGES.items():
            profile = tempfile.mkdtemp(prefix="plimo-lighthouse-profile-")
            report = args.out / (name.replace(", ", "-").replace(" ", "-") + ".json")
            flags = ["--headless=new", "--no-sandbox", "--disable-gpu", "--disable-quic",
                     "--no-first-run", "--disable-background-networking",
                     "--disable-component-update", "--disable-sync",
                     f"--user-data-dir={profile}"]
            subprocess.run([str(LIGHTHOUSE), address + path, "--quiet", "--output=json",
                            f"--output-path={report}", "--chrome-flags=" + " ".join(flags)],
                           check=True, env=dict(os.environ, CHROME_PATH=CHROMIUM))
            shutil.rmtree(profile, ignore_errors=True)
            data = json.loads(report.read_text())
            scores = {c: data["categories"][c]["score"] for c in CATEGORIES}
            lost = sorted({a["id"] for c in CATEGORIES for ref in data["categories"][c]["auditRefs"]
                           if ref["weight"] > 0
                           for a in [data["audits"][ref["id"]]]
                           if a["score"] is not None and a["score"] < 1})
            results[name] = dict(scores, path=path, lost=lost)
    finally:
        server.terminate()
        server.wait(timeout=30)
        log.close()
        shutil.rmtree(folder, ignore_errors=True)
    print(json.dumps(results))
    return 0


if __name__ == "__main__":
    sys.exit(main())
