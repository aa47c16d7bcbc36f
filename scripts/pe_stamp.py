#!/usr/bin/python3
"""Checks that a Windows program's PE header holds no link time (TimeDateStamp 0), as the builds
link it (-Wl,--no-insert-timestamp): older binutils wrote the time back when stripping.

Usage: pe_stamp.py PROGRAM.exe...   exit 0 when every stamp is 0, 1 otherwise (each is printed)."""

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
    status = 0
    for path in argv[1:]:
        stamp = time_date_stamp(path)
        print(f"{path}: TimeDateStamp {stamp}")
        if stamp:
            status = 1
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv))
