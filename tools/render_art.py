#!/usr/bin/python3
"""Renders one sheet of the game's art and puts it into the asset folder.

    render_art.py --module assets/art/X.py --work DIR --out ASSETS
                  [--atlas NAME --packer PATH] [--rsvg PATH] [--stamp FILE]

The module's drawings() returns {png name: svg text}; an svg text may also be
a tuple (svg text, width, height) to render at another size. Every SVG is
written to the work folder and rendered with rsvg-convert (in parallel).
With --atlas the PNGs are packed into ASSETS/NAME.plist + NAME.png by our
packer; without it they become image files in ASSETS, their transparent
edges cleaned by the packer when it is given. Every PNG put into ASSETS is
written again with the best lossless compression. A module may
name SVG_FILES {svg file name: drawing}: drawings also kept as SVG in ASSETS.
Any failure prints the source file it came from and exits non-zero.
"""

import argparse
import concurrent.futures
import importlib.util
import os
import shutil
import subprocess
import sys
import traceback


def fail(source, message):
    sys.stderr.write("render_art: %s: %s\n" % (source, message))
    sys.exit(1)


def load_module(path):
    sys.path.insert(0, os.path.dirname(os.path.abspath(path)))
    spec = importlib.util.spec_from_file_location(os.path.splitext(os.path.basename(path))[0], path)
    module = importlib.util.module_from_spec(spec)
    try:
        spec.loader.exec_module(module)
        drawings = module.drawings()
    except Exception:
        fail(path, "drawing code failed:\n" + traceback.format_exc())
    return module, drawings


def render(rsvg, svg_path, png_path, width, height):
    cmd = [rsvg, "--format=png", "-o", png_path]
    if width:
        cmd += ["-w", str(width), "-h", str(height)]
    cmd.append(svg_path)
    result = subprocess.run(cmd, capture_output=True, text=True)
    if result.returncode != 0 or not os.path.exists(png_path):
        return "%s: rsvg-convert failed: %s" % (svg_path, result.stderr.strip() or result.returncode)
    return None


def recompress(path):
    """Writes the PNG again with the best zlib compression: the same pixels
    in about two thirds of the bytes (the packer's writer compresses little).
    Returns an error text, or None."""
    try:
        from PIL import Image
        with Image.open(path) as im:
            im.load()
            im.save(path, "PNG", optimize=True)
    except (OSError, ValueError) as e:
        return "cannot recompress %s: %s" % (path, e)
    return None


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--module", required=True)
    ap.add_argument("--work", required=True)
    ap.add_argument("--out", required=True)
    ap.add_argument("--atlas")
    ap.add_argument("--packer")
    ap.add_argument("--rsvg", default="rsvg-convert")
    ap.add_argument("--stamp")
    args = ap.parse_args()

    module, drawings = load_module(args.module)
    if not drawings:
        fail(args.module, "drawings() returned nothing")
    os.makedirs(args.work, exist_ok=True)
    os.makedirs(args.out, exist_ok=True)

    jobs = []
    for name, item in drawings.items():
        svg_text, width, height = item if isinstance(item, tuple) else (item, None, None)
        stem = os.path.splitext(name)[0]
        svg_path = os.path.join(args.work, stem + ".svg")
        with open(svg_path, "w", encoding="utf-8") as f:
            f.write(svg_text)
        jobs.append((svg_path, os.path.join(args.work, name), width, height))

    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 4) as pool:
        errors = [e for e in pool.map(lambda j: render(args.rsvg, *j), jobs) if e]
    if errors:
        fail(args.module, "\n  ".join(errors))

    pngs = [j[1] for j in jobs]
    if args.atlas:
        if not args.packer:
            fail(args.module, "--atlas needs --packer")
        result = subprocess.run([args.packer, "--out", args.out, "--name", args.atlas] + pngs,
                                capture_output=True, text=True)
        if result.returncode != 0:
            fail(args.module, result.stderr.strip())
    elif args.packer:  # single images: the packer only cleans their transparent edges
        result = subprocess.run([args.packer, "--out", args.out, "--images"] + pngs, capture_output=True, text=True)
        if result.returncode != 0:
            fail(args.module, result.stderr.strip())
    else:
        for png in pngs:
            shutil.copyfile(png, os.path.join(args.out, os.path.basename(png)))
    written = [os.path.join(args.out, args.atlas + ".png")] if args.atlas else [
        os.path.join(args.out, os.path.basename(png)) for png in pngs]
    with concurrent.futures.ThreadPoolExecutor() as pool:
        for error in pool.map(recompress, written):
            if error:
                fail(args.module, error)
    for svg_name, drawing in getattr(module, "SVG_FILES", {}).items():
        stem = os.path.splitext(drawing)[0]
        shutil.copyfile(os.path.join(args.work, stem + ".svg"), os.path.join(args.out, svg_name))
    if args.stamp:
        with open(args.stamp, "w") as f:
            f.write("\n".join(sorted(drawings)) + "\n")


if __name__ == "__main__":
    main()
