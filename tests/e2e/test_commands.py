"""The shell around the game: the button column, the menu, the info dialog, the register-score
question after a finished game, and the commands that steer play."""

import os
import time
import unittest

from harness import GAME_TITLE, VK_F1, VK_SPACE, GameTestCase, bitness_sensitive, wait_until
from play import ASSETS, Player
from pulse_recording import PulseRecording, loudest

VK_ESCAPE, VK_F10, VK_DOWN = 0x1B, 0x79, 0x28
SC_CLOSE = 0xF060
CMD_NEW_GAME, CMD_START_GAME = 40001, 40028
CMD_INFO_GAMERULES, CMD_INFO_COMPETITION, CMD_INFO_MAKER = 40002, 40030, 40006
CMD_REGISTER, CMD_MAKER_WEB = 40007, 40010
CMD_MUSIC_ON, CMD_MUSIC_OFF, CMD_SOUND_ON, CMD_SOUND_OFF = 40032, 40033, 40034, 40035
IDOK, IDC_INFO_TEXT = 1, 1007
IDC_YES, IDC_NO, IDC_QUESTION_TEXT = 6, 7, 1009

CAPTIONS = ["How to play", "Win great prizes!", "Register score", "www.nimbari.example",
            "Send the game\\nto a friend", ""]  # line feeds come escaped from the driver
QUESTION_TITLE = "Register your score"


class ShellCase(GameTestCase):

    def command(self, command):
        """Posts a command and gives the main loop a few passes: it keeps one command a pass, a
        second one posted in the same pass would replace the first. An emulated 32-bit program on a
        busy machine can take a few hundred milliseconds for a pass."""
        self.driver.post_command(self.window, command)
        time.sleep(0.6)


class ShellCommandsTest(ShellCase):

    def buttons(self):
        # The window exists before its six buttons do (they are made right after it), and a slow
        # start (an emulated 32-bit one) can be caught in between.
        found = wait_until(lambda: len(self.driver.ask("children " + self.window).split()) >= 6)
        self.assertTrue(found, "the button column was never made")
        return self.driver.ask("children " + self.window).split()

    def no_dialog(self, title, wait_ms=1500):
        return self.driver.try_ask("wait-dialog %d %s" % (wait_ms, title)) is None

    def still_open_after(self, dialog, action):
        """Does action and tells whether the dialog is still there half a second later."""
        action()
        time.sleep(0.5)
        return self.driver.ask("is-window " + dialog) == "1"

    @bitness_sensitive
    def test_buttons_show_their_captions_and_a_click_gives_the_focus_back_to_the_game(self):
        buttons = self.buttons()
        self.assertEqual([self.driver.ask("get-text " + b) for b in buttons], CAPTIONS)
        # One column flush right of the picture, from y 2 down to its bottom at 319.
        self.assertEqual([self.driver.ask("child-rect " + b) for b in buttons],
                         ["422 %d 552 %d" % (top, bottom) for top, bottom in
                          [(2, 40), (40, 89), (89, 127), (127, 165), (165, 214), (214, 319)]])
        self.desktop.screenshot("buttons")

        # The blank filler records command 0: nothing opens, and the focus, which the click gave
        # the button, is back with the game window.
        self.desktop.bring_to_front(self.window)
        self.driver.ask("click-window " + buttons[5])
        self.assertTrue(wait_until(lambda: self.driver.ask("focus-of " + self.window) ==
                                   self.window))
        time.sleep(0.5)
        self.assertEqual(self.driver.ask("foreground-window"), self.window)

        # The Game drop-down, opened from the keyboard, shows its translated items.
        self.driver.key(VK_F10, 100)
        self.driver.key(VK_DOWN, 100)
        self.driver.ask("wait-class 5000 #32768")
        time.sleep(0.5)
        self.desktop.screenshot("game-menu")
        self.driver.key(VK_ESCAPE, 100)
        self.driver.key(VK_ESCAPE, 100)

    @bitness_sensitive
    def test_each_info_command_opens_its_text_and_only_ok_closes_it(self):
        buttons = self.buttons()
        cases = [
            ("menu", CMD_INFO_GAMERULES, "How to play", "Plimo, the Gamemaster"),
            ("button", buttons[0], "How to play", "Plimo, the Gamemaster"),
            ("menu", CMD_INFO_COMPETITION, "Win great prizes!", "Every week we hold"),
            ("button", buttons[1], "Win great prizes!", "Every week we hold"),
            ("menu", CMD_INFO_MAKER, "About www.nimbari.example", "NIMBARI makes free"),
        ]
        for number, (source, what, title, body) in enumerate(cases):
            with self.subTest(source=source, title=title):
                if source == "menu":
                    self.driver.post_command(self.window, what)
                else:
                    self.driver.ask("click-window " + what)
                dialog = self.driver.ask("wait-dialog 10000 " + title)
                self.assertTrue(self.driver.ask("get-text %s %d" % (dialog, IDC_INFO_TEXT))
                                .startswith(body))
                self.assertEqual(self.driver.ask("get-text %s %d" % (dialog, IDOK)), "OK")
                if number == 0:
                    self.desktop.screenshot("info-dialog")
                    self.desktop.bring_to_front(dialog, settle=0.2)
                    self.assertTrue(self.still_open_after(
                        dialog, lambda: self.driver.key(VK_ESCAPE, 100)))
                self.driver.ask("click %s %d" % (dialog, IDOK))
                self.assertTrue(wait_until(
                    lambda: self.driver.ask("is-window " + dialog) == "0"))
                if number == 1:
                    # Both ways of opening have run once; from here on a dialog that comes and
                    # goes must give back every handle it took.
                    handles = self.driver.handles(self.window)
        self.assertEqual(self.driver.handles(self.window), handles)
        # The game runs on: its window takes commands again.
        self.driver.post_command(self.window, CMD_INFO_MAKER)
        dialog = self.driver.ask("wait-dialog 10000 About www.nimbari.example")
        self.driver.ask("click %s %d" % (dialog, IDOK))

    def test_maker_web_command_opens_the_redirect_page_from_menu_and_button(self):
        # Wine hands web addresses to the first program of its browser list: ours writes down
        # what it was given.
        opened = os.path.join(self.desktop.prefix, "opened.txt")
        browser = os.path.join(self.desktop.prefix, "browser.sh")
        with open(browser, "w") as script:
            script.write('#!/bin/sh\nprintf "%%s\\n" "$*" >> "%s"\n' % opened)
        os.chmod(browser, 0o755)
        self.driver.ask(r"reg-set-string HKCU Software\Wine\WineBrowser Browsers " + browser)

        def addresses():
            if not os.path.exists(opened):
                return []
            with open(opened) as lines:
                return lines.read().splitlines()

        self.command(CMD_MAKER_WEB)
        self.assertTrue(wait_until(lambda: len(addresses()) == 1, timeout=30))
        self.driver.ask("click-window " + self.buttons()[3])
        self.assertTrue(wait_until(lambda: len(addresses()) == 2, timeout=30))
        for address in addresses():
            self.assertRegex(address, r"^http://[^/]+/redirect\.asp\?gameid=25&button=nimbari$")

    @unittest.skipUnless(ASSETS, "needs PLIMO_ASSETS to tell the scenes apart")
    def test_start_new_game_and_f1_act_as_their_rules_say(self):
        player = Player(self)
        player.wait_scene("title")
        # "Start game" from the menu on the title starts play like Space.
        self.driver.post_command(self.window, CMD_START_GAME)
        player.wait_scene("play")
        # In play it is ignored, and so is the register command.
        self.command(CMD_START_GAME)
        self.command(CMD_REGISTER)
        time.sleep(0.5)
        self.assertEqual(player.scene(), "play")
        # F1 restarts, from the global key state.
        player.press(VK_F1)
        player.wait_scene("title")
        player.start_play()
        self.driver.post_command(self.window, CMD_NEW_GAME)
        player.wait_scene("title")

    @unittest.skipUnless(ASSETS, "needs PLIMO_ASSETS to tell the scenes apart")
    @bitness_sensitive
    def test_a_finished_game_with_a_score_asks_once_and_a_game_at_0_asks_nothing(self):
        player = Player(self)
        player.start_play()
        # Popping a bubble or two scores; then the game is lost quickly.
        player.tap_space(8)
        question = []

        def asked_or_over():
            found = self.driver.try_ask("wait-dialog 10 " + QUESTION_TITLE)
            if found:
                question.append(found)
            return bool(found)

        player.lose_all_lives(until=asked_or_over)
        dialog = question[0]
        self.assertTrue(self.driver.ask("get-text %s %d" % (dialog, IDC_QUESTION_TEXT))
                        .startswith("Do you want to register your score"))
        self.assertEqual(self.driver.ask("get-text %s %d" % (dialog, IDC_YES)), "Yes")
        self.assertEqual(self.driver.ask("get-text %s %d" % (dialog, IDC_NO)), "No")
        self.desktop.screenshot("register-question")
        # Escape and the close box do nothing; "No" closes.
        self.desktop.bring_to_front(dialog, settle=0.2)
        self.assertTrue(self.still_open_after(dialog, lambda: self.driver.key(VK_ESCAPE, 100)))
        self.assertTrue(self.still_open_after(
            dialog, lambda: self.driver.post_syscommand(dialog, SC_CLOSE)))
        self.driver.ask("click %s %d" % (dialog, IDC_NO))
        self.assertTrue(wait_until(lambda: self.driver.ask("is-window " + dialog) == "0"))
        # The same score is not offered again.
        self.assertTrue(self.no_dialog(QUESTION_TITLE))
        self.assertEqual(player.scene(), "interlude")

        # A second game that ends at 0, lower than the declined score, offers nothing.
        player.press(VK_SPACE)
        player.wait_scene("title")
        player.start_play()
        player.lose_all_lives()
        self.assertTrue(self.no_dialog(QUESTION_TITLE, 3000))


@unittest.skipUnless(ASSETS, "needs PLIMO_ASSETS to tell the scenes apart")
class SoundSwitchTest(ShellCase):
    """The game plays its effects into a PulseAudio null sink whose monitor is recorded."""

    start_game_at_setup = False

    def setUp(self):
        super().setUp()
        self.pulse = PulseRecording(os.path.join(self.desktop.prefix, "monitor.raw"))
        self.addCleanup(self.pulse.stop)
        self.desktop.env["PULSE_SERVER"] = self.pulse.server
        self.desktop.start_game()
        self.window = self.driver.wait_window(GAME_TITLE)

    def test_sound_effects_off_are_silent_and_on_again_are_heard(self):
        player = Player(self)
        # Off before play starts: not even the fanfare of the first level may sound.
        self.command(CMD_SOUND_OFF)
        self.command(CMD_MUSIC_OFF)
        player.start_play()
        quiet_from = self.pulse.mark()
        player.tap_space(3)
        time.sleep(0.5)
        quiet_to = self.pulse.mark()
        self.command(CMD_MUSIC_ON)
        self.command(CMD_SOUND_ON)
        loud_from = self.pulse.mark()
        player.tap_space(3)
        time.sleep(0.5)
        loud_to = self.pulse.mark()
        self.pulse.stop()

        self.assertLess(loudest(self.pulse.samples(quiet_from, quiet_to)), 0.001)
        self.assertGreater(loudest(self.pulse.samples(loud_from, loud_to)), 0.00316)  # -50 dBFS


if __name__ == "__main__":
    unittest.main()
