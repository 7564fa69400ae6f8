#!/usr/bin/env python3
"""Measures the string finder of `orfe-analyze --instrument` on open strings.

For the guitar (standard), the 4-string bass, the violin, the cello and the
ukulele (re-entrant, G4 above C4) it renders every open string, in tune and
detuned by -35, -20, -10, +10, +25 and +40 cents, from two sources:

  sampled    General MIDI notes rendered by fluidsynth from Debian's sound banks
             (every bank installed), detuned with a pitch bend sent before the
             note (the default bend range of 2 semitones);
  synthetic  `orfe-tone --kind harmonic` at the exact detuned frequency.

Each file has 0.3 s of silence, the note and its release. The analyser reads each
file twice: `--summary` for the note row (string, note, median error), and the
per-cycle rows for the time from the note's start to the first row naming the
right string. The note's start is the first sample above -40 dB of the file's
peak, not the MIDI note-on: a sample takes a few milliseconds to speak.

    python3 bench/open_strings.py [--analyzer build/tools/analyze/orfe-analyze]
        [--tone build/tools/analyze/orfe-tone] [--out DIR] [--failures]

A note counts as right when the summary's longest row names the right string
and note; "no other string read" when no row names another string (a short row
at the attack or the release, read an octave off, may). Its error is its median
error less the detune ("raw"). A sound bank's note is not necessarily in tune
itself, so for the sampled notes the error is also given against the bank's own
in-tune reading of the same note and program ("vs bank"): the detuned reading
less the undetuned one, less the detune. With --failures, each note that misses
a target is listed with what was read, and, for a string found late, the time to
the first per-cycle row naming any note (the detector's and the quantizer's part
of the delay, the rest being the string finder's).

Needs fluidsynth, sox and fluid-soundfont-gm and/or timgm6mb-soundfont (Debian
packages). Nothing it makes belongs in the repository.
"""

import argparse
import array
import csv
import io
import os
import statistics
import struct
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import sampled_notes as sn  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
BANKS = [("fluidr3", "/usr/share/sounds/sf2/FluidR3_GM.sf2"), ("timgm", "/usr/share/sounds/sf2/TimGM6mb.sf2")]
DETUNES = [0, -35, -20, -10, 10, 25, 40]
LEAD_S = 0.3      # silence before the note
NOTE_S = 2.0      # the note held
TAIL_S = 0.6      # its release
ONSET_DB = -40.0  # the note starts at the first sample this far under the file's peak
TARGET_TIME_S = 0.200
NAMES = ["C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"]

# Preset id, name, General MIDI programs that suit it, and its open strings from
# string 1 as MIDI notes (as the presets number them). A ukulele has no General
# MIDI program of its own: a nylon guitar plays its notes.
INSTRUMENTS = [
    ("guitar-standard", "guitar", [(24, "nylon"), (25, "steel")], [64, 59, 55, 50, 45, 40]),
    ("bass-4", "bass", [(32, "acoustic"), (33, "electric")], [43, 38, 33, 28]),
    ("violin", "violin", [(40, "violin")], [76, 69, 62, 55]),
    ("cello", "cello", [(42, "cello")], [57, 50, 43, 36]),
    ("ukulele", "ukulele", [(24, "nylon")], [69, 64, 60, 67]),
]


def note_name(midi):
    return f"{NAMES[midi % 12]}{midi // 12 - 1}"


def bend_value(cents):
    """The 14-bit pitch bend for a detune, and the detune it really gives (0.012 cents a step)."""
    value = max(0, min(16383, int(round(8192 + cents / 200.0 * 8192))))
    return value, (value - 8192) / 8192.0 * 200.0


def midi_file(program, note, bend, velocity=100):
    """Format 0: program change and pitch bend at once, the note after the lead silence."""
    ticks = lambda s: int(s * 2 * sn.DIVISION)  # noqa: E731 (the default tempo: 0.5 s a quarter)
    track = sn.var_len(0) + bytes([0xC0, program])
    track += sn.var_len(0) + bytes([0xE0, bend & 0x7F, bend >> 7])
    track += sn.var_len(ticks(LEAD_S)) + bytes([0x90, note, velocity])
    track += sn.var_len(ticks(NOTE_S)) + bytes([0x80, note, 0])
    track += sn.var_len(ticks(TAIL_S)) + b"\xff\x2f\x00"
    header = b"MThd" + struct.pack(">IHHH", 6, 0, 1, sn.DIVISION)
    return header + b"MTrk" + struct.pack(">I", len(track)) + track


def read_mono(path):
    """Sampling rate and first channel of a WAV file of 16-bit or 32-bit float samples
    (orfe-tone writes floats, which the wave module does not read)."""
    with open(path, "rb") as f:
        data = f.read()
    pos, fmt, rate, channels, samples = 12, None, 0, 1, None
    while pos + 8 <= len(data):
        tag, size = data[pos:pos + 4], struct.unpack("<I", data[pos + 4:pos + 8])[0]
        body = data[pos + 8:pos + 8 + size]
        if tag == b"fmt ":
            fmt, channels, rate = struct.unpack("<HHI", body[:8])
            bits = struct.unpack("<H", body[14:16])[0]
        elif tag == b"data":
            kind = "h" if (fmt == 1 and bits == 16) else "f" if (fmt == 3 and bits == 32) else None
            if kind is None:
                raise SystemExit(f"{path}: neither 16-bit nor float samples")
            samples = array.array(kind, body[:len(body) // array.array(kind).itemsize * array.array(kind).itemsize])
            if sys.byteorder == "big":
                samples.byteswap()
        pos += 8 + size + (size & 1)
    return rate, samples[::channels]


def onset_s(path):
    rate, samples = read_mono(path)
    peak = max((abs(x) for x in samples), default=0)
    limit = peak * 10 ** (ONSET_DB / 20)
    for i, x in enumerate(samples):
        if abs(x) >= limit and x != 0:
            return i / rate
    return None


def render_sampled(out, soundfont, program, note, cents):
    value, real = bend_value(cents)
    base = os.path.join(out, f"p{program}-{note}-{cents:+d}")
    if not os.path.exists(base + ".wav"):
        with open(base + ".mid", "wb") as f:
            f.write(midi_file(program, note, value))
        subprocess.run(["fluidsynth", "-ni", "-q", "-r", "44100", "-F", base + ".raw.wav", soundfont, base + ".mid"],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        if not sn.normalise_to_mono(base + ".raw.wav", base + ".wav"):
            return None, real
        os.remove(base + ".raw.wav")
    return base + ".wav", real


def render_synthetic(out, tone, note, cents):
    freq = 440.0 * 2 ** ((note - 69) / 12 + cents / 1200)
    path = os.path.join(out, f"{note}-{cents:+d}.wav")
    if not os.path.exists(path):
        bare = path[:-4] + ".bare.wav"
        subprocess.run([tone, "--kind", "harmonic", "--freq", f"{freq:.6f}", "--seconds", str(NOTE_S), bare],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        # The same lead silence as the sampled notes; sox keeps the float samples as they are.
        subprocess.run(["sox", bare, path, "pad", str(LEAD_S)], check=True, stderr=subprocess.DEVNULL)
        os.remove(bare)
    return path, float(cents)


def analyse(analyzer, preset, files, summary):
    """Rows of the analyser per file (it reads them all in one run)."""
    cmd = ["nice", "-n", "10", analyzer, "--instrument", preset] + (["--summary"] if summary else []) + files
    r = subprocess.run(cmd, check=True, capture_output=True, text=True)
    rows = {f: [] for f in files}
    for row in csv.DictReader(io.StringIO(r.stdout)):
        rows[row["file"]].append(row)
    return rows


def first_right_cycle(rows, string, onset):
    for row in rows:
        t = float(row["time_s"])
        if t >= onset and row["string"] == str(string):
            return t - onset
    return None


def first_note_cycle(rows, onset):
    for row in rows:
        t = float(row["time_s"])
        if t >= onset and row["note"]:
            return t - onset, row["string"], row["note"]
    return None


def median(xs):
    return statistics.median(xs) if xs else float("nan")


def print_row(name, source, n, n_right, n_only, n_raw, n_rel, times):
    worst = max(times) if times else float("nan")
    missing = n - len(times)
    late = sum(t > TARGET_TIME_S for t in times)
    rel_cell = "—" if n_rel is None else f"{100 * n_rel / n:.1f} %"
    print(f"| {name} | {source} | {n} | {100 * n_right / n:.1f} % | {100 * n_only / n:.1f} % "
          f"| {100 * n_raw / n:.1f} % | {rel_cell} | {1000 * median(times):.0f} ms "
          f"| {1000 * worst:.0f} ms | {late + missing} |", flush=True)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--analyzer", default=os.path.join(HERE, "..", "build", "tools", "analyze", "orfe-analyze"))
    ap.add_argument("--tone", default=os.path.join(HERE, "..", "build", "tools", "analyze", "orfe-tone"))
    ap.add_argument("--out", default="/tmp/orfe-open-strings")
    ap.add_argument("--failures", action="store_true", help="print every note that misses a target")
    args = ap.parse_args()
    if "ORFE_INSTRUMENTS_DIR" not in os.environ:
        os.environ["ORFE_INSTRUMENTS_DIR"] = os.path.join(HERE, "..", "ui", "instruments")

    banks = [(name, path) for name, path in BANKS if os.path.exists(path)]
    if not banks:
        print("no sound bank: apt-get install fluid-soundfont-gm timgm6mb-soundfont", file=sys.stderr)

    # Each group: one instrument from one source (a bank and a program, or the synthesiser).
    groups = []
    for preset, name, programs, strings in INSTRUMENTS:
        for bank, soundfont in banks:
            for program, label in programs:
                groups.append((preset, name, f"{bank} {label} ({program})", strings,
                               lambda n, c, d=os.path.join(args.out, bank), s=soundfont, p=program:
                               render_sampled(d, s, p, n, c)))
        groups.append((preset, name, "orfe-tone harmonic", strings,
                       lambda n, c, d=os.path.join(args.out, "tone"): render_synthetic(d, args.tone, n, c)))
    for sub in [b for b, _ in banks] + ["tone"]:
        os.makedirs(os.path.join(args.out, sub), exist_ok=True)

    print("| instrument | source | notes | right string and note | no other string read "
          "| error within 1 cent (raw) | within 1 cent (vs bank) | median time to string | worst "
          "| over 200 ms |")
    print("|---|---|---|---|---|---|---|---|---|---|")
    failures = []
    totals = {}
    for preset, name, source, strings, render in groups:
        cases = []  # (string number, MIDI note, detune, file)
        for number, note in enumerate(strings, start=1):
            for cents in DETUNES:
                path, real = render(note, cents)
                if path is None:
                    failures.append(f"{name} {source} string {number} {note_name(note)} {cents:+d}: silent")
                    continue
                cases.append((number, note, real, cents, path))
        files = [c[4] for c in cases]
        summary = analyse(args.analyzer, preset, files, True)
        cycles = analyse(args.analyzer, preset, files, False)

        synthetic = source.startswith("orfe-tone")
        readings = {}  # (string, detune) -> median error of the right row
        results = []
        for number, note, real, cents, path in cases:
            rows = summary[path]
            main_row = max(rows, key=lambda r: float(r["duration_s"])) if rows else None
            right = (main_row is not None and main_row["string"] == str(number)
                     and main_row["note"] == note_name(note))
            error = float(main_row["median_error_cents"]) if right else None
            if right:
                readings[(number, cents)] = error
            onset = onset_s(path)
            t = first_right_cycle(cycles[path], number, onset) if onset is not None else None
            results.append((number, note, real, cents, rows, main_row, right, error, t, onset, path))

        n = len(results)
        n_right = n_only = n_raw = n_rel = 0
        times = []
        for number, note, real, cents, rows, main_row, right, error, t, onset, path in results:
            raw_ok = right and abs(error - real) <= 1.0
            in_tune = readings.get((number, 0))
            rel = None if (error is None or in_tune is None) else error - in_tune - real
            rel_ok = right and (synthetic and raw_ok or rel is not None and abs(rel) <= 1.0)
            n_right += right
            n_only += right and all(r["string"] == str(number) for r in rows)
            n_raw += raw_ok
            n_rel += rel_ok
            if t is not None:
                times.append(t)
            if not (right and raw_ok and rel_ok and t is not None and t <= TARGET_TIME_S) or len(rows) > 1:
                read = "; ".join(f"string {r['string'] or '-'} {r['note']} {float(r['median_error_cents']):+.2f} c "
                                 f"from {float(r['start_s']):.2f} s for {float(r['duration_s']):.2f} s "
                                 f"(spread {float(r['spread_cents']):.1f} c, vibrato {float(r['vibrato_cents']):.1f} c)"
                                 for r in rows) or "no note"
                what = []
                if not right:
                    what.append("wrong string or note")
                if right and not raw_ok:
                    what.append(f"raw error {error - real:+.2f} c")
                if right and not synthetic and not rel_ok:
                    what.append("vs bank " + (f"{rel:+.2f} c" if rel is not None else "n/a (in-tune note missed)"))
                if t is None:
                    what.append("string never found")
                elif t > TARGET_TIME_S:
                    first = first_note_cycle(cycles[path], onset)
                    what.append(f"string after {t * 1000:.0f} ms (first note row after {first[0] * 1000:.0f} ms: "
                                f"string {first[1] or '-'} {first[2]})")
                if len(rows) > 1:
                    what.append(f"{len(rows)} rows")
                failures.append(f"{name}, {source}: string {number} {note_name(note)} {cents:+d} c: "
                                f"{', '.join(what)}; read {read}")
        print_row(name, source, n, n_right, n_only, n_raw, None if synthetic else n_rel, times)
        total = totals.setdefault("orfe-tone harmonic" if synthetic else "sampled, every bank", [0] * 5 + [[]])
        for i, v in enumerate([n, n_right, n_only, n_raw, n_rel]):
            total[i] += v
        total[5] += times
    for source, (n, n_right, n_only, n_raw, n_rel, times) in totals.items():
        print_row("**all**", source, n, n_right, n_only, n_raw, None if source.startswith("orfe-tone") else n_rel,
                  times)

    if args.failures:
        print(f"\n{len(failures)} notes miss a target or read as several rows:")
        for line in failures:
            print("  " + line)


if __name__ == "__main__":
    main()
