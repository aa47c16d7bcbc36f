"""The browser program's end-to-end harness: our competition server on the loopback (scripts/
server.sh with a database of its own and one member) serving build/web at /play/, a headless
Chromium of its own, and the page driven with real input events.

What the page shows is read back from its canvas, and which scene the game shows is told, as in
the other programs' tests, by the palette of the picture. The drawn shell traces what it shows
and does into window.plimo.trace (the page's ?trace), the same lines PLIMO_SHELL_TRACE gives
elsewhere, and window.plimo.state() gives the running game as the headless runner traces a frame.

Environment (set by ctest, see tests/web/tests.cmake): PLIMO_WEB_DIR, PLIMO_ASSETS,
PLIMO_ARTEFACTS (folder for screenshots), PLIMO_HEADLESS_RUNNER (the runner the server's verifier
plays replays with). Runs under Debian's /usr/bin/python3."""

import base64
import os
import shutil
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))
# The helpers every program's end-to-end tests share are found through this module: the tests
# import it before them.
sys.path.insert(0, os.path.join(REPO, "tests", "support"))
from chromium import Chromium, PageError  # noqa: E402,F401  (the tests take it from here)
from competition_server import MEMBER, PASSWORD, CompetitionServer  # noqa: E402,F401
from game_player import GamePlayer  # noqa: E402
from polling import wait_until  # noqa: E402
from scenes import (CANVAS_HEIGHT, CANVAS_WIDTH, PICTURE_HEIGHT, PICTURE_WIDTH,  # noqa: E402
                    STRIP_HEIGHT, colours_of, scene_of, scene_palettes)
from shell_trace import ShellTraceReader  # noqa: E402

ASSETS = os.environ.get("PLIMO_ASSETS", os.path.join(REPO, "build", "native", "assets"))
WEB_DIR = os.environ.get("PLIMO_WEB_DIR", os.path.join(REPO, "build", "web"))
RUNNER = os.environ.get("PLIMO_HEADLESS_RUNNER",
                        os.path.join(REPO, "build", "native", "plimo_headless"))
# The page's window.open, recorded instead of opening a tab the test cannot follow.
RECORD_TABS = """window.open = function(address) {
  window.plimoOpened = (window.plimoOpened || []).concat([address]);
  return {};
};"""
# Sprite kinds in the game's trace.
HERO, HARPOON = 1, 2
KEYS = {"space": "Space", "right": "Right"}


class WebTestCase(ShellTraceReader, GamePlayer, unittest.TestCase):
    """A server, a browser and the page loaded with its trace, the title shown; the page must
    have thrown nothing, logged no error and broken no rule of its Content-Security-Policy by
    the end."""

    browser_flags = ()
    query = "?trace"

    def setUp(self):
        if not os.path.exists(os.path.join(WEB_DIR, "index.html")):
            self.skipTest("no browser build in %s" % WEB_DIR)
        self.name = self.id().split(".")[-1]
        self.folder = tempfile.mkdtemp(prefix="plimo-web-")
        self.addCleanup(shutil.rmtree, self.folder, True)
        self.artefacts = os.environ.get("PLIMO_ARTEFACTS", self.folder)
        os.makedirs(self.artefacts, exist_ok=True)
        self.server = CompetitionServer(self.folder, os.path.join(WEB_DIR, "accepted_build.json"),
                                        os.path.join(WEB_DIR, "CMakeCache.txt"), web=WEB_DIR)
        self.addCleanup(self.server.stop)
        self.browser = Chromium(self.browser_flags)
        self.addCleanup(self.browser.close)
        self.page = self.browser.page()
        self.addCleanup(self.page.close)
        self.addCleanup(self.check_no_page_errors)
        self.palettes = scene_palettes(ASSETS)
        self.load()

    def load(self, query=None):
        self.page.navigate(self.server.address + "/play/" + (self.query if query is None else query))
        self.page.wait("window.plimo.started || window.plimo.error", timeout=60)
        self.assertIsNone(self.page.evaluate("window.plimo.error"))
        self.page.wait("window.plimo.firstPicture() > 0", timeout=30)

    def check_no_page_errors(self):
        problems = self.page.policy_violations()
        for event in self.page.events:
            if event["method"] == "Runtime.exceptionThrown":
                problems.append(event["params"]["exceptionDetails"].get("text"))
            elif (event["method"] == "Runtime.consoleAPICalled" and
                  event["params"]["type"] == "error"):
                problems.append(" ".join(str(a.get("value")) for a in event["params"]["args"]))
        self.assertEqual(problems, [], "the page reported errors")

    # What the page shows.
    def picture_pixels(self):
        """The game picture's part of the canvas, as rgb bytes."""
        data = self.page.evaluate("""(() => {
            const canvas = document.getElementById("canvas");
            const rgba = canvas.getContext("2d").getImageData(0, %d, %d, %d).data;
            let text = "";
            for (let i = 0; i < rgba.length; i += 4)
              text += String.fromCharCode(rgba[i], rgba[i + 1], rgba[i + 2]);
            return btoa(text);
        })()""" % (STRIP_HEIGHT, PICTURE_WIDTH, PICTURE_HEIGHT))
        return base64.b64decode(data)

    def picture_colours(self):
        return colours_of(self.picture_pixels())

    def scene(self):
        return scene_of(self.picture_colours(), self.palettes)

    def assert_in_palette(self, scene):
        stray = self.picture_colours() - self.palettes[scene]
        self.assertFalse(stray, "%d colours of the %s picture are not in its palette"
                         % (len(stray), scene))

    def state(self):
        return self.page.evaluate("window.plimo.state()")

    def sprites(self, kind):
        return [o for o in self.state()["objects"] if o["kind"] == kind]

    def screenshot(self, label):
        return self.page.screenshot(os.path.join(self.artefacts, "%s-%s.png" % (self.name, label)))

    # The shell's trace.
    def trace(self):
        return self.page.evaluate("window.plimo.trace")

    # Input.
    def click_canvas(self, x, y, button="left"):
        """A click at a point of the canvas (the 552 x 335 layout), wherever the page put it."""
        rect = self.page.evaluate(
            "(() => { const r = document.getElementById('canvas').getBoundingClientRect();"
            " return [r.left, r.top, r.width, r.height]; })()")
        scale_x, scale_y = rect[2] / CANVAS_WIDTH, rect[3] / CANVAS_HEIGHT
        self.page.click(rect[0] + (x + 0.5) * scale_x, rect[1] + (y + 0.5) * scale_y, button)

    # Playing (tests/support/game_player.py): keys as real input events.
    key_hold_ms = 150

    def hold(self, key, hold_ms):
        self.page.key(KEYS[key], hold_ms)

    def assert_verified(self, timeout=120):
        """The server's verifier, playing the one registration's replay, finds its score."""
        marked = wait_until(lambda: self.server.registrations()[0]["verification"] != "pending",
                            timeout=timeout, interval=0.5)
        self.assertTrue(marked, "the verifier did not mark the registration")
        row = self.server.registrations()[0]
        self.assertEqual((row["verification"], row["verification_reason"]), ("verified", None))
        return row

    def local_storage(self):
        return self.page.evaluate(
            "Object.fromEntries(Object.keys(localStorage).map(k => [k, localStorage.getItem(k)]))")

