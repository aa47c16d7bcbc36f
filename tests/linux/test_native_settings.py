"""The Linux program's settings file: the play time adds up over runs, and a damaged file, a
settings folder that is a file and a read-only folder each leave the game running with its
defaults."""

import os
import pwd
import re
import shutil
import stat
import unittest

from native_harness import NativeTestCase, wait_until
from native_play import NativePlayer


class NativeSettingsTest(NativeTestCase):
    start_game_at_setup = False

    def settings_dir(self):
        return os.path.join(self.desktop.home, ".config", "plimo")

    def stored_time(self):
        path = os.path.join(self.settings_dir(), "settings.ini")
        with open(path, encoding="latin-1") as settings:
            found = re.search(r"^time=dword:(\d+)$", settings.read(), re.M)
        return int(found.group(1)) if found else None

    def play_a_game(self):
        """A whole game, to its game-over interlude: the stretch of play is credited when play
        is left that way (a new game started in play drops the open stretch, as designed)."""
        desktop = self.desktop
        desktop.start_game()
        player = NativePlayer(desktop)
        player.start_play()
        player.lose_all_lives(until=lambda: desktop.open_dialog() is not None or
                              desktop.scene() == "interlude")
        if desktop.open_dialog():
            desktop.keys("Tab", "Return")  # "No" to the register question
        self.assertEqual(desktop.quit_game(), 0)

    def runs_with_defaults(self, env=None):
        """The game starts, shows its title and quits cleanly."""
        desktop = self.desktop
        desktop.start_game(env)
        desktop.wait_scene("title")
        self.assertEqual(desktop.quit_game(), 0)

    def test_play_time_adds_up_over_two_runs(self):
        # A game lasts at least 9 s (three lives, each lost with a freeze).
        self.play_a_game()
        first = self.stored_time()
        self.assertGreaterEqual(first, 9000)
        self.play_a_game()
        self.assertGreaterEqual(self.stored_time(), first + 9000)

    def test_a_damaged_file_gives_the_defaults_and_is_replaced_at_the_next_write(self):
        os.makedirs(self.settings_dir())
        path = os.path.join(self.settings_dir(), "settings.ini")
        with open(path, "wb") as settings:
            settings.write(b"[SOFTWARE\\nimbari\\Plimo_Adventures]\ntime=dword:\xff\xfe\x00garbage\n" * 50)
        self.runs_with_defaults()
        # Written anew at the end: readable, with this run's time only; the damaged one kept.
        self.assertIsNotNone(self.stored_time())
        self.assertLess(self.stored_time(), 60000)
        self.assertTrue(os.path.exists(path + ".damaged"))

    def test_a_settings_folder_that_is_a_file_leaves_the_game_running(self):
        os.makedirs(os.path.dirname(self.settings_dir()))
        with open(self.settings_dir(), "w") as not_a_folder:
            not_a_folder.write("not a folder\n")
        self.runs_with_defaults()
        self.assertIn("plimo:", self.desktop.stderr_text())
        with open(self.settings_dir()) as still_a_file:
            self.assertEqual(still_a_file.read(), "not a folder\n")

    def test_a_read_only_settings_folder_leaves_the_game_running(self):
        os.makedirs(self.settings_dir())
        env = None
        if os.getuid() == 0:
            # Root writes anywhere: the program runs as an unprivileged user, as a player would.
            try:
                nobody = pwd.getpwnam("nobody")
            except KeyError:
                self.skipTest("no unprivileged user to run as")
            for folder, _, _ in os.walk(self.desktop.folder):
                os.chown(folder, nobody.pw_uid, nobody.pw_gid)
            self.desktop.run_as = (nobody.pw_uid, nobody.pw_gid)
        os.chmod(self.settings_dir(), stat.S_IRUSR | stat.S_IXUSR)
        self.runs_with_defaults(env)
        self.assertEqual(os.listdir(self.settings_dir()), [])
        self.assertIn("plimo:", self.desktop.stderr_text())
        shutil.rmtree(self.settings_dir(), ignore_errors=True)


if __name__ == "__main__":
    unittest.main()
