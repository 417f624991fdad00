"""Glyph bitmaps of the Pixilate font: parses glyphs.txt and composes the
accented letters from base letters and mark bitmaps.

Coordinates are font pixels: x grows to the right from the pen position,
y grows upwards from the baseline; pixel (x, y) covers [x, x+1) x [y, y+1).
"""

from fractions import Fraction
import math
import os
import unicodedata

HERE = os.path.dirname(os.path.abspath(__file__))
GLYPH_FILE = os.path.join(HERE, "glyphs.txt")

PIXELS_PER_EM = 16
CAP_HEIGHT = 9
X_HEIGHT = 6
DESCENT_ROWS = 2
GLYPH_ROWS = CAP_HEIGHT + DESCENT_ROWS

# Every code point the font maps: printable ASCII, Latin-1, Latin Extended-A
# (which holds the Latin-9 letters), the euro sign and the replacement char.
CODE_POINTS = (list(range(0x20, 0x7F)) + list(range(0xA0, 0x100))
               + list(range(0x100, 0x180)) + [0x20AC, 0xFFFD])


class Glyph:
    """Ink pixels plus the advance width, both in font pixels."""

    def __init__(self, pixels, advance):
        self.pixels = frozenset(pixels)
        self.advance = advance

    def bounds(self):
        """(x0, y0, x1, y1) of the ink, exclusive at x1 and y1."""
        xs = [x for x, _ in self.pixels]
        ys = [y for _, y in self.pixels]
        return min(xs), min(ys), max(xs) + 1, max(ys) + 1

    def top_row_right(self):
        """Right edge of the ink in the topmost row."""
        top = max(y for _, y in self.pixels)
        return max(x for x, y in self.pixels if y == top) + 1


def scaled_edge(value, scale):
    """Screen pixel position of a font pixel edge at scale (screen pixels per
    font pixel), rounding halves up."""
    return math.floor(value * scale + Fraction(1, 2))


def scaled_pixels(glyph, scale):
    """The screen pixels a glyph covers at scale, in the same coordinates."""
    covered = set()
    for x, y in glyph.pixels:
        for sy in range(scaled_edge(y, scale), scaled_edge(y + 1, scale)):
            for sx in range(scaled_edge(x, scale), scaled_edge(x + 1, scale)):
                covered.add((sx, sy))
    return covered


def _parse_rows(rows, name, bottom_y):
    width = len(rows[0])
    if any(len(r) != width for r in rows):
        raise ValueError("glyph %s: rows of different widths" % name)
    pixels = set()
    for r, row in enumerate(rows):
        for x, ch in enumerate(row):
            if ch == "#":
                pixels.add((x, bottom_y + len(rows) - 1 - r))
            elif ch not in ".,":
                raise ValueError("glyph %s: bad pixel %r" % (name, ch))
    return Glyph(pixels, width + 1)


def _key(header):
    if len(header) == 1:
        return ord(header)
    if header.startswith("U+"):
        return int(header[2:], 16)
    return header


def load_glyph_file(path=GLYPH_FILE):
    """Returns {code point or name: Glyph}; marks keep their own rows with
    the bottom row at y = 0."""
    glyphs = {}
    name, rows = None, []

    def flush():
        if name is None:
            return
        key = _key(name)
        if key in glyphs:
            raise ValueError("glyph %s defined twice" % name)
        if isinstance(key, str) and key.startswith("mark:"):
            glyphs[key] = _parse_rows(rows, name, 0)
        else:
            if len(rows) != GLYPH_ROWS:
                raise ValueError("glyph %s: %d rows, expected %d"
                                 % (name, len(rows), GLYPH_ROWS))
            glyphs[key] = _parse_rows(rows, name, -DESCENT_ROWS)

    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if line.startswith(";") or not line.strip():
                continue
            if line.startswith("= "):
                flush()
                name, rows = line[2:], []
            else:
                rows.append(line.strip())
    flush()
    return glyphs


# Combining marks of the canonical decompositions, by mark bitmap name.
COMBINING = {
    0x300: "grave", 0x301: "acute", 0x302: "circumflex", 0x303: "tilde",
    0x304: "macron", 0x306: "breve", 0x307: "dotabove", 0x308: "diaeresis",
    0x30A: "ring", 0x30B: "doubleacute", 0x30C: "caron", 0x327: "cedilla",
    0x328: "ogonek",
}

# Where a mark goes and how many empty rows separate it from the base.
BELOW_MARKS = {"cedilla": 0, "ogonek": 0, "commabelow": 1}
ABOVE_GAP = {"ring": 0}

# Letters whose caron is written as an apostrophe beside the stem, and
# letters whose cedilla is a comma below (above for g).
CARON_BESIDE = set("dltL")
COMMA_CEDILLA = {"G": "commabelow", "K": "commabelow", "L": "commabelow",
                 "N": "commabelow", "R": "commabelow", "k": "commabelow",
                 "l": "commabelow", "n": "commabelow", "r": "commabelow",
                 "g": "commaabove"}
DOTLESS = {"i": 0x131, "j": "dotlessj"}

# Glyphs built as a row of other glyphs.
SEQUENCES = {0x132: "IJ", 0x133: "ij", 0x149: "\u02bcn"}
# Glyphs identical to another one.
COPIES = {0xA0: 0x20, 0xAD: 0x2D, 0x110: 0xD0}
# Spacing forms of the marks.
SPACING_MARKS = {0xA8: "diaeresis", 0xAF: "macron", 0xB4: "acute",
                 0xB8: "cedilla"}


def _place(base, mark, kind, mark_name):
    """Returns the pixels of mark moved to its place on base."""
    bx0, by0, bx1, by1 = base.bounds()
    mx0, my0, mx1, my1 = mark.bounds()
    mw, mh = mx1 - mx0, my1 - my0
    centre_x = (bx0 + bx1 - mw + 1) // 2
    if kind == "above":
        dx, dy = centre_x, by1 + ABOVE_GAP.get(mark_name, 1)
    elif kind == "beside":
        dx, dy = base.top_row_right() + 1, CAP_HEIGHT - mh
    elif mark_name == "ogonek":
        dx, dy = bx1 - 2, -mh
    else:
        dx, dy = centre_x, -BELOW_MARKS[mark_name] - mh
    return {(x - mx0 + dx, y - my0 + dy) for x, y in mark.pixels}


def _normalised(pixels, advance):
    """Shifts pixels that stick out on the left back to x = 0 and widens the
    advance so every pixel keeps its spacing column."""
    shift = max(0, -min(x for x, _ in pixels))
    pixels = {(x + shift, y) for x, y in pixels}
    right = max(x for x, _ in pixels) + 2
    return Glyph(pixels, max(advance + shift, right))


def _mark(drawn, name, base_char):
    if base_char.isupper() and "mark:%s.cap" % name in drawn:
        return drawn["mark:%s.cap" % name]
    return drawn["mark:" + name]


def _compose(drawn, base_char, mark_names):
    base_key = ord(base_char)
    if base_char in DOTLESS and any(m not in BELOW_MARKS for m in mark_names):
        base_key = DOTLESS[base_char]
    glyph = drawn[base_key]
    pixels = set(glyph.pixels)
    for name in mark_names:
        kind = "above"
        if name == "caron" and base_char in CARON_BESIDE:
            name, kind = "caronbeside", "beside"
        elif name == "cedilla" and base_char in COMMA_CEDILLA:
            name = COMMA_CEDILLA[base_char]
            kind = "below" if name == "commabelow" else "above"
        elif name in BELOW_MARKS:
            kind = "below"
        placed = _place(Glyph(pixels, glyph.advance), _mark(drawn, name, base_char),
                        kind, name)
        pixels |= placed
    return _normalised(pixels, glyph.advance)


def _sequence(drawn, text):
    pixels, pen = set(), 0
    for ch in text:
        g = drawn[ord(ch)]
        pixels |= {(x + pen, y) for x, y in g.pixels}
        pen += g.advance
    return Glyph(pixels, pen)


def _spacing_mark(drawn, name):
    """The mark alone, at the height it takes over a lowercase letter."""
    x_height_stub = Glyph({(0, 0), (0, X_HEIGHT - 1)}, 1)
    kind = "below" if name in BELOW_MARKS else "above"
    return _normalised(_place(x_height_stub, drawn["mark:" + name], kind, name), 1)


def _decomposition(code):
    parts = unicodedata.decomposition(chr(code)).split()
    if not parts or parts[0].startswith("<"):
        return None
    return chr(int(parts[0], 16)), [COMBINING[int(p, 16)] for p in parts[1:]]


def build_glyphs(path=GLYPH_FILE):
    """Returns {code point or '.notdef': Glyph} for every glyph of the font."""
    drawn = load_glyph_file(path)
    # The modifier apostrophe is only a building block of U+0149.
    drawn.setdefault(0x2BC, drawn[ord("'")])
    result = {".notdef": drawn[".notdef"]}
    for code in CODE_POINTS:
        if code in drawn:
            result[code] = drawn[code]
        elif code in COPIES:
            result[code] = drawn[COPIES[code]]
        elif code in SEQUENCES:
            result[code] = _sequence(drawn, SEQUENCES[code])
        elif code in SPACING_MARKS:
            result[code] = _spacing_mark(drawn, SPACING_MARKS[code])
        else:
            dec = _decomposition(code)
            if dec is None:
                raise ValueError("no bitmap for U+%04X" % code)
            result[code] = _compose(drawn, dec[0], dec[1])
    return result
