"""Runs the game on a private X display and saves what it shows: the run command's mode for
machines without a screen. A short scripted visit shows the title, the start of play and the
full-screen switch; then the window is closed the way a user would close it. The Linux program
(--native PROGRAM) or the Windows one under Wine (--game, --driver, --prefix)."""

import argparse
import os
import sys
import time

TESTS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests")
sys.path.insert(0, os.path.join(TESTS, "e2e"))
sys.path.insert(0, os.path.join(TESTS, "linux"))
# The palettes tell the scenes apart; the native build's assets hold them, or where the Linux
# program was built on its own (the run command from a fresh clone), its build's.
_BUILD = os.path.join(TESTS, "..", "build")
os.environ.setdefault("PLIMO_ASSETS", next(
    (folder for folder in (os.path.join(_BUILD, "native", "assets"), os.path.join(_BUILD, "linux", "assets"))
     if os.path.exists(os.path.join(folder, "assets.stamp"))), os.path.join(_BUILD, "native", "assets")))
from harness import GAME_TITLE, SC_MAXIMIZE, VK_SPACE, WineDesktop  # noqa: E402
from native_harness import NativeDesktop  # noqa: E402


def run_native(args):
    os.environ["PLIMO_ARTEFACTS"] = args.out
    os.environ["PLIMO_LINUX_EXE"] = args.native
    # The player's own settings file, as when the program runs on a screen.
    desktop = NativeDesktop("run", home=os.path.expanduser("~"))
    try:
        desktop.start_game()
        start = time.time()
        shot = 0
        steps = {3.0: lambda: desktop.key("space", 120),
                 args.seconds * 0.6: lambda: desktop.key("F11", 100),
                 args.seconds * 0.8: lambda: desktop.key("F11", 100)}
        while time.time() - start < args.seconds and desktop.game.poll() is None:
            elapsed = time.time() - start
            for at in sorted(steps):
                if elapsed >= at:
                    steps.pop(at)()
            print("screenshot:", desktop.screenshot("%03d" % shot))
            shot += 1
            time.sleep(3)
        code = desktop.quit_game() if desktop.game.poll() is None else desktop.game.returncode
        print("the game ended with exit code", code)
        return code
    finally:
        desktop.close()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--native", help="the Linux program")
    parser.add_argument("--prefix")
    parser.add_argument("--game")
    parser.add_argument("--driver")
    parser.add_argument("--seconds", type=float, default=30)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    if args.native:
        return run_native(args)
    if not (args.prefix and args.game and args.driver):
        parser.error("--prefix, --game and --driver are needed without --native")

    os.makedirs(args.out, exist_ok=True)
    os.environ["PLIMO_ARTEFACTS"] = args.out
    os.environ["PLIMO_DRIVER_EXE"] = args.driver
    desktop = WineDesktop("run", keep_prefix=args.prefix)
    try:
        desktop.start_game(args.game)
        driver = desktop.start_driver()
        window = driver.wait_window(GAME_TITLE)
        desktop.bring_to_front(window)
        start = time.time()
        shot = 0
        steps = {3.0: lambda: driver.key(VK_SPACE, 120),
                 args.seconds * 0.6: lambda: driver.post_syscommand(window, SC_MAXIMIZE),
                 args.seconds * 0.8: lambda: driver.post_syscommand(window, SC_MAXIMIZE)}
        while time.time() - start < args.seconds and desktop.game.poll() is None:
            elapsed = time.time() - start
            for at in sorted(steps):
                if elapsed >= at:
                    steps.pop(at)()
            print("screenshot:", desktop.screenshot("%03d" % shot))
            shot += 1
            time.sleep(3)
        if desktop.game.poll() is None:
            driver.ask("close " + window)
        code = desktop.wait_game(timeout=30)
        print("the game ended with exit code", code)
        return code
    finally:
        desktop.close()


if __name__ == "__main__":
    sys.exit(main())
