#!/usr/bin/python3
"""Writes the browser program's page into its build folder: index.html from the page's source
with the module's byte count filled in (the progress bar counts against it, also when the server
sends the module compressed), the page's style sheet, scripts and web app manifest (no inline
style or script, which the server's Content-Security-Policy refuses), the game's icons (icon.png,
and icon-192.png and icon-512.png for home screens, from the asset folder, compressed), the
page's worker (sw.js) with the name of its copy of the game and the files it keeps, and a gzip
copy beside each file that compresses, which the server sends to browsers that accept gzip.

The worker's copy is named by the build's identity and a digest of the files it keeps: the
identity changes with everything that decides play, the digest with every other byte of the page
(its script, its look, the song), so any new build gets a new worker and a new copy. The page
shows the project's version (@PLIMO_VERSION@).

Usage: make_page.py PAGE_SOURCE_DIR ASSET_DIR BUILD_DIR IDENTITY_FILE VERSION"""

import gzip
import hashlib
import json
import re
import struct
import sys
import zlib
from pathlib import Path

COPIED = ("page.css", "page.js", "touch_controls.js", "text_input.js", "offline.js",
          "manifest.webmanifest")
ICONS = {"icon.png": "icon_341_32.png", "icon-192.png": "icon_341_192.png",
         "icon-512.png": "icon_341_512.png"}
# What the worker keeps, by name under its scope ("./" is index.html).
KEPT = ("./", "page.css", "page.js", "touch_controls.js", "text_input.js", "offline.js",
        "plimo.js", "plimo.wasm", "icon.png", "icon-192.png", "icon-512.png",
        "manifest.webmanifest", "song.ogg")
COMPRESSED = ("index.html", "page.css", "page.js", "touch_controls.js", "text_input.js",
              "offline.js", "manifest.webmanifest", "sw.js", "plimo.js", "plimo.wasm")


def write_if_changed(path: Path, data: bytes) -> None:
    if not path.exists() or path.read_bytes() != data:
        path.write_bytes(data)


def _chunk(kind: bytes, data: bytes) -> bytes:
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def compressed_png(png: bytes) -> bytes:
    """The same picture (8-bit RGBA, as the asset tools write it, in stored deflate blocks)
    compressed for the network: each row with the PNG filter that leaves the smallest sum, then
    deflated at the highest level. A home-screen icon of 512 pixels goes from a megabyte to a few
    dozen kilobytes."""
    width, height, depth, colour = struct.unpack(">IIBB", png[16:26])
    if png[:8] != b"\x89PNG\r\n\x1a\n" or (depth, colour) != (8, 6):
        raise ValueError("not an 8-bit RGBA PNG")
    chunks, at, data = [], 8, b""
    while at < len(png):
        length, kind = struct.unpack(">I4s", png[at:at + 8])
        body = png[at + 8:at + 8 + length]
        if kind == b"IDAT":
            data += body
        elif kind != b"IEND":
            chunks.append(_chunk(kind, body))
        at += 12 + length
    raw = zlib.decompress(data)
    stride = width * 4
    rows = []
    previous = bytes(stride)
    for y in range(height):
        line = raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)]
        if raw[y * (stride + 1)] != 0:
            raise ValueError("rows already filtered")
        left = bytes(4) + line[:-4]
        up_left = bytes(4) + previous[:-4]
        candidates = [
            bytes([0]) + line,
            bytes([1]) + bytes((a - b) & 255 for a, b in zip(line, left)),
            bytes([2]) + bytes((a - b) & 255 for a, b in zip(line, previous)),
            bytes([4]) + bytes((x - _paeth(a, b, c)) & 255
                               for x, a, b, c in zip(line, left, previous, up_left)),
        ]
        rows.append(min(candidates, key=lambda r: sum(v if v < 128 else 256 - v
                                                      for v in r[1:])))
        previous = line
    return (png[:8] + b"".join(chunks) +
            _chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + _chunk(b"IEND", b""))


def _paeth(a: int, b: int, c: int) -> int:
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    return a if pa <= pb and pa <= pc else b if pb <= pc else c


def copy_name(identity: str, folder: Path) -> str:
    digest = hashlib.sha256()
    for name in KEPT:
        data = (folder / ("index.html" if name == "./" else name)).read_bytes()
        digest.update(name.encode() + b"\0" + hashlib.sha256(data).digest())
    return identity + "-" + digest.hexdigest()[:8]


def main(argv):
    if len(argv) != 6:
        print(__doc__, file=sys.stderr)
        return 2
    source, assets, folder = Path(argv[1]), Path(argv[2]), Path(argv[3])
    identity = Path(argv[4]).read_text(encoding="ascii").strip()
    if not re.fullmatch(r"[0-9a-f]{16}", identity):
        print(f"make_page.py: {argv[4]} holds no build identity", file=sys.stderr)
        return 1
    for needed in ("plimo.wasm", "plimo.js", "song.ogg"):
        if not (folder / needed).exists():
            print(f"make_page.py: {folder / needed} is missing", file=sys.stderr)
            return 1
    page = (source / "index.html").read_text(encoding="utf-8").replace(
        "@PLIMO_WASM_BYTES@", str((folder / "plimo.wasm").stat().st_size)).replace(
        "@PLIMO_VERSION@", argv[5])
    write_if_changed(folder / "index.html", page.encode("utf-8"))
    for name in COPIED:
        write_if_changed(folder / name, (source / name).read_bytes())
    for name, asset in ICONS.items():
        write_if_changed(folder / name, compressed_png((assets / asset).read_bytes()))
    worker = (source / "sw.js").read_text(encoding="utf-8")
    worker = worker.replace("@PLIMO_CACHE_ID@", copy_name(identity, folder)).replace(
        "@PLIMO_CACHED_FILES@", json.dumps(list(KEPT)))
    write_if_changed(folder / "sw.js", worker.encode("utf-8"))
    for name in COMPRESSED:
        data = (folder / name).read_bytes()
        # Written every time, even the same bytes: the server sends a copy only while it is as
        # new as its file, and the file may have been written again with the same bytes.
        (folder / (name + ".gz")).write_bytes(gzip.compress(data, compresslevel=9, mtime=0))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
