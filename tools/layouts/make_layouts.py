#!/usr/bin/python3
"""Writes the shell layouts of the drawn front ends from the Windows program's own resource
scripts, so the menu and the dialogs are described once: layout_<id>.bin for the menu and for
every dialog of resources/*.rc.

Usage: make_layouts.py RESOURCE_DIR OUT_DIR

Layout files (little-endian; a text is a u16 byte count and its Latin-1 bytes):
  menu:   "PLMN" u16 1, u16 drop-downs; each: text, u16 items; each item: u16 command, text
  dialog: "PLDG" u16 1, u16 width, u16 height (dialog units), u32 style, text caption,
          u16 controls; each: u8 kind, u16 id, i16 x, y, width, height, u32 style, text
  kinds:  1 push button, 2 default push button, 3 edit, 4 group box, 5 static text
The styles are the Windows style bits the script gives, with the defaults the resource compiler
adds for each statement."""

import re
import struct
import sys
from pathlib import Path

STYLE_BITS = {
    "WS_POPUP": 0x80000000, "WS_CHILD": 0x40000000, "WS_VISIBLE": 0x10000000,
    "WS_CAPTION": 0x00C00000, "WS_BORDER": 0x00800000, "WS_VSCROLL": 0x00200000,
    "WS_SYSMENU": 0x00080000, "WS_GROUP": 0x00020000, "WS_TABSTOP": 0x00010000,
    "DS_MODALFRAME": 0x80, "DS_SETFONT": 0x40,
    "ES_LEFT": 0x0, "ES_MULTILINE": 0x4, "ES_PASSWORD": 0x20, "ES_AUTOHSCROLL": 0x80,
    "ES_READONLY": 0x800,
    "BS_PUSHBUTTON": 0x0, "BS_DEFPUSHBUTTON": 0x1, "BS_GROUPBOX": 0x7, "SS_LEFT": 0x0,
    "WS_EX_CLIENTEDGE": 0x200,
}
CHILD = STYLE_BITS["WS_CHILD"] | STYLE_BITS["WS_VISIBLE"]
# Statement: (kind, default style, whether the text comes first)
STATEMENTS = {
    "PUSHBUTTON": (1, CHILD | STYLE_BITS["WS_TABSTOP"], True),
    "DEFPUSHBUTTON": (2, CHILD | STYLE_BITS["WS_TABSTOP"] | STYLE_BITS["BS_DEFPUSHBUTTON"], True),
    "EDITTEXT": (3, CHILD | STYLE_BITS["WS_TABSTOP"] | STYLE_BITS["WS_BORDER"], False),
    "GROUPBOX": (4, CHILD | STYLE_BITS["BS_GROUPBOX"], True),
    "LTEXT": (5, CHILD | STYLE_BITS["WS_GROUP"], True),
}
CONTROL_CLASSES = {"EDIT": 3, "STATIC": 5}
TOKEN = re.compile(r'"((?:[^"\\]|\\.)*)"|([A-Za-z_][A-Za-z0-9_]*)|(-?\d+)|([,|])')


class LayoutError(Exception):
    pass


def c_string(body):
    """The bytes of a resource script string: C escapes, octal ones for Latin-1 letters."""
    out = bytearray()
    i = 0
    while i < len(body):
        ch = body[i]
        if ch != "\\":
            out += ch.encode("latin-1")
            i += 1
            continue
        octal = re.match(r"[0-7]{1,3}", body[i + 1:])
        if octal:
            out.append(int(octal.group(0), 8))
            i += 1 + len(octal.group(0))
        else:
            out += {"n": b"\n", "t": b"\t", "\\": b"\\", '"': b'"'}.get(body[i + 1], body[i + 1].encode())
            i += 2
    return bytes(out)


def read_defines(folder):
    defines = dict(IDOK=1, IDCANCEL=2)
    for header in sorted(folder.glob("*.h")):
        for name, value in re.findall(r"^#define\s+(\w+)\s+(\d+)\s*$", header.read_text(), re.M):
            defines[name] = int(value)
    return defines


def tokens(text):
    text = re.sub(r"//[^\n]*", "", text)
    for line in text.splitlines():
        if line.lstrip().startswith("#"):
            continue
        for match in TOKEN.finditer(line):
            string, word, number, punct = match.groups()
            if string is not None:
                yield ("str", c_string(string))
            elif word is not None:
                yield ("word", word)
            elif number is not None:
                yield ("num", int(number))
            else:
                yield ("punct", punct)
        yield ("eol", None)


class Parser:
    def __init__(self, text, defines):
        self.items = [t for t in tokens(text)]
        self.at = 0
        self.defines = defines

    def peek(self, skip_eol=True):
        while skip_eol and self.at < len(self.items) and self.items[self.at][0] == "eol":
            self.at += 1
        return self.items[self.at] if self.at < len(self.items) else (None, None)

    def take(self, skip_eol=True):
        item = self.peek(skip_eol)
        self.at += 1
        return item

    def number(self):
        kind, value = self.take()
        if kind == "num":
            return value
        if kind == "word" and value in self.defines:
            return self.defines[value]
        raise LayoutError(f"a number was expected, not {value!r}")

    def comma(self):
        if self.peek() == ("punct", ","):
            self.take()

    def style(self):
        bits = 0
        while True:
            kind, value = self.take()
            if kind == "word" and value in STYLE_BITS:
                bits |= STYLE_BITS[value]
            elif kind == "num":
                bits |= value
            else:
                raise LayoutError(f"unknown style {value!r}")
            if self.peek() != ("punct", "|"):
                return bits
            self.take()

    def block(self):
        if self.take() != ("word", "BEGIN"):
            raise LayoutError("BEGIN expected")

    def at_end(self):
        if self.peek() == ("word", "END"):
            self.take()
            return True
        return False


def text_bytes(data):
    return struct.pack("<H", len(data)) + data


def parse_menu(p):
    p.block()
    out = []
    while not p.at_end():
        kind, word = p.take()
        if word != "POPUP":
            raise LayoutError("only drop-downs of commands are supported in the menu bar")
        title = p.take()[1]
        items = []
        p.block()
        while not p.at_end():
            if p.take() != ("word", "MENUITEM"):
                raise LayoutError("MENUITEM expected")
            text = p.take()[1]
            p.comma()
            items.append((p.number(), text))
        out.append((title, items))
    data = b"PLMN" + struct.pack("<HH", 1, len(out))
    for title, items in out:
        data += text_bytes(title) + struct.pack("<H", len(items))
        for command, text in items:
            data += struct.pack("<H", command) + text_bytes(text)
    return data


def box_of(p):
    box = []
    for _ in range(4):
        p.comma()
        box.append(p.number())
    return box


def parse_dialog(p):
    for _ in range(2):  # x and y: a drawn dialog is centred
        p.number()
        p.comma()
    width = p.number()
    p.comma()
    height = p.number()
    style, caption = STYLE_BITS["WS_POPUP"], b""
    controls = []
    while True:
        kind, word = p.take()
        if word == "STYLE":
            style = p.style()
        elif word == "CAPTION":
            caption = p.take()[1]
            style |= STYLE_BITS["WS_CAPTION"]
        elif word == "FONT":
            p.number()
            p.comma()
            p.take()
            style |= STYLE_BITS["DS_SETFONT"]
        elif word == "BEGIN":
            break
        else:
            raise LayoutError(f"unknown dialog statement {word!r}")
    while not p.at_end():
        kind, word = p.take()
        text = b""
        if word == "CONTROL":
            text = p.take()[1]
            p.comma()
            control_id = p.number()
            p.comma()
            control_class = p.take()[1].decode("latin-1").upper()
            if control_class not in CONTROL_CLASSES:
                raise LayoutError(f"unknown control class {control_class}")
            p.comma()
            control_style = p.style() | CHILD
            p.comma()
            box = box_of(p)
            control_kind = CONTROL_CLASSES[control_class]
        elif word in STATEMENTS:
            control_kind, control_style, text_first = STATEMENTS[word]
            if text_first:
                text = p.take()[1]
                p.comma()
            control_id = p.number()
            p.comma()
            box = box_of(p)
        else:
            raise LayoutError(f"unknown control statement {word!r}")
        # What may follow on the line: the statement's own styles (not for CONTROL, which gave
        # them before the box), then extended styles, which a drawn dialog has no use for.
        extras = []
        while p.peek(skip_eol=False) == ("punct", ","):
            p.take(skip_eol=False)
            extras.append(p.style())
        if word != "CONTROL" and extras:
            control_style |= extras[0]
        controls.append((control_kind, control_id, box, control_style, text))
    data = b"PLDG" + struct.pack("<HHHI", 1, width, height, style) + text_bytes(caption)
    data += struct.pack("<H", len(controls))
    for control_kind, control_id, box, control_style, text in controls:
        data += struct.pack("<BHhhhhI", control_kind, control_id, *box, control_style)
        data += text_bytes(text)
    return data


def layouts(folder):
    defines = read_defines(folder)
    found = {}
    for script in sorted(folder.glob("*.rc")):
        p = Parser(script.read_text(encoding="latin-1"), defines)
        while p.peek()[0] is not None:
            kind, name = p.take()
            if kind != "word" or name not in defines:
                continue
            statement = p.peek()[1]
            if statement == "MENU":
                p.take()
                found[defines[name]] = parse_menu(p)
            elif statement in ("DIALOG", "DIALOGEX"):
                p.take()
                found[defines[name]] = parse_dialog(p)
    return found


def main(argv):
    if len(argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    out = Path(argv[2])
    out.mkdir(parents=True, exist_ok=True)
    try:
        made = layouts(Path(argv[1]))
    except LayoutError as error:
        print(f"make_layouts.py: {error}", file=sys.stderr)
        return 1
    for number, data in sorted(made.items()):
        path = out / f"layout_{number}.bin"
        if not path.exists() or path.read_bytes() != data:
            path.write_bytes(data)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
