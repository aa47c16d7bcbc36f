#!/usr/bin/python3
"""The README's picture of the browser program on a phone: the page served by our server on the
loopback, in Debian's headless Chromium with a phone's screen in landscape (844 x 390 CSS pixels,
two device pixels to each) and touch, the game started with the Go control and a moment of play.

    /usr/bin/python3 scripts/phone_picture.py build/web OUT.png
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "scripts"))
from bench_web import start_server  # noqa: E402
from chromium import Chromium  # noqa: E402  (bench_web puts the tests' driver on the path)


def main(argv):
    if len(argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    web_dir, out = os.path.abspath(argv[1]), os.path.abspath(argv[2])
    folder = tempfile.mkdtemp(prefix="plimo-phone-picture-")
    server, address = start_server(web_dir, folder)
    browser = Chromium()
    try:
        page = browser.page()
        page.emulate_phone(844, 390, scale=2)
        page.navigate(address + "/play/")
        page.wait("window.plimo.firstPicture() > 0", timeout=60)
        go = page.evaluate("(() => { const r = document.getElementById('go-on')"
                           ".getBoundingClientRect(); return [r.left + r.width / 2,"
                           " r.top + r.height / 2]; })()")
        page.touch("touchStart", {1: tuple(go)})
        time.sleep(0.1)
        page.touch("touchEnd", {})
        page.wait("window.plimo.state().scene === 'play'", timeout=20)
        time.sleep(2.5)
        shot = os.path.join(folder, "phone.png")
        page.screenshot(shot)
        # The game's picture has a palette of its own: 256 colours keep the README's copy small.
        subprocess.run(["convert", shot, "-resize", "75%", "-dither", "None", "-colors", "256",
                        "-strip", "-define", "png:compression-level=9", "PNG8:" + out],
                       check=True)
    finally:
        browser.close()
        server.terminate()
        server.wait()
        shutil.rmtree(folder, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
