#!/usr/bin/env python3
"""Checks what the tuner shows on sounds that fool a pitch detector, with orfe-analyze:
notes below the note range, chords (a set the rules were worked out on, and a second
set of other chords and instruments), and sampled notes at realistic levels
under the factory threshold, a fixed -60 dB one and --threshold-db auto. Renders its
own material with fluidsynth from Debian's sound bank (nothing it makes belongs in
the repository):

    python3 bench/sampled_notes.py --set dev      # the sampled notes, full scale
    python3 bench/honest_readings.py [--analyzer build/tools/analyze/orfe-analyze]

Needs fluidsynth, timgm6mb-soundfont and sox (Debian packages).
"""

import argparse
import glob
import os
import struct
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import sampled_notes as sn  # noqa: E402

# As the tuner names them at its factory settings, with # and b for the sharp and flat signs.
NAMES = ["C", "C#", "D", "Eb", "E", "F", "F#", "G", "G#", "A", "Bb", "B"]
SOUNDFONT = "/usr/share/sounds/sf2/TimGM6mb.sf2"


def name(note):
    return NAMES[note % 12] + str(note // 12 - 1)


def midi(program, notes, velocity, seconds_on, seconds_tail):
    """A format-0 MIDI file: the notes struck together, held, then a tail."""
    d = sn.DIVISION
    track = sn.var_len(0) + bytes([0xC0, program])
    for n in notes:
        track += sn.var_len(0) + bytes([0x90, n, velocity])
    for i, n in enumerate(notes):
        track += sn.var_len(int(seconds_on * 2 * d) if i == 0 else 0) + bytes([0x80, n, 0])
    track += sn.var_len(int(seconds_tail * 2 * d)) + b"\xff\x2f\x00"
    return b"MThd" + struct.pack(">IHHH", 6, 0, 1, d) + b"MTrk" + struct.pack(">I", len(track)) + track


def render(out, label, program, notes, gain):
    """Renders the notes, mono, peak at `gain` of full scale; the path, or None if silent."""
    base = os.path.join(out, label)
    with open(base + ".mid", "wb") as f:
        f.write(midi(program, notes, 100, 2.0, 0.5))
    subprocess.run(["fluidsynth", "-ni", "-q", "-r", "44100", "-F", base + ".raw.wav", SOUNDFONT, base + ".mid"],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    ok = sn.normalise_to_mono(base + ".raw.wav", base + ".full.wav")
    os.remove(base + ".raw.wav")
    if not ok:
        return None
    subprocess.run(["sox", base + ".full.wav", base + ".wav", "vol", str(gain)], check=True)
    os.remove(base + ".full.wav")
    return base + ".wav"


def notes_shown(analyzer, path, extra):
    r = subprocess.run([analyzer] + extra + [path], capture_output=True, text=True, check=True)
    rows = [line.split(",") for line in r.stdout.strip().split("\n")[1:]]
    return [(float(x[0]), x[2].replace("\u266f", "#").replace("\u266d", "b")) for x in rows]


THRESHOLDS = [("factory -28 dB", []), ("fixed -60 dB", ["--threshold-db", "-60"]),
              ("auto", ["--threshold-db", "auto"])]


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--analyzer", default="build/tools/analyze/orfe-analyze")
    ap.add_argument("--out", default="/tmp/orfe-honest-readings")
    ap.add_argument("--sampled", default="/tmp/orfe-sampled-notes/dev")
    args = ap.parse_args()
    os.makedirs(args.out, exist_ok=True)

    # Notes below the factory range (A1): piano A0 to F#1, basses and tuba E1 and G1, at -10 dBFS.
    below = [(0, "piano", [21, 23, 26, 28, 30]), (32, "acoustic-bass", [28, 29, 31]),
             (33, "finger-bass", [28, 31]), (58, "tuba", [28, 31])]
    # Three-note chords of six General MIDI instruments, at -10 dBFS.
    triads = {"A": [69, 73, 76], "C": [60, 64, 67], "Em": [64, 67, 71], "G": [55, 59, 62],
              "D": [62, 66, 69], "F": [53, 57, 60]}
    chord_programs = [(0, "piano"), (24, "nylon-guitar"), (48, "strings"), (52, "choir"),
                      (56, "trumpet"), (19, "organ")]
    # Other chords and instruments, first only measured after the rules were worked out on
    # the chords above (the electric piano's then led to the rule for peaks near the estimate).
    other_chords = {"Bb": [58, 62, 65], "Eb": [63, 67, 70], "Am": [57, 60, 64], "Dm": [62, 65, 69],
                    "E": [52, 56, 59], "G7": [55, 59, 62, 65]}
    other_programs = [(4, "electric-piano"), (6, "harpsichord"), (11, "vibraphone"), (61, "brass"),
                      (71, "clarinet"), (73, "flute")]

    print("| sounds | threshold | cycles with a note | cycles with a note not played |")
    print("|---|---|---|---|")
    sets = []
    sets.append(("notes below the range (12)", [(render(args.out, f"below-{l}-{n}", p, [n], 0.316), set())
                                                  for p, l, ns in below for n in ns]))
    sets.append(("three-note chords (36)", [(render(args.out, f"chord-{l}-{t}", p, ns, 0.316),
                                             {name(n) for n in ns})
                                            for p, l in chord_programs for t, ns in triads.items()]))
    sets.append(("other chords (36)", [(render(args.out, f"other-{l}-{t}", p, ns, 0.316), {name(n) for n in ns})
                                       for p, l in other_programs for t, ns in other_chords.items()]))
    for label, files in sets:
        for tname, extra in THRESHOLDS:
            held = wrong = cycles = 0
            for path, played in files:
                if not path:
                    continue
                for _, note in notes_shown(args.analyzer, path, extra):
                    cycles += 1
                    if note:
                        held += 1
                        wrong += note not in played
            print(f"| {label} | {tname} | {held} of {cycles} | {wrong} |")

    # Sampled notes at realistic levels: the share of the time the note sounds
    # (0.3 s to 1.5 s) without a note, and the wrong-note cycles.
    sampled = sorted(glob.glob(os.path.join(args.sampled, "*.wav")))
    if not sampled:
        print(f"no sampled notes in {args.sampled}: run bench/sampled_notes.py --set dev first", file=sys.stderr)
        return
    print()
    print("| sampled notes (163), peak | threshold | no note while the note sounds | wrong-note cycles |")
    print("|---|---|---|---|")
    for dbfs, gain in [(-15, 0.178), (-30, 0.0316)]:
        scaled = []
        for path in sampled:
            dst = os.path.join(args.out, f"{dbfs}-" + os.path.basename(path))
            subprocess.run(["sox", path, dst, "vol", str(gain)], check=True)
            scaled.append((dst, name(int(os.path.basename(path)[:-4].rsplit("-", 1)[1]))))
        for tname, extra in THRESHOLDS:
            sounding = silent = held = wrong = 0
            for path, want in scaled:
                for t, note in notes_shown(args.analyzer, path, extra):
                    if note:
                        held += 1
                        wrong += note != want
                    if 0.3 <= t <= 1.5:
                        sounding += 1
                        silent += not note
            print(f"| {dbfs} dBFS | {tname} | {100.0 * silent / sounding:.1f} % | {wrong} of {held} |")


if __name__ == "__main__":
    main()
