"""The end-to-end harness: a private X display, a fresh copy of the template Wine prefix with its
virtual desktop, the real game, and our driver program that acts inside the desktop.

The same tests run against either build of the game: each program is started under the loader of
its word size, and the settings are looked for where Windows keeps them for that word size. The
driver is the 64-bit program in both cases; it shares the desktop with a 32-bit game.

Environment (set by ctest, see tests/e2e/tests.cmake): PLIMO_GAME_EXE, PLIMO_DRIVER_EXE,
PLIMO_ARTEFACTS (folder for screenshots), PLIMO_WINE_TEMPLATE (optional)."""

import errno
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
# The helpers every program's end-to-end tests share are found through this module: the tests
# import it before them.
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "support"))
from polling import wait_until  # noqa: E402,F401  (the tests take it from here)
WINE_SCRIPTS = os.path.join(os.path.dirname(HERE), "wine")
WINE = "/usr/lib/wine/wine64"
WINE32 = "/usr/lib/wine/wine"
WINESERVER = "/usr/lib/wine/wineserver"

GAME_TITLE = "Plimo Adventures"
# The key the game opens under HKLM. A 32-bit program's HKLM\SOFTWARE is redirected, so the
# 64-bit driver finds that program's settings under WOW6432Node.
SETTINGS_KEY = r"SOFTWARE\nimbari\Plimo_Adventures"
SETTINGS_KEY_OF = {64: SETTINGS_KEY, 32: r"SOFTWARE\WOW6432Node\nimbari\Plimo_Adventures"}

# Window messages and system commands the tests post.
WM_COMMAND = 0x0111
SC_MAXIMIZE = 0xF030
SC_MINIMIZE = 0xF020
VK_RETURN, VK_SPACE, VK_LEFT, VK_RIGHT, VK_F1 = 0x0D, 0x20, 0x25, 0x27, 0x70


def pe_bits(path):
    """32 or 64: the word size of a Windows program, from the machine field of its PE header."""
    with open(path, "rb") as exe:
        header = exe.read(4096)
    offset = int.from_bytes(header[0x3C:0x40], "little")
    machine = int.from_bytes(header[offset + 4:offset + 6], "little")
    bits = {0x14C: 32, 0x8664: 64}.get(machine)
    if header[:2] != b"MZ" or header[offset:offset + 4] != b"PE\0\0" or bits is None:
        raise ValueError("%s is not an i386 or x86-64 Windows program" % path)
    return bits


def loader_for(exe):
    return WINE32 if pe_bits(exe) == 32 else WINE


def wine32_startable():
    """False when the kernel refuses to start the 32-bit loader (no 32-bit emulation): the 32-bit
    runs are skipped then. A missing wine32 is not a reason to skip; starting it fails loudly."""
    try:
        subprocess.run([WINE32, "--version"], stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, check=False)
    except OSError as error:
        if error.errno == errno.ENOEXEC:
            return False
    return True


def bitness_sensitive(test):
    """Marks a test of what may differ between the 32-bit and the 64-bit build: structures and
    sizes handed to Windows, pointers kept in windows, where the registry keeps the settings.
    The shipped 32-bit build runs every test; its 64-bit twin runs only these, except on a
    machine that cannot start 32-bit programs, where it stands in with every test."""
    test.bitness_sensitive = True
    return test


def _wine_env(prefix, display):
    env = dict(os.environ)
    env.update({
        "WINEPREFIX": prefix,
        "DISPLAY": display,
        "WINEDEBUG": env.get("WINEDEBUG", "-all"),
        "WINEDLLOVERRIDES": env.get("WINEDLLOVERRIDES", "mscoree,mshtml="),
    })
    env.pop("http_proxy", None)
    env.pop("HTTP_PROXY", None)
    return env


class DriverError(AssertionError):
    pass


class Driver:
    """Our driver program, running in the same desktop; one command per line."""

    def __init__(self, exe, env):
        self.process = subprocess.Popen([loader_for(exe), exe], env=env, stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                        text=True, bufsize=1)
        ready = self.process.stdout.readline().strip()
        if ready != "ok ready":
            raise DriverError("driver did not start: %r" % ready)

    def ask(self, line):
        self.process.stdin.write(line + "\n")
        self.process.stdin.flush()
        answer = self.process.stdout.readline().strip()
        if not answer.startswith("ok"):
            raise DriverError("%s -> %s" % (line, answer))
        return answer[3:] if len(answer) > 2 else ""

    def try_ask(self, line):
        try:
            return self.ask(line)
        except DriverError:
            return None

    def close(self):
        if self.process.poll() is None:
            try:
                self.process.stdin.write("quit\n")
                self.process.stdin.flush()
                self.process.wait(timeout=10)
            except (OSError, subprocess.TimeoutExpired):
                self.process.kill()
                self.process.wait()
        for pipe in (self.process.stdin, self.process.stdout):
            if pipe:
                pipe.close()

    # Conveniences used by many tests.
    def wait_window(self, title, timeout_ms=30000):
        return self.ask("wait-window %d %s" % (timeout_ms, title))

    def client_size(self, window):
        return tuple(int(v) for v in self.ask("client-size " + window).split())

    def window_rect(self, window):
        return tuple(int(v) for v in self.ask("window-rect " + window).split())

    def screen_size(self):
        return tuple(int(v) for v in self.ask("screen-size").split())

    def post_command(self, window, command):
        self.ask("post-command %s %d" % (window, command))

    def post_syscommand(self, window, command):
        self.ask("post-syscommand %s %d" % (window, command))

    def key(self, virtual_key, hold_ms=100):
        self.ask("key %d %d" % (virtual_key, hold_ms))

    def handles(self, window):
        """The handles the window's process holds now, by object type."""
        _, _, types = self.ask("handles " + window).partition(" ")
        return dict((kind, int(n)) for kind, n in
                    (pair.split("=") for pair in types.split(",") if pair))

    def reg_dword(self, key, name, root="HKLM"):
        answer = self.try_ask("reg-dword %s %s %s" % (root, key, name))
        return None if answer is None else int(answer.split()[0])

    def reg_string(self, key, name, root="HKLM"):
        answer = self.try_ask("reg-string %s %s %s" % (root, key, name))
        return None if answer is None else answer


class WineDesktop:
    """One test's world: Xvfb, a prefix copied from the template, a running wineserver."""

    def __init__(self, name, keep_prefix=None):
        """keep_prefix: run in this prefix (made like the template when new) and keep it, instead
        of a throw-away copy of the template."""
        self.name = name
        self.artefacts = os.environ.get("PLIMO_ARTEFACTS", tempfile.gettempdir())
        os.makedirs(self.artefacts, exist_ok=True)
        self._start_xvfb()
        template = keep_prefix or os.environ.get(
            "PLIMO_WINE_TEMPLATE", "/tmp/plimo-wine-template-%d" % os.getuid())
        template_env = dict(os.environ, DISPLAY=self.display, PLIMO_WINE_TEMPLATE=template)
        if keep_prefix:
            template_env["PLIMO_WINE_KEEP"] = "1"
        subprocess.run(["bash", "-c", '. "%s/common.sh" && ensure_template' % WINE_SCRIPTS],
                       check=True, env=template_env)
        self.keep_prefix = keep_prefix is not None
        if self.keep_prefix:
            self.prefix = keep_prefix
        else:
            self.prefix = tempfile.mkdtemp(prefix="plimo-e2e-")
            subprocess.run(["cp", "-a", template + "/.", self.prefix + "/"], check=True)
        self.env = _wine_env(self.prefix, self.display)
        subprocess.run([WINESERVER, "-p"], env=self.env, check=False)
        self.game = None
        self.driver = None

    def _start_xvfb(self):
        read_fd, write_fd = os.pipe()
        self.xvfb = subprocess.Popen(
            # -noreset: without it Xvfb resets when its last client leaves, and a connection made
            # during the reset fails (a slow, emulated 32-bit start can fall into that moment).
            ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
             "-noreset"],
            pass_fds=(write_fd,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_fd)
        with os.fdopen(read_fd) as pipe:
            self.display = ":" + pipe.readline().strip()

    def start_game(self, exe=None, args=()):
        exe = exe or os.environ["PLIMO_GAME_EXE"]
        self.game = subprocess.Popen([loader_for(exe), exe] + list(args), env=self.env,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        return self.game

    def start_driver(self):
        self.driver = Driver(os.environ["PLIMO_DRIVER_EXE"], self.env)
        return self.driver

    def wait_game(self, timeout=30):
        return self.game.wait(timeout=timeout)

    def bring_to_front(self, window, settle=0.5):
        """Makes the window the foreground window and waits until it is, and a little more: a new
        window may still be activating itself, and the game reads keys only while in front."""
        driver = self.driver
        def in_front():
            driver.try_ask("foreground " + window)
            time.sleep(settle)
            return driver.ask("foreground-window") == window
        if not wait_until(in_front, timeout=15):
            raise DriverError("window %s does not come to the front" % window)

    def screenshot(self, label):
        path = os.path.join(self.artefacts, "%s-%s.png" % (self.name, label))
        subprocess.run(["import", "-display", self.display, "-window", "root", path], check=True)
        return path

    def close(self):
        if self.driver:
            self.driver.close()
        if self.game and self.game.poll() is None:
            self.game.kill()
            self.game.wait()
        subprocess.run([WINESERVER, "-k"], env=self.env, stderr=subprocess.DEVNULL)
        subprocess.run([WINESERVER, "-w"], env=self.env, stderr=subprocess.DEVNULL)
        if not self.keep_prefix:
            shutil.rmtree(self.prefix, ignore_errors=True)
        self.xvfb.terminate()
        self.xvfb.wait()


class GameTestCase(unittest.TestCase):
    """A fresh desktop per test, with the game started and its window found. settings_key is
    where the driver finds the game's settings; other_settings_key is where the other build
    would keep them, and must stay empty."""

    start_game_at_setup = True

    def setUp(self):
        self.game_bits = pe_bits(os.environ["PLIMO_GAME_EXE"])
        if self.game_bits == 32 and not wine32_startable():
            self.skipTest("this kernel cannot start 32-bit programs")
        self.settings_key = SETTINGS_KEY_OF[self.game_bits]
        self.other_settings_key = SETTINGS_KEY_OF[{32: 64, 64: 32}[self.game_bits]]
        self.desktop = WineDesktop(self.id().split(".")[-1])
        self.addCleanup(self.desktop.close)
        self.driver = self.desktop.start_driver()
        if self.start_game_at_setup:
            self.desktop.start_game()
            self.window = self.driver.wait_window(GAME_TITLE)
