"""The page in a phone's hands, in Chromium with a phone's screen (landscape and portrait, several
touch points, no mouse): the touch controls show beside the play field (under it in portrait)
and not on a desktop with a mouse until a touch comes, and the page neither scrolls nor zooms
under a double tap or a swipe; fingers on the controls hold the very keys the keyboard would, the
held set rebuilt from every finger at each event, and a finger the browser stops reporting holds
nothing; the sound starts when a finger is lifted, not when it lands; and a whole game played by
touch alone ends in a registration typed through the page's hidden input with the phone's own
keyboard, which reaches our server and is verified from its replay, the password left nowhere."""

import math
import time
import unittest

from web_harness import (HARPOON, HERO, MEMBER, PASSWORD, PICTURE_HEIGHT, PICTURE_WIDTH,
                         RECORD_TABS, RUNNER, STRIP_HEIGHT, WebTestCase, wait_until)
from test_web_pads import STAND_IN, PagePad  # noqa: I100

LANDSCAPE, PORTRAIT = (844, 390), (390, 844)
# The held-key mask's bits (the frame's key sample): Left, Right, Up, Down, Space, Enter, F1.
LEFT, RIGHT, SPACE = 1, 2, 16
IDOK, IDC_QUESTION_YES = 1, 6
IDC_REG_USER_NAME, IDC_REG_PASSWORD = 1003, 1004
# The registration dialog's password field in dialog units (resources/online_dialogs.rc), and
# the dialog's frame: a unit is 7/4 of a pixel, under a 2-pixel border and an 18-pixel title.
REGISTRATION_UNITS, PASSWORD_FIELD_UNITS = (236, 170), (12, 117, 215, 12)


def units(value):
    return value * 7 // 4


class TouchTestCase(WebTestCase):
    """The page on a phone in landscape; places are told by name: a direction of the pad
    ("left", "right", "up", "down") or a control's id ("fire", "go-on", "new-game")."""

    screen_size = LANDSCAPE

    def load(self, query=None):
        self.page.emulate_phone(*self.screen_size)
        super().load(query)

    def rect(self, selector):
        return self.page.evaluate(
            "(() => { const r = document.querySelector(%r).getBoundingClientRect();"
            " return {left: r.left, top: r.top, right: r.right, bottom: r.bottom,"
            " width: r.width, height: r.height}; })()" % selector)

    def place(self, name):
        if name in ("left", "right", "up", "down"):
            pad = self.rect("#pad")
            angle = {"right": 0, "down": 90, "left": 180, "up": 270}[name] * math.pi / 180
            reach = 0.36 * pad["width"]
            return (pad["left"] + pad["width"] / 2 + reach * math.cos(angle),
                    pad["top"] + pad["height"] / 2 + reach * math.sin(angle))
        box = self.rect("#" + name)
        return box["left"] + box["width"] / 2, box["top"] + box["height"] / 2

    def fingers(self, kind, placed):
        """A touch event, fingers {id: place name}: those down after a touchStart or touchMove,
        those lifted by a touchEnd (none: every one); a touchCancel ends them all."""
        self.page.touch(kind, {finger: self.place(name) for finger, name in placed.items()})
        if kind == "touchEnd" and placed:
            self.down = {f: n for f, n in self.down.items() if f not in placed}
        else:
            self.down = dict(placed) if kind in ("touchStart", "touchMove") else {}

    def lift_all(self):
        if getattr(self, "down", None):
            self.fingers("touchEnd", {})

    def tap(self, name, hold_ms=120):
        self.fingers("touchStart", {1: name})
        time.sleep(hold_ms / 1000)
        self.fingers("touchEnd", {})
        time.sleep(0.05)

    def tap_canvas(self, x, y):
        """A tap at a point of the canvas (the 552 x 335 layout), as a finger gives it."""
        canvas = self.rect("#canvas")
        scale = canvas["width"] / 552
        point = (canvas["left"] + (x + 0.5) * scale, canvas["top"] + (y + 0.5) * scale)
        self.page.touch("touchStart", {1: point})
        time.sleep(0.08)
        self.page.touch("touchEnd", {})
        time.sleep(0.05)

    def held(self):
        return self.page.evaluate("window.plimo.heldKeys()")

    # Playing (tests/support/game_player.py) by touch alone.
    def hold(self, key, hold_ms):
        self.tap({"space": "fire", "right": "right"}[key], hold_ms)


class WebTouchLayoutTest(TouchTestCase):
    def play_field(self):
        """The canvas's play field (below the menu strip, left of the button column)."""
        canvas = self.rect("#canvas")
        scale = canvas["width"] / 552
        return (canvas["left"], canvas["top"] + STRIP_HEIGHT * scale,
                canvas["left"] + PICTURE_WIDTH * scale,
                canvas["top"] + (STRIP_HEIGHT + PICTURE_HEIGHT) * scale)

    def control_rects(self):
        return self.page.evaluate(
            "[...document.querySelectorAll('#touch .control')].map(c => {"
            " const r = c.getBoundingClientRect();"
            " return [c.getAttribute('aria-label'), r.left, r.top, r.right, r.bottom]; })")

    def assert_still(self, after):
        still = self.page.evaluate("[scrollX, scrollY, visualViewport.scale]")
        self.assertEqual(still, [0, 0, 1], "the page moved after " + after)

    def test_controls_beside_the_play_field_and_a_page_that_holds_still(self):
        for size in (LANDSCAPE, PORTRAIT):
            with self.subTest(screen=size):
                self.screen_size = size
                self.load()
                self.assertTrue(self.page.evaluate("window.plimo.touch.shown()"))
                field = self.play_field()
                canvas = self.rect("#canvas")
                for label, left, top, right, bottom in self.control_rects():
                    self.assertTrue(label)
                    self.assertGreater(right - left, 30, label)
                    if size == LANDSCAPE:
                        overlaps = (left < field[2] and right > field[0] and top < field[3] and
                                    bottom > field[1])
                        self.assertFalse(overlaps, "%s covers the play field" % label)
                    else:
                        self.assertGreaterEqual(top, canvas["bottom"] - 0.5, label)
                    self.assertLessEqual(right, size[0] + 0.5, label)
                self.screenshot("%dx%d" % size)
                # A double tap on the game and a swipe across it neither zoom nor scroll.
                middle = ((field[0] + field[2]) / 2, (field[1] + field[3]) / 2)
                for _ in range(2):
                    self.page.touch("touchStart", {1: middle})
                    self.page.touch("touchEnd", {})
                    time.sleep(0.08)
                time.sleep(0.4)
                self.assert_still("a double tap")
                for step in range(12):
                    point = (field[2] - step * (field[2] - field[0]) / 11,
                             field[3] - step * (field[3] - field[1]) / 11)
                    self.page.touch("touchStart" if step == 0 else "touchMove", {1: point})
                    time.sleep(0.016)
                self.page.touch("touchEnd", {})
                time.sleep(0.4)
                self.assert_still("a swipe")
        # The full-screen control, as F11: the stage full screen (a phone then asks for landscape,
        # which this browser refuses quietly) and back.
        for on in (True, False):
            after = len(self.trace())
            self.tap("full-screen")
            self.wait_trace(lambda e: e["event"] == "fullscreen" and e["on"] == on, after=after)
            self.page.wait("(document.fullscreenElement ? document.fullscreenElement.id : null) "
                           "=== %s" % ("'stage'" if on else "null"), timeout=5)
        # A desktop with a mouse: no controls until a touch comes.
        self.page.emulate_phone(None, None)
        WebTestCase.load(self)
        self.assertFalse(self.page.evaluate("window.plimo.touch.shown()"))
        self.assertEqual(self.page.evaluate(
            "getComputedStyle(document.getElementById('touch')).display"), "none")
        self.page.send("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
        self.page.touch("touchStart", {1: (5, 5)})
        self.page.touch("touchEnd", {})
        self.assertTrue(self.page.wait("window.plimo.touch.shown()", timeout=5))
        self.assertEqual(self.page.evaluate(
            "getComputedStyle(document.getElementById('touch')).display"), "block")


class WebFingersTest(TouchTestCase):
    # Finger scripts: touch events with the fingers then down by place, and the keys the core
    # then holds. "hide" puts another tab in front while the fingers are down.
    SCRIPTS = [
        ("left alone", [("touchStart", {1: "left"})], LEFT),
        ("left, then fire with a second finger",
         [("touchStart", {1: "left"}), ("touchStart", {1: "left", 2: "fire"})], LEFT | SPACE),
        ("a slide from left to right",
         [("touchStart", {1: "left"}), ("touchMove", {1: "up"}), ("touchMove", {1: "right"})],
         RIGHT),
        ("one of two fingers lifted",
         [("touchStart", {1: "left"}), ("touchStart", {1: "left", 2: "fire"}),
          ("touchEnd", {2: "fire"})], LEFT),
        ("a cancelled touch",
         [("touchStart", {1: "left"}), ("touchStart", {1: "left", 2: "fire"}),
          ("touchCancel", {})], 0),
        ("the page hidden with fingers down",
         [("touchStart", {1: "left"}), ("touchStart", {1: "left", 2: "fire"}), ("hide", {})], 0),
    ]

    def test_fingers_hold_the_keys_the_keyboard_would_and_a_lost_finger_holds_none(self):
        self.wait_scene("title")
        # A finger landing is no gesture a browser takes for sound; one lifted is.
        self.fingers("touchStart", {1: "right"})
        time.sleep(0.3)
        self.assertEqual(self.page.evaluate("window.plimo.audio().state"), "none")
        self.fingers("touchEnd", {})
        self.assertTrue(wait_until(
            lambda: self.page.evaluate("window.plimo.audio().state") == "running", timeout=5))
        for name, steps, expected in self.SCRIPTS:
            with self.subTest(script=name):
                hidden_by = None
                for kind, placed in steps:
                    if kind == "hide":
                        hidden_by = self.page.send("Target.createTarget",
                                                   url="about:blank")["targetId"]
                        self.page.wait("document.visibilityState === 'hidden'", timeout=5)
                    else:
                        self.fingers(kind, placed)
                    time.sleep(0.1)
                self.assertEqual(self.held(), expected)
                if hidden_by:
                    self.page.send("Target.closeTarget", targetId=hidden_by)
                    self.page.wait("document.visibilityState === 'visible'", timeout=5)
                self.lift_all()
                time.sleep(0.1)
                self.assertEqual(self.held(), 0)


class WebTouchAndPadTest(TouchTestCase):
    def setUp(self):
        super().setUp()
        self.page.send("Page.addScriptToEvaluateOnNewDocument", source=STAND_IN)
        self.load()

    def test_a_pad_in_use_hides_the_controls_and_the_fingers_on_them_let_go(self):
        self.wait_scene("title")
        self.fingers("touchStart", {1: "left"})
        self.assertTrue(wait_until(lambda: self.held() == LEFT, timeout=5))
        PagePad(self.page, 0).attach()
        self.assertTrue(self.page.wait(
            "getComputedStyle(document.getElementById('touch')).display === 'none'", timeout=5))
        self.assertTrue(wait_until(lambda: self.held() == 0, timeout=5))
        self.lift_all()
        PagePad(self.page, 0).detach()
        self.assertTrue(self.page.wait(
            "getComputedStyle(document.getElementById('touch')).display !== 'none'", timeout=5))


class WebTouchGameTest(TouchTestCase):
    def setUp(self):
        super().setUp()
        self.server.start_verifier(RUNNER)
        self.page.send("Page.addScriptToEvaluateOnNewDocument", source=RECORD_TABS)
        self.load()

    def wait_typing(self, kind):
        self.page.wait("document.activeElement.id === 'typing-field' && "
                       "document.activeElement.type === %r" % kind, timeout=10)

    def test_a_game_by_touch_alone_registered_through_the_phone_s_keyboard(self):
        self.wait_scene("title")
        # Go starts; the pad walks the hero, Fire throws the harpoon, New goes back to the title.
        self.tap("go-on")
        self.wait_scene("play")
        before = self.sprites(HERO)[0]["x"]
        self.fingers("touchStart", {1: "right"})
        walked = wait_until(lambda: self.sprites(HERO)[0]["x"] > before + 10, timeout=5)
        self.fingers("touchEnd", {})
        self.assertTrue(walked, "the hero does not walk while the pad is held right")
        self.tap("fire")
        self.assertTrue(wait_until(lambda: self.sprites(HARPOON), timeout=2))
        self.screenshot("play")
        # The canvas without the focus (a tap on the page's text takes it): the game would not
        # hear its keys, but a finger on the controls gives it back.
        self.page.evaluate("document.activeElement.blur()")
        time.sleep(0.3)
        before = self.sprites(HERO)[0]["x"]
        self.fingers("touchStart", {1: "left"})
        walked = wait_until(lambda: self.sprites(HERO)[0]["x"] < before - 10, timeout=5)
        self.fingers("touchEnd", {})
        self.assertTrue(walked, "the hero does not walk after the canvas lost the focus")
        self.tap("new-game")
        self.wait_scene("title")

        self.finish_with_score()
        self.assertEqual(self.open_dialog()["focus"], IDC_QUESTION_YES)
        mark = len(self.trace())
        self.tap("go-on")  # Enter: Yes
        dialog = self.wait_trace(lambda e: e["event"] == "dialog-open" and
                                 e["dialog"]["title"].startswith("Register your score"),
                                 after=mark)["dialog"]
        score = int(dialog["title"].rsplit("(", 1)[1].rstrip(")"))
        # The user name has the focus, and with it the page's hidden input: the phone's keyboard
        # types into it.
        self.assertEqual(dialog["focus"], IDC_REG_USER_NAME)
        self.wait_typing("text")
        self.page.send("Input.insertText", text=MEMBER)
        # A tap on the password field moves the focus there, and the input becomes a password.
        left = (552 - (units(REGISTRATION_UNITS[0]) + 4)) // 2
        top = (335 - (units(REGISTRATION_UNITS[1]) + 18 + 4)) // 2
        x, y, width, height = PASSWORD_FIELD_UNITS
        self.tap_canvas(left + 2 + units(x) + 20, top + 2 + 18 + units(y) + units(height) // 2)
        self.wait_typing("password")
        self.page.send("Input.insertText", text=PASSWORD)
        self.screenshot("registration-typed")
        # The keyboard's Done (Enter) sends it.
        mark = len(self.trace())
        self.page.key("Enter", 60)
        box = self.wait_trace(lambda e: e["event"] == "dialog-open", after=mark,
                              timeout=60)["dialog"]
        self.assertEqual(box["items"][str(IDOK)], "OK")
        self.tap("go-on")
        self.assertTrue(wait_until(lambda: self.open_dialog() is None))
        # What the fields held when it was sent: the typed text, a password of as many stars.
        sent = self.wait_trace(lambda e: e["event"] == "dialog-command" and
                               str(IDC_REG_PASSWORD) in e["dialog"]["items"], after=mark)["dialog"]
        self.assertEqual(sent["items"][str(IDC_REG_USER_NAME)], MEMBER)
        self.assertEqual(sent["items"][str(IDC_REG_PASSWORD)], "*" * len(PASSWORD))

        rows = self.server.registrations()
        self.assertEqual([(r["score"], r["build"]) for r in rows], [(score, "plimo-web")])
        # The password is in no input, no item of localStorage and nowhere in the page's text.
        self.assertNotEqual(self.page.evaluate("document.activeElement.id"), "typing-field")
        values = self.page.evaluate("[...document.querySelectorAll('input')].map(i => i.value)")
        self.assertEqual([v for v in values if v], [])
        for name, value in self.local_storage().items():
            self.assertNotIn(PASSWORD, name + value)
        self.assertNotIn(PASSWORD, self.page.evaluate("document.documentElement.outerHTML"))
        self.assertNotIn(PASSWORD, str(self.trace()))
        # The game played by touch is a replay like any other: the verifier finds its score.
        self.assert_verified()


if __name__ == "__main__":
    unittest.main()
