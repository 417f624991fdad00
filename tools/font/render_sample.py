#!/usr/bin/python3
"""Renders sample text with the font through FreeType at the game's sizes
(16, 24, 32, 48 px) into a PNG for looking at, and reports any grey
(anti-aliased) pixel, which would mean a glyph is off the pixel grid.

Usage: /usr/bin/python3 tools/font/render_sample.py [--font TTF] [--out PNG] [--zoom N]
"""

import argparse
import os
import sys

from PIL import Image, ImageDraw, ImageFont

REPO = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
SIZES = (16, 24, 32, 48)
BACKGROUND = (18, 16, 22)
COLOURS = ((255, 255, 255), (223, 128, 72), (255, 96, 0))

LINES = [
    "The quick brown fox jumps over the lazy dog. 0123456789",
    "Zwölf Boxkämpfer jagen Viktor quer über den großen Sylter Deich.",
    "Äöü ÄÖÜ äöüß € Š š Ž ž Œ œ Ÿ © ® ° ± ¿¡ «»",
    "Moves: 128  Pushes: 42  [ New Game ]  Level 07 - The Cellar",
    "!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~",
]


def glyph_table():
    """Every mapped character, in rows of 32."""
    codes = (list(range(0x20, 0x7F)) + list(range(0xA0, 0x180)) + [0x20AC, 0xFFFD])
    return ["".join(chr(c) for c in codes[i:i + 32]) for i in range(0, len(codes), 32)]


def render(font_path, blocks):
    """blocks: list of (size, lines). Returns a greyscale coverage image and
    the colour picture."""
    fonts = {size: ImageFont.truetype(font_path, size) for size, _ in blocks}
    width, height = 0, 8
    for size, lines in blocks:
        for line in lines:
            width = max(width, int(fonts[size].getlength(line)) + 16)
            height += int(size * 1.25)
        height += size // 2
    coverage = Image.new("L", (width, height), 0)
    draw = ImageDraw.Draw(coverage)
    y = 8
    places = []
    for size, lines in blocks:
        for i, line in enumerate(lines):
            draw.text((8, y), line, font=fonts[size], fill=255)
            places.append((y, int(size * 1.25), COLOURS[i % len(COLOURS)]))
            y += int(size * 1.25)
        y += size // 2
    picture = Image.new("RGB", coverage.size, BACKGROUND)
    for top, h, colour in places:
        band = coverage.crop((0, top, width, top + h))
        solid = Image.new("RGB", band.size, colour)
        picture.paste(solid, (0, top), band)
    return coverage, picture


def grey_pixels(coverage):
    return sum(n for value, n in enumerate(coverage.histogram()) if 0 < value < 255)


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--font", default=os.path.join(REPO, "data", "pixilate.ttf"))
    parser.add_argument("--out", default=os.path.join(REPO, "build", "font", "sample.png"))
    parser.add_argument("--zoom", type=int, default=1,
                        help="also write a nearest-neighbour enlargement of the 16 px block")
    args = parser.parse_args(argv)
    os.makedirs(os.path.dirname(args.out), exist_ok=True)

    blocks = [(size, LINES) for size in SIZES] + [(16, glyph_table()), (32, glyph_table())]
    coverage, picture = render(args.font, blocks)
    picture.save(args.out, optimize=False)
    print("wrote %s (%dx%d)" % (args.out, picture.width, picture.height))
    if args.zoom > 1:
        small = render(args.font, [(16, LINES + glyph_table())])[1]
        zoomed = small.resize((small.width * args.zoom, small.height * args.zoom), Image.NEAREST)
        zoom_path = os.path.splitext(args.out)[0] + "_zoom.png"
        zoomed.save(zoom_path)
        print("wrote %s" % zoom_path)
    grey = grey_pixels(coverage)
    print("grey pixels: %d" % grey)
    return 1 if grey else 0


if __name__ == "__main__":
    sys.exit(main())
