"""The page around the game: everything it loads comes from its own address (the module with the
type browsers compile while it streams, compressed where that helps), its title, progress bar and
line of keys, and a plain message instead of the game where the browser lacks what it needs or
the recorded game asked for cannot be had."""

import unittest

from web_harness import WebTestCase


class WebPageTest(WebTestCase):
    def test_everything_comes_from_the_page_s_own_address(self):
        self.page.send("Network.enable")
        self.page.events.clear()
        self.load()
        requests = [e["params"]["request"]["url"] for e in self.page.events
                    if e["method"] == "Network.requestWillBeSent"]
        self.assertTrue(requests)
        for url in requests:
            self.assertTrue(url.startswith(self.server.address + "/play/"), url)
        answers = {e["params"]["response"]["url"].rsplit("/", 1)[-1]: e["params"]["response"]
                   for e in self.page.events if e["method"] == "Network.responseReceived"}
        module = answers["plimo.wasm"]
        headers = {k.lower(): v for k, v in module["headers"].items()}
        self.assertEqual(module["mimeType"], "application/wasm")
        self.assertEqual(headers.get("content-encoding"), "gzip")
        self.assertEqual(headers.get("cache-control"), "no-cache")
        self.assertEqual(self.page.evaluate("document.title"), "Plimo Adventures")
        # The progress bar counted the module in full, then made way for the game.
        self.assertEqual(self.page.evaluate("document.getElementById('progress').value"), 1)
        self.assertTrue(self.page.evaluate("document.getElementById('loading').hidden"))
        keys = self.page.evaluate("document.getElementById('keys').textContent")
        for word in ("walk", "climb", "Space", "F1"):
            self.assertIn(word, keys)

    def test_a_browser_without_webassembly_or_a_canvas_is_told_so(self):
        for missing, script, says in [
                ("WebAssembly", "delete window.WebAssembly;", "no WebAssembly"),
                ("canvas", "HTMLCanvasElement.prototype.getContext = function() { return null; };",
                 "cannot draw into a canvas")]:
            with self.subTest(missing=missing):
                added = self.page.send("Page.addScriptToEvaluateOnNewDocument", source=script)
                self.page.navigate(self.server.address + "/play/")
                message = self.page.wait(
                    "!document.getElementById('message').hidden && "
                    "document.getElementById('message').textContent", timeout=10)
                self.assertIn(says, message)
                self.assertTrue(self.page.evaluate("document.getElementById('loading').hidden"))
                self.screenshot("without-" + missing)
                self.page.send("Page.removeScriptToEvaluateOnNewDocument",
                               identifier=added["identifier"])

    def test_a_recorded_game_that_cannot_be_had_is_told_so(self):
        for query, says in [("?replay=987654", "There is no recorded game 987654."),
                            ("?replay=../version.asp", "This address names no recorded game."),
                            ("?replay=0", "This address names no recorded game.")]:
            with self.subTest(query=query):
                self.page.navigate(self.server.address + "/play/" + query)
                self.assertEqual(self.page.wait("window.plimo.error", timeout=20), says)
                self.assertFalse(self.page.evaluate("window.plimo.started"))


if __name__ == "__main__":
    unittest.main()
