#!/usr/bin/python3
"""Draws every atlas frame and image of the asset folder with its name, for
looking at the art as a whole.

    contact_sheet.py --assets DIR --out sheet.png [--font TTF]

Atlas frames are cut out of their texture by the plist (so the sheet also
shows what the packer wrote) and put back into their untrimmed size; each
sits on a checkerboard so transparent margins are visible. A thin red
outline marks the frame's untrimmed box.
"""

import argparse
import glob
import os
import plistlib
import re
import sys

from PIL import Image, ImageDraw, ImageFont

CELL_MAX = 260  # longest side of a picture in the sheet
LABEL_H = 34
COLUMNS = 8


def parse_rect(text):
    nums = [float(v) for v in re.findall(r"-?\d+(?:\.\d+)?", text)]
    return nums


def atlas_frames(plist_path):
    with open(plist_path, "rb") as f:
        data = plistlib.load(f)
    texture = Image.open(os.path.join(os.path.dirname(plist_path), data["metadata"]["textureFileName"])).convert("RGBA")
    out = []
    for name in sorted(data["frames"]):
        fr = data["frames"][name]
        x, y, w, h = parse_rect(fr["frame"])
        sx, sy, _, _ = parse_rect(fr["sourceColorRect"])
        W, H = parse_rect(fr["sourceSize"])
        piece = texture.crop((int(x), int(y), int(x + w), int(y + h)))
        full = Image.new("RGBA", (int(W), int(H)), (0, 0, 0, 0))
        full.paste(piece, (int(sx), int(sy)))
        out.append(("%s: %s" % (os.path.basename(plist_path), name), full))
    return out


def checker(w, h):
    img = Image.new("RGBA", (w, h), (70, 70, 84, 255))
    d = ImageDraw.Draw(img)
    for y in range(0, h, 16):
        for x in range(0, w, 16):
            if (x // 16 + y // 16) % 2:
                d.rectangle((x, y, x + 15, y + 15), fill=(98, 98, 112, 255))
    return img


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--assets", required=True)
    ap.add_argument("--out", required=True)
    ap.add_argument("--font", default="/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")
    args = ap.parse_args()

    entries = []
    for plist in sorted(glob.glob(os.path.join(args.assets, "*.plist"))):
        try:
            entries += atlas_frames(plist)
        except Exception as e:  # a broken atlas is worth a clear message
            sys.exit("contact_sheet: %s: %s" % (plist, e))
    textures = {os.path.splitext(os.path.basename(p))[0] + ".png" for p in glob.glob(os.path.join(args.assets, "*.plist"))}
    for png in sorted(glob.glob(os.path.join(args.assets, "*.png")) + glob.glob(os.path.join(args.assets, "icons", "*.png"))):
        if os.path.basename(png) in textures and os.path.dirname(png) == args.assets.rstrip("/"):
            continue
        entries.append((os.path.relpath(png, args.assets), Image.open(png).convert("RGBA")))

    font = ImageFont.truetype(args.font, 15)
    cell_w = CELL_MAX + 20
    cell_h = CELL_MAX + LABEL_H + 10
    rows = (len(entries) + COLUMNS - 1) // COLUMNS
    sheet = Image.new("RGBA", (cell_w * COLUMNS, cell_h * rows), (30, 30, 38, 255))
    draw = ImageDraw.Draw(sheet)
    for i, (name, img) in enumerate(entries):
        cx, cy = (i % COLUMNS) * cell_w, (i // COLUMNS) * cell_h
        scale = min(1.0, CELL_MAX / max(img.size))
        shown = img.resize((max(1, round(img.width * scale)), max(1, round(img.height * scale))), Image.LANCZOS)
        bx = cx + (cell_w - shown.width) // 2
        by = cy + 6 + (CELL_MAX - shown.height) // 2
        back = checker(shown.width, shown.height)
        back.alpha_composite(shown)
        sheet.paste(back, (bx, by))
        draw.rectangle((bx - 1, by - 1, bx + shown.width, by + shown.height), outline=(220, 60, 60, 255))
        label = "%s  %dx%d" % (name, img.width, img.height)
        tw = draw.textlength(label, font=font)
        if tw > cell_w - 6:
            font_small = ImageFont.truetype(args.font, 12)
            draw.text((cx + 3, cy + CELL_MAX + 12), label, font=font_small, fill=(235, 235, 235, 255))
        else:
            draw.text((cx + (cell_w - tw) / 2, cy + CELL_MAX + 12), label, font=font, fill=(235, 235, 235, 255))
    os.makedirs(os.path.dirname(os.path.abspath(args.out)), exist_ok=True)
    sheet.convert("RGB").save(args.out)


if __name__ == "__main__":
    main()
