"""Decoding and checking the registration form the game posts.

Every problem raises FormError with a fixed text that never repeats a sent value, so the
reason can be logged and answered without leaking a password.
"""

import base64
import hashlib
import re
from dataclasses import dataclass
from typing import Optional

from .scramble import ScrambleKey, unscramble
from .texts import decode_text, has_control_characters

GAME_ID = 25
FIELDS = ("f1", "f2", "f3", "f4", "f5", "f5b", "f6", "f7", "f8", "f9",
          "fa", "fb", "fc", "fd", "fe", "ff", "fg", "fh", "fi")
MAX_USER_NAME = 64
MAX_PASSWORD = 16
MAX_SYSTEM = 255
MAX_RESERVED_TEXT = 256
# The replay field after the game's own fields: base64url (RFC 4648 section 5), the game leaves
# the padding out. A larger replay is never sent: the game registers without it.
REPLAY_FIELD = "fr"
MAX_REPLAY = 256 * 1024
MAX_REPLAY_FIELD = 4 * -(-MAX_REPLAY // 3)  # padded base64 of the largest replay
UNREADABLE_REPLAY = "unreadable replay"
OVER_THE_LIMITS = "over the limits"

_SIGNED = re.compile(rb"0|-?[1-9][0-9]{0,9}")
_UNSIGNED = re.compile(rb"0|[1-9][0-9]{0,9}")
_PLAIN_DECIMAL = re.compile(r"[0-9]{1,10}")
_GUID = re.compile(rb"[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}")
_FIELD_NAME = re.compile(r"[A-Za-z0-9_]{1,16}")
_BASE64URL = re.compile(r"[A-Za-z0-9_-]*")


class FormError(ValueError):
    pass


@dataclass(frozen=True)
class Registration:
    user_name: str
    password: str
    score: int
    best_game_time: int
    total_play_time: int
    clock_rate: int
    system: str
    program_crc32: int
    program_size: int
    computer_id: str
    digest: str  # identifies the request apart from the password, to recognise a repeated one
    replay: Optional[bytes] = None  # the game's recording of the play, from fr
    # Why a sent fr cannot be a replay ("unreadable replay", "over the limits"); the registration
    # still counts as the game's protocol has it, its score is marked rejected.
    replay_refusal: Optional[str] = None


def split_body(body: bytes) -> dict:
    """The form's fields as a dict of name to raw value. The game writes only hex digits and
    decimal numbers, so nothing is percent-decoded and anything else is refused."""
    try:
        text = body.decode("ascii")
    except UnicodeDecodeError:
        raise FormError("the form is not plain ASCII") from None
    fields = {}
    for part in text.split("&"):
        if not part:
            continue
        name, sep, value = part.partition("=")
        if not sep or not _FIELD_NAME.fullmatch(name):
            raise FormError("malformed form field")
        if name in fields:
            raise FormError("a field is given twice")
        fields[name] = value
    return fields


def _signed32(data: bytes, field: str) -> int:
    if not _SIGNED.fullmatch(data):
        raise FormError(f"{field} is not a decimal number")
    value = int(data)
    if not -2**31 <= value < 2**31:
        raise FormError(f"{field} is out of range")
    return value


def _unsigned32(data: bytes, field: str) -> int:
    if not _UNSIGNED.fullmatch(data):
        raise FormError(f"{field} is not an unsigned decimal number")
    value = int(data)
    if value >= 2**32:
        raise FormError(f"{field} is out of range")
    return value


def decode_replay(value: str):
    """The replay in fr as (bytes, None), or (None, reason) when it cannot be one. Padding is
    taken too, as "=" or percent-escaped as a form encoder writes it."""
    for pad in ("%3D", "%3d", "="):
        while value.endswith(pad):
            value = value[:-len(pad)]
    if len(value) > MAX_REPLAY_FIELD:
        return None, OVER_THE_LIMITS
    if not value or not _BASE64URL.fullmatch(value) or len(value) % 4 == 1:
        return None, UNREADABLE_REPLAY
    data = base64.urlsafe_b64decode(value + "=" * (-len(value) % 4))
    if len(data) > MAX_REPLAY:
        return None, OVER_THE_LIMITS
    return data, None


def _int32(value: int) -> int:
    return (value + 2**31) % 2**32 - 2**31


def decode_registration(fields: dict, key: ScrambleKey) -> Registration:
    missing = [f for f in FIELDS if f not in fields]
    if missing:
        raise FormError("missing field " + ", ".join(missing))
    if not _PLAIN_DECIMAL.fullmatch(fields["f2"]) or int(fields["f2"]) != GAME_ID:
        raise FormError("f2 is not this game's number")

    raw = {}
    for name in FIELDS:
        if name == "f2":
            continue
        try:
            raw[name] = unscramble(fields[name], key)
        except ValueError:
            raise FormError(f"{name} is not hex") from None

    user_bytes, password_bytes = raw["f1"], raw["f3"]
    if not 0 < len(user_bytes) <= MAX_USER_NAME:
        raise FormError("f1 must be 1 to 64 bytes")
    if not 0 < len(password_bytes) <= MAX_PASSWORD:
        raise FormError("f3 must be 1 to 16 bytes")
    if len(raw["f7"]) > MAX_SYSTEM:
        raise FormError("f7 is too long")
    for name in ("fg", "fh", "fi"):
        if len(raw[name]) > MAX_RESERVED_TEXT:
            raise FormError(f"{name} is too long")
    user_name = decode_text(user_bytes)
    if has_control_characters(user_name):
        raise FormError("f1 holds control characters")

    score = _signed32(raw["f4"], "f4")
    for name in ("f5", "f5b", "f6", "fd", "fe", "ff"):
        _signed32(raw[name], name)
    crc = _unsigned32(raw["f8"], "f8")
    size = _unsigned32(raw["f9"], "f9")
    if not _GUID.fullmatch(raw["fc"]):
        raise FormError("fc is not a computer identity")

    # fa and fb repeat the score bound to the user name and to the program size; a client that
    # sends them inconsistently is not the game.
    if raw["fa"] != raw["f4"] + user_bytes:
        raise FormError("fa does not match f4 and f1")
    if raw["fb"] != str(_int32(score + size)).encode():
        raise FormError("fb does not match f4 and f9")

    replay = refusal = None
    if REPLAY_FIELD in fields:
        replay, refusal = decode_replay(fields[REPLAY_FIELD])

    digest = hashlib.sha256()
    for name in FIELDS:
        if name not in ("f2", "f3"):
            digest.update(b"%s:%d:%s;" % (name.encode(), len(raw[name]), raw[name]))
    if REPLAY_FIELD in fields:
        # A registration without fr keeps the digest the server gave it before replays existed.
        digest.update(b"fr:%s;" % hashlib.sha256(fields[REPLAY_FIELD].encode()).hexdigest().encode())
    return Registration(
        user_name=user_name,
        password=decode_text(password_bytes),
        score=score,
        best_game_time=_signed32(raw["f5"], "f5"),
        total_play_time=_signed32(raw["f5b"], "f5b"),
        clock_rate=_signed32(raw["f6"], "f6"),
        system=decode_text(raw["f7"]),
        program_crc32=crc,
        program_size=size,
        computer_id=raw["fc"].decode("ascii").upper(),
        digest=digest.hexdigest(),
        replay=replay,
        replay_refusal=refusal,
    )
