"""The Linux program's registration against our real competition server on the loopback, through
every answer, as the Windows programs' end-to-end test does it; web pages open in a stand-in
xdg-open that records each address. The password must end up in no file, setting or log."""

import os
import tempfile
import time
import unittest
from urllib.parse import parse_qs, quote, quote_plus, urlsplit

from native_harness import NativeTestCase, wait_until
from native_pads import NativeTestPad, PadPlayer, new_pad_file, pad_environment
from native_play import NativePlayer
from competition_server import MEMBER, PASSWORD, CompetitionServer  # noqa: I100

IDOK, IDCANCEL = 1, 2
ID_USER, ID_PASSWORD = 1003, 1004
REGISTER_TITLE = "Register your score ("


class OnlineTestCase(NativeTestCase):
    """Our server on the port the build has in it, and the program started."""

    start_game_at_setup = False

    def setUp(self):
        port = int(os.environ.get("PLIMO_HTTP_PORT", "0"))
        if os.environ.get("PLIMO_SCORE_HOST") != "127.0.0.1" or port in (0, 80):
            self.skipTest("this build does not point its online services at the loopback")
        super().setUp()
        self.folder = tempfile.mkdtemp(prefix="plimo-linux-online-")
        build_dir = os.environ["PLIMO_BUILD_DIR"]
        self.server = CompetitionServer(self.folder, build_dir,
                                        os.path.join(build_dir, "CMakeCache.txt"), port, version=1)
        self.addCleanup(self.server.stop)
        self.start_game()

    def start_game(self):
        self.desktop.start_game()


class NativeRegistrationTest(OnlineTestCase):
    def registration(self, after=0):
        """The registration dialog as it shows now."""
        dialog = self.desktop.open_dialog()
        self.assertIsNotNone(dialog)
        self.assertTrue(dialog["title"].startswith(REGISTER_TITLE), dialog["title"])
        return dialog

    def fill(self, user, password):
        """Types into both fields (clearing what they held) and presses Enter for OK."""
        desktop = self.desktop
        dialog = self.registration()
        # The fields' places in the template (236 x 170 units).
        places = {ID_USER: (11, 85), ID_PASSWORD: (12, 117)}
        for control, text in ((ID_USER, user), (ID_PASSWORD, password)):
            desktop.click(*desktop.dialog_point(236, 170, *places[control]))
            desktop.key("End", 60)
            for _ in range(len(dialog["items"][str(control)])):
                desktop.key("BackSpace", 30)
            if text:
                desktop.type(text)
        mark = len(desktop.trace())
        desktop.key("Return", 100)
        # The command's end, or a message box it opens on the way.
        return desktop.wait_trace(lambda e: e["event"] == "dialog-open" or
                                  (e["event"] == "dialog-command" and e["command"] == IDOK),
                                  after=mark, timeout=60)["dialog"]

    def test_registering_a_finished_game_through_every_answer(self):
        desktop = self.desktop
        player = NativePlayer(desktop)
        player.finish_with_score()
        # The question: Yes opens the registration at once.
        desktop.key("Return", 100)
        dialog = desktop.wait_trace(lambda e: e["event"] == "dialog-open" and
                                    e["dialog"]["title"].startswith(REGISTER_TITLE))["dialog"]
        score = int(dialog["title"][len(REGISTER_TITLE):-1])
        self.assertGreater(score, 0)
        self.assertEqual(dialog["focus"], ID_USER)
        self.assertEqual([dialog["items"][str(i)] for i in (IDOK, IDCANCEL, 1002)],
                         ["OK", "Cancel", "New User"])
        desktop.screenshot("registration-dialog")

        # An empty password sends nothing.
        sent = self.fill(MEMBER, "")
        self.assertEqual(sent["items"][str(IDOK)], "OK")
        # Not a member: "Try again" and the sign-up page.
        sent = self.fill("nobody@example.com", PASSWORD)
        self.assertEqual(sent["items"][str(IDOK)], "Try again")
        self.assertTrue(wait_until(lambda: len(desktop.browser_pages()) >= 1))
        self.assertTrue(desktop.browser_pages()[0].endswith("/redirect.asp?gameid=25&button=new_user"))
        # Wrong password: "Try again" and the password page with the name percent-encoded.
        sent = self.fill(MEMBER, "wrong")
        self.assertEqual(sent["items"][str(IDOK)], "Try again")
        self.assertTrue(wait_until(lambda: len(desktop.browser_pages()) >= 2))
        self.assertTrue(desktop.browser_pages()[1].endswith(
            "/redirect.asp?gameid=25&button=getpassanna%40example.com"))
        self.assertEqual(self.server.registrations(), [])

        # The right password: registered; the confirmation's OK opens the member page.
        box = self.fill(MEMBER, PASSWORD)
        self.assertEqual(box["title"], "Reg OK")
        desktop.screenshot("registered")
        desktop.key("Return", 100)
        self.assertTrue(wait_until(lambda: desktop.open_dialog() is None))
        self.assertTrue(wait_until(lambda: len(desktop.browser_pages()) >= 3))
        member_page = urlsplit(desktop.browser_pages()[2])
        self.assertEqual(member_page.path, "/user/default.asp")
        self.assertEqual(parse_qs(member_page.query)["loginname"], [MEMBER])

        rows = self.server.registrations()
        self.assertEqual(len(rows), 1)
        self.assertEqual(rows[0]["score"], score)
        self.assertEqual(rows[0]["flags"], 0, "tampered or not an accepted build")
        self.assertGreater(rows[0]["best_game_time"], 10000)

        # The score is no longer offered; the login is kept for the next run, the password not.
        mark = len(desktop.trace())
        desktop.key("ctrl+r", 100)
        time.sleep(1)
        self.assertFalse([e for e in desktop.trace()[mark:] if e["event"] == "dialog-open"])
        self.assertEqual(desktop.quit_game(), 0)
        settings = os.path.join(desktop.home, ".config", "plimo", "settings.ini")
        with open(settings, encoding="latin-1") as f:
            self.assertIn("lastLogin=sz:" + MEMBER, f.read())
        self.server.stop()
        forms = [PASSWORD, quote(PASSWORD), quote_plus(PASSWORD)]
        places = [self.server.log.name, desktop.trace_path, desktop.stderr_path]
        for folder, _, files in os.walk(desktop.home):
            places += [os.path.join(folder, f) for f in files]
        for place in places:
            with open(place, "rb") as f:
                data = f.read()
            for form in forms:
                self.assertNotIn(form.encode(), data, "the password in %s" % place)


class NativePadRegistrationTest(OnlineTestCase):
    """A game played by pad alone, the register question answered and the form's fields gone
    through by pad (the name and the password typed, as a pad cannot), registered and verified
    by the server's verifier playing its replay."""

    def start_game(self):
        path = new_pad_file(self.folder)
        self.desktop.start_game(env=pad_environment(path))
        self.pad = NativeTestPad(path)
        self.pad.attach()
        self.desktop.wait_trace(lambda e: e["event"] == "pad" and e["connected"])

    def test_registering_a_game_played_by_pad_and_its_replay_verified(self):
        desktop = self.desktop
        self.server.start_verifier(os.environ["PLIMO_HEADLESS"])
        PadPlayer(desktop, self.pad).finish_with_score()
        question = desktop.open_dialog()
        mark = len(desktop.trace())
        self.pad.press("south")  # Yes, focused
        dialog = desktop.wait_trace(lambda e: e["event"] == "dialog-open" and
                                    e["dialog"]["title"].startswith(REGISTER_TITLE),
                                    after=mark)["dialog"]
        self.assertIn("Yes", question["items"].values())
        score = int(dialog["title"][len(REGISTER_TITLE):-1])
        self.assertGreater(score, 0, "no harpoon hit a bubble")
        self.assertEqual(dialog["focus"], ID_USER)
        desktop.type(MEMBER)
        self.pad.press("down")  # on to the password field
        desktop.type(PASSWORD)
        mark = len(desktop.trace())
        self.pad.press("south")  # from a field: the default button, OK
        box = desktop.wait_trace(lambda e: e["event"] == "dialog-open", after=mark,
                                 timeout=60)["dialog"]
        self.assertEqual(box["title"], "Reg OK")
        self.pad.press("south")
        self.assertTrue(wait_until(lambda: desktop.open_dialog() is None))

        rows = self.server.registrations()
        self.assertEqual(len(rows), 1)
        self.assertEqual((rows[0]["score"], rows[0]["flags"]), (score, 0))
        verified = wait_until(lambda: self.server.registrations()[0]["verification"] != "pending",
                              timeout=120, interval=0.5)
        self.assertTrue(verified, "the verifier did not mark the registration")
        row = self.server.registrations()[0]
        self.assertEqual((row["verification"], row["verification_reason"]), ("verified", None))


if __name__ == "__main__":
    unittest.main()
