#!/usr/bin/python3
"""Bakes the game's font: copies one face out of a font collection (.ttc)
into a single font file, and writes its licence beside it.

    extract_font_face.py --source X.ttc --face NAME --out FONT --licence-source FILE --licence-out FILE
                         [--package DEBIAN_PACKAGE] [--line ASCENDER,DESCENDER] [--texts SOURCE ...]

The face is chosen by its full name (e.g. "Noto Sans CJK SC Bold"), not by
index, so a collection that changes its order still yields the same face.
--line narrows the face's line box (the glyphs stay as they are), so that
lines of text stand as close as the game's layouts expect. --texts keeps
only the glyphs the game can show (fontTools' subsetter): every printable
ASCII character (digits, letters, the punctuation of numbers and names)
and every other character in the string literals of the given sources (the
game's code, with its table of texts in both languages). A missing source names the Debian
package that provides it.
"""

import argparse
import io
import os
import re
import struct
import sys


def fail(message):
    sys.stderr.write("extract_font_face: %s\n" % message)
    sys.exit(1)


def table_directory(data, offset):
    sfnt, num = struct.unpack_from(">IH", data, offset)
    tables = []
    for i in range(num):
        tag, checksum, toff, length = struct.unpack_from(">4sIII", data, offset + 12 + 16 * i)
        tables.append((tag, checksum, toff, length))
    return sfnt, tables


def full_name(data, tables):
    """Name id 4 (full name) of the face, from its Windows Unicode record."""
    for tag, _, off, length in tables:
        if tag != b"name":
            continue
        _, count, strings = struct.unpack_from(">HHH", data, off)
        for i in range(count):
            pid, eid, lid, nid, slen, soff = struct.unpack_from(">6H", data, off + 6 + 12 * i)
            if nid == 4 and pid == 3 and lid == 0x409:
                raw = data[off + strings + soff: off + strings + soff + slen]
                return raw.decode("utf-16-be", "replace")
    return ""


def checksum(block):
    block = block + b"\0" * (-len(block) % 4)
    return sum(struct.unpack(">%dI" % (len(block) // 4), block)) & 0xFFFFFFFF


def single_font(data, sfnt, tables, line=None):
    """A standalone font file with the face's tables, each 4-byte aligned.
    `line` (ascender, descender) replaces the horizontal header's line box."""
    tables = sorted(tables, key=lambda t: t[0])
    num = len(tables)
    entry_selector = max(num.bit_length() - 1, 0)
    search_range = (1 << entry_selector) * 16
    header = struct.pack(">IHHHH", sfnt, num, search_range, entry_selector, num * 16 - search_range)
    offset = 12 + 16 * num
    records, bodies, head_at = [], [], None
    for tag, _, toff, length in tables:
        body = bytearray(data[toff:toff + length])
        if tag == b"head":
            struct.pack_into(">I", body, 8, 0)  # checkSumAdjustment is recomputed below
            head_at = offset
        if tag == b"hhea" and line:
            struct.pack_into(">hhh", body, 4, line[0], line[1], 0)
        records.append(struct.pack(">4sIII", tag, checksum(bytes(body)), offset, length))
        bodies.append(bytes(body) + b"\0" * (-length % 4))
        offset += len(bodies[-1])
    out = bytearray(header + b"".join(records) + b"".join(bodies))
    if head_at is not None:
        struct.pack_into(">I", out, head_at + 8, (0xB1B0AFBA - checksum(bytes(out))) & 0xFFFFFFFF)
    return bytes(out)


# Beyond the texts' own characters: the Chinese punctuation a text may gain.
EXTRA_CHARACTERS = "\u3000\u3001\u3002\uff01\uff08\uff09\uff0c\uff1a\uff1b\uff1f"


def characters_of_texts(paths):
    """Printable ASCII and every character in the string literals of `paths`."""
    chars = {chr(c) for c in range(0x20, 0x7F)} | set(EXTRA_CHARACTERS)
    literal = re.compile(r'"((?:[^"\\\n]|\\.)*)"')
    for path in paths:
        try:
            with open(path, encoding="utf-8") as f:
                source = f.read()
        except (OSError, UnicodeDecodeError) as e:
            fail("cannot read the texts in %s: %s" % (path, e))
        for m in literal.finditer(source):
            chars.update(c for c in m.group(1) if ord(c) >= 0x80)
    return chars


def subset_face(source, index, chars, line, out):
    """The face `index` of `source` with only the glyphs of `chars`."""
    try:
        from fontTools import subset
        from fontTools.ttLib import TTFont
    except ImportError:
        fail("subsetting the font needs fontTools: install the Debian package python3-fonttools")
    font = TTFont(source, fontNumber=index)
    options = subset.Options()
    options.name_IDs = ["*"]         # the face keeps its names and licence
    options.name_languages = ["*"]
    options.notdef_outline = True
    options.recalc_timestamp = False  # the same sources bake the same bytes
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=sorted(ord(c) for c in chars))
    subsetter.subset(font)
    missing = sorted(c for c in chars if ord(c) not in font.getBestCmap())
    if missing:
        fail("the face has no glyph for %s" % ", ".join("U+%04X" % ord(c) for c in missing))
    if line:
        font["hhea"].ascent, font["hhea"].descent, font["hhea"].lineGap = line[0], line[1], 0
    buffer = io.BytesIO()
    font.save(buffer)
    write_if_changed(out, buffer.getvalue())
    return len(font.getGlyphOrder())


def write_if_changed(path, data):
    """A font baked again from unchanged texts leaves the file untouched, so
    nothing that uses it is rebuilt."""
    try:
        with open(path, "rb") as f:
            if f.read() == data:
                return
    except OSError:
        pass
    with open(path, "wb") as f:
        f.write(data)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--source", required=True)
    ap.add_argument("--face", required=True)
    ap.add_argument("--out", required=True)
    ap.add_argument("--licence-source", required=True)
    ap.add_argument("--licence-out", required=True)
    ap.add_argument("--package", default="")
    ap.add_argument("--line", help="ascender,descender of the line box in font units")
    ap.add_argument("--texts", nargs="*", default=[], help="sources whose string literals the font must show")
    args = ap.parse_args()
    hint = " (install the Debian package %s; scripts/setup does)" % args.package if args.package else ""
    for path in (args.source, args.licence_source):
        if not os.path.isfile(path):
            fail("%s not found%s" % (path, hint))
    with open(args.source, "rb") as f:
        data = f.read()
    line = None
    if args.line:
        try:
            line = tuple(int(v) for v in args.line.split(","))
            assert len(line) == 2 and line[0] > 0 > line[1]
        except (ValueError, AssertionError):
            fail("--line wants ascender,descender such as 900,-250, got %r" % args.line)

    if data[:4] == b"ttcf":
        count = struct.unpack_from(">I", data, 8)[0]
        offsets = struct.unpack_from(">%dI" % count, data, 12)
    else:
        offsets = (0,)
    names = []
    for index, off in enumerate(offsets):
        sfnt, tables = table_directory(data, off)
        name = full_name(data, tables)
        names.append(name)
        if name == args.face:
            break
    else:
        fail("%s has no face named %r; it has: %s" % (args.source, args.face, ", ".join(names)))

    os.makedirs(os.path.dirname(os.path.abspath(args.out)), exist_ok=True)
    glyphs = 0
    if args.texts:
        glyphs = subset_face(args.source, index, characters_of_texts(args.texts), line, args.out)
    else:
        with open(args.out, "wb") as f:
            f.write(single_font(data, sfnt, tables, line))
    with open(args.licence_source, encoding="utf-8") as f:
        licence = f.read()
    with open(args.licence_out, "w", encoding="utf-8") as f:
        change = ("unchanged" if not line else
                  "with only its line box (hhea ascender %d, descender %d) changed" % line)
        if glyphs:
            change += (", keeping only the %d glyphs the game's texts can show (its other glyphs "
                       "are left out; those kept are unchanged)" % glyphs)
        f.write("The game's font file %s is the face \"%s\" taken from %s\n"
                "(Debian package %s), %s. Its copyright and licence (SIL Open Font License 1.1):\n\n%s"
                % (os.path.basename(args.out), args.face, os.path.basename(args.source), args.package or "-",
                   change, licence))


if __name__ == "__main__":
    main()
