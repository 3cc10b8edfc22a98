#!/usr/bin/python3
"""The page's fonts, cut from the two the desktop uses (GNU Unifont, DejaVu Sans).

The first download carries only what the game writes: every character of the eight
languages' tables and of the texts the game's own code writes (a check mark, the endless
board's infinity), with the Latin, Polish and Cyrillic letters and the punctuation
around them, and the replacement mark that stands for what no font draws. The rest of
Unifont, its upper planes (emoji and the like) too, for the names players give
themselves in any script, comes as pages of 256 code points that the game fetches when a
name needs one.

  make_fonts.py characters TABLES_DIR SOURCES_DIR... CHARACTERS
  make_fonts.py cut UNIFONT UNIFONT_UPPER DEJAVU CHARACTERS FONTS_DIR PAGES_DIR

`characters` writes CHARACTERS, the code points of the first download, one hexadecimal
number a line (the file is left alone when it would not change, so the fonts are cut
again only when a character comes or goes); `cut` writes FONTS_DIR/unifont-base.otf and
FONTS_DIR/dejavu-base.ttf from it, PAGES_DIR/unifont-XXXX.otf
for each page (XXXX: the code point divided by 256, in hexadecimal) and PAGES_DIR/pages.txt,
the pages there are, one a line. A page of the basic plane is cut from UNIFONT, one beyond
it from UNIFONT_UPPER, as the desktop's pixel font falls back on its upper planes there.
"""
import glob
import io
import json
import logging
import os
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

# Beside the tables' own characters: what a name typed in one of the eight languages may
# hold (the printable ASCII, Latin-1, Latin Extended-A, the Cyrillic letters) and the
# common punctuation and signs; and U+FFFD, the mark for a character no font draws.
BASE_RANGES = [(0x20, 0x7E), (0xA0, 0xFF), (0x100, 0x17F), (0x400, 0x45F), (0x2010, 0x2027), (0x2030, 0x203A),
               (0x20AC, 0x20AC), (0x2122, 0x2122), (0xFFFD, 0xFFFD)]
PAGE = 256
BASIC_PLANE_END = 0x10000


def literal_characters(source):
    """The characters of a C++ file's string and character literals (comments left out),
    with their \\u and \\U escapes read."""
    chars = set()
    i, n = 0, len(source)
    while i < n:
        c = source[i]
        if source.startswith("//", i):
            i = source.find("\n", i)
            i = n if i < 0 else i
        elif source.startswith("/*", i):
            i = source.find("*/", i + 2)
            i = n if i < 0 else i + 2
        elif source.startswith('R"', i):
            open_at = source.find("(", i)
            end = source.find(")" + source[i + 2:open_at] + '"', open_at)
            end = n if end < 0 else end
            chars.update(ord(ch) for ch in source[open_at + 1:end])
            i = end + 1
        elif c == "'" and i > 0 and source[i - 1] in "0123456789abcdefABCDEF" and not source.startswith("u8", i - 2):
            i += 1  # a digit separator (10'000)
        elif c in "\"'":
            i += 1
            while i < n and source[i] != c and source[i] != "\n":
                if source[i] == "\\" and i + 1 < n:
                    kind = source[i + 1]
                    digits = 4 if kind == "u" else 8 if kind == "U" else 0
                    if digits:
                        chars.add(int(source[i + 2:i + 2 + digits], 16))
                        i += 2 + digits
                    else:
                        i += 2
                    continue
                chars.add(ord(source[i]))
                i += 1
            i += 1
        else:
            i += 1
    return chars


def base_characters(tables_dir, sources_dirs):
    chars = set()
    for name in sorted(glob.glob(os.path.join(tables_dir, "*.json"))):
        with open(name, encoding="utf-8") as f:
            for text in json.load(f).values():
                chars.update(ord(c) for c in text)
    for folder in sources_dirs:
        for name in sorted(glob.glob(os.path.join(folder, "**", "*.cpp"), recursive=True) +
                           glob.glob(os.path.join(folder, "**", "*.h"), recursive=True)):
            with open(name, encoding="utf-8") as f:
                chars.update(c for c in literal_characters(f.read()) if c >= 0x80)
    for first, last in BASE_RANGES:
        chars.update(range(first, last + 1))
    return {c for c in chars if c >= 0x20}


def write_characters(tables_dir, sources_dirs, path):
    text = "".join("%04x\n" % c for c in sorted(base_characters(tables_dir, sources_dirs)))
    if os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            if f.read() == text:
                return
    os.makedirs(os.path.dirname(path) or ".", exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def read_characters(path):
    with open(path, encoding="utf-8") as f:
        return {int(line, 16) for line in f if line.strip()}


def options():
    o = subset.Options()
    # Unifont's OS/2 table names a Unicode range bit that fontTools 4.38 does not know.
    o.prune_unicode_ranges = False
    o.desubroutinize = True
    o.name_IDs = ["*"]
    o.name_languages = ["*"]
    o.notdef_outline = True
    return o


def cut(data, unicodes, path):
    font = TTFont(io.BytesIO(data), lazy=True)
    s = subset.Subsetter(options())
    s.populate(unicodes=sorted(unicodes))
    s.subset(font)
    out = io.BytesIO()
    font.save(out)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(out.getvalue())


def main(argv):
    if len(argv) >= 5 and argv[1] == "characters":
        write_characters(argv[2], argv[3:-1], argv[-1])
        return
    if len(argv) != 8 or argv[1] != "cut":
        sys.exit(__doc__)
    unifont, upper, dejavu, characters, fonts_dir, pages_dir = argv[2:]
    logging.getLogger("fontTools").setLevel(logging.ERROR)
    base = read_characters(characters)
    with open(unifont, "rb") as f:
        unifont_data = f.read()
    with open(upper, "rb") as f:
        upper_data = f.read()
    with open(dejavu, "rb") as f:
        dejavu_data = f.read()
    cut(unifont_data, base, os.path.join(fonts_dir, "unifont-base.otf"))
    cut(dejavu_data, base, os.path.join(fonts_dir, "dejavu-base.ttf"))

    # Each page from the one file that has its glyphs: Unifont for the basic plane, its
    # upper planes beyond. The few characters of the upper planes that Unifont has too are
    # in unifont_upper as well, so a page of the upper planes lacks none of them.
    own = TTFont(io.BytesIO(unifont_data), lazy=True).getBestCmap()
    upper_own = TTFont(io.BytesIO(upper_data), lazy=True).getBestCmap()
    pages = {}
    for code in own:
        if code not in base and code < BASIC_PLANE_END:
            pages.setdefault(code // PAGE, set()).add(code)
    for code in upper_own:
        if code >= BASIC_PLANE_END:
            pages.setdefault(code // PAGE, set()).add(code)
    lost = sorted(c for c in own if c >= BASIC_PLANE_END and c not in upper_own)
    if lost:
        sys.exit("make_fonts.py: the upper planes lack " + " ".join("U+%04X" % c for c in lost))
    os.makedirs(pages_dir, exist_ok=True)
    for old in glob.glob(os.path.join(pages_dir, "unifont-*.otf")):
        os.remove(old)
    for page, codes in sorted(pages.items()):
        source = unifont_data if page * PAGE < BASIC_PLANE_END else upper_data
        cut(source, codes, os.path.join(pages_dir, "unifont-%04x.otf" % page))
    with open(os.path.join(pages_dir, "pages.txt"), "w", encoding="utf-8") as f:
        f.writelines("%04x\n" % page for page in sorted(pages))


if __name__ == "__main__":
    main(sys.argv)
