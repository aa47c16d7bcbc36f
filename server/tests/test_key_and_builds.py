"""Where the scramble key comes from, the scrambling itself, and the accepted-build records."""

import json
import subprocess
import sys
import zlib

import pytest

from conftest import REPO_ROOT
from plimo_server.builds import BuildTable
from plimo_server.key_source import KeySourceError, find_key
from plimo_server.scramble import parse_key, scramble, unscramble

DEFAULT_KEY = parse_key("0x3a,0x91,0x5c,0x07,0xe4,0x28,0xb6,0x6d")


@pytest.mark.parametrize("plain, hex_text", [
    (b"", ""),
    (b"25", "08A4"),                     # '2' ^ 0x3a, '5' ^ 0x91
    (b"abc", "5BF33F"),
    (b"\x00" * 9, "3A915C07E428B66D3A"),  # the ninth byte starts the key again
])
def test_scramble_matches_the_game(plain, hex_text):
    assert scramble(plain, DEFAULT_KEY) == hex_text
    assert unscramble(hex_text, DEFAULT_KEY) == plain
    assert unscramble(hex_text.lower(), DEFAULT_KEY) == plain


@pytest.mark.parametrize("text", ["A", "0G", "08A4 ", "%41", "+0"])
def test_unscramble_refuses_what_is_not_hex(text):
    with pytest.raises(ValueError):
        unscramble(text, DEFAULT_KEY)


@pytest.mark.parametrize("text", ["3A915C07E428B66D", "0x3a,0x91,0x5c,0x07,0xe4,0x28,0xb6,0x6d",
                                  "{0x3A, 0x91, 0x5C, 0x7, 0xE4, 0x28, 0xB6, 0x6D}"])
def test_key_forms(text):
    assert parse_key(text) == DEFAULT_KEY


@pytest.mark.parametrize("text", ["3A915C07E428B6", "0x3a,0x91,0x5c,0x07,0xe4,0x28,0xb6",
                                  "0x3a,0x91,0x5c,0x07,0xe4,0x28,0xb6,0x6d,0x00", "0x3a91,0,0,0,0,0,0,0"])
def test_bad_key_is_refused_without_repeating_it(text):
    with pytest.raises(ValueError) as e:
        parse_key(text)
    assert text not in str(e.value) and "3a" not in str(e.value).lower()
    assert "hidden" in repr(DEFAULT_KEY) and "3a" not in repr(DEFAULT_KEY).lower()


def _repo(tmp_path, win32=None, win64=None):
    (tmp_path / "cmake").mkdir(parents=True)
    (tmp_path / "cmake" / "build_settings.cmake").write_text(
        'set(PLIMO_SCRAMBLE_KEY "0x01,0x02,0x03,0x04,0x05,0x06,0x07,0x08" CACHE STRING\n    "key")\n')
    for config, key in (("win32", win32), ("win64", win64)):
        if key:
            (tmp_path / "build" / config).mkdir(parents=True)
            (tmp_path / "build" / config / "CMakeCache.txt").write_text(
                f"//The 8 bytes\nPLIMO_SCRAMBLE_KEY:STRING={key}\nOTHER:BOOL=ON\n")
    return tmp_path


@pytest.mark.parametrize("caches, cli, env, expected, source", [
    ((None, None), None, None, "0102030405060708", "build_settings.cmake"),
    ((None, "1111111111111111"), None, None, "1111111111111111", "win64"),
    (("2222222222222222", "1111111111111111"), None, None, "2222222222222222", "win32"),
    (("2222222222222222", None), None, "3333333333333333", "3333333333333333", "PLIMO_SCRAMBLE_KEY"),
    (("2222222222222222", None), "4444444444444444", "3333333333333333", "4444444444444444", "--key"),
])
def test_key_source_order(tmp_path, caches, cli, env, expected, source):
    repo = _repo(tmp_path, *caches)
    environ = {"PLIMO_SCRAMBLE_KEY": env} if env else {}
    key, where, warnings = find_key(repo, cli, environ=environ)
    assert key == parse_key(expected) and source in where
    assert bool(warnings) == (caches == ("2222222222222222", "1111111111111111"))


def test_named_cache_and_the_repository_default(tmp_path):
    repo = _repo(tmp_path / "repo", win32="2222222222222222")
    (tmp_path / "other").mkdir()
    (tmp_path / "other" / "CMakeCache.txt").write_text("PLIMO_SCRAMBLE_KEY:STRING=5555555555555555\n")
    assert find_key(repo, cmake_cache=tmp_path / "other", environ={})[0] == parse_key("5555555555555555")
    with pytest.raises(KeySourceError):
        find_key(repo, cmake_cache=tmp_path / "nowhere", environ={})
    # The repository's own settings hold the key the game is built with by default.
    assert find_key(REPO_ROOT, environ={})[0] is not None


def test_build_record_and_table(tmp_path):
    exe = tmp_path / "plimo.exe"
    exe.write_bytes(bytes(range(256)) * 1000 + b"end")
    out = tmp_path / "build" / "win32" / "accepted_build.json"
    out.parent.mkdir(parents=True)
    subprocess.run([sys.executable, str(REPO_ROOT / "server" / "make_build_record.py"),
                    str(exe), "win32", str(out)], check=True)
    record = json.loads(out.read_text())
    assert record == {"build": "win32", "size": 256003, "crc32": zlib.crc32(exe.read_bytes())}

    (tmp_path / "build" / "broken").mkdir()
    (tmp_path / "build" / "broken" / "accepted_build.json").write_text('{"build": "x", "size": -1}')
    single = tmp_path / "single.json"
    single.write_text(json.dumps({"build": "win64", "size": 10, "crc32": 20}))
    table = BuildTable([tmp_path / "build", single])
    assert [b.name for b in table.builds()] == ["win32", "win64"]
    assert table.lookup(256003, record["crc32"]).name == "win32"
    assert table.lookup(256003, record["crc32"] ^ 1) is None

    # A relinked program is accepted without restarting the server.
    out.write_text(json.dumps({"build": "win32", "size": 7, "crc32": 8}))
    assert table.lookup(7, 8).name == "win32"


def test_build_record_usage():
    r = subprocess.run([sys.executable, str(REPO_ROOT / "server" / "make_build_record.py"), "x"],
                       capture_output=True, text=True)
    assert r.returncode == 2 and "usage" in r.stderr
