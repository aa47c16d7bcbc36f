"""The end-to-end harness of the Linux program: a private X display, a home folder of its own
(so the settings file is the test's), the real program (the sanitizer build), and real key and
pointer events through xdotool.

The drawn shell writes what it shows and does to the file named by PLIMO_SHELL_TRACE, one JSON
line each (commands recorded, dialogs opened, their controls' texts after each command, closed);
the tests read it the way the Windows tests read window texts through their driver. Which scene
the game shows is told, as in the Windows tests, by the palette of the picture.

Environment (set by ctest, see tests/linux/tests.cmake): PLIMO_LINUX_EXE, PLIMO_ASSETS,
PLIMO_ARTEFACTS (folder for screenshots)."""

import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
# The helpers every program's end-to-end tests share are found through this module: the tests
# import it before them.
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "support"))
from polling import wait_until  # noqa: E402
from scenes import (CANVAS_HEIGHT, CANVAS_WIDTH, PICTURE_HEIGHT, PICTURE_WIDTH,  # noqa: E402
                    STRIP_HEIGHT, colours_of, rgb_pixels, scene_of, scene_palettes)
from shell_trace import ShellTraceReader  # noqa: E402

ASSETS = os.environ.get("PLIMO_ASSETS", "")
# The commands of the menu, the buttons and the keys (resources/resource_ids.h).
CMD_NEW_GAME, CMD_INFO_GAMERULES, CMD_INFO_MAKER, CMD_REGISTER = 40001, 40002, 40006, 40007
CMD_MAKER_WEB, CMD_QUIT, CMD_START_GAME, CMD_INFO_COMPETITION = 40010, 40024, 40028, 40030
CMD_SEND_GAME, CMD_MUSIC_ON, CMD_MUSIC_OFF, CMD_SOUND_ON, CMD_SOUND_OFF = \
    40031, 40032, 40033, 40034, 40035
# Long enough for the game to see a key on a loaded machine: it polls once per 40 ms frame.
KEY_HOLD_MS = 250


class NativeDesktop(ShellTraceReader):
    """One test's world: Xvfb, a home folder, the program and its trace."""

    def __init__(self, name, home=None):
        self.name = name
        self.artefacts = os.environ.get("PLIMO_ARTEFACTS", tempfile.gettempdir())
        os.makedirs(self.artefacts, exist_ok=True)
        self.folder = tempfile.mkdtemp(prefix="plimo-linux-")
        self.home = home or os.path.join(self.folder, "home")
        os.makedirs(self.home, exist_ok=True)
        self.trace_path = os.path.join(self.folder, "shell-trace.jsonl")
        self.browser_log = os.path.join(self.folder, "browser.log")
        self._start_xvfb()
        self.env = self._program_env()
        self.game = None
        self.window = None
        # (uid, gid) to run the program as, when a test needs an unprivileged player.
        self.run_as = None
        self.palettes = scene_palettes(ASSETS)
        self.shots = 0

    def _start_xvfb(self):
        read_fd, write_fd = os.pipe()
        # -noreset: a display that resets when its last client leaves loses the next one.
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "1280x1024x24", "-nolisten",
             "tcp", "-noreset"], pass_fds=(write_fd,), stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL)
        os.close(write_fd)
        with os.fdopen(read_fd) as pipe:
            self.display = ":" + pipe.readline().strip()
        # A window manager, as on a player's desktop: it gives the focus and carries out full
        # screen (the window asks for it, the manager does it).
        self.window_manager = subprocess.Popen(
            ["openbox", "--sm-disable"], env=dict(os.environ, DISPLAY=self.display),
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_until(lambda: subprocess.run(["xprop", "-root", "-display", self.display,
                                           "_NET_SUPPORTING_WM_CHECK"], capture_output=True,
                                          text=True).stdout.find("window id") >= 0, timeout=10)

    def _program_env(self):
        env = dict(os.environ)
        # What the program opens in the browser is recorded by a stand-in xdg-open found first.
        bin_folder = os.path.join(self.folder, "bin")
        os.makedirs(bin_folder)
        opener = os.path.join(bin_folder, "xdg-open")
        with open(opener, "w") as script:
            script.write('#!/bin/sh\nprintf "%%s\\n" "$1" >> "%s"\n' % self.browser_log)
        os.chmod(opener, 0o755)
        env.update({
            "DISPLAY": self.display,
            "HOME": self.home,
            "XDG_CONFIG_HOME": os.path.join(self.home, ".config"),
            "PATH": bin_folder + os.pathsep + env.get("PATH", ""),
            "PLIMO_SHELL_TRACE": self.trace_path,
            # The system's sound and display libraries keep a few allocations for the life of the
            # process; the leak check judges our code (tests/linux/lsan.supp).
            "LSAN_OPTIONS": "suppressions=%s:print_suppressions=0" % os.path.join(HERE, "lsan.supp"),
            "ASAN_OPTIONS": "detect_leaks=1:abort_on_error=0",
            "SDL_AUDIODRIVER": env.get("SDL_AUDIODRIVER", "dummy"),
        })
        env.pop("WAYLAND_DISPLAY", None)
        return env

    def start_game(self, env=None, args=()):
        exe = os.environ["PLIMO_LINUX_EXE"]
        run_env = dict(self.env, **(env or {}))
        self.stderr_path = os.path.join(self.folder, "stderr-%d.log" % time.time_ns())
        self.stderr_file = open(self.stderr_path, "w")
        self.stdout_path = self.stderr_path.replace("stderr", "stdout")
        self.stdout_file = open(self.stdout_path, "w")
        identity = {}
        if self.run_as:
            identity = {"user": self.run_as[0], "group": self.run_as[1], "extra_groups": []}
        self.game = subprocess.Popen([exe] + list(args), env=run_env, stdout=self.stdout_file,
                                     stderr=self.stderr_file, **identity)
        self.window = self.wait_window()
        self.focus()
        return self.game

    def stdout_text(self):
        self.stdout_file.flush()
        with open(self.stdout_path) as log:
            return log.read()

    def stderr_text(self):
        self.stderr_file.flush()
        with open(self.stderr_path) as log:
            return log.read()

    def xdotool(self, *args, check=True):
        result = subprocess.run(["xdotool"] + [str(a) for a in args], env=self.env,
                                capture_output=True, text=True)
        if check and result.returncode != 0:
            raise AssertionError("xdotool %s: %s" % (" ".join(map(str, args)), result.stderr))
        return result.stdout.strip()

    def wait_window(self, timeout=30):
        def found():
            if self.game.poll() is not None:
                raise AssertionError("the program ended at start (exit code %d): %s"
                                     % (self.game.returncode, self.stderr_text()))
            ids = self.xdotool("search", "--name", "^Plimo Adventures$", check=False).split()
            return ids[0] if ids else None
        window = wait_until(found, timeout=timeout, interval=0.1)
        if not window:
            raise AssertionError("the game window did not open")
        # The first frame shows once the window is mapped and painted.
        wait_until(lambda: self.geometry()[2] > 0, timeout=10)
        return window

    def focus(self):
        self.xdotool("windowactivate", "--sync", self.window, check=False)
        time.sleep(0.2)

    def geometry(self):
        """x, y, width, height of the window on the display (the size is what counts: with a
        window manager the position may be the frame's)."""
        out = self.xdotool("getwindowgeometry", "--shell", self.window, check=False)
        values = dict(line.split("=", 1) for line in out.splitlines() if "=" in line)
        return tuple(int(values.get(k, 0)) for k in ("X", "Y", "WIDTH", "HEIGHT"))

    def canvas_placement(self):
        """Scale and top-left corner of the canvas inside the window: the largest whole factor
        that fits, centred (as SDL's logical size with whole-number scaling places it)."""
        _, _, width, height = self.geometry()
        scale = max(1, min(width // CANVAS_WIDTH, height // CANVAS_HEIGHT))
        return scale, (width - CANVAS_WIDTH * scale) // 2, (height - CANVAS_HEIGHT * scale) // 2

    # Input.
    def key(self, name, hold_ms=KEY_HOLD_MS):
        self.xdotool("keydown", name)
        time.sleep(hold_ms / 1000)
        self.xdotool("keyup", name)
        time.sleep(0.05)

    def keys(self, *names):
        for name in names:
            self.key(name, 60)

    def type(self, text):
        self.xdotool("type", "--delay", 30, text)

    def click(self, canvas_x, canvas_y, button=1):
        """A click at a point of the canvas (the 552 x 335 layout)."""
        scale, left, top = self.canvas_placement()
        self.xdotool("mousemove", "--window", self.window, "--sync",
                     left + canvas_x * scale + scale // 2, top + canvas_y * scale + scale // 2)
        time.sleep(0.05)
        self.xdotool("click", button)
        time.sleep(0.1)

    # What the program shows and does.
    def screenshot(self, label):
        self.shots += 1
        path = os.path.join(self.artefacts, "%s-%s.png" % (self.name, label))
        subprocess.run(["import", "-display", self.display, "-window", self.window, path],
                       check=True, env=self.env)
        return path

    def picture_pixels(self, shot):
        """The game picture's part of a screenshot, as rgb bytes."""
        scale, left, top = self.canvas_placement()
        return rgb_pixels(shot, left, top + STRIP_HEIGHT * scale, PICTURE_WIDTH * scale,
                          PICTURE_HEIGHT * scale)

    def picture_colours(self, shot):
        return colours_of(self.picture_pixels(shot))

    def scene(self, keep_as=None):
        """"title", "play" or "interlude": the one scene whose palette holds every colour of the
        picture; None while it is in no single palette (a change of scene under way)."""
        shot = self.screenshot(keep_as or "scene")
        colours = self.picture_colours(shot)
        if not keep_as:
            os.remove(shot)
        return scene_of(colours, self.palettes)

    def wait_scene(self, name, timeout=30):
        if not wait_until(lambda: self.scene() == name, timeout=timeout, interval=0.3):
            raise AssertionError("the game does not show the %s scene" % name)

    @staticmethod
    def dialog_point(width_units, height_units, x_units, y_units):
        """A point of a dialog laid out in dialog units (as its template gives them), on the
        canvas: drawn dialogs are centred, a unit is 7/4 of a pixel, under an 18-pixel title bar
        inside a 2-pixel border. The point is 10 pixels into the control."""
        width = width_units * 7 // 4 + 4
        height = height_units * 7 // 4 + 18 + 4
        left = (CANVAS_WIDTH - width) // 2 + 2
        top = (CANVAS_HEIGHT - height) // 2 + 2 + 18
        return left + x_units * 7 // 4 + 10, top + y_units * 7 // 4 + 8

    def trace(self):
        if not os.path.exists(self.trace_path):
            return []
        with open(self.trace_path) as trace:
            return [json.loads(line) for line in trace if line.strip()]

    def browser_pages(self):
        if not os.path.exists(self.browser_log):
            return []
        with open(self.browser_log) as log:
            return log.read().split()

    def quit_game(self, timeout=20):
        """Quit from the keyboard (Ctrl+Q, the Quit command); the exit code."""
        self.focus()
        self.key("ctrl+q", 100)
        return self.game.wait(timeout=timeout)

    def end_game(self, timeout=20):
        """Ends the program as a desktop session does (SIGTERM, which SDL turns into a close of
        the window), also with a dialog open; the exit code."""
        self.game.send_signal(signal.SIGTERM)
        return self.game.wait(timeout=timeout)

    def close(self):
        if self.game and self.game.poll() is None:
            self.game.send_signal(signal.SIGKILL)
            self.game.wait()
        if self.game:
            self.stderr_file.close()
            self.stdout_file.close()
        self.window_manager.terminate()
        self.window_manager.wait()
        self.xvfb.terminate()
        self.xvfb.wait()
        shutil.rmtree(self.folder, ignore_errors=True)


class NativeTestCase(unittest.TestCase):
    """A fresh display and home folder per test, with the program started and its window found;
    the program's standard error must hold no sanitizer report."""

    start_game_at_setup = True

    def setUp(self):
        if not os.environ.get("PLIMO_LINUX_EXE"):
            self.skipTest("PLIMO_LINUX_EXE is not set")
        self.desktop = NativeDesktop(self.id().split(".")[-1])
        self.addCleanup(self.desktop.close)
        self.addCleanup(self.check_no_sanitizer_report)
        if self.start_game_at_setup:
            self.desktop.start_game()

    def check_no_sanitizer_report(self):
        if self.desktop.game is None:
            return
        if self.desktop.game.poll() is None:
            # Ending it cleanly gives the leak checker its say.
            self.desktop.end_game()
        report = self.desktop.stderr_text()
        self.assertNotIn("ERROR: AddressSanitizer", report)
        self.assertNotIn("ERROR: LeakSanitizer", report)
        self.assertNotIn("runtime error:", report)
