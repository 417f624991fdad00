"""Embedded 8-bit bitmap strikes (EBLC/EBDT) for pixel sizes that are not a
whole multiple of the design grid.

At such sizes FreeType's light hinting (the auto-hinter) snaps outlines only
vertically, so columns would come out grey. A strike holds the glyphs already
scaled to whole pixels; FreeType prefers it over the outline at that size and
hands it out as an ordinary 8-bit coverage bitmap.
"""

from fractions import Fraction

from fontTools.ttLib import newTable
from fontTools.ttLib.tables.BitmapGlyphMetrics import BigGlyphMetrics
from fontTools.ttLib.tables.E_B_D_T_ import ebdt_bitmap_format_6
from fontTools.ttLib.tables.E_B_L_C_ import SbitLineMetrics, Strike, eblc_index_sub_table_1

from bitmaps import scaled_edge as _edge, scaled_pixels

INK = 255


def _glyph_bitmap(glyph, scale):
    metrics = BigGlyphMetrics()
    metrics.horiAdvance = _edge(glyph.advance, scale)
    metrics.vertBearingX = metrics.vertBearingY = metrics.vertAdvance = 0
    bitmap = ebdt_bitmap_format_6(None, None)
    del bitmap.data, bitmap.ttFont
    bitmap.metrics = metrics
    if not glyph.pixels:
        metrics.width = metrics.height = metrics.horiBearingX = metrics.horiBearingY = 0
        bitmap.imageData = b""
        return bitmap
    x0, y0, x1, y1 = glyph.bounds()
    left, right = _edge(x0, scale), _edge(x1, scale)
    bottom, top = _edge(y0, scale), _edge(y1, scale)
    rows = [bytearray(right - left) for _ in range(top - bottom)]
    for x, y in scaled_pixels(glyph, scale):
        rows[top - 1 - y][x - left] = INK
    metrics.width, metrics.height = right - left, top - bottom
    metrics.horiBearingX, metrics.horiBearingY = left, top
    bitmap.imageData = b"".join(bytes(r) for r in rows)
    return bitmap


def _line_metrics(ascent, descent, bitmaps):
    line = SbitLineMetrics()
    line.ascender, line.descender = ascent, -descent
    line.widthMax = max(b.metrics.width for b in bitmaps)
    line.caretSlopeNumerator, line.caretSlopeDenominator, line.caretOffset = 1, 0, 0
    line.minOriginSB = min(b.metrics.horiBearingX for b in bitmaps)
    line.minAdvanceSB = min(b.metrics.horiAdvance - b.metrics.horiBearingX - b.metrics.width
                            for b in bitmaps)
    line.maxBeforeBL = max(b.metrics.horiBearingY for b in bitmaps)
    line.minAfterBL = min(b.metrics.horiBearingY - b.metrics.height for b in bitmaps)
    line.pad1 = line.pad2 = 0
    return line


def add_strikes(font, glyphs, pixels_per_em, ppems, ascent, descent):
    """Adds one strike per size in ppems to font. glyphs maps glyph names
    (in glyph order) to bitmaps.Glyph; ascent and descent are font pixels."""
    eblc, ebdt = newTable("EBLC"), newTable("EBDT")
    eblc.version = ebdt.version = 2.0
    eblc.strikes, ebdt.strikeData = [], []
    order = font.getGlyphOrder()
    for ppem in ppems:
        scale = Fraction(ppem, pixels_per_em)
        data = {name: _glyph_bitmap(glyphs[name], scale) for name in order}
        index = eblc_index_sub_table_1(None, None)
        del index.data, index.ttFont
        index.indexFormat, index.imageFormat = 1, 6
        index.names = list(order)
        index.firstGlyphIndex, index.lastGlyphIndex = 0, len(order) - 1

        strike = Strike()
        size = strike.bitmapSizeTable
        size.colorRef = 0
        size.hori = _line_metrics(_edge(ascent, scale), _edge(descent, scale), data.values())
        size.vert = _line_metrics(_edge(ascent, scale), _edge(descent, scale), data.values())
        size.startGlyphIndex, size.endGlyphIndex = 0, len(order) - 1
        size.ppemX = size.ppemY = ppem
        size.bitDepth = 8
        size.flags = 1  # horizontal metrics
        strike.indexSubTables = [index]
        eblc.strikes.append(strike)
        ebdt.strikeData.append(data)
    font["EBLC"], font["EBDT"] = eblc, ebdt
