"""Turning the bytes the game sends into text.

The game sends what the user typed in the Windows code page; a name typed as UTF-8 on the
server's command line has to match it, so valid UTF-8 is taken as such and anything else as
Windows-1252 (Latin-1 for the five bytes that code page leaves undefined).
"""

import re

_CONTROL = re.compile(r"[\x00-\x1f\x7f]")


def decode_text(data: bytes) -> str:
    try:
        return data.decode("utf-8")
    except UnicodeDecodeError:
        pass
    try:
        return data.decode("cp1252")
    except UnicodeDecodeError:
        return data.decode("latin-1")


def has_control_characters(text: str) -> bool:
    return _CONTROL.search(text) is not None
