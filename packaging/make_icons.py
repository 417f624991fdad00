#!/usr/bin/python3
"""Makes the desktop icons in the usual sizes from the game's window icon
(data/gfx/icon.png, 64 x 64 pixel art): whole-number enlargements keep the pixels
sharp, reductions average them. Writes icons/<size>x<size>/vellmarch.png.

  make_icons.py     (run from anywhere; paths are relative to this file)
"""
import os

from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.join(HERE, "..", "data", "gfx", "icon.png")
SIZES = (16, 32, 48, 64, 128, 256)


def main():
    icon = Image.open(SOURCE).convert("RGBA")
    for size in SIZES:
        scaled = icon.resize((size, size), Image.NEAREST if size >= icon.width else Image.BOX)
        folder = os.path.join(HERE, "icons", "%dx%d" % (size, size))
        os.makedirs(folder, exist_ok=True)
        scaled.save(os.path.join(folder, "vellmarch.png"), optimize=True)


if __name__ == "__main__":
    main()
