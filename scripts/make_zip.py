#!/usr/bin/python3
"""Writes a zip file that is the same bytes for the same files on any day, in any folder: the
entries in the order given, each dated SOURCE_DATE_EPOCH (as the zip format keeps it, in whole
even seconds from 1980 on; 1980-01-01 without it), ordinary file permissions (0644, or 0755 for
an executable), no extra fields, deflated at level 9.

Usage: make_zip.py OUT.zip FOLDER_IN_ZIP FILE[=NAME]...
Every FILE is stored as FOLDER_IN_ZIP/NAME (its own name unless =NAME gives another)."""

import os
import sys
import time
import zipfile

EARLIEST = 315532800  # 1980-01-01, the first time a zip entry can hold


def entry_time():
    epoch = max(int(os.environ.get("SOURCE_DATE_EPOCH", EARLIEST)), EARLIEST)
    return time.gmtime(epoch)[:6]


def write_zip(out, folder, files):
    stamp = entry_time()
    tmp = out + ".tmp"
    with zipfile.ZipFile(tmp, "w") as archive:
        for source, name in files:
            info = zipfile.ZipInfo(f"{folder}/{name}", date_time=stamp)
            info.compress_type = zipfile.ZIP_DEFLATED
            info.create_system = 3  # Unix, so the permissions below are what unzip restores
            mode = 0o755 if os.access(source, os.X_OK) else 0o644
            info.external_attr = (0o100000 | mode) << 16
            with open(source, "rb") as f:
                archive.writestr(info, f.read(), compresslevel=9)
    os.replace(tmp, out)


def main(argv):
    if len(argv) < 4:
        print(__doc__, file=sys.stderr)
        return 2
    files = []
    for arg in argv[3:]:
        source, _, name = arg.partition("=")
        files.append((source, name or os.path.basename(source)))
    write_zip(argv[1], argv[2], files)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
