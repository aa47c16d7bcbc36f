"""The browser program played by game pad: navigator.getGamepads replaced, before the page loads,
by a stand-in the test works (the DevTools protocol has no pad of its own). A standard pad against
the key bits the game reads (tests/support/pad_table.py); a pad in another layout left alone,
with a line under the game saying so; a pad pulled out with a button down lets it go, and the
pads in the other slots keep theirs."""

import json
import time
import unittest

from web_harness import WebTestCase
from pad_table import LEFT, QUIET_SECONDS, RIGHT, PadTableChecks, frame_keys  # noqa: I100

# The stand-in: slots of gamepad-like objects as the browser gives them (null where a pad was
# pulled out), changed through window.plimoTestPads.
STAND_IN = """(() => {
  const slots = [null, null, null, null];
  const button = () => ({pressed: false, touched: false, value: 0});
  window.plimoTestPads = {
    attach(slot, mapping, id) {
      slots[slot] = {id: id, index: slot, mapping: mapping, connected: true,
                     timestamp: performance.now(), axes: [0, 0, 0, 0],
                     buttons: Array.from({length: 17}, button)};
    },
    detach(slot) { slots[slot] = null; },
    button(slot, index, value) {
      slots[slot].buttons[index] = {pressed: value >= 0.5, touched: value > 0, value: value};
      slots[slot].timestamp = performance.now();
    },
    axis(slot, index, value) {
      slots[slot].axes[index] = value;
      slots[slot].timestamp = performance.now();
    },
  };
  Object.defineProperty(navigator, "getGamepads",
                        {configurable: true, value: () => slots.slice()});
})();"""

# The standard layout's buttons and axes as the browser numbers them.
BUTTONS = ["south", "east", "west", "north", "leftshoulder", "rightshoulder", "lefttrigger",
           "righttrigger", "back", "start", "leftstick", "rightstick", "up", "down", "left",
           "right", "guide"]
AXES = ["leftx", "lefty", "rightx", "righty"]
STANDARD_ID = "Test pad (STANDARD GAMEPAD Vendor: 1234 Product: 5678)"


class PagePad:
    """One pad of the stand-in, in a slot."""

    def __init__(self, page, slot, mapping="standard", name=STANDARD_ID):
        self.page, self.slot, self.mapping, self.name = page, slot, mapping, name

    def call(self, function, *args):
        self.page.evaluate("window.plimoTestPads.%s(%s)" % (function, ", ".join(
            json.dumps(a) for a in (self.slot,) + args)))

    def attach(self):
        self.call("attach", self.mapping, self.name)

    def detach(self):
        self.call("detach")

    def set(self, control, value):
        if control in BUTTONS:
            self.call("button", BUTTONS.index(control), value)
        else:
            self.call("axis", AXES.index(control), value)


class WebPadTest(PadTableChecks, WebTestCase):
    def setUp(self):
        super().setUp()
        self.page.send("Page.addScriptToEvaluateOnNewDocument", source=STAND_IN)
        self.load()
        self.wait_scene("title")

    def pad_note(self):
        return self.page.evaluate(
            "(() => { const n = document.getElementById('pad-note');"
            " return n.hidden ? null : n.textContent; })()")

    def pad_in_use(self):
        return self.page.evaluate("document.body.classList.contains('pad-in-use')")

    def plug_in(self, pad):
        mark = len(self.trace())
        pad.attach()
        return self.wait_trace(lambda e: e["event"] == "pad" and e["connected"], after=mark)

    def test_each_button_and_stick_gives_the_key_bits_of_the_table(self):
        self.pad = PagePad(self.page, 0)
        self.assertFalse(self.pad_in_use())
        self.assertEqual(self.plug_in(self.pad)["name"], STANDARD_ID)
        self.assertTrue(self.pad_in_use())
        self.check_key_table()
        self.check_stick_hysteresis()
        self.check_back_held_for_a_new_game()

    def test_a_pad_without_the_standard_layout_is_left_alone_and_said_so(self):
        other = PagePad(self.page, 0, mapping="", name="Odd stick (Vendor: 0f0f Product: 0001)")
        other.attach()
        self.assertTrue(self.page.wait("!document.getElementById('pad-note').hidden", timeout=5))
        self.assertIn("Odd stick", self.pad_note())
        self.screenshot("non-standard-pad-note")
        mark = len(self.trace())
        for control in ("south", "left", "start"):
            other.set(control, 1)
        other.set("leftx", 1)
        time.sleep(QUIET_SECONDS)
        self.assertEqual([k for k in frame_keys(self.trace(), mark) if k], [])
        self.assertFalse([e for e in self.trace() if e["event"] == "pad"])
        self.assertFalse(self.pad_in_use())
        other.detach()
        self.assertTrue(self.page.wait("document.getElementById('pad-note').hidden", timeout=5))

    def test_a_pad_pulled_out_with_a_button_down_lets_it_go_and_the_others_keep_theirs(self):
        # Slot 0 left empty, as a pad pulled out leaves it: the pads after it are read.
        first, second = PagePad(self.page, 1), PagePad(self.page, 2)
        self.plug_in(first)
        self.plug_in(second)
        first.set("left", 1)
        second.set("right", 1)
        self.wait_keys(LEFT | RIGHT)
        mark = len(self.trace())
        first.detach()
        self.wait_trace(lambda e: e["event"] == "pad" and not e["connected"] and e["slot"] == 1,
                        after=mark)
        self.wait_keys(RIGHT)
        self.assertTrue(self.pad_in_use())
        second.detach()
        self.wait_keys(0)
        self.assertTrue(self.page.wait("!document.body.classList.contains('pad-in-use')",
                                       timeout=5))


if __name__ == "__main__":
    unittest.main()
