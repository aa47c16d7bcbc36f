#!/usr/bin/python3
"""Writes the browser program's page into its build folder: index.html from the page's source
with the module's byte count filled in (the progress bar counts against it, also when the server
sends the module compressed), the page's style sheet and script (page.css, page.js: no inline
style or script, which the server's Content-Security-Policy refuses), the game's icon (icon.png,
from the asset folder), and a gzip copy beside each file that compresses, which the server sends
to browsers that accept gzip.

The page shows the project's version (@PLIMO_VERSION@).

Usage: make_page.py PAGE_SOURCE_DIR ASSET_DIR BUILD_DIR VERSION"""

import gzip
import sys
from pathlib import Path

COPIED = ("page.css", "page.js")
COMPRESSED = ("index.html", "page.css", "page.js", "plimo.js", "plimo.wasm")


def write_if_changed(path: Path, data: bytes) -> None:
    if not path.exists() or path.read_bytes() != data:
        path.write_bytes(data)


def main(argv):
    if len(argv) != 5:
        print(__doc__, file=sys.stderr)
        return 2
    source, assets, folder = Path(argv[1]), Path(argv[2]), Path(argv[3])
    module = folder / "plimo.wasm"
    if not module.exists():
        print(f"make_page.py: {module} is missing", file=sys.stderr)
        return 1
    page = (source / "index.html").read_text(encoding="utf-8").replace(
        "@PLIMO_WASM_BYTES@", str(module.stat().st_size)).replace("@PLIMO_VERSION@", argv[4])
    write_if_changed(folder / "index.html", page.encode("utf-8"))
    for name in COPIED:
        write_if_changed(folder / name, (source / name).read_bytes())
    write_if_changed(folder / "icon.png", (assets / "icon_341_32.png").read_bytes())
    for name in COMPRESSED:
        data = (folder / name).read_bytes()
        # Written every time, even the same bytes: the server sends a copy only while it is as
        # new as its file, and the file may have been written again with the same bytes.
        (folder / (name + ".gz")).write_bytes(gzip.compress(data, compresslevel=9, mtime=0))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
