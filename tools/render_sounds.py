#!/usr/bin/python3
"""Synthesises the sound effects and encodes them as MP3.

    render_sounds.py --module assets/sounds/effects.py --work DIR --out ASSETS [--lame PATH]

The module's sounds() returns {"s_x.mp3": samples} (mono floats in -1..1 at
its RATE). Each is written as a 16-bit WAV into the work folder and encoded
by lame (in parallel) into ASSETS. Failures name the source file.
"""

import argparse
import array
import concurrent.futures
import importlib.util
import os
import subprocess
import sys
import traceback
import wave


def fail(source, message):
    sys.stderr.write("render_sounds: %s: %s\n" % (source, message))
    sys.exit(1)


def write_wav(path, samples, rate):
    data = array.array("h", (int(max(-1.0, min(1.0, v)) * 32767) for v in samples))
    if sys.byteorder == "big":
        data.byteswap()
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(data.tobytes())


def synth_one(module_path, name):
    """Runs in a worker process: imports the module and renders one sound."""
    spec = importlib.util.spec_from_file_location("effects", module_path)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    fn = getattr(module, "SOUNDS")[name]
    return fn(), module.RATE


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--module", required=True)
    ap.add_argument("--work", required=True)
    ap.add_argument("--out", required=True)
    ap.add_argument("--lame", default="lame")
    args = ap.parse_args()
    os.makedirs(args.work, exist_ok=True)
    os.makedirs(args.out, exist_ok=True)

    spec = importlib.util.spec_from_file_location("effects", args.module)
    module = importlib.util.module_from_spec(spec)
    try:
        spec.loader.exec_module(module)
        names = list(module.SOUNDS)
    except Exception:
        fail(args.module, "cannot load the sound code:\n" + traceback.format_exc())

    def encode(name, samples, rate):
        wav = os.path.join(args.work, os.path.splitext(name)[0] + ".wav")
        write_wav(wav, samples, rate)
        out = os.path.join(args.out, name)
        r = subprocess.run([args.lame, "--quiet", "--noreplaygain", "-m", "m", "-b", "128", wav, out],
                           capture_output=True, text=True)
        if r.returncode != 0 or not os.path.exists(out):
            return "%s: lame failed: %s" % (name, r.stderr.strip() or r.returncode)
        return None

    errors = []
    # synthesis is pure Python, so each sound gets its own process
    with concurrent.futures.ProcessPoolExecutor(max_workers=min(len(names), os.cpu_count() or 4)) as pool:
        futures = {pool.submit(synth_one, args.module, name): name for name in names}
        results = {}
        for future in concurrent.futures.as_completed(futures):
            name = futures[future]
            try:
                results[name] = future.result()
            except Exception:
                errors.append("%s: synthesis failed:\n%s" % (name, traceback.format_exc()))
    if errors:
        fail(args.module, "\n  ".join(errors))
    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 4) as pool:
        errors = [e for e in pool.map(lambda n: encode(n, *results[n]), names) if e]
    if errors:
        fail(args.module, "\n  ".join(errors))


if __name__ == "__main__":
    main()
