"""The page kept for playing offline and kept current: after a first visit its worker is active
and holds every file of the game, and nothing else, in a cache named by the build; with our
server stopped a reload draws the title and Space starts play; a second build (another identity)
is noticed on the next visit and offered as "A new version is ready", and after the player's
Reload the page runs the new build's copy and the old one is gone."""

import os
import re
import shutil
import subprocess
import unittest

from web_harness import ASSETS, REPO, WEB_DIR, CompetitionServer, WebTestCase, wait_until

CACHE_NAMES = "caches.keys()"
KEPT = ["", "page.css", "page.js", "touch_controls.js", "text_input.js", "offline.js", "plimo.js",
        "plimo.wasm", "icon.png", "icon-192.png", "icon-512.png", "manifest.webmanifest",
        "song.ogg"]


def cache_name(web_dir):
    with open(os.path.join(web_dir, "sw.js"), encoding="utf-8") as worker:
        return re.search(r'var CACHE = "([^"]+)";', worker.read()).group(1)


def version_of(web_dir):
    """The project's version the build wrote into its page."""
    with open(os.path.join(web_dir, "index.html"), encoding="utf-8") as f:
        return re.search(r'data-version="([^"]+)"', f.read()).group(1)


class WebOfflineTest(WebTestCase):
    query = ""

    def evaluate_async(self, expression):
        return self.page.evaluate(expression, await_promise=True)

    def worker_state(self):
        return self.evaluate_async("navigator.serviceWorker.getRegistration().then(r => "
                                   "r && r.active ? r.active.state : null)")

    def second_build(self):
        """The page's files as another build would leave them: the same game, another identity,
        so another worker and another cache."""
        folder = os.path.join(self.folder, "web2")
        os.makedirs(folder)
        for name in os.listdir(WEB_DIR):
            if os.path.isfile(os.path.join(WEB_DIR, name)) and not name.endswith(".gz"):
                shutil.copy2(os.path.join(WEB_DIR, name), folder)
        identity = os.path.join(self.folder, "identity.txt")
        with open(identity, "w") as f:
            f.write("0123456789abcdef\n")
        subprocess.run(["/usr/bin/python3", os.path.join(REPO, "tools", "web", "make_page.py"),
                        os.path.join(REPO, "resources", "web"), ASSETS, folder, identity,
                        version_of(WEB_DIR)],
                       check=True)
        return folder

    def test_offline_after_a_first_visit_and_a_new_build_offered_and_taken(self):
        self.wait_scene("title")
        self.assertTrue(wait_until(lambda: self.worker_state() == "activated", timeout=60),
                        "the page's worker did not become active")
        first = cache_name(WEB_DIR)
        self.assertEqual(self.evaluate_async(CACHE_NAMES), [first])
        kept = self.evaluate_async(
            "caches.open(%r).then(c => c.keys()).then(r => r.map(q => q.url))" % first)
        self.assertEqual(sorted(kept), sorted(self.server.address + "/play/" + name
                                              for name in KEPT))

        # Our server stopped: the page comes from the worker's copy, and plays.
        port = int(self.server.address.rsplit(":", 1)[1])
        self.server.stop()
        self.load()
        self.wait_scene("title")
        self.start_play()
        self.screenshot("offline-play")

        # A second build on the same address: the next visit finds its worker and offers it.
        web2 = self.second_build()
        second = cache_name(web2)
        self.assertNotEqual(second, first)
        folder2 = os.path.join(self.folder, "server2")
        os.makedirs(folder2)
        self.server = CompetitionServer(folder2, os.path.join(web2, "accepted_build.json"),
                                        os.path.join(WEB_DIR, "CMakeCache.txt"), port=port,
                                        web=web2)
        self.addCleanup(self.server.stop)
        self.load()
        self.page.wait("window.plimo.updateOffered === true", timeout=60)
        offer = self.page.evaluate("document.getElementById('update').textContent")
        self.assertIn("A new version is ready", offer)
        self.assertEqual(self.evaluate_async(CACHE_NAMES), [first, second])
        self.screenshot("update-offered")
        box = self.page.evaluate("(() => { const r = document.getElementById('update-reload')"
                                 ".getBoundingClientRect(); return [r.left + r.width / 2,"
                                 " r.top + r.height / 2]; })()")
        self.page.click(*box)
        self.page.wait("!!window.plimo && window.plimo.updateOffered !== true && "
                       "window.plimo.firstPicture() > 0", timeout=60)
        self.assertTrue(self.page.evaluate("document.getElementById('update').hidden"))
        self.assertEqual(self.evaluate_async(CACHE_NAMES), [second])
        self.wait_scene("title")


if __name__ == "__main__":
    unittest.main()
