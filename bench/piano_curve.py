#!/usr/bin/env python3
"""Measures orfe-piano on two kinds of piano material and prints the figures:

1. synthetic stiff-string tones from orfe-tone (--kind inharmonic) with a chosen
   B rising from 1e-4 at A0 to 1e-2 at C8 on the log scale, white noise at
   20 dB: the error of the measured B and first partial on every key recorded;
2. the piano of a General MIDI sound bank (program 0, a recorded piano),
   rendered key by key with fluidsynth: the measured B and the stretch curve.

    python3 bench/piano_curve.py [--build BUILD] [--out DIR] [--soundfont SF2] [--step N]

Needs fluidsynth and a sound bank (fluid-soundfont-gm by default). Nothing it
makes belongs in the repository.
"""

import argparse
import csv
import io
import math
import os
import statistics
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from sampled_notes import midi_file  # noqa: E402

NOTES = ["A", "A#", "B", "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#"]


def key_name(key):
    return NOTES[(key - 1) % 12] + str((key + 8) // 12)


def run_piano(build, files):
    res = subprocess.run([os.path.join(build, "tools/piano/orfe-piano"), "--csv"] + files,
                         capture_output=True, text=True)
    if res.returncode != 0:
        raise SystemExit("orfe-piano: " + res.stderr.strip())
    return list(csv.DictReader(io.StringIO(res.stdout)))


def synthetic(args, keys):
    out = os.path.join(args.out, "synthetic")
    os.makedirs(out, exist_ok=True)
    chosen = {}
    files = []
    for key in keys:
        B = 1e-4 * 100 ** ((key - 1) / 87)
        f0 = 440 * 2 ** ((key - 49) / 12)
        path = os.path.join(out, f"key{key}.wav")
        subprocess.run([os.path.join(args.build, "tools/analyze/orfe-tone"), "--kind", "inharmonic",
                        "--inharmonicity", repr(B), "--harmonics", "40", "--snr-db", "20", "--freq", repr(f0),
                        "--seconds", "3.5", path], check=True, stdout=subprocess.DEVNULL)
        chosen[key] = (B, f0 * math.sqrt(1 + B))
        files.append(path)
    rows = run_piano(args.build, files)
    b_err, f_err = [], []
    print("synthetic stiff strings, 20 dB SNR: key, B chosen, B measured, B error %, f1 error cents")
    for r in rows:
        key = int(r["key"])
        if key not in chosen:
            continue
        B, f1 = chosen[key]
        e = 100 * (float(r["inharmonicity"]) / B - 1)
        c = 1200 * math.log2(float(r["measured_hz"]) / f1)
        b_err.append(abs(e))
        f_err.append(abs(c))
        print(f"  {r['note']:4} {B:.3g} {float(r['inharmonicity']):.4g} {e:+6.2f} {c:+6.3f}")
    print(f"  |B error| median {statistics.median(b_err):.2f} %, max {max(b_err):.2f} %;"
          f" |f1 error| median {statistics.median(f_err):.3f} c, max {max(f_err):.3f} c")


def soundbank(args, keys):
    out = os.path.join(args.out, "soundbank")
    os.makedirs(out, exist_ok=True)
    files = []
    for key in keys:
        base = os.path.join(out, f"key{key}")
        with open(base + ".mid", "wb") as f:
            f.write(midi_file(0, key + 20, 100, 4.0, 0.5))
        # No reverb nor chorus: the bank's piano as it was recorded.
        subprocess.run(["fluidsynth", "-ni", "-q", "-R", "0", "-C", "0", "-r", "44100", "-F", base + ".wav",
                        args.soundfont, base + ".mid"], check=True, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)
        files.append(base + ".wav")
    rows = run_piano(args.build, files)
    # The bank's own tuning against the curve, aligned on the keys A3 to A5 (as
    # a tuning is compared with another at a possibly different reference).
    own = {}
    for r in rows:
        if r["measured_hz"]:
            key = int(r["key"])
            own[key] = 1200 * math.log2(float(r["measured_hz"]) / float(r["target_hz"]))
    middle = [d for k, d in own.items() if 37 <= k <= 61]
    shift = statistics.mean(middle) if middle else 0.0
    print(f"sound bank piano ({os.path.basename(args.soundfont)}): key, measured Hz, B, target Hz, target cents,"
          " bank's tuning - curve (cents, aligned on A3-A5)")
    for r in rows:
        if r["measured_hz"] or int(r["key"]) in (1, 88):
            key = int(r["key"])
            diff = f"{own[key] - shift:+7.2f}" if key in own else ""
            print(f"  {r['note']:4} {r['measured_hz']:>10} {r['inharmonicity']:>10} {r['target_hz']:>10}"
                  f" {float(r['target_cents']):+7.2f} {diff}")
    low = [own[k] - shift for k in own if k <= 60]
    high = [abs(own[k] - shift) for k in own if k > 60]
    if low:
        print(f"  bank's tuning - curve: RMS {math.sqrt(statistics.mean(d * d for d in low)):.2f} c from A0 to G#5,"
              f" at most {max(high, default=0):.2f} c above")


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--build", default="build")
    ap.add_argument("--out", default="/tmp/orfe-piano-curve")
    ap.add_argument("--soundfont", default="/usr/share/sounds/sf2/FluidR3_GM.sf2")
    ap.add_argument("--step", type=int, default=4, help="semitones between the keys recorded")
    args = ap.parse_args()
    keys = list(range(1, 89, args.step))
    if keys[-1] != 88:
        keys.append(88)
    synthetic(args, keys)
    soundbank(args, keys)


if __name__ == "__main__":
    main()
