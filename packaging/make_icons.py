#!/usr/bin/python3
"""Makes the desktop icons in the usual sizes from the game's window icon
(data/gfx/icon.png, 64 x 64 pixel art): whole-number enlargements keep the pixels
sharp, reductions average them.

  make_icons.py [--out DIR]    writes DIR/<size>x<size>/vellmarch.png
                               (DIR defaults to packaging/icons)
"""
import argparse
import os

from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.join(HERE, "..", "data", "gfx", "icon.png")
SIZES = (16, 32, 48, 64, 128, 256)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--out", default=os.path.join(HERE, "icons"))
    out = parser.parse_args().out
    icon = Image.open(SOURCE).convert("RGBA")
    for size in SIZES:
        scaled = icon.resize((size, size), Image.NEAREST if size >= icon.width else Image.BOX)
        folder = os.path.join(out, "%dx%d" % (size, size))
        os.makedirs(folder, exist_ok=True)
        scaled.save(os.path.join(folder, "vellmarch.png"), optimize=True)


if __name__ == "__main__":
    main()
