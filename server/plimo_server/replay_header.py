"""What the server reads of a replay itself: its fixed 48-byte header (format version 1), the
only part the standings need. Playing a replay is the verifier's job (runner.py); the team is
told by the header alone, so the server never runs the game for it.

The header: "PLRP", the format version (1), the build's identity (8 bytes), the frame count
(u32, little-endian), the random state (u64), the level and the walk counter (u32 each), then
the audience the player chose on the title (one byte: 0 gamer, 1 business), and the rest of the
game's start. Everything is little-endian."""

import struct
from dataclasses import dataclass

HEADER_SIZE = 48
MAGIC = b"PLRP"
FORMAT_VERSION = 1
MAX_FRAMES = 270_000  # 3 hours at 25 frames a second: the recorder's and the runner's bound
_FIXED = struct.Struct("<4sB8sIQIIB")

# The audiences of the title, as the standings name them: the competition's teams.
TEAMS = ("gamer", "business")


@dataclass(frozen=True)
class ReplayHeader:
    build: bytes
    frames: int
    team: str


def read_header(data: bytes):
    """The header of a replay, or None when the bytes do not start like one the game writes."""
    if data is None or len(data) < HEADER_SIZE:
        return None
    magic, version, build, frames, _random, level, walk, audience = _FIXED.unpack_from(data)
    if (magic != MAGIC or version != FORMAT_VERSION or not 0 < frames <= MAX_FRAMES
            or audience >= len(TEAMS) or level > 1 << 30 or walk > 1 << 30):
        return None
    return ReplayHeader(bytes(build), frames, TEAMS[audience])


def team_of(data: bytes):
    """The team (audience) a replay was played for, or None when it cannot be told."""
    header = read_header(data)
    return header.team if header else None
