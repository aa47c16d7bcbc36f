"""The site served by scripts/server.sh: the home page, the standings, a member page and the
records in Debian's headless Chromium at a desktop width and at 360 pixels, each without
sideways scrolling on the phone, without an error or a Content-Security-Policy violation in the
console (screenshots in build/server/artefacts, or $PLIMO_ARTEFACTS); the feed and every route
of the API's document over real HTTP."""

import base64
import json
import os
import sys

import feedparser
import pytest

from conftest import REPO_ROOT, LiveServer, http_request, opened
from plimo_server.upgrade import open_database
from site_data import showcase

sys.path.insert(0, str(REPO_ROOT / "tests" / "support"))
from chromium import Chromium  # noqa: E402  (the end-to-end tests' driver)

ARTEFACTS = os.environ.get("PLIMO_ARTEFACTS", str(REPO_ROOT / "build" / "server" / "artefacts"))
PAGES = {"home": "/", "standings": "/scores/?period=week", "member": "/members/harpoon.queen",
         "records": "/scores/records"}
WIDTHS = {"desktop": (1280, 900, False), "phone": (360, 740, True)}


def whole_page(page, path):
    size = page.send("Page.getLayoutMetrics")["cssContentSize"]
    shot = page.send("Page.captureScreenshot", format="png", captureBeyondViewport=True,
                     clip=dict(x=0, y=0, width=size["width"], height=size["height"], scale=1))
    with open(path, "wb") as f:
        f.write(base64.b64decode(shot["data"]))


@pytest.fixture(scope="module")
def server(tmp_path_factory, program, new_database):
    where = new_database("browser")
    with opened(where) as database:
        open_database(database)
        showcase(database)
    folder = tmp_path_factory.mktemp("site-browser")
    live = LiveServer(folder, program[0], where)
    yield live
    live.stop()


@pytest.fixture(scope="module")
def browser():
    chromium = Chromium()
    yield chromium
    chromium.close()


@pytest.mark.parametrize("width", WIDTHS)
def test_pages_fit_and_break_no_rule(server, browser, width):
    os.makedirs(ARTEFACTS, exist_ok=True)
    page = browser.page()
    try:
        w, h, mobile = WIDTHS[width]
        page.send("Emulation.setDeviceMetricsOverride", width=w, height=h, deviceScaleFactor=1,
                  mobile=mobile)
        for name, path in PAGES.items():
            page.events.clear()
            page.navigate(f"http://127.0.0.1:{server.port}{path}")
            page.evaluate("1")
            problems = [e["params"]["entry"]["text"] for e in page.events
                        if e["method"] == "Log.entryAdded"
                        and e["params"]["entry"]["level"] == "error"]
            problems += [e["params"]["exceptionDetails"]["text"] for e in page.events
                         if e["method"] == "Runtime.exceptionThrown"]
            assert problems == [], (path, problems)
            overflow = page.evaluate("document.documentElement.scrollWidth - window.innerWidth")
            assert overflow <= 0, f"{path} scrolls sideways by {overflow} px at {w} px"
            assert page.evaluate("document.querySelector('h1').textContent")
            whole_page(page, os.path.join(ARTEFACTS, f"site-{name}-{width}.png"))
        # "Find me" shows once the browser has logged in (the member page's cookie says so).
        page.evaluate("document.cookie = 'plimo_member=1; path=/'")
        page.navigate(f"http://127.0.0.1:{server.port}/scores/")
        assert page.evaluate("document.getElementById('find-me').hidden") is False
        page.evaluate("document.cookie = 'plimo_member=; max-age=0; path=/'")
    finally:
        page.close()


def test_served_feed_parses_and_every_documented_route_answers(server):
    """Over real HTTP from scripts/server.sh: the feed as a feed reader takes it, and each route
    of the OpenAPI document (its parameters filled in) answering JSON."""
    feed = feedparser.parse(http_request(server.port, "GET", "/scores/records.atom").data)
    assert not feed.bozo and feed.feed.id and feed.entries
    assert feed.entries[0].title == "New overall record: 12000 by harpoon.queen"
    document = json.loads(http_request(server.port, "GET", "/api/v1/openapi.json").data)
    first = json.loads(http_request(server.port, "GET", "/api/v1/standings").data)["rows"][0]
    values = {"{name}": first["member"], "{id}": str(first["id"])}
    for path in document["paths"]:
        for name, value in values.items():
            path = path.replace(name, value)
        answer = http_request(server.port, "GET", "/api/v1" + path)
        assert (answer.status, answer.headers["Content-Type"]) == (200, "application/json"), path
        assert answer.headers["Access-Control-Allow-Origin"] == "*"
