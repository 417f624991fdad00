#!/usr/bin/python3
"""Checks data/pixilate.ttf: its character map covers every character the
game draws, each of them has a drawn glyph, and FreeType, loading glyphs as
the game does (light target), renders at the game's sizes exactly the pixels
drawn in glyphs.txt: no grey pixels, no lost or extra ink, whole-pixel
advances. Exits non-zero on any fault.

Usage: /usr/bin/python3 tools/font/check_font.py [--font TTF]
"""

import argparse
import ctypes
import ctypes.util
import os
import sys
from fractions import Fraction

from fontTools.ttLib import TTFont

import bitmaps

REPO = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
GAME_SIZES = (16, 24, 32, 48)
LATIN9_LETTERS = (0x160, 0x161, 0x17D, 0x17E, 0x152, 0x153, 0x178)
# ASCII, Latin-1, all of Latin Extended-A (the game's glyph atlas spans
# 32-382), the euro sign and the replacement character.
REQUIRED = sorted(set(list(range(0x20, 0x7F)) + list(range(0xA0, 0x180))
                      + list(LATIN9_LETTERS) + [0x20AC, 0xFFFD]))
BLANK = {0x20, 0xA0}


def check_coverage(font):
    """Returns a list of faults in the character map and outlines."""
    faults = []
    cmap = font.getBestCmap()
    glyf = font["glyf"]
    if not glyf[".notdef"].numberOfContours:
        faults.append(".notdef has no outline")
    for code in REQUIRED:
        name = cmap.get(code)
        if name is None:
            faults.append("U+%04X is not mapped" % code)
        elif code not in BLANK and not glyf[name].numberOfContours:
            faults.append("U+%04X (%s) has no outline" % (code, name))
    return faults


# --- FreeType through ctypes, loading glyphs the way the game does ------------

FT_LOAD_RENDER = 1 << 2
FT_LOAD_TARGET_LIGHT = 1 << 16
FT_PIXEL_MODE_GRAY = 2
_Pos = ctypes.c_long


class _Generic(ctypes.Structure):
    _fields_ = [("data", ctypes.c_void_p), ("finalizer", ctypes.c_void_p)]


class _Vector(ctypes.Structure):
    _fields_ = [("x", _Pos), ("y", _Pos)]


class _Bitmap(ctypes.Structure):
    _fields_ = [("rows", ctypes.c_uint), ("width", ctypes.c_uint), ("pitch", ctypes.c_int),
                ("buffer", ctypes.POINTER(ctypes.c_ubyte)), ("num_grays", ctypes.c_ushort),
                ("pixel_mode", ctypes.c_ubyte), ("palette_mode", ctypes.c_ubyte),
                ("palette", ctypes.c_void_p)]


class _GlyphSlot(ctypes.Structure):
    _fields_ = [("library", ctypes.c_void_p), ("face", ctypes.c_void_p),
                ("next", ctypes.c_void_p), ("glyph_index", ctypes.c_uint),
                ("generic", _Generic), ("metrics", _Pos * 8),
                ("linearHoriAdvance", ctypes.c_long), ("linearVertAdvance", ctypes.c_long),
                ("advance", _Vector), ("format", ctypes.c_uint), ("bitmap", _Bitmap),
                ("bitmap_left", ctypes.c_int), ("bitmap_top", ctypes.c_int)]


class _SizeMetrics(ctypes.Structure):
    _fields_ = [("x_ppem", ctypes.c_ushort), ("y_ppem", ctypes.c_ushort),
                ("x_scale", ctypes.c_long), ("y_scale", ctypes.c_long),
                ("ascender", _Pos), ("descender", _Pos), ("height", _Pos),
                ("max_advance", _Pos)]


class _Size(ctypes.Structure):
    _fields_ = [("face", ctypes.c_void_p), ("generic", _Generic), ("metrics", _SizeMetrics)]


class _Face(ctypes.Structure):
    _fields_ = [("num_faces", ctypes.c_long), ("face_index", ctypes.c_long),
                ("face_flags", ctypes.c_long), ("style_flags", ctypes.c_long),
                ("num_glyphs", ctypes.c_long), ("family_name", ctypes.c_char_p),
                ("style_name", ctypes.c_char_p), ("num_fixed_sizes", ctypes.c_int),
                ("available_sizes", ctypes.c_void_p), ("num_charmaps", ctypes.c_int),
                ("charmaps", ctypes.c_void_p), ("generic", _Generic), ("bbox", _Pos * 4),
                ("units_per_EM", ctypes.c_ushort), ("ascender", ctypes.c_short),
                ("descender", ctypes.c_short), ("height", ctypes.c_short),
                ("max_advance_width", ctypes.c_short), ("max_advance_height", ctypes.c_short),
                ("underline_position", ctypes.c_short), ("underline_thickness", ctypes.c_short),
                ("glyph", ctypes.POINTER(_GlyphSlot)), ("size", ctypes.POINTER(_Size))]


def _freetype():
    lib = ctypes.CDLL(ctypes.util.find_library("freetype") or "libfreetype.so.6")
    lib.FT_Init_FreeType.argtypes = [ctypes.POINTER(ctypes.c_void_p)]
    lib.FT_New_Face.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_long,
                                ctypes.POINTER(ctypes.POINTER(_Face))]
    lib.FT_Set_Pixel_Sizes.argtypes = [ctypes.POINTER(_Face), ctypes.c_uint, ctypes.c_uint]
    lib.FT_Load_Char.argtypes = [ctypes.POINTER(_Face), ctypes.c_ulong, ctypes.c_int32]
    lib.FT_Done_Face.argtypes = [ctypes.POINTER(_Face)]
    lib.FT_Done_FreeType.argtypes = [ctypes.c_void_p]
    return lib


def check_rendering(path, expected, sizes=GAME_SIZES):
    """Compares FreeType's light rendering of every code in expected (code ->
    bitmaps.Glyph) with the drawn glyph. Returns (faults, {size: line height})."""
    ft = _freetype()
    library, face = ctypes.c_void_p(), ctypes.POINTER(_Face)()
    if ft.FT_Init_FreeType(ctypes.byref(library)):
        return ["FreeType could not be initialised"], {}
    if ft.FT_New_Face(library, path.encode(), 0, ctypes.byref(face)):
        ft.FT_Done_FreeType(library)
        return ["FreeType could not open %s" % path], {}
    faults, line_heights = [], {}
    try:
        for size in sizes:
            ft.FT_Set_Pixel_Sizes(face, 0, size)
            metrics = face.contents.size.contents.metrics
            line_heights[size] = (metrics.ascender - metrics.descender) >> 6
            scale = Fraction(size, bitmaps.PIXELS_PER_EM)
            for code, glyph in sorted(expected.items()):
                where = "%d px: U+%04X" % (size, code)
                if ft.FT_Load_Char(face, code, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT):
                    faults.append("%s does not load" % where)
                    continue
                faults += _bitmap_faults(face.contents.glyph.contents, glyph, scale, where)
    finally:
        ft.FT_Done_Face(face)
        ft.FT_Done_FreeType(library)
    return faults, line_heights


def _bitmap_faults(slot, glyph, scale, where):
    bitmap = slot.bitmap
    if slot.advance.x != bitmaps.scaled_edge(glyph.advance, scale) * 64:
        return ["%s advance is %s/64 px, drawn %d px" % (where, slot.advance.x, glyph.advance)]
    if bitmap.rows and (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY or bitmap.pitch != bitmap.width):
        return ["%s is not an 8-bit grey bitmap" % where]
    values = ctypes.string_at(bitmap.buffer, bitmap.rows * bitmap.width) if bitmap.rows else b""
    grey = sum(1 for value in values if 0 < value < 255)
    if grey:
        return ["%s has %d grey pixels" % (where, grey)]
    ink = {(slot.bitmap_left + i % bitmap.width, slot.bitmap_top - 1 - i // bitmap.width)
           for i, value in enumerate(values) if value}
    differ = len(ink ^ bitmaps.scaled_pixels(glyph, scale))
    return ["%s differs from its drawing in %d pixels" % (where, differ)] if differ else []


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--font", default=os.path.join(REPO, "data", "pixilate.ttf"))
    args = parser.parse_args(argv)
    if not os.path.isfile(args.font):
        print("%s: no such font file" % args.font)
        return 1

    faults = check_coverage(TTFont(args.font))
    drawn = bitmaps.build_glyphs()
    render_faults, line_heights = check_rendering(
        args.font, {code: drawn[code] for code in REQUIRED if code in drawn})
    faults += render_faults
    for fault in faults:
        print(fault)
    print("%s: %d required characters, sizes %s, line heights %s: %s"
          % (os.path.basename(args.font), len(REQUIRED), list(GAME_SIZES),
             [line_heights.get(s) for s in GAME_SIZES], "FAILED" if faults else "ok"))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
