"""The online services against our real competition server on the loopback: score registration
through the registration dialog with every answer the server gives, the replay it carries, the
send-game dialog, and the maker's page. Web pages open in a browser stand-in that records each
address it is given.

The test builds have the server's host and port built in (scripts/build.sh): PLIMO_HTTP_PORT
names the port, and these cases take turns with it (tests/e2e/tests.cmake)."""

import os
import sqlite3
import tempfile
import time
import unittest
from urllib.parse import parse_qs, quote, quote_plus, urlsplit

from harness import VK_SPACE, GameTestCase, bitness_sensitive, wait_until
from competition_server import MEMBER, PASSWORD, REPO, CompetitionServer  # noqa: I100

# The runner that plays a replay the way the competition server's verifier does.
RUNNER = os.path.join(REPO, "build", "native", "plimo_headless")

CMD_REGISTER, CMD_MAKER_WEB, CMD_SEND_GAME, CMD_QUIT = 40007, 40010, 40031, 40024
IDOK, IDCANCEL, IDNO = 1, 2, 7
ID_USER, ID_PASSWORD, ID_NEW_USER = 1003, 1004, 1002
ID_SENDER, ID_RECIPIENT = 1014, 1017
COMPUTER_ID_KEY = {64: r"SOFTWARE\nim-bari\ComputerID",
                   32: r"SOFTWARE\WOW6432Node\nim-bari\ComputerID"}


class OnlineTestCase(GameTestCase):
    server_key = None
    server_version = 1

    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="plimo-online-")
        port = int(os.environ.get("PLIMO_HTTP_PORT", "0"))
        if os.environ.get("PLIMO_SCORE_HOST") != "127.0.0.1" or port in (0, 80):
            self.skipTest("this build does not point its online services at the loopback")
        build_dir = os.environ["PLIMO_BUILD_DIR"]
        self.server = CompetitionServer(self.folder, build_dir,
                                        os.path.join(build_dir, "CMakeCache.txt"), port,
                                        key=self.server_key, version=self.server_version)
        self.addCleanup(self.server.stop)
        super().setUp()
        # Wine opens web addresses with the first program of this list.
        self.browser_log = os.path.join(self.folder, "browser.log")
        script = os.path.join(self.folder, "browser.sh")
        with open(script, "w") as f:
            f.write('#!/bin/sh\nprintf "%%s\\n" "$1" >> "%s"\n' % self.browser_log)
        os.chmod(script, 0o755)
        self.driver.ask(r"reg-set-string HKCU Software\Wine\WineBrowser Browsers " + script)

    def opened(self):
        try:
            with open(self.browser_log) as f:
                return f.read().split()
        except FileNotFoundError:
            return []

    def wait_opened(self, count):
        self.assertTrue(wait_until(lambda: len(self.opened()) >= count, timeout=30),
                        "the browser got %r" % self.opened())
        return self.opened()[count - 1]

    def text(self, dialog, control):
        return self.driver.ask("get-text %s %d" % (dialog, control))

    def registration_dialog(self, timeout=10):
        found = []

        def look():
            hwnd = self.driver.ask("find-dialog Register your score (")
            found[:] = [hwnd] if int(hwnd, 16) else []
            return found

        return found[0] if wait_until(look, timeout=timeout) else None

    def finish_a_game_with_a_score(self):
        """Plays from the title, firing for a while, until the game is over; then the register
        command opens the registration dialog, which it does only with a score above 0."""
        self.desktop.bring_to_front(self.window)
        self.driver.key(VK_SPACE, 300)
        start = time.time()
        while time.time() - start < 12:
            self.driver.key(VK_SPACE, 150)
            time.sleep(0.3)
        deadline = time.time() + 150
        while time.time() < deadline:
            # A register question of the shell, if it asks one, is declined: the command asks again.
            question = self.driver.try_ask("wait-dialog 100 Register your score")
            if question:
                self.driver.ask("click %s %d" % (question, IDNO))
            self.driver.post_command(self.window, CMD_REGISTER)
            dialog = self.registration_dialog(timeout=2)
            if dialog:
                return dialog
        self.fail("no registration dialog: the game did not end with a score above 0")

    def focus(self, dialog):
        return int(self.driver.ask("focus-id " + dialog))

    def send(self, dialog, user, password):
        self.driver.ask("set-text %s %d %s" % (dialog, ID_USER, user))
        self.driver.ask("set-text %s %d %s" % (dialog, ID_PASSWORD, password))
        self.driver.ask("click %s %d" % (dialog, IDOK))
        # The dialog is busy while it sends; reading a text waits for it.
        time.sleep(0.5)


class RegistrationTest(OnlineTestCase):

    @bitness_sensitive
    def test_registering_a_finished_game_through_every_answer(self):
        dialog = self.finish_a_game_with_a_score()
        title = self.driver.ask("get-text " + dialog)
        score = int(title[len("Register your score ("):-1])
        self.assertGreater(score, 0)
        # Nothing typed yet: empty fields, the user-name field first, the buttons from the catalogue.
        self.assertEqual(self.text(dialog, ID_USER), "")
        self.assertEqual(self.focus(dialog), ID_USER)
        self.assertEqual([self.text(dialog, i) for i in (IDOK, IDCANCEL, ID_NEW_USER)],
                         ["OK", "Cancel", "New User"])
        self.desktop.screenshot("registration-dialog")

        # An empty password sends nothing.
        self.send(dialog, MEMBER, "")
        self.assertEqual(self.text(dialog, IDOK), "OK")

        # Not a member: "Try again" and the sign-up page.
        self.send(dialog, "nobody@example.com", PASSWORD)
        self.assertTrue(wait_until(lambda: self.text(dialog, IDOK) == "Try again", timeout=30))
        self.assertTrue(self.wait_opened(1).endswith("/redirect.asp?gameid=25&button=new_user"))

        # Wrong password: "Try again" and the password page with the name percent-encoded.
        self.send(dialog, MEMBER, "wrong")
        self.assertTrue(wait_until(lambda: len(self.opened()) >= 2, timeout=30))
        self.assertEqual(self.text(dialog, IDOK), "Try again")
        self.assertTrue(self.opened()[1].endswith(
            "/redirect.asp?gameid=25&button=getpassanna%40example.com"), self.opened())
        self.assertEqual(self.server.registrations(), [])

        # The right password: registered, stored by the server as a counted score of this build.
        self.send(dialog, MEMBER, PASSWORD)
        ok_box = self.driver.wait_window("Reg OK")
        self.desktop.screenshot("registered")
        self.driver.ask("click %s %d" % (ok_box, IDOK))
        member_page = urlsplit(self.wait_opened(3))
        self.assertEqual(member_page.path, "/user/default.asp")
        query = parse_qs(member_page.query)
        self.assertEqual(query["loginname"], [MEMBER])
        self.assertEqual(query["loginpassword"], [PASSWORD])
        self.assertNotIn(" ", member_page.query)
        self.assertTrue(wait_until(lambda: self.driver.ask("is-window " + dialog) == "0"))

        rows = self.server.registrations()
        self.assertEqual(len(rows), 1)
        self.assertEqual(rows[0]["score"], score)
        self.assertEqual(rows[0]["flags"], 0, "tampered or not an accepted build")
        self.assertIsNotNone(rows[0]["build"])
        self.assertGreater(rows[0]["best_game_time"], 10000)
        # The identity sent is the one kept in the registry, and the member page carries it too.
        stored = self.driver.ask("reg-bytes HKLM %s ID" % COMPUTER_ID_KEY[self.game_bits]).split()
        self.assertEqual(len(stored), 16)
        b = stored
        guid = "-".join(["".join(b[3::-1]), "".join(b[5:3:-1]), "".join(b[7:5:-1]),
                         "".join(b[8:10]), "".join(b[10:16])]).upper()
        self.assertEqual(rows[0]["computer_id"], guid)
        self.assertEqual(query["computerid"], [guid])

        # The login is kept, the password is not; the score is no longer offered.
        self.assertEqual(self.driver.reg_string(self.settings_key, "lastLogin"), MEMBER)
        values = self.driver.ask("reg-string HKLM %s lastLogin" % self.settings_key)
        self.assertNotIn(PASSWORD, values)
        self.driver.post_command(self.window, CMD_REGISTER)
        self.assertIsNone(self.registration_dialog(timeout=3))

        # After the run, the password is in no file of the prefix (registry files included) and
        # in no line the server logged, neither plain nor as it travelled in an address.
        self.driver.post_command(self.window, CMD_QUIT)
        self.assertEqual(self.desktop.wait_game(), 0)
        self.server.stop()
        forms = [PASSWORD, quote(PASSWORD), quote_plus(PASSWORD)]
        places = [self.server.log.name]
        for folder, _, files in os.walk(self.desktop.prefix):
            places += [os.path.join(folder, f) for f in files]
        for place in places:
            if os.path.islink(place) or not os.path.isfile(place):
                continue
            with open(place, "rb") as f:
                data = f.read()
            for form in forms:
                self.assertNotIn(form.encode(), data, "the password in %s" % place)


class ReplayTest(OnlineTestCase):
    """A real game's registration, with the replay the program sends, through our server and a
    verifier process of its own that plays the replay again with the runner: "verified"."""

    # Played on the shipped program (the replays of both word sizes are compared with the runner's
    # in replay_matches_runner).
    def test_a_played_game_sends_its_replay_and_the_server_verifies_its_score(self):
        self.server.start_verifier(RUNNER)
        dialog = self.finish_a_game_with_a_score()
        title = self.driver.ask("get-text " + dialog)
        score = int(title[len("Register your score ("):-1])
        self.send(dialog, MEMBER, PASSWORD)
        ok_box = self.driver.wait_window("Reg OK")
        self.driver.ask("click %s %d" % (ok_box, IDCANCEL))
        rows = self.server.registrations()
        self.assertEqual(len(rows), 1)
        self.assertEqual(rows[0]["score"], score)
        with sqlite3.connect(self.server.db) as conn:
            replay = conn.execute("SELECT data FROM replays").fetchone()[0]
        # Kept with the build's artefacts, to be played again when this case fails.
        artefacts = os.environ.get("PLIMO_ARTEFACTS", self.folder)
        os.makedirs(artefacts, exist_ok=True)
        with open(os.path.join(artefacts, "sent-replay-%d.rpl" % self.game_bits), "wb") as f:
            f.write(replay)
        marked = wait_until(lambda: self.server.registrations()[0]["verification"] != "pending",
                            timeout=120, interval=0.5)
        self.assertTrue(marked, "the verifier did not mark the registration")
        row = self.server.registrations()[0]
        self.assertEqual((row["verification"], row["verification_reason"]), ("verified", None))


class UnreadableAnswerTest(OnlineTestCase):
    # A server with another key cannot read the form and answers HTTP 400.
    server_key = "00112233445566FF"
    start_game_at_setup = False

    def test_an_answer_that_is_not_one_keeps_the_score_and_asks_to_try_again(self):
        self.driver.ask("reg-set-string HKLM %s lastLogin %s" % (self.settings_key, MEMBER))
        self.desktop.start_game()
        self.window = self.driver.wait_window("Plimo Adventures")
        dialog = self.finish_a_game_with_a_score()
        title = self.driver.ask("get-text " + dialog)
        # The stored login is filled in, so the password is what is asked for first.
        self.assertEqual(self.text(dialog, ID_USER), MEMBER)
        self.assertEqual(self.focus(dialog), ID_PASSWORD)
        self.send(dialog, MEMBER, PASSWORD)
        self.assertTrue(wait_until(lambda: self.text(dialog, IDOK) == "Try again", timeout=30))
        self.assertEqual(self.opened(), [])
        self.driver.ask("click %s %d" % (dialog, IDCANCEL))
        self.assertTrue(wait_until(lambda: self.driver.ask("is-window " + dialog) == "0"))
        # Still offered, with the same score, and the typed fields are kept for the run.
        self.driver.post_command(self.window, CMD_REGISTER)
        again = self.registration_dialog()
        self.assertIsNotNone(again)
        self.assertEqual(self.driver.ask("get-text " + again), title)
        self.assertEqual(self.text(again, ID_USER), MEMBER)
        self.assertEqual(self.text(again, ID_PASSWORD), PASSWORD)
        self.assertEqual(self.focus(again), IDOK)
        # Only a registration stores the login; the planted one is still there, unchanged.
        self.assertEqual(self.driver.reg_string(self.settings_key, "lastLogin"), MEMBER)


class NewVersionTest(OnlineTestCase):
    server_version = 2

    def test_a_newer_version_opens_its_page_and_the_registration_is_still_confirmed(self):
        dialog = self.finish_a_game_with_a_score()
        self.send(dialog, MEMBER, PASSWORD)
        ok_box = self.driver.wait_window("Reg OK")
        self.assertTrue(self.wait_opened(1).endswith("/version.asp?gameid=2"))
        # Cancel: no member page.
        self.driver.ask("click %s %d" % (ok_box, IDCANCEL))
        self.assertTrue(wait_until(lambda: self.driver.ask("is-window " + dialog) == "0"))
        self.assertEqual(len(self.server.registrations()), 1)
        time.sleep(1)
        self.assertEqual(len(self.opened()), 1)


class NetworkFailureTest(OnlineTestCase):

    def test_a_server_that_cannot_be_reached_registers_nothing(self):
        dialog = self.finish_a_game_with_a_score()
        title = self.driver.ask("get-text " + dialog)
        self.server.stop()
        self.send(dialog, MEMBER, PASSWORD)
        # WinInet's error number is no answer of the server's: the dialog stays, still "Sending...",
        # and OK sends again; nothing counts as registered.
        self.assertEqual(self.text(dialog, IDOK), "Sending...")
        self.assertIsNone(self.driver.try_ask("wait-window 2000 Reg OK"))
        self.assertEqual(self.opened(), [])
        self.assertIsNone(self.driver.reg_string(self.settings_key, "lastLogin"))
        self.driver.ask("click %s %d" % (dialog, IDCANCEL))
        # Gone first, so the dialog found next is the new one.
        self.assertTrue(wait_until(lambda: self.driver.ask("is-window " + dialog) == "0"))
        self.driver.post_command(self.window, CMD_REGISTER)
        again = self.registration_dialog()
        self.assertEqual(self.driver.ask("get-text " + again), title)


class NoInternetLayerTest(OnlineTestCase):
    start_game_at_setup = False

    def test_without_wininet_the_dialog_asks_to_try_again_and_opens_the_dll_page(self):
        # Only the game goes without: the browser stand-in's launcher needs WinInet itself.
        self.driver.ask(r"reg-set-string HKCU Software\Wine\AppDefaults\plimo.exe\DllOverrides "
                        "wininet ")
        self.desktop.start_game()
        self.window = self.driver.wait_window("Plimo Adventures")
        dialog = self.finish_a_game_with_a_score()
        self.send(dialog, MEMBER, PASSWORD)
        self.assertTrue(wait_until(lambda: self.text(dialog, IDOK) == "Try again", timeout=30))
        self.assertTrue(self.wait_opened(1).endswith("/dll/"))
        self.assertEqual(self.server.registrations(), [])


class SendGameTest(OnlineTestCase):
    start_game_at_setup = False

    @bitness_sensitive
    def test_send_game_keeps_the_sender_and_clears_the_recipient_for_each_further_friend(self):
        # The stored login is what the sender field starts with.
        self.driver.ask("reg-set-string HKLM %s lastLogin %s" % (self.settings_key, MEMBER))
        self.desktop.start_game()
        self.window = self.driver.wait_window("Plimo Adventures")

        self.driver.post_command(self.window, CMD_SEND_GAME)
        dialog = self.driver.ask("wait-dialog 10000 Send the game to a friend")
        self.assertEqual(self.text(dialog, ID_SENDER), MEMBER)
        self.assertEqual(self.text(dialog, IDOK), "Send")
        self.driver.ask("set-text %s %d %s" % (dialog, ID_RECIPIENT, "bo b&c@example.com"))
        self.driver.ask("click %s %d" % (dialog, IDOK))
        question = self.driver.wait_window("The game has been sent")
        address = urlsplit(self.wait_opened(1))
        self.assertEqual(address.path, "/sendgamefromgame.asp")
        self.assertIn("&to=bo%20b%26c%40example.com", address.query)
        query = parse_qs(address.query)
        self.assertEqual((query["from"], query["to"], query["gameid"]),
                         ([MEMBER], ["bo b&c@example.com"], ["25"]))
        self.assertEqual(len(query["computerid"][0]), 36)

        # Yes: the dialog stays for the next friend, with the sender kept.
        self.driver.ask("click %s %d" % (question, 6))
        self.assertTrue(wait_until(lambda: self.text(dialog, ID_RECIPIENT) == ""))
        self.assertEqual(self.text(dialog, ID_SENDER), MEMBER)
        self.driver.ask("set-text %s %d %s" % (dialog, ID_RECIPIENT, "cid@example.com"))
        self.driver.ask("click %s %d" % (dialog, IDOK))
        question = self.driver.wait_window("The game has been sent")
        self.assertIn("&to=cid%40example.com", self.wait_opened(2))
        # No: the dialog ends.
        self.driver.ask("click %s %d" % (question, IDNO))
        self.assertTrue(wait_until(lambda: self.driver.ask("is-window " + dialog) == "0"))


class MakerPageTest(OnlineTestCase):

    def test_maker_command_opens_the_redirect_page(self):
        self.driver.post_command(self.window, CMD_MAKER_WEB)
        self.assertTrue(
            self.wait_opened(1).endswith("/redirect.asp?gameid=25&button=nimbari"))


if __name__ == "__main__":
    unittest.main()
