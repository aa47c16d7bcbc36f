#!/usr/bin/env python3
"""Checks that every file under src/ includes only from its own layer or the layers below it.

The layers, bottom to top, are the folders of src/ in this order; a file in src/<folder>/ (or a
sub-folder of it) belongs to that folder's layer. The top floor, src/front/, holds one room per
program (windows/, linux/, web/): a room includes from the layers below and from itself, never
from another program's room. Includes of files outside src/ (generated headers, resource ids,
system headers) are not checked. Prints each upward or sideways include as
'file:line: <folder> includes <header> from <higher folder>' and exits 1 if there is any.
"""
import pathlib
import re
import sys

LAYERS = ["sys", "base", "gfx", "engine", "audio", "platform", "shell", "text", "game", "online",
          "app", "front"]
FRONT = "front"
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def layer_of(relative):
    folder = relative.parts[0]
    return LAYERS.index(folder) if folder in LAYERS else None


def main():
    src = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).parent.parent / "src")
    problems = []
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        relative = path.relative_to(src)
        own = layer_of(relative)
        if own is None:
            problems.append(f"{relative}: not in a layer (folders: {', '.join(LAYERS)})")
            continue
        for number, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            included = pathlib.PurePosixPath(match.group(1))
            target = layer_of(included) if len(included.parts) > 1 else None
            if target is not None and target > own:
                problems.append(f"src/{relative}:{number}: {LAYERS[own]} includes {included} "
                                f"from {LAYERS[target]}, a higher layer")
            elif (target is not None and LAYERS[target] == FRONT and len(relative.parts) > 2
                  and len(included.parts) > 2 and included.parts[1] != relative.parts[1]):
                problems.append(f"src/{relative}:{number}: the {relative.parts[1]} program "
                                f"includes {included} from the {included.parts[1]} program's room")
    for problem in problems:
        print(problem)
    if problems:
        print(f"{len(problems)} include(s) out of order; layers bottom to top: "
              f"{' < '.join(LAYERS)}, one room per program on the top floor")
        return 1
    print(f"layers in order: {' < '.join(LAYERS)}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
