#!/usr/bin/python3
"""Builds data/pixilate.ttf, the game's pixel font, from the bitmaps in
glyphs.txt. Output is byte-identical from run to run.

Usage: /usr/bin/python3 tools/font/make_font.py [--out DIR]
"""

import argparse
import datetime
import os
import sys

from fontTools.agl import UV2AGL
from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import newTable
from fontTools.ttLib.tables import ttProgram
from fontTools.ttLib.tables._g_a_s_p import GASP_DOGRAY, GASP_GRIDFIT

import bitmaps
import outline
import strike

REPO = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
FILE_NAME = "pixilate.ttf"

# One font pixel is 1/16 em, so at multiples of 16 px every font pixel covers
# whole screen pixels. The game renders with FreeType's light hinting, which
# snaps outlines only vertically, so in-between sizes it uses get bitmap
# strikes; renderers that run the font's own hinting program have every
# outline point rounded to the pixel grid at any size.
PIXELS_PER_EM = bitmaps.PIXELS_PER_EM
UNITS_PER_PIXEL = 64
UNITS_PER_EM = PIXELS_PER_EM * UNITS_PER_PIXEL

# Sizes the game renders that are not multiples of the grid get bitmaps.
STRIKE_SIZES = (24,)

ASCENT = 12      # accents on capitals end here
DESCENT = 3      # commas below go this deep
LINE_GAP = 1

# Fixed creation and modification time (the head table counts from 1904),
# so the output does not depend on the day it was built.
TIMESTAMP = int((datetime.datetime(2026, 1, 1) - datetime.datetime(1904, 1, 1)).total_seconds())
VERSION = "1.000"
COPYRIGHT = "Copyright (c) 2026 the Vellmarch team. Drawn pixel by pixel for Vellmarch."


def glyph_name(key):
    if key == ".notdef":
        return key
    return UV2AGL.get(key, "uni%04X" % key)


# --- hinting ---------------------------------------------------------------
# Rounds every outline point to the pixel grid in both directions. The
# pre-program switches off the interpreter's compatibility mode, which would
# otherwise ignore horizontal moves.
PUSHB_1, PUSHB_2, PUSHW_1 = 0xB0, 0xB1, 0xB8
FDEF, ENDF, CALL, SVTCA_Y, SVTCA_X = 0x2C, 0x2D, 0x2B, 0x00, 0x01
MDAP_ROUND, DUP, SUB, GT, CINDEX, JROT, POP = 0x2F, 0x20, 0x61, 0x52, 0x25, 0x78, 0x21
INSTCTRL = 0x8E
ROUND_POINTS = 0


def _function_program():
    # FDEF 0 (n): rounds points n-1 .. 0 on the current axis.
    loop = [PUSHB_1, 1, SUB, DUP, MDAP_ROUND,
            PUSHW_1, 0, 0,           # jump offset, patched below
            PUSHB_1, 2, CINDEX, PUSHB_1, 0, GT, JROT]
    offset = -(len(loop) - 1)        # from JROT back to the loop's start
    loop[6], loop[7] = (offset >> 8) & 0xFF, offset & 0xFF
    return bytes([PUSHB_1, ROUND_POINTS, FDEF] + loop + [POP, ENDF])


def _pre_program():
    return bytes([PUSHB_2, 4, 3, INSTCTRL])


def _glyph_program(num_points):
    if num_points == 0:
        return b""
    if num_points > 255:
        raise ValueError("glyph with %d points" % num_points)
    call = [PUSHB_2, num_points, ROUND_POINTS, CALL]
    return bytes([SVTCA_Y] + call + [SVTCA_X] + call)


def _program(code):
    program = ttProgram.Program()
    program.fromBytecode(code)
    return program


# --- building ----------------------------------------------------------------

def _draw(glyph):
    pen = TTGlyphPen(None)
    contours = outline.trace(glyph.pixels)
    for contour in contours:
        pen.moveTo(tuple(c * UNITS_PER_PIXEL for c in contour[0]))
        for point in contour[1:]:
            pen.lineTo(tuple(c * UNITS_PER_PIXEL for c in point))
        pen.closePath()
    ttglyph = pen.glyph()
    ttglyph.program = _program(_glyph_program(sum(len(c) for c in contours)))
    return ttglyph


def build_font():
    source = bitmaps.build_glyphs()
    keys = [".notdef"] + sorted(k for k in source if k != ".notdef")
    names = [glyph_name(k) for k in keys]
    if len(set(names)) != len(names):
        raise ValueError("duplicate glyph names")

    fb = FontBuilder(UNITS_PER_EM, isTTF=True)
    fb.setupGlyphOrder(names)
    fb.setupCharacterMap({k: glyph_name(k) for k in keys if k != ".notdef"})
    glyf = {glyph_name(k): _draw(source[k]) for k in keys}
    fb.setupGlyf(glyf)
    metrics = {}
    for k in keys:
        g = glyf[glyph_name(k)]
        lsb = g.xMin if g.numberOfContours else 0
        metrics[glyph_name(k)] = (source[k].advance * UNITS_PER_PIXEL, lsb)
    fb.setupHorizontalMetrics(metrics)

    u = UNITS_PER_PIXEL
    fb.setupHorizontalHeader(ascent=ASCENT * u, descent=-DESCENT * u, lineGap=LINE_GAP * u)
    fb.setupNameTable({
        "copyright": COPYRIGHT,
        "familyName": "Pixilate",
        "styleName": "Regular",
        "uniqueFontIdentifier": "Vellmarch team: Pixilate Regular: %s" % VERSION,
        "fullName": "Pixilate Regular",
        "version": "Version %s" % VERSION,
        "psName": "Pixilate-Regular",
        "manufacturer": "Vellmarch team",
        "designer": "Vellmarch team",
        "description": "A chunky pixel sans on a 16-pixel em, made for the game Vellmarch.",
    }, mac=False)
    fb.setupOS2(
        version=4, achVendID="VLMR", usWeightClass=400, usWidthClass=5, fsType=0,
        fsSelection=0x40 | 0x80,  # regular, use the typographic metrics
        sTypoAscender=ASCENT * u, sTypoDescender=-DESCENT * u, sTypoLineGap=LINE_GAP * u,
        usWinAscent=ASCENT * u, usWinDescent=DESCENT * u,
        sxHeight=bitmaps.X_HEIGHT * u, sCapHeight=bitmaps.CAP_HEIGHT * u,
        usDefaultChar=0, usBreakChar=0x20, usMaxContext=1,
        ulCodePageRange1=(1 << 0) | (1 << 1) | (1 << 4) | (1 << 7), ulCodePageRange2=0,
    )
    fb.setupPost(keepGlyphNames=True, underlinePosition=-2 * u, underlineThickness=u)

    font = fb.font
    font["OS/2"].recalcUnicodeRanges(font)
    head = font["head"]
    head.created = head.modified = TIMESTAMP
    head.fontRevision = float(VERSION)
    head.flags = 0x1 | 0x2 | 0x8 | 0x10  # baseline at 0, lsb at 0, integer ppem, hinted advances
    head.lowestRecPPEM = PIXELS_PER_EM
    font.recalcTimestamp = False

    font["fpgm"] = newTable("fpgm")
    font["fpgm"].program = _program(_function_program())
    font["prep"] = newTable("prep")
    font["prep"].program = _program(_pre_program())
    gasp = newTable("gasp")
    gasp.gaspRange = {0xFFFF: GASP_GRIDFIT | GASP_DOGRAY}
    font["gasp"] = gasp
    maxp = font["maxp"]
    maxp.maxZones = 1
    maxp.maxTwilightPoints = 0
    maxp.maxStorage = 0
    maxp.maxFunctionDefs = 1
    maxp.maxInstructionDefs = 0
    maxp.maxStackElements = 8
    maxp.maxSizeOfInstructions = max(len(g.program.getBytecode()) for g in glyf.values())
    strike.add_strikes(font, {glyph_name(k): source[k] for k in keys}, PIXELS_PER_EM,
                       STRIKE_SIZES, ASCENT, DESCENT)
    return font


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(REPO, "data"),
                        help="folder to write %s into (default: data/)" % FILE_NAME)
    args = parser.parse_args(argv)
    os.makedirs(args.out, exist_ok=True)
    path = os.path.join(args.out, FILE_NAME)
    build_font().save(path)
    print("wrote %s (%d bytes)" % (path, os.path.getsize(path)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
