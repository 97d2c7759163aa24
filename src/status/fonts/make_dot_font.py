#!/usr/bin/env python3
"""Builds one of the on-screen display's dot-matrix TrueType fonts from the glyph table.

Every lit dot of the table becomes a square contour. The em is 1300 units, so at the label's
13-pixel height one pixel is exactly 100 units: with a dot pitch and size in whole hundreds
every dot edge falls on a pixel edge and the text comes out crisp.
"""

import argparse
import sys

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen

UNITS_PER_EM = 1300
PIXEL = 100  # one pixel at 13 pixels per em
COLUMNS = 5
ROWS = 8  # rows 1-7 stand on the baseline, row 8 hangs below it
BASELINE_ROW = 7
FIRST_CHAR, LAST_CHAR = 0x20, 0x7E


class TableError(Exception):
    pass


def read_table(path):
    """Returns {code point: [8 rows of 5 booleans]} from the text table."""
    glyphs = {}
    with open(path, encoding="utf-8") as f:
        lines = [line.rstrip("\n") for line in f]
    i = 0
    while i < len(lines):
        line = lines[i].strip()
        i += 1
        if not line or line.startswith(";"):
            continue
        if not line.startswith(">"):
            raise TableError(f"line {i}: expected a '>' line naming characters")
        names = line[1:].split()
        codes = []
        for name in names:
            if name == "SP":
                codes.append(0x20)
            elif len(name) == 1:
                codes.append(ord(name))
            else:
                raise TableError(f"line {i}: '{name}' is not one character")
        rows = lines[i:i + ROWS]
        if len(rows) < ROWS:
            raise TableError(f"line {i}: the block ends early")
        cells = [row.split() for row in rows]
        for n, row in enumerate(cells):
            if len(row) != len(codes) or any(len(c) != COLUMNS or set(c) - set(".#") for c in row):
                raise TableError(f"line {i + n + 1}: expected {len(codes)} groups of 5 of '.#'")
        for k, code in enumerate(codes):
            if code in glyphs:
                raise TableError(f"line {i}: {chr(code)!r} is defined twice")
            glyphs[code] = [[c == "#" for c in cells[r][k]] for r in range(ROWS)]
        i += ROWS
    missing = [chr(c) for c in range(FIRST_CHAR, LAST_CHAR + 1) if c not in glyphs]
    if missing:
        raise TableError("missing characters: " + " ".join(missing))
    return glyphs


def draw_dots(matrix, pitch, dot):
    """One glyph outline: a clockwise square per lit dot, runs merged when dots touch."""
    pen = TTGlyphPen(None)
    for r, row in enumerate(matrix):
        y0 = (BASELINE_ROW - 1 - r) * pitch
        c = 0
        while c < COLUMNS:
            if not row[c]:
                c += 1
                continue
            end = c + 1
            if dot == pitch:  # touching dots: one rectangle per run
                while end < COLUMNS and row[end]:
                    end += 1
            x0, x1 = c * pitch, (end - 1) * pitch + dot
            pen.moveTo((x0, y0))
            pen.lineTo((x0, y0 + dot))
            pen.lineTo((x1, y0 + dot))
            pen.lineTo((x1, y0))
            pen.closePath()
            c = end
    return pen.glyph()


def notdef_matrix():
    box = [[r in (0, 6) or c in (0, 4) for c in range(COLUMNS)] for r in range(BASELINE_ROW)]
    return box + [[False] * COLUMNS]


def build(glyphs, family, pitch, dot, out):
    if pitch % PIXEL or dot % PIXEL or not 0 < dot <= pitch:
        raise TableError("pitch and dot must be whole pixels with 0 < dot <= pitch")
    names = {code: ("space" if code == 0x20 else f"uni{code:04X}") for code in sorted(glyphs)}
    order = [".notdef"] + [names[c] for c in sorted(glyphs)]
    advance = (COLUMNS + 1) * pitch
    ascent = (BASELINE_ROW - 1) * pitch + dot + PIXEL
    descent = (ROWS - BASELINE_ROW) * pitch + PIXEL

    fb = FontBuilder(UNITS_PER_EM, isTTF=True)
    fb.setupGlyphOrder(order)
    fb.setupCharacterMap({code: names[code] for code in glyphs})
    outlines = {".notdef": draw_dots(notdef_matrix(), pitch, dot)}
    outlines.update({names[c]: draw_dots(m, pitch, dot) for c, m in glyphs.items()})
    fb.setupGlyf(outlines)
    metrics = {}
    for name in order:
        g = outlines[name]
        g.recalcBounds(fb.font["glyf"])
        metrics[name] = (advance, getattr(g, "xMin", 0))
    fb.setupHorizontalMetrics(metrics)
    fb.setupHorizontalHeader(ascent=ascent, descent=-descent, lineGap=0)
    fb.setupNameTable({
        "familyName": family,
        "styleName": "Regular",
        "uniqueFontIdentifier": f"KorvaneDVD:{family}",
        "fullName": family,
        "psName": family,
        "version": "Version 1.000",
    })
    fb.setupOS2(
        sTypoAscender=ascent, sTypoDescender=-descent, sTypoLineGap=0,
        usWinAscent=ascent, usWinDescent=descent,
        sxHeight=(BASELINE_ROW - 3) * pitch + dot, sCapHeight=(BASELINE_ROW - 1) * pitch + dot,
        version=4, xAvgCharWidth=advance, achVendID="KVDV",
        fsSelection=0x40 | 0x80,  # regular, use the typo metrics
        usFirstCharIndex=FIRST_CHAR, usLastCharIndex=LAST_CHAR)
    fb.setupPost(isFixedPitch=1, underlinePosition=-pitch, underlineThickness=dot)
    fb.font["head"].lowestRecPPEM = 8
    fb.save(out)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--table", required=True)
    parser.add_argument("--family", required=True)
    parser.add_argument("--pitch", type=int, required=True, help="dot pitch in font units")
    parser.add_argument("--dot", type=int, required=True, help="dot size in font units")
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    try:
        build(read_table(args.table), args.family, args.pitch, args.dot, args.out)
    except (OSError, TableError) as e:
        print(f"make_dot_font: {args.table}: {e}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
