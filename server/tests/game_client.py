"""Builds registration bodies exactly as the game does, so the tests speak the game's protocol."""

import base64

from plimo_server.scramble import ScrambleKey, scramble

FIELD_ORDER = ("f1", "f2", "f3", "f4", "f5", "f5b", "f6", "f7", "f8", "f9",
               "fa", "fb", "fc", "fd", "fe", "ff", "fg", "fh", "fi")
COMPUTER_ID = "6B29FC40-CA47-1067-B31D-00DD010662DA"
SYSTEM = "CPU INTEL PENTIUM Ver 6.1 Build 7601"


def _bytes(value) -> bytes:
    return value if isinstance(value, bytes) else str(value).encode("utf-8")


def int32(value: int) -> int:
    return (value + 2**31) % 2**32 - 2**31


def base64url(data: bytes) -> str:
    """The replay field's value as the game writes it: base64url without padding."""
    return base64.urlsafe_b64encode(data).decode("ascii").rstrip("=")


def game_fields(key: ScrambleKey, user, password, score, program, *, tampered=False,
                best_game_time=61_000, total_play_time=3_600_000, clock_rate=1_234_567,
                computer_id=COMPUTER_ID, system=SYSTEM, counter_words=(17, -4),
                replay=None) -> dict:
    """The form fields in the game's order, each value as sent (hex, and f2 in plain decimal),
    and the replay last when there is one. program is (size, crc32) of the program file."""
    size, crc = program
    if tampered:
        score = -score
    user = _bytes(user)
    plain = {
        "f1": user, "f3": _bytes(password), "f4": _bytes(score),
        "f5": _bytes(best_game_time), "f5b": _bytes(total_play_time), "f6": _bytes(clock_rate),
        "f7": _bytes(system), "f8": _bytes(crc), "f9": _bytes(size),
        "fa": _bytes(score) + user, "fb": _bytes(int32(score + size)),
        "fc": _bytes(computer_id), "fd": b"0", "fe": _bytes(counter_words[0]),
        "ff": _bytes(counter_words[1]), "fg": b"", "fh": b"", "fi": b"",
    }
    fields = {name: scramble(plain[name], key) for name in plain}
    fields["f2"] = "25"
    ordered = {name: fields[name] for name in FIELD_ORDER}
    if replay is not None:
        ordered["fr"] = base64url(replay)
    return ordered


def body(fields: dict) -> bytes:
    return "&".join(f"{k}={v}" for k, v in fields.items()).encode("ascii")


def game_body(key, user, password, score, program, **kw) -> bytes:
    return body(game_fields(key, user, password, score, program, **kw))
