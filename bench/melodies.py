#!/usr/bin/env python3
"""Measures how well `orfe-analyze --summary` finds the notes of a melody, beside
aubio's `aubionotes`. Writes its own melodies (MIDI files: legato and detached
notes, repeated notes, vibrato by pitch bend on the long notes), renders them with
fluidsynth from Debian's General MIDI sound banks, runs both programs on every
file and prints one row per file and a total:

    python3 bench/melodies.py [--analyzer build/tools/analyze/orfe-analyze] [--out DIR]

A played note counts as found when a row of the same note (same pitch, same
octave) starts within 100 ms of it; each row finds one note at most. Precision,
recall and F-measure follow, and the median onset error of the notes found.

Needs fluidsynth, sox, aubio-tools, timgm6mb-soundfont and fluid-soundfont-gm (Debian
packages; --banks blind needs musescore-general-soundfont-small). Nothing it makes
belongs in the repository.
"""

import argparse
import csv
import io
import math
import os
import random
import statistics
import struct
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import sampled_notes as sn  # noqa: E402

BANKS = [("timgm", "/usr/share/sounds/sf2/TimGM6mb.sf2"), ("fluidr3", "/usr/share/sounds/sf2/FluidR3_GM.sf2")]
# A third bank, kept out of the development of the segmentation: --banks blind.
BLIND_BANKS = [("musescore", "/usr/share/sounds/sf3/MuseScore_General_Lite.sf3")]

# Sustained instruments: General MIDI program, name, the range the melody keeps
# to (MIDI notes), whether the long notes get vibrato, and the peak level of the
# file in dB below full scale (brass recorded quietly, as in a practice room).
INSTRUMENTS = [
    (40, "violin", 60, 84, True, -6),
    (42, "cello", 43, 67, True, -10),
    (73, "flute", 67, 88, True, -12),
    (71, "clarinet", 55, 79, False, -8),
    (68, "oboe", 62, 84, True, -10),
    (56, "trumpet", 58, 77, False, -24),
    (60, "french-horn", 48, 70, False, -26),
]

NOTES = 16
MATCH_S = 0.100
NAMES = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def midi_number(name):
    """MIDI number of a note named with its octave ("C#4", "Bb2"); None for anything else."""
    if not name or name[0] not in NAMES:
        return None
    n, i = NAMES[name[0]], 1
    if i < len(name) and name[i] in "#b\u266f\u266d":  # the tuner writes the signs as \u266f and \u266d
        n += 1 if name[i] in "#\u266f" else -1
        i += 1
    try:
        return n + 12 * (int(name[i:]) + 1)
    except ValueError:
        return None


def melody(seed, low, high, vibrato):
    """16 notes: (onset_s, length_s, midi note, velocity, vibrato (cents peak to peak, Hz) or None).
    Steps are mostly seconds and thirds, some leaps and repeated notes; each note is legato
    (the next one starts as it ends) or detached (a gap before the next one). A repeated note
    is never slurred: a player tongues or bows it again, here with a short gap."""
    rng = random.Random(seed)
    pitches = [(low + high) // 2]
    for _ in range(NOTES - 1):
        step = rng.choice([-2, -1, 1, 2, -3, 3, 4, -4, 0, 5, -5, 7, 0, -2, 2])
        pitches.append(min(high, max(low, pitches[-1] + step)))
    t = 0.3
    notes = []
    for k, note in enumerate(pitches):
        length = rng.choice([0.3, 0.45, 0.6, 0.9, 1.2, 1.6])
        legato = rng.random() < 0.5
        if k + 1 < NOTES and pitches[k + 1] == note:
            gap = rng.uniform(0.04, 0.12)
        else:
            gap = 0.0 if legato else rng.uniform(0.08, 0.3)
        vib = None
        if vibrato and length >= 0.6:
            vib = (rng.uniform(25, 70), rng.uniform(4.5, 6.5))
        notes.append((t, length, note, rng.randint(60, 115), vib))
        t += length + gap
    return notes


def midi_file(program, notes):
    """Format 0 at 1 ms a tick (480 ticks a quarter, 480000 us a quarter)."""
    events = [(0, 0, bytes([0xFF, 0x51, 0x03]) + (480000).to_bytes(3, "big")), (0, 0, bytes([0xC0, program]))]
    # Pitch bend range: the General MIDI default, 2 semitones either way (8192 = 200 cents).
    for i, (on, length, n, vel, vib) in enumerate(notes):
        t_on, t_off = round(on * 1000), round((on + length) * 1000)
        events.append((t_on, 2, bytes([0x90, n, vel])))
        events.append((t_off, 1, bytes([0x80, n, 0])))
        if vib:
            extent, rate = vib
            start = t_on + 150  # players start the vibrato once the note speaks
            for t in range(start, t_off - 10, 10):
                cents = extent / 2 * math.sin(2 * math.pi * rate * (t - start) / 1000)
                v = max(0, min(16383, 8192 + round(cents / 200 * 8192)))
                events.append((t, 3, bytes([0xE0, v & 0x7F, v >> 7])))
            events.append((t_off, 0, bytes([0xE0, 0x00, 0x40])))
    events.sort(key=lambda e: (e[0], e[1]))
    track, now = b"", 0
    for t, _, data in events:
        track += sn.var_len(t - now) + data
        now = t
    track += sn.var_len(1500) + b"\xff\x2f\x00"
    return b"MThd" + struct.pack(">IHHH", 6, 0, 1, 480) + b"MTrk" + struct.pack(">I", len(track)) + track


def render(out, bank, soundfont, program, name, low, high, vibrato, peak_db, seed):
    notes = melody(f"{seed}{bank}-{name}", low, high, vibrato)
    base = os.path.join(out, f"{bank}-{name}")
    with open(base + ".mid", "wb") as f:
        f.write(midi_file(program, notes))
    subprocess.run(["fluidsynth", "-ni", "-q", "-r", "44100", "-F", base + ".raw.wav", soundfont, base + ".mid"],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    sn.normalise_to_mono(base + ".raw.wav", base + ".full.wav")
    subprocess.run(["sox", base + ".full.wav", base + ".wav", "vol", str(10 ** (peak_db / 20))], check=True)
    os.remove(base + ".raw.wav")
    os.remove(base + ".full.wav")
    with open(base + ".ref.csv", "w") as f:
        f.write("onset_s,length_s,midi,velocity,vibrato_cents,vibrato_hz\n")
        for on, length, n, vel, vib in notes:
            f.write(f"{on:.3f},{length:.3f},{n},{vel},{vib[0] if vib else ''},{vib[1] if vib else ''}\n")
    return base + ".wav", [(on, n) for on, _, n, _, _ in notes]


def orfe_notes(analyzer, wav, extra):
    r = subprocess.run([analyzer, "--summary", "--threshold-db", "auto"] + extra + [wav], check=True,
                       capture_output=True, text=True)
    return [(float(row["start_s"]), midi_number(row["note"])) for row in csv.DictReader(io.StringIO(r.stdout))]


def aubio_notes(wav):
    r = subprocess.run(["aubionotes", "-i", wav], check=True, capture_output=True, text=True)
    found = []
    for line in r.stdout.splitlines():
        f = line.split()
        if len(f) == 3:  # midi note, onset, offset
            found.append((float(f[1]), int(round(float(f[0])))))
    return found


def match(reference, found):
    """Greedy pairing by onset distance of notes of the same pitch within MATCH_S; the onset errors."""
    pairs = sorted((abs(fo - ro), i, j) for i, (ro, rn) in enumerate(reference) for j, (fo, fn) in enumerate(found)
                   if rn == fn and abs(fo - ro) <= MATCH_S)
    used_r, used_f, errors = set(), set(), []
    for d, i, j in pairs:
        if i in used_r or j in used_f:
            continue
        used_r.add(i)
        used_f.add(j)
        errors.append(d)
    return errors


def scores(n_ref, n_found, errors):
    p = len(errors) / n_found if n_found else 0.0
    r = len(errors) / n_ref if n_ref else 0.0
    f = 2 * p * r / (p + r) if p + r else 0.0
    return p, r, f


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--analyzer", default="build/tools/analyze/orfe-analyze")
    ap.add_argument("--out", default="/tmp/orfe-melodies")
    ap.add_argument("--keep", action="store_true", help="reuse the files already rendered")
    ap.add_argument("--set", choices=["dev", "check"], default="dev",
                    help="dev: the melodies the segmentation was developed on; check: other seeds, to confirm "
                         "that a change holds beyond them")
    ap.add_argument("--banks", choices=["main", "blind"], default="main",
                    help="main: TimGM6mb and FluidR3; blind: MuseScore_General_Lite, a bank no rule was tuned on")
    ap.add_argument("analyzer_options", nargs="*", help="more options for orfe-analyze (after --)")
    args = ap.parse_args()
    args.out = os.path.join(args.out, args.set)
    os.makedirs(args.out, exist_ok=True)
    seed = "" if args.set == "dev" else "check-"

    totals = {"orfe": [0, 0, []], "aubio": [0, 0, []]}
    print(f"{'file':<22} {'notes':>5} | {'orfe rows':>9} {'found':>5} {'F':>5} {'onset ms':>8} |"
          f" {'aubio rows':>10} {'found':>5} {'F':>5} {'onset ms':>8}")
    for bank, soundfont in (BANKS if args.banks == "main" else BLIND_BANKS):
        if not os.path.exists(soundfont):
            print(f"{soundfont}: missing, skipped", file=sys.stderr)
            continue
        for program, name, low, high, vibrato, peak_db in INSTRUMENTS:
            wav = os.path.join(args.out, f"{bank}-{name}.wav")
            if args.keep and os.path.exists(wav):
                ref = []
                with open(os.path.join(args.out, f"{bank}-{name}.ref.csv")) as f:
                    for row in csv.DictReader(f):
                        ref.append((float(row["onset_s"]), int(row["midi"])))
            else:
                wav, ref = render(args.out, bank, soundfont, program, name, low, high, vibrato, peak_db, seed)
            cells = []
            for who, found in (("orfe", orfe_notes(args.analyzer, wav, args.analyzer_options)),
                               ("aubio", aubio_notes(wav))):
                errors = match(ref, found)
                t = totals[who]
                t[0] += len(ref)
                t[1] += len(found)
                t[2] += errors
                _, _, f = scores(len(ref), len(found), errors)
                med = statistics.median(errors) * 1000 if errors else float("nan")
                cells.append(f"{len(found):>9} {len(errors):>5} {f:5.2f} {med:8.1f}")
            print(f"{bank + '-' + name:<22} {len(ref):>5} | {cells[0]} | {cells[1]:>{len(cells[0]) + 1}}")
    print()
    for who, (n_ref, n_found, errors) in totals.items():
        p, r, f = scores(n_ref, n_found, errors)
        med = statistics.median(errors) * 1000 if errors else float("nan")
        print(f"{who:<6} notes {n_ref}, rows {n_found}, found {len(errors)}: precision {p:.3f}, recall {r:.3f}, "
              f"F-measure {f:.3f}, median onset error {med:.1f} ms")


if __name__ == "__main__":
    main()
