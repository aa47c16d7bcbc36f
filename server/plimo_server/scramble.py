"""The field scrambling shared with the game: each byte XOR one key byte, as upper-case hex."""

import re

KEY_LENGTH = 8

_HEX_TEXT = re.compile(r"(?:[0-9A-Fa-f]{2})*")
_HEX16 = re.compile(r"[0-9A-Fa-f]{16}")
_C_BYTE = re.compile(r"0[xX]([0-9A-Fa-f]{1,2})")


class ScrambleKey:
    """The 8 key bytes. The value never shows in a repr, so it cannot leak into a log line."""

    __slots__ = ("_key",)

    def __init__(self, key: bytes):
        if len(key) != KEY_LENGTH:
            raise ValueError("the scramble key must be 8 bytes")
        self._key = bytes(key)

    def __repr__(self):
        return "ScrambleKey(<hidden>)"

    def __eq__(self, other):
        return isinstance(other, ScrambleKey) and self._key == other._key

    def __hash__(self):
        return hash(self._key)

    def xor(self, data: bytes) -> bytes:
        k = self._key
        return bytes(b ^ k[i % KEY_LENGTH] for i, b in enumerate(data))


def parse_key(text: str) -> ScrambleKey:
    """Reads a key written as 16 hex digits or as the build's C initialiser list (0x3a,0x91,...).

    Error messages never repeat the text, since it is a secret."""
    text = text.strip()
    if _HEX16.fullmatch(text):
        return ScrambleKey(bytes.fromhex(text))
    parts = [p.strip() for p in text.strip("{}").split(",")]
    matches = [_C_BYTE.fullmatch(p) for p in parts]
    if len(parts) != KEY_LENGTH or not all(matches):
        raise ValueError("a scramble key is 16 hex digits or eight bytes 0x..,0x.. (8 in all)")
    return ScrambleKey(bytes(int(m.group(1), 16) for m in matches))


def scramble(data: bytes, key: ScrambleKey) -> str:
    return key.xor(data).hex().upper()


def unscramble(text: str, key: ScrambleKey) -> bytes:
    """The inverse of scramble; raises ValueError for anything but pairs of hex digits."""
    if not _HEX_TEXT.fullmatch(text):
        raise ValueError("not hex")
    return key.xor(bytes.fromhex(text))
