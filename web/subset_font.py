#!/usr/bin/python3
# Takes from a font the glyphs of code page 437, every one of which a cell of
# the screen can show, and fails if the font lacks any of them: a missing
# glyph would be drawn from some other font, out of line with the rest.
# Usage: subset_font.py FONT GLYPHS OUT [MORE], GLYPHS a UTF-8 text of the
# glyphs, MORE the characters the page itself writes in the font (the labels
# of its keys).
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

source, glyphs_file, out = sys.argv[1:4]
more = sys.argv[4] if len(sys.argv) > 4 else ""
with open(glyphs_file, encoding="utf-8") as f:
    points = sorted({ord(ch) for ch in f.read() + more if ch != "\n"})

# The same font gives the same bytes: the subset keeps the source's dates.
font = TTFont(source, recalcTimestamp=False)
have = font.getBestCmap()
missing = [f"U+{p:04X}" for p in points if p not in have]
if missing:
    sys.exit(f"{source} lacks {', '.join(missing)}")

options = subset.Options()
options.name_IDs = ["*"]  # the font keeps its names and its copyright
options.notdef_outline = True
options.drop_tables += ["FFTM"]  # a timestamp of the font editor, nothing to draw with
subsetter = subset.Subsetter(options)
subsetter.populate(unicodes=points)
subsetter.subset(font)
font.save(out)
