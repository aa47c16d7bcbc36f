"""Template filters of the pages."""

from .db import FLAG_TAMPERED, FLAG_UNKNOWN_BUILD, REJECTED


def duration(ms) -> str:
    """Milliseconds as h:mm:ss or m:ss."""
    if not isinstance(ms, int) or ms < 0:
        return "-"
    seconds = ms // 1000
    hours, rest = divmod(seconds, 3600)
    minutes, seconds = divmod(rest, 60)
    return f"{hours}:{minutes:02}:{seconds:02}" if hours else f"{minutes}:{seconds:02}"


def day(moment: str) -> str:
    """A stored UTC time as the pages show it: "2024-05-06 12:34"."""
    return f"{moment[:10]} {moment[11:16]}" if moment else ""


def not_counted(row) -> str:
    """Why a registration is not in the standings (a rejection aside), or nothing when it is."""
    if row.hidden_at:
        return "not counted: hidden by the organiser"
    if row.flags & FLAG_TAMPERED:
        return "not counted: the game reported a changed score"
    if row.flags & FLAG_UNKNOWN_BUILD:
        return "not counted: unknown version of the game"
    return ""


def proof(row) -> str:
    """A registration's verification mark as the pages show it, with the reason of a rejection."""
    if row.verification == REJECTED and row.verification_reason:
        return f"rejected: {row.verification_reason}"
    return row.verification
