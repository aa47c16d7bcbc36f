"""The shell drawn in the Linux program's window: every menu item, button and key reaching its
command; the dialogs opened, filled, confirmed and cancelled with the same rules as the Windows
program's; full screen and back."""

import time
import unittest

from native_harness import (CMD_INFO_COMPETITION, CMD_INFO_GAMERULES, CMD_INFO_MAKER,
                            CMD_MAKER_WEB, CMD_MUSIC_OFF, CMD_MUSIC_ON, CMD_NEW_GAME, CMD_QUIT,
                            CMD_REGISTER, CMD_SEND_GAME, CMD_SOUND_OFF, CMD_SOUND_ON,
                            CMD_START_GAME, STRIP_HEIGHT, NativeTestCase, wait_until)
from native_play import NativePlayer

# The menu as the catalogue translates it, with each item's command.
MENU = [
    ("Game", [CMD_NEW_GAME, CMD_START_GAME, CMD_QUIT]),
    ("Info", [CMD_INFO_GAMERULES, CMD_INFO_COMPETITION, CMD_INFO_MAKER]),
    ("Internet", [CMD_REGISTER, CMD_SEND_GAME, CMD_MAKER_WEB]),
    ("Settings", [CMD_MUSIC_ON, CMD_MUSIC_OFF, CMD_SOUND_ON, CMD_SOUND_OFF]),
]
# The button column: top and height of each button (x 422, 130 wide) and its command.
BUTTONS = [(2, 38, CMD_INFO_GAMERULES), (40, 49, CMD_INFO_COMPETITION), (89, 38, CMD_REGISTER),
           (127, 38, CMD_MAKER_WEB), (165, 49, CMD_SEND_GAME), (214, 105, 0)]
INFO_TEXTS = {
    CMD_INFO_GAMERULES: ("How to play", "Plimo, the Gamemaster"),
    CMD_INFO_COMPETITION: ("Win great prizes!", "Every week we hold"),
    CMD_INFO_MAKER: ("About www.nimbari.example", "NIMBARI makes free"),
}
KEYS = [("F2", CMD_INFO_GAMERULES), ("F3", CMD_INFO_COMPETITION), ("F4", CMD_INFO_MAKER),
        ("ctrl+r", CMD_REGISTER), ("ctrl+s", CMD_SEND_GAME), ("ctrl+w", CMD_MAKER_WEB),
        ("ctrl+m", CMD_MUSIC_ON), ("ctrl+shift+m", CMD_MUSIC_OFF), ("ctrl+e", CMD_SOUND_ON),
        ("ctrl+shift+e", CMD_SOUND_OFF)]
IDOK, IDCANCEL, IDC_INFO_TEXT = 1, 2, 1007
IDC_SEND_SENDER, IDC_SEND_RECIPIENT = 1014, 1017
IDC_REG_USER_NAME, IDC_REG_PASSWORD = 1003, 1004
IDC_QUESTION_YES, IDC_QUESTION_NO = 6, 7


def menu_position(menu_index, item_index=None):
    """Where a menu title (or an item of its drop-down) is on the canvas."""
    x = 0
    for title, _ in MENU[:menu_index]:
        x += 8 * len(title) + 16
    if item_index is None:
        return x + 12, STRIP_HEIGHT // 2
    return x + 16, STRIP_HEIGHT + 2 + 16 * item_index + 8


class NativeShellTest(NativeTestCase):
    def command_recorded(self, command, after):
        self.desktop.wait_trace(lambda e: e["event"] == "command" and e["command"] == command,
                                after=after)

    def close_info(self, command, after):
        """The information text of the command is open; OK closes it."""
        title, body = INFO_TEXTS[command]
        dialog = self.desktop.wait_dialog(title, after=after)
        self.assertTrue(dialog["items"][str(IDC_INFO_TEXT)].startswith(body))
        self.assertEqual(dialog["items"][str(IDOK)], "OK")
        self.desktop.key("Return", 100)
        self.assertTrue(wait_until(lambda: self.desktop.open_dialog() is None))

    def close_send_game(self, after):
        self.desktop.wait_dialog("Send the game to a friend", after=after)
        self.desktop.key("Escape", 100)
        self.assertTrue(wait_until(lambda: self.desktop.open_dialog() is None))

    def follow(self, command, after):
        """Checks what the command did and closes what it opened."""
        if command in INFO_TEXTS:
            self.close_info(command, after)
        elif command == CMD_SEND_GAME:
            self.close_send_game(after)
        elif command == CMD_MAKER_WEB:
            self.assertTrue(wait_until(lambda: any(
                "/redirect.asp?gameid=25&button=nimbari" in page
                for page in self.desktop.browser_pages())))

    def test_every_menu_item_button_and_key_reaches_its_command(self):
        desktop = self.desktop
        desktop.wait_scene("title")
        # The Game menu opened with the pointer, its items translated, each with its key.
        desktop.click(*menu_position(0))
        time.sleep(0.3)
        desktop.screenshot("game-menu")
        desktop.key("Escape", 100)

        for menu_index, (title, commands) in enumerate(MENU):
            for item_index, command in enumerate(commands):
                if command == CMD_QUIT:
                    continue  # last, below
                with self.subTest(menu=title, command=command):
                    mark = len(desktop.trace())
                    desktop.click(*menu_position(menu_index))
                    time.sleep(0.2)
                    desktop.click(*menu_position(menu_index, item_index))
                    self.command_recorded(command, mark)
                    self.follow(command, mark)
                    if command == CMD_START_GAME:
                        desktop.wait_scene("play")
                    if command == CMD_NEW_GAME:
                        desktop.wait_scene("title")
                    # Start game left the title for play: New game brings it back for the rest.
                    if command == CMD_START_GAME:
                        desktop.key("F1", 150)
                        desktop.wait_scene("title")

        for top, height, command in BUTTONS:
            with self.subTest(button=command):
                mark = len(desktop.trace())
                desktop.click(422 + 65, STRIP_HEIGHT + top + height // 2)
                self.command_recorded(command, mark)
                self.follow(command, mark)

        for key, command in KEYS:
            with self.subTest(key=key):
                mark = len(desktop.trace())
                desktop.key(key, 100)
                self.command_recorded(command, mark)
                self.follow(command, mark)

        # Quit from the menu: the program ends with exit code 0.
        desktop.click(*menu_position(0))
        time.sleep(0.2)
        desktop.click(*menu_position(0, 2))
        self.assertEqual(desktop.game.wait(timeout=20), 0)

    def test_info_text_scrolls_and_only_ok_closes_it(self):
        desktop = self.desktop
        mark = len(desktop.trace())
        desktop.key("F2", 100)
        dialog = desktop.wait_dialog("How to play", after=mark)
        desktop.screenshot("info-dialog")
        # Escape arrives as Cancel and is ignored; the close box is not there.
        desktop.key("Escape", 100)
        desktop.wait_trace(lambda e: e["event"] == "dialog-command" and e["command"] == IDCANCEL,
                           after=mark)
        self.assertIsNotNone(desktop.open_dialog())
        # The text scrolls: Tab to it, then Page Down changes the picture of the box.
        before = desktop.screenshot("info-before-scroll")
        desktop.keys("Tab", "Next", "Next")
        after = desktop.screenshot("info-after-scroll")
        self.assertNotEqual(desktop.picture_pixels(before), desktop.picture_pixels(after))
        # OK, clicked.
        self.assertEqual(dialog["focus"], IDOK)
        desktop.keys("Tab")
        desktop.key("Return", 100)
        self.assertTrue(wait_until(lambda: desktop.open_dialog() is None))

    def test_send_game_keeps_the_sender_and_clears_the_recipient_for_each_friend(self):
        desktop = self.desktop
        mark = len(desktop.trace())
        desktop.key("ctrl+s", 100)
        dialog = desktop.wait_dialog("Send the game to a friend", after=mark)
        self.assertEqual(dialog["items"][str(IDC_SEND_RECIPIENT)], "")
        # Focus on the sender field first; Tab to the recipient.
        desktop.click(*self.field_point(dialog, IDC_SEND_SENDER))
        desktop.type("anna@example.com")
        desktop.key("Tab", 80)
        desktop.type("ben@example.com")
        desktop.screenshot("send-game-filled")
        desktop.key("Return", 100)
        box = desktop.wait_trace(lambda e: e["event"] == "dialog-open" and
                                 e["dialog"]["title"] == "The game has been sent",
                                 after=mark)["dialog"]
        self.assertIn("more friends", box["items"]["65535"])
        desktop.screenshot("send-game-more")
        desktop.key("Return", 100)  # Yes: the dialog stays, for the next friend
        after = desktop.wait_trace(lambda e: e["event"] == "dialog-command" and
                                   e["dialog"]["title"] == "Send the game to a friend",
                                   after=mark)["dialog"]
        self.assertEqual(after["items"][str(IDC_SEND_SENDER)], "anna@example.com")
        self.assertEqual(after["items"][str(IDC_SEND_RECIPIENT)], "")
        self.assertIsNotNone(desktop.open_dialog())
        desktop.type("cleo@example.com")
        desktop.key("Return", 100)
        time.sleep(0.5)
        desktop.keys("Tab", "Return")  # No: the dialog ends
        self.assertTrue(wait_until(lambda: desktop.open_dialog() is None))
        pages = desktop.browser_pages()
        self.assertEqual(len([p for p in pages if "/sendgamefromgame.asp?" in p]), 2)

    def field_point(self, dialog, control):
        """A point inside a field of the send-game dialog (186 x 167 units)."""
        x, y = {IDC_SEND_SENDER: (13, 88), IDC_SEND_RECIPIENT: (13, 120)}[control]
        return self.desktop.dialog_point(186, 167, x, y)

    def test_full_screen_on_the_desktop_mode_and_back(self):
        desktop = self.desktop
        _, _, width, height = desktop.geometry()
        self.assertEqual((width, height), (552 * 2, 335 * 2))
        desktop.key("F11", 100)
        self.assertTrue(wait_until(lambda: desktop.geometry()[2:] == (1280, 1024)))
        desktop.screenshot("full-screen")
        # The canvas stays centred and whole in full screen: the title in its palette.
        desktop.wait_scene("title")
        desktop.key("F11", 100)
        self.assertTrue(wait_until(lambda: desktop.geometry()[2:] == (552 * 2, 335 * 2)))
        desktop.wait_scene("title")


class NativeScoreTest(NativeTestCase):
    def test_a_finished_game_asks_once_and_registration_opens_with_its_focus_rules(self):
        desktop = self.desktop
        player = NativePlayer(desktop)
        player.finish_with_score()
        question = desktop.open_dialog()
        self.assertTrue(question["items"]["1009"].startswith("Do you want to register your score"))
        self.assertEqual(question["focus"], IDC_QUESTION_YES)
        desktop.screenshot("register-question")
        # Escape does nothing; "No" closes.
        mark = len(desktop.trace())
        desktop.key("Escape", 100)
        desktop.wait_trace(lambda e: e["event"] == "dialog-command", after=mark)
        self.assertIsNotNone(desktop.open_dialog())
        desktop.keys("Tab", "Return")
        self.assertTrue(wait_until(lambda: desktop.open_dialog() is None))
        desktop.wait_scene("interlude")

        # The declined score can still be registered: the dialog opens with the score in its
        # title and the focus on the empty user name.
        mark = len(desktop.trace())
        desktop.key("ctrl+r", 100)
        dialog = desktop.wait_trace(lambda e: e["event"] == "dialog-open", after=mark)["dialog"]
        self.assertRegex(dialog["title"], r"^Register your score \(\d+\)$")
        self.assertEqual(dialog["focus"], IDC_REG_USER_NAME)
        desktop.type("anna@example.com")
        desktop.key("Tab", 80)
        desktop.type("secret")
        desktop.screenshot("registration-filled")
        # OK sends; whatever the answer (no server is listening here), the fields are taken into
        # the request and the dialog stays open.
        desktop.key("Return", 100)
        sent = desktop.wait_trace(lambda e: e["event"] == "dialog-command" and
                                  e["command"] == IDOK, after=mark, timeout=60)["dialog"]
        self.assertIn(sent["items"][str(IDOK)], ("Try again", "Sending..."))
        # Cancel; opened again, both fields are kept for the run, so the focus is on OK.
        desktop.key("Escape", 100)
        self.assertTrue(wait_until(lambda: desktop.open_dialog() is None))
        mark = len(desktop.trace())
        desktop.key("ctrl+r", 100)
        again = desktop.wait_trace(lambda e: e["event"] == "dialog-open", after=mark)["dialog"]
        self.assertEqual(again["items"][str(IDC_REG_USER_NAME)], "anna@example.com")
        self.assertEqual(again["items"][str(IDC_REG_PASSWORD)], "******")
        self.assertEqual(again["focus"], IDOK)
        desktop.key("Escape", 100)
        self.assertTrue(wait_until(lambda: desktop.open_dialog() is None))
        # Nothing the program wrote holds the password.
        with open(desktop.trace_path) as trace:
            self.assertNotIn("secret", trace.read())


if __name__ == "__main__":
    unittest.main()
