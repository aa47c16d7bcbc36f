"""A registration through the page: a finished game's score offered, the registration dialog
filled from the keyboard, sent with fetch() to the server the page came from, and stored there;
the page keeps "lastLogin" in localStorage and the password nowhere, and the member page opens in
a new tab. The game's replay went with it: the server's verifier, playing it with the native
runner, finds the same score, and the page plays it again for anyone at /play/?replay=<id>."""

import time
import unittest

from web_harness import MEMBER, PASSWORD, RECORD_TABS, RUNNER, WebTestCase, wait_until

IDOK = 1
IDC_QUESTION_YES = 6
IDC_REG_USER_NAME, IDC_REG_PASSWORD = 1003, 1004
LAST_LOGIN_ITEM = "SOFTWARE\\nimbari\\Plimo_Adventures\\lastLogin"
ID_ITEM = "SOFTWARE\\nim-bari\\ComputerID\\ID"


def identity_text(hex_bytes):
    """The computer identity as the server stores it, from its bytes as the page keeps them."""
    b = [hex_bytes[i:i + 2] for i in range(0, 32, 2)]
    return "-".join(["".join(b[3::-1]), "".join(b[5:3:-1]), "".join(b[7:5:-1]),
                     "".join(b[8:10]), "".join(b[10:16])]).upper()


class WebRegistrationTest(WebTestCase):
    def setUp(self):
        super().setUp()
        self.server.start_verifier(RUNNER)
        self.page.send("Page.addScriptToEvaluateOnNewDocument", source=RECORD_TABS)
        self.load()

    def test_a_registration_through_the_page_lands_in_the_server_s_database(self):
        self.finish_with_score()
        question = self.open_dialog()
        self.assertEqual(question["focus"], IDC_QUESTION_YES)
        mark = len(self.trace())
        self.page.key("Enter", 100)
        dialog = self.wait_trace(lambda e: e["event"] == "dialog-open" and
                                 e["dialog"]["title"].startswith("Register your score"),
                                 after=mark)["dialog"]
        score = int(dialog["title"].rsplit("(", 1)[1].rstrip(")"))
        self.assertGreater(score, 0)
        self.assertEqual(dialog["focus"], IDC_REG_USER_NAME)
        self.page.type(MEMBER)
        self.page.key("Tab", 80)
        self.page.type(PASSWORD)
        self.screenshot("registration-filled")
        mark = len(self.trace())
        self.page.key("Enter", 100)
        # Registered: the server's message box; OK opens the member page.
        box = self.wait_trace(lambda e: e["event"] == "dialog-open", after=mark,
                              timeout=60)["dialog"]
        self.screenshot("registered")
        self.assertEqual(box["items"][str(IDOK)], "OK")
        self.page.key("Enter", 100)
        self.assertTrue(wait_until(lambda: self.open_dialog() is None))

        rows = self.server.registrations()
        self.assertEqual(len(rows), 1)
        self.assertEqual(rows[0]["score"], score)
        # Counted: the module the page runs is the accepted build, and nothing was tampered with.
        self.assertEqual((rows[0]["build"], rows[0]["flags"]), ("plimo-web", 0))
        stored = self.local_storage()
        self.assertEqual(stored[LAST_LOGIN_ITEM], "sz:" + MEMBER)
        self.assertEqual(rows[0]["computer_id"], identity_text(stored[ID_ITEM][len("hex:"):]))
        opened = self.page.evaluate("window.plimoOpened || []")
        self.assertEqual(len(opened), 1)
        self.assertIn("/user/default.asp?", opened[0])
        # The password is in no setting the page keeps and in nothing the shell traced.
        for name, value in stored.items():
            self.assertNotIn(PASSWORD, name + value)
        self.assertNotIn(PASSWORD, str(self.trace()))

        row = self.assert_verified()
        # Watched in the page in its own time, to the same game over.
        self.page.navigate("%s/play/?replay=%d" % (self.server.address, row["id"]))
        self.page.wait("window.plimo.started || window.plimo.error", timeout=60)
        self.assertIsNone(self.page.evaluate("window.plimo.error"))
        self.wait_scene("play", timeout=20)
        watched = self.page.wait("window.plimo.replay", timeout=300, interval=0.5)
        self.assertEqual((watched["finished"], watched["score"]), (True, score))
        self.assertEqual(self.scene(), "interlude")
        self.assertIn("a score of %d" % score,
                      self.page.evaluate("document.getElementById('watching').textContent"))
        self.screenshot("replay-watched")


if __name__ == "__main__":
    unittest.main()
