#!/usr/bin/python3
"""Checks the link time in a Windows program's PE header (TimeDateStamp), which must not depend
on when the program was made: the builds link without one (-Wl,--no-insert-timestamp, so 0), and
stripping writes one again (binutils 2.40 writes the clock's time, or SOURCE_DATE_EPOCH when it is
set, as the release sets it).

Usage: pe_stamp.py [--expect SECONDS] PROGRAM.exe...
Exit 0 when every stamp is SECONDS (default 0), 1 otherwise; each stamp is printed."""

import struct
import sys


def time_date_stamp(path):
    with open(path, "rb") as f:
        head = f.read(4096)
    if head[:2] != b"MZ":
        raise ValueError(f"{path}: not a PE program")
    pe = struct.unpack_from("<I", head, 0x3C)[0]
    if head[pe:pe + 4] != b"PE\0\0":
        raise ValueError(f"{path}: no PE header")
    # COFF header after the signature: machine (2), number of sections (2), TimeDateStamp (4).
    return struct.unpack_from("<I", head, pe + 8)[0]


def main(argv):
    expected, paths = 0, argv[1:]
    if paths[:1] == ["--expect"]:
        expected, paths = int(paths[1]), paths[2:]
    status = 0
    for path in paths:
        stamp = time_date_stamp(path)
        print(f"{path}: TimeDateStamp {stamp}")
        if stamp != expected:
            status = 1
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv))
