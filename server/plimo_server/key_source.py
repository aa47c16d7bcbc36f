"""Finds the scramble key the way the game gets it: from the build settings.

Order: an explicit key (--key), the environment variable PLIMO_SCRAMBLE_KEY, a CMake cache
(one that is named, else build/win32 then build/win64 of the repository), and last the default
in cmake/build_settings.cmake. Only where the key came from is ever reported, never its value.
"""

import os
import re
from pathlib import Path

from .scramble import ScrambleKey, parse_key

ENV_NAME = "PLIMO_SCRAMBLE_KEY"
_CACHE_LINE = re.compile(r"^PLIMO_SCRAMBLE_KEY(?::[A-Za-z]+)?=(.*)$", re.MULTILINE)
_SETTINGS_LINE = re.compile(r'set\(\s*PLIMO_SCRAMBLE_KEY\s+"([^"]*)"')


class KeySourceError(ValueError):
    """The key could not be found or read; the message names the source, not the value."""


def _parse(text: str, source: str) -> ScrambleKey:
    try:
        return parse_key(text)
    except ValueError as e:
        raise KeySourceError(f"scramble key from {source}: {e}") from None


def _from_file(path: Path, pattern: re.Pattern):
    try:
        text = path.read_text(encoding="utf-8", errors="replace")
    except OSError:
        return None
    m = pattern.search(text)
    return m.group(1) if m else None


def _cache_file(path: Path) -> Path:
    return path / "CMakeCache.txt" if path.is_dir() else path


def find_key(repo_root: Path, cli_key=None, cmake_cache=None, environ=None):
    """Returns (ScrambleKey, description of its source, list of warnings)."""
    environ = os.environ if environ is None else environ
    warnings = []
    if cli_key:
        return _parse(cli_key, "--key"), "--key", warnings
    if environ.get(ENV_NAME):
        return _parse(environ[ENV_NAME], ENV_NAME), f"the environment ({ENV_NAME})", warnings
    if cmake_cache is not None:
        cache = _cache_file(Path(cmake_cache))
        value = _from_file(cache, _CACHE_LINE)
        if value is None:
            raise KeySourceError(f"no PLIMO_SCRAMBLE_KEY in {cache}")
        return _parse(value, str(cache)), str(cache), warnings

    found = []
    for config in ("win32", "win64"):
        cache = repo_root / "build" / config / "CMakeCache.txt"
        value = _from_file(cache, _CACHE_LINE)
        if value is not None:
            found.append((_parse(value, str(cache)), str(cache)))
    if found:
        if any(key != found[0][0] for key, _ in found[1:]):
            warnings.append("the win32 and win64 builds have different scramble keys; "
                            f"using the one of {found[0][1]}")
        return found[0][0], found[0][1], warnings

    settings = repo_root / "cmake" / "build_settings.cmake"
    value = _from_file(settings, _SETTINGS_LINE)
    if value is None:
        raise KeySourceError(f"no scramble key: none given and no PLIMO_SCRAMBLE_KEY in {settings}")
    return _parse(value, str(settings)), f"the default in {settings}", warnings
