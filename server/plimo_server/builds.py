"""The table of accepted builds: program size and CRC-32 of every executable the build made.

Each Windows build writes accepted_build.json after linking. The files are looked at again
before each lookup, so a build that is relinked while the server runs is accepted at once.
"""

import json
import logging
import threading
from dataclasses import dataclass
from pathlib import Path

RECORD_NAME = "accepted_build.json"
_UINT32_MAX = 0xFFFFFFFF

# The kinds of program a build can be, as the standings filter them.
PROGRAMS = ("windows", "linux", "browser")


def program_of(build_name):
    """The kind of program an accepted build is, by the name its build gave its record: the
    browser program is "plimo-web", the Linux program "plimo-linux-<processor>", the Windows
    programs "plimo-<processor>" (or win32/win64 as older records say). None for anything else
    (a test program, an unknown build)."""
    if not build_name:
        return None
    if build_name == "plimo-web":
        return "browser"
    if build_name.startswith("plimo-linux-"):
        return "linux"
    if build_name in ("plimo-i686", "plimo-x86_64", "win32", "win64"):
        return "windows"
    return None

log = logging.getLogger("plimo_server")


@dataclass(frozen=True)
class Build:
    name: str
    size: int
    crc32: int


def _is_uint32(value) -> bool:
    return isinstance(value, int) and not isinstance(value, bool) and 0 <= value <= _UINT32_MAX


def read_record(path: Path) -> Build:
    """Reads one record; raises ValueError when it is not of the expected form."""
    try:
        data = json.loads(path.read_text(encoding="utf-8"))
    except (OSError, UnicodeDecodeError, json.JSONDecodeError) as e:
        raise ValueError(f"{path}: unreadable ({e.__class__.__name__})") from None
    if not isinstance(data, dict):
        raise ValueError(f"{path}: not a JSON object")
    name, size, crc = data.get("build"), data.get("size"), data.get("crc32")
    if not isinstance(name, str) or not 0 < len(name) <= 64:
        raise ValueError(f"{path}: 'build' must be a name of 1 to 64 characters")
    if not _is_uint32(size) or not _is_uint32(crc):
        raise ValueError(f"{path}: 'size' and 'crc32' must be unsigned 32-bit numbers")
    return Build(name, size, crc)


class BuildTable:
    def __init__(self, sources):
        self._sources = [Path(s) for s in sources]
        self._lock = threading.Lock()
        self._signature = None
        self._builds = {}

    def _record_files(self):
        files = []
        for source in self._sources:
            if source.is_dir():
                files.append(source / RECORD_NAME)
                files.extend(sorted(source.glob(f"*/{RECORD_NAME}")))
            else:
                files.append(source)
        stamps = []
        for f in files:
            try:
                st = f.stat()
            except OSError:
                continue
            stamps.append((str(f), st.st_mtime_ns, st.st_size))
        return tuple(stamps)

    def _refresh(self):
        signature = self._record_files()
        if signature == self._signature:
            return
        builds = {}
        for path, _, _ in signature:
            try:
                build = read_record(Path(path))
            except ValueError as e:
                log.warning("ignoring build record %s", e)
                continue
            builds[(build.size, build.crc32)] = build
        self._builds, self._signature = builds, signature

    def lookup(self, size: int, crc32: int):
        """The accepted build with this size and CRC-32, or None."""
        with self._lock:
            self._refresh()
            return self._builds.get((size, crc32))

    def builds(self):
        with self._lock:
            self._refresh()
            return sorted(self._builds.values(), key=lambda b: b.name)
