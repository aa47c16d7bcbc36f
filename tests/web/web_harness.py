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
import sqlite3
import subprocess
import tempfile
import time
import unittest

from chromium import Chromium, PageError, wait_until

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))
SERVER = os.path.join(REPO, "scripts", "server.sh")
ASSETS = os.environ.get("PLIMO_ASSETS", os.path.join(REPO, "build", "native", "assets"))
WEB_DIR = os.environ.get("PLIMO_WEB_DIR", os.path.join(REPO, "build", "web"))
RUNNER = os.environ.get("PLIMO_HEADLESS_RUNNER",
                        os.path.join(REPO, "build", "native", "plimo_headless"))
PALETTE_BITMAPS = {"play": "bitmap_139.bmp", "title": "bitmap_140.bmp",
                   "interlude": "bitmap_141.bmp"}
CANVAS_WIDTH, CANVAS_HEIGHT, STRIP_HEIGHT = 552, 335, 16
PICTURE_WIDTH, PICTURE_HEIGHT = 420, 319
MEMBER, PASSWORD = "anna@example.com", "s3cret pw&1"
# Sprite kinds in the game's trace.
HERO, HARPOON = 1, 2


def palette_of(bitmap_path):
    """The 256 colours of a palette bitmap (.bmp with file header, 8-bit colour table)."""
    with open(bitmap_path, "rb") as bitmap:
        data = bitmap.read()
    header_size = int.from_bytes(data[14:18], "little")
    table = data[14 + header_size:14 + header_size + 1024]
    return {(table[4 * i + 2], table[4 * i + 1], table[4 * i]) for i in range(256)}


class CompetitionServer:
    """scripts/server.sh on a free loopback port, with a database of its own and one member, the
    scramble key the browser program was built with and its accepted-build record."""

    def __init__(self, folder):
        self.db = os.path.join(folder, "scores.sqlite3")
        subprocess.run([SERVER, "--db", self.db, "--add-member", MEMBER, PASSWORD], check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.log_path = os.path.join(folder, "server.log")
        self.log = open(self.log_path, "w")
        self.process = subprocess.Popen(
            [SERVER, "--host", "127.0.0.1", "--port", "0", "--db", self.db, "--web", WEB_DIR,
             "--builds", os.path.join(WEB_DIR, "accepted_build.json"),
             "--cmake-cache", os.path.join(WEB_DIR, "CMakeCache.txt")],
            stdout=subprocess.PIPE, stderr=self.log, text=True)
        for line in self.process.stdout:
            if line.startswith("Serving on "):
                self.address = line.split()[-1].rstrip("/")
                return
        raise AssertionError("the competition server did not start; see %s" % self.log_path)

    def start_verifier(self):
        """A verifier process of the server's, playing each replay again with the runner."""
        log = open(os.path.join(os.path.dirname(self.db), "verifier.log"), "w")
        # The sanitizer build's runner reserves more address space than a memory limit allows.
        self.verifier = subprocess.Popen([SERVER, "--verifier", "--db", self.db, "--runner", RUNNER,
                                          "--runner-memory", "0", "--poll", "0.5"],
                                         stdout=log, stderr=subprocess.STDOUT)
        log.close()

    def registrations(self):
        with sqlite3.connect(self.db) as conn:
            conn.row_factory = sqlite3.Row
            return [dict(r) for r in conn.execute("SELECT * FROM registrations")]

    def log_text(self):
        self.log.flush()
        with open(self.log_path) as log:
            return log.read()

    def stop(self):
        verifier = getattr(self, "verifier", None)
        if verifier and verifier.poll() is None:
            verifier.terminate()
            verifier.wait(timeout=30)
        if self.process.poll() is None:
            self.process.terminate()
            self.process.wait(timeout=10)
        self.process.stdout.close()
        self.log.close()


class WebTestCase(unittest.TestCase):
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
        self.server = CompetitionServer(self.folder)
        self.addCleanup(self.server.stop)
        self.browser = Chromium(self.browser_flags)
        self.addCleanup(self.browser.close)
        self.page = self.browser.page()
        self.addCleanup(self.page.close)
        self.addCleanup(self.check_no_page_errors)
        self.palettes = {scene: palette_of(os.path.join(ASSETS, bitmap))
                         for scene, bitmap in PALETTE_BITMAPS.items()}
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
        raw = self.picture_pixels()
        return {tuple(raw[i:i + 3]) for i in range(0, len(raw), 3)}

    def scene(self):
        """"title", "play" or "interlude": the one scene whose palette holds every colour of the
        picture; None while it is in no single palette (a change of scene under way)."""
        colours = self.picture_colours()
        matching = [name for name, palette in self.palettes.items() if colours <= palette]
        return matching[0] if len(matching) == 1 else None

    def wait_scene(self, name, timeout=15):
        if not wait_until(lambda: self.scene() == name, timeout=timeout, interval=0.2):
            raise AssertionError("the page does not show the %s scene" % name)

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

    def wait_trace(self, predicate, timeout=10, after=0):
        """The first trace entry from number `after` on for which predicate holds."""
        def found():
            for entry in self.trace()[after:]:
                if predicate(entry):
                    return entry
            return None
        entry = wait_until(found, timeout=timeout)
        if not entry:
            raise AssertionError("the shell never showed what the test waits for; trace: %s"
                                 % self.trace()[after:])
        return entry

    def wait_dialog(self, title, after=0, timeout=10):
        return self.wait_trace(lambda e: e["event"] == "dialog-open" and
                               e["dialog"]["title"] == title, timeout, after)["dialog"]

    def open_dialog(self):
        """The dialog on top now (the last opened and not yet closed), or None."""
        stack = []
        for entry in self.trace():
            if entry["event"] == "dialog-open":
                stack.append(entry["dialog"])
            elif entry["event"] == "dialog-command" and stack:
                stack[-1] = entry["dialog"]
            elif entry["event"] == "dialog-closed" and stack:
                stack.pop()
        return stack[-1] if stack else None

    # Input.
    def click_canvas(self, x, y, button="left"):
        """A click at a point of the canvas (the 552 x 335 layout), wherever the page put it."""
        rect = self.page.evaluate(
            "(() => { const r = document.getElementById('canvas').getBoundingClientRect();"
            " return [r.left, r.top, r.width, r.height]; })()")
        scale_x, scale_y = rect[2] / CANVAS_WIDTH, rect[3] / CANVAS_HEIGHT
        self.page.click(rect[0] + (x + 0.5) * scale_x, rect[1] + (y + 0.5) * scale_y, button)

    def start_play(self):
        """From the title: Space until play shows."""
        for _ in range(3):
            self.page.key("Space")
            if wait_until(lambda: self.scene() == "play", timeout=5, interval=0.2):
                return
        raise AssertionError("Space on the title does not start play")

    def lose_all_lives(self, timeout=120):
        """Walks into the bubble after each rebuild of the level until the game-over interlude
        shows (about ten frames of walking put the hero where the first bubble comes down)."""
        deadline = time.time() + timeout
        while time.time() < deadline:
            self.page.key("Right", 400)
            if wait_until(lambda: self.scene() == "interlude", timeout=3.6, interval=0.3):
                return
        raise AssertionError("the game is not over after %d s" % timeout)

    def local_storage(self):
        return self.page.evaluate(
            "Object.fromEntries(Object.keys(localStorage).map(k => [k, localStorage.getItem(k)]))")

