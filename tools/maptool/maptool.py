#!/usr/bin/python3
"""Turns the plain-text levels into map documents and writes the map list.

    /usr/bin/python3 tools/maptool/maptool.py [--levels DIR] [--out DATA_DIR]

Levels are the files NN_short_name.txt of the levels folder (default tools/levels), played in the
order of NN, which must run 01, 02, ... without gaps. The maps go to DATA_DIR/maps/NN_short_name.json
and the list to DATA_DIR/base/maplist.json (default DATA_DIR: the repository's data folder)."""

import argparse
import json
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from decorate import dress  # noqa: E402
from document import build_document, write_document  # noqa: E402
from geometry import inside_cells, rooms_and_corridors  # noqa: E402
from level import LevelError, parse_level  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(HERE))
LEVEL_NAME = re.compile(r"^(\d\d)_[a-z0-9_]+\.txt$")


def load_style():
    with open(os.path.join(HERE, "style.json"), encoding="utf-8") as f:
        return json.load(f)


def convert(text, source, style):
    level = parse_level(text, source)
    try:
        inside = inside_cells(level)
        rooms, corridors = rooms_and_corridors(inside)
        dressing = dress(level, inside, rooms, corridors, style)
    except LevelError as e:
        raise LevelError(f"{source}: {e}") from None
    return write_document(build_document(level, inside, dressing, style))


def level_files(folder):
    names = sorted(n for n in os.listdir(folder) if LEVEL_NAME.match(n))
    for expected, name in enumerate(names, start=1):
        if int(name[:2]) != expected:
            raise LevelError(f"{name}: levels must be numbered 01, 02, ... without gaps (expected {expected:02d})")
    return names


def write_map_list(path, names):
    lines = ["["]
    for i, name in enumerate(names):
        entry = {"ID": i + 1, "FilePath": "data/maps/", "FileName": name[:-4] + ".json", "SourceFilePath": "data/base/"}
        lines.append("  " + json.dumps(entry, separators=(", ", ": ")) + ("," if i + 1 < len(names) else ""))
    lines.append("]")
    with open(path, "w", encoding="ascii", newline="\n") as f:
        f.write("\n".join(lines) + "\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--levels", default=os.path.join(ROOT, "tools", "levels"))
    parser.add_argument("--out", default=os.path.join(ROOT, "data"))
    args = parser.parse_args()

    style = load_style()
    try:
        names = level_files(args.levels)
        if not names:
            raise LevelError(f"no levels NN_name.txt in {args.levels}")
        os.makedirs(os.path.join(args.out, "maps"), exist_ok=True)
        os.makedirs(os.path.join(args.out, "base"), exist_ok=True)
        for name in names:
            with open(os.path.join(args.levels, name), encoding="utf-8") as f:
                text = f.read()
            document = convert(text, name, style)
            with open(os.path.join(args.out, "maps", name[:-4] + ".json"), "w", encoding="ascii", newline="\n") as f:
                f.write(document)
        write_map_list(os.path.join(args.out, "base", "maplist.json"), names)
    except LevelError as e:
        print(f"maptool: {e}", file=sys.stderr)
        return 1
    print(f"maptool: {len(names)} maps written")
    return 0


if __name__ == "__main__":
    sys.exit(main())
