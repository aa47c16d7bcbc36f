#!/usr/bin/env python3
"""Writes the accepted-build record of a linked program for the competition server.

Usage: make_build_record.py EXE NAME OUT.json
The record holds the program's byte count and its CRC-32 (zlib's), the two values the game sends
with every registration. Standard library only, so any Python 3 can run it from the build.
"""

import json
import os
import sys
import tempfile
import zlib


def build_record(exe_path: str, name: str) -> dict:
    crc, size = 0, 0
    with open(exe_path, "rb") as f:
        while chunk := f.read(1 << 16):
            crc = zlib.crc32(chunk, crc)
            size += len(chunk)
    return {"build": name, "size": size, "crc32": crc}


def write_record(record: dict, out_path: str) -> None:
    # Written beside the target and renamed, so a running server never reads half a file.
    folder = os.path.dirname(os.path.abspath(out_path))
    fd, tmp = tempfile.mkstemp(dir=folder, prefix=".accepted_build.", suffix=".tmp")
    try:
        with os.fdopen(fd, "w", encoding="utf-8") as f:
            json.dump(record, f)
            f.write("\n")
        os.chmod(tmp, 0o644)
        os.replace(tmp, out_path)
    except BaseException:
        os.unlink(tmp)
        raise


def main(argv) -> int:
    if len(argv) != 4 or not argv[2]:
        print("usage: make_build_record.py EXE NAME OUT.json", file=sys.stderr)
        return 2
    try:
        write_record(build_record(argv[1], argv[2]), argv[3])
    except OSError as e:
        print(f"make_build_record.py: {e}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
