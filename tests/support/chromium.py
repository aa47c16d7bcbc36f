"""Debian's Chromium, headless, driven over the DevTools protocol with python3-websocket: a
browser of its own for each test (a new profile folder, no network beyond the loopback), and the
few commands the tests need of a page: load, run JavaScript, keys and clicks as real input
events, screenshots.

Runs under Debian's /usr/bin/python3, where python3-websocket is installed."""

import base64
import json
import os
import shutil
import subprocess
import tempfile
import time
import urllib.request

import websocket

from polling import wait_until

CHROMIUM = os.environ.get("PLIMO_CHROMIUM", "/usr/bin/chromium")
# Everything that would reach out to the network or change the profile on its own is off: the
# machine's network is closed, and a test must not wait on it.
FLAGS = ["--headless=new", "--no-sandbox", "--disable-gpu", "--no-first-run",
         "--disable-background-networking", "--disable-component-update", "--disable-sync",
         "--disable-default-apps", "--disable-extensions", "--no-default-browser-check",
         "--disable-features=Translate,MediaRouter,OptimizationHints",
         "--password-store=basic", "--use-mock-keychain", "--mute-audio",
         # Containers often give /dev/shm a few megabytes only.
         "--disable-dev-shm-usage",
         "--window-size=1280,1024", "--remote-debugging-port=0"]

# Keys as the DevTools protocol describes them: DOM key, DOM code, Windows key code, and the
# text a press types.
KEYS = {
    "Left": ("ArrowLeft", "ArrowLeft", 37, ""), "Right": ("ArrowRight", "ArrowRight", 39, ""),
    "Up": ("ArrowUp", "ArrowUp", 38, ""), "Down": ("ArrowDown", "ArrowDown", 40, ""),
    "Space": (" ", "Space", 32, " "), "Enter": ("Enter", "Enter", 13, "\r"),
    "Tab": ("Tab", "Tab", 9, ""), "Escape": ("Escape", "Escape", 27, ""),
    "Backspace": ("Backspace", "Backspace", 8, ""), "Alt": ("Alt", "AltLeft", 18, ""),
    "Control": ("Control", "ControlLeft", 17, ""), "Shift": ("Shift", "ShiftLeft", 16, ""),
}
for number in range(1, 13):
    KEYS["F%d" % number] = ("F%d" % number, "F%d" % number, 111 + number, "")
MODIFIERS = {"alt": 1, "ctrl": 2, "meta": 4, "shift": 8}


class Chromium:
    """One headless browser with a profile of its own; close() ends it and removes the profile."""

    def __init__(self, extra_flags=()):
        self.profile = tempfile.mkdtemp(prefix="plimo-chromium-")
        self.log = open(os.path.join(self.profile, "chromium.log"), "w")
        self.process = subprocess.Popen(
            [CHROMIUM] + FLAGS + list(extra_flags) + ["--user-data-dir=" + self.profile,
                                                       "about:blank"],
            stdout=self.log, stderr=subprocess.STDOUT)
        # The browser writes its port (and the browser's own path) once it listens.
        port_file = os.path.join(self.profile, "DevToolsActivePort")

        def written():
            if not os.path.exists(port_file):
                return None
            with open(port_file) as f:
                lines = f.read().splitlines()
            return lines if len(lines) >= 2 else None
        lines = wait_until(written, timeout=60)
        if not lines:
            self.close()
            raise AssertionError("Chromium did not open its DevTools port")
        self.port = int(lines[0])

    def targets(self):
        with urllib.request.urlopen("http://127.0.0.1:%d/json/list" % self.port) as answer:
            return json.load(answer)

    def page(self):
        """The page the browser opened with, to drive."""
        page = next(t for t in self.targets() if t["type"] == "page")
        return Page(page["webSocketDebuggerUrl"])

    def service_worker(self, address):
        """The service worker whose script is at that address, to run JavaScript in; None while
        there is none."""
        for target in self.targets():
            if target["type"] == "service_worker" and target["url"] == address:
                return Page(target["webSocketDebuggerUrl"], page=False)
        return None

    def close(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.log.close()
        shutil.rmtree(self.profile, ignore_errors=True)


class PageError(AssertionError):
    pass


class Page:
    """A page over its DevTools connection."""

    def __init__(self, url, page=True):
        self.socket = websocket.create_connection(url, timeout=60, suppress_origin=True)
        self.next_id = 0
        self.events = []
        if page:
            self.send("Page.enable")
        self.send("Runtime.enable")
        # The browser's own messages, among them every Content-Security-Policy violation.
        self.send("Log.enable")

    def send(self, method, **params):
        self.next_id += 1
        ask = self.next_id
        self.socket.send(json.dumps({"id": ask, "method": method, "params": params}))
        while True:
            message = json.loads(self.socket.recv())
            if message.get("id") == ask:
                if "error" in message:
                    raise PageError("%s: %s" % (method, message["error"]))
                return message.get("result", {})
            if "method" in message:
                self.events.append(message)

    def policy_violations(self):
        """What the browser's console said of the page breaking its Content-Security-Policy."""
        self.evaluate("1")  # gathers the events that came meanwhile
        return [e["params"]["entry"]["text"] for e in self.events
                if e["method"] == "Log.entryAdded" and e["params"]["entry"]["source"] == "security"]

    def evaluate(self, expression, await_promise=False):
        """The value of a JavaScript expression in the page (JSON-able)."""
        result = self.send("Runtime.evaluate", expression=expression, returnByValue=True,
                           awaitPromise=await_promise)
        if "exceptionDetails" in result:
            details = result["exceptionDetails"]
            raise PageError("%s: %s" % (expression[:80], details.get("exception", {}).get(
                "description", details.get("text"))))
        return result["result"].get("value")

    def wait(self, expression, timeout=20, interval=0.1):
        """Waits until the expression is true in the page; its last value."""
        value = wait_until(lambda: self.evaluate(expression), timeout=timeout, interval=interval)
        if not value:
            raise PageError("the page never showed %s" % expression)
        return value

    def navigate(self, url):
        self.send("Page.navigate", url=url)
        self.wait("document.readyState === 'complete'", timeout=30)

    def reload(self):
        self.send("Page.reload", ignoreCache=False)
        time.sleep(0.3)
        self.wait("document.readyState === 'complete'", timeout=30)

    def key_event(self, kind, name, modifiers=0):
        # A character without a key of its own here is typed as its character alone.
        key, code, vk, text = KEYS.get(name) or (
            (name, "Key" + name.upper(), ord(name.upper()), name) if name.isascii() and
            name.isalpha() else (name, "", ord(name) if name.isdigit() else 0, name))
        params = {"type": kind, "key": key, "code": code, "windowsVirtualKeyCode": vk,
                  "nativeVirtualKeyCode": vk, "modifiers": modifiers}
        if kind == "keyDown" and text and not modifiers & (MODIFIERS["ctrl"] | MODIFIERS["alt"]):
            params["text"] = text
            params["unmodifiedText"] = text
        self.send("Input.dispatchKeyEvent", **params)

    def key(self, combination, hold_ms=150):
        """A key held for a while, with modifiers as in "ctrl+shift+m"."""
        parts = combination.split("+")
        name, modifiers = parts[-1], 0
        held = []
        for part in parts[:-1]:
            modifiers |= MODIFIERS[part]
            held.append({"alt": "Alt", "ctrl": "Control", "shift": "Shift"}[part])
        pressed = 0
        for modifier in held:
            pressed |= MODIFIERS[{"Alt": "alt", "Control": "ctrl", "Shift": "shift"}[modifier]]
            self.key_event("rawKeyDown", modifier, pressed)
        self.key_event("keyDown", name, modifiers)
        time.sleep(hold_ms / 1000)
        self.key_event("keyUp", name, modifiers)
        for modifier in reversed(held):
            self.key_event("keyUp", modifier, 0)
        time.sleep(0.05)

    def type(self, text):
        for character in text:
            self.key_event("keyDown", character)
            self.key_event("keyUp", character)
            time.sleep(0.02)

    def click(self, x, y, button="left"):
        """A click at a point of the page (CSS pixels)."""
        for kind in ("mouseMoved", "mousePressed", "mouseReleased"):
            params = {"type": kind, "x": x, "y": y}
            if kind != "mouseMoved":
                params.update(button=button, clickCount=1)
            self.send("Input.dispatchMouseEvent", **params)
            time.sleep(0.03)

    def touch(self, kind, points):
        """A touch event of the page's touch screen, fingers as {id: (x, y)} in CSS pixels:
        touchStart and touchMove give every finger down after it (a new id lands), touchEnd the
        fingers lifted (none: all of them), touchCancel none (every touch is cancelled)."""
        self.send("Input.dispatchTouchEvent", type=kind,
                  touchPoints=[{"x": x, "y": y, "id": finger, "radiusX": 4, "radiusY": 4,
                                "force": 1} for finger, (x, y) in points.items()])

    def emulate_phone(self, width, height, scale=3):
        """A phone's screen of width x height CSS pixels (landscape when wider than high) with
        several touch points and no mouse; None, None: the desktop's screen and mouse again."""
        if width is None:
            self.send("Emulation.clearDeviceMetricsOverride")
            self.send("Emulation.setTouchEmulationEnabled", enabled=False)
            return
        landscape = width > height
        self.send("Emulation.setDeviceMetricsOverride", width=width, height=height,
                  deviceScaleFactor=scale, mobile=True,
                  screenOrientation={"type": "landscapePrimary" if landscape
                                     else "portraitPrimary", "angle": 90 if landscape else 0})
        self.send("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)

    def screenshot(self, path):
        data = self.send("Page.captureScreenshot", format="png")["data"]
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))
        return path

    def close(self):
        self.socket.close()
