// Accuracy report of the strobe: steady tones a fraction of a cent off their
// note, synthesised here, run through the offline analyser's engine with the
// strobe on (the tuner's own code path), and the strobe's reading compared with
// the tone's true offset from the note.
//
// Notes: every semitone from A0 (27.5 Hz, the lowest key of a piano) to C8
// (4186 Hz), each detuned by a fraction of a cent (-0.45 to +0.45), at 44100
// Hz (and 48000 and 96000 Hz without --quick). The note range is the factory
// one (-36..48) from A1 up and lowered to -48 below, as for a piano's lowest
// octave. Classes: sines, harmonic tones (8 partials of amplitude 1/h), tones
// whose fundamental is 20 dB under its octave; each clean and at a 20 dB
// signal-to-noise ratio (white noise over the whole band); and, beyond the
// targets, piano-like tones (stretched, decaying partials; the truth is their
// first partial, sqrt(1 + B) above f0).
//
// Each tone: 0.5 s of silence, then 2.5 s of tone. Per class:
//   median |reading - truth| and its 95th percentile, cents, over the cycles
//   from 1 s after the onset to the end of the tone (the steady reading);
//   std: each tone's standard deviation of the reading over the same cycles,
//   the median and the largest over the class;
//   no note: share of those cycles in which the tuner holds no note (the
//   strobe measures the note held); no reading: share of the cycles with a
//   note held that have no reading;
//   onset: time from the tone's onset to the first cycle after which every
//   reading of the tone lies within 0.5 cent of the truth, cycles without a
//   note held aside (median and worst over the class; "inf" when a tone never
//   gets there, or the tuner holds no note on it).
//
// Options: --quick (44100 Hz only), --tones (one line per tone).

#include "Analyzer.h"
#include "ReportStats.h"
#include "ToneSynth.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

using report::Quantile;

struct ClassSpec
{
    const char* name;
    ToneSynth::Kind kind;
    double snr_db;
};

struct ToneResult
{
    std::vector<double> abs_errors;
    double std = NAN;
    long long steady = 0, held = 0, missing = 0;
    double onset = INFINITY; // seconds
};

struct Stats
{
    std::vector<double> abs_errors, stds, onsets;
    long long steady = 0, held = 0, missing = 0;

    void add(const ToneResult& t)
    {
        abs_errors.insert(abs_errors.end(), t.abs_errors.begin(), t.abs_errors.end());
        if (std::isfinite(t.std)) stds.push_back(t.std); // a tone with a reading
        onsets.push_back(t.onset);
        steady += t.steady;
        held += t.held;
        missing += t.missing;
    }
};

const double k_silence_s = 0.5;
const double k_tone_s = 2.5;
const double k_steady_s = 1.0;
const double k_within_cents = 0.5;

ToneResult RunTone(const AnalyzeOptions& options, const std::vector<float>& sound, double truth_cents,
                   int rate)
{
    struct Row
    {
        double t;
        bool held, has;
        double err;
    };
    std::vector<Row> rows;
    Analyzer analyzer(options);
    analyzer.runSamples(sound, rate, [&](const AnalysisRow& r) {
        const double t = r.time_s - k_silence_s;
        if (t < 0 || t > k_tone_s) return;
        rows.push_back({t, r.note_held, r.has_strobe, r.has_strobe ? r.strobe_cents - truth_cents : 0.0});
    });

    ToneResult res;
    // The onset: the first row from which every later row is within bounds,
    // the rows without a note held aside (a decaying tone that falls under the
    // volume threshold ends its note: the strobe has nothing to measure then).
    for (size_t i = rows.size(); i-- > 0;) {
        if (!rows[i].held) continue;
        if (!rows[i].has || std::fabs(rows[i].err) > k_within_cents) break;
        res.onset = rows[i].t;
    }
    std::vector<double> readings;
    for (const Row& r : rows) {
        if (r.t < k_steady_s) continue;
        ++res.steady;
        if (!r.held) continue;
        ++res.held;
        if (!r.has) {
            ++res.missing;
            continue;
        }
        res.abs_errors.push_back(std::fabs(r.err));
        readings.push_back(r.err);
    }
    res.std = report::StdDev(readings);
    return res;
}

} // namespace

int main(int argc, char** argv)
{
    bool quick = false, list_tones = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--quick") == 0)
            quick = true;
        else if (std::strcmp(argv[i], "--tones") == 0)
            list_tones = true;
        else {
            std::fprintf(stderr, "usage: %s [--quick] [--tones]\n", argv[0]);
            return 2;
        }
    }
    report::QuietLibrary();

    // A0 (-48 semitones from A4) to C8 (+39); A1 (-36) is the factory range's
    // lowest note.
    const int lowest = -48, highest = 39, factory_min = -36;
    const double detune[] = {+0.3, -0.2, +0.45, -0.4, +0.1, -0.35, +0.25, -0.15, +0.05, -0.45, +0.4};
    const std::vector<int> rates = quick ? std::vector<int>{44100} : std::vector<int>{44100, 48000, 96000};
    const std::vector<ClassSpec> classes = {
        {"sine", ToneSynth::Kind::Sine, 0},
        {"harmonic", ToneSynth::Kind::Harmonic, 0},
        {"weak fundamental", ToneSynth::Kind::WeakFundamental, 0},
        {"sine, 20 dB SNR", ToneSynth::Kind::Sine, 20},
        {"harmonic, 20 dB SNR", ToneSynth::Kind::Harmonic, 20},
        {"weak fundamental, 20 dB SNR", ToneSynth::Kind::WeakFundamental, 20},
        {"inharmonic (piano-like)", ToneSynth::Kind::Inharmonic, 0},
    };

    std::printf(
        "Strobe accuracy, A0 (27.5 Hz) to C8 (4186 Hz), every semitone detuned by -0.45 to +0.45 cent; "
        "note range -36..48, -48..48 below A1; rates:");
    for (int r : rates)
        std::printf(" %d", r);
    std::printf(" Hz\n\n");

    std::vector<std::string> lines;
    std::vector<Stats> stats(classes.size());
    for (size_t c = 0; c < classes.size(); ++c)
        for (int rate : rates)
            for (int s = lowest; s <= highest; ++s) {
                ToneSynth::Tone tone;
                tone.kind = classes[c].kind;
                // A stiff string's first partial lies sqrt(1 + B) above f0.
                const double stretch = tone.kind == ToneSynth::Kind::Inharmonic
                                           ? 600.0 * std::log2(1.0 + tone.inharmonicity)
                                           : 0.0;
                const double truth = detune[(s - lowest) % 11] + stretch;
                tone.f0 = 440.0 * std::pow(2.0, (s + detune[(s - lowest) % 11] / 100.0) / 12.0);
                tone.harmonics = 8;
                tone.snr_db = classes[c].snr_db;
                tone.seed = uint32_t(2000 + (s - lowest) * 7 + rate);
                std::vector<float> sound(size_t(k_silence_s * rate), 0.0f);
                ToneSynth::append(sound, tone, rate, k_tone_s);
                AnalyzeOptions options;
                options.strobe = true;
                if (s < factory_min) options.analysis.min_ht = -48;
                const ToneResult res = RunTone(options, sound, truth, rate);
                stats[c].add(res);
                if (list_tones) {
                    char line[256];
                    std::snprintf(line, sizeof line,
                                  "%-28s %6d Hz %-4s %+.2f cents: median |error| %.4f, std %.4f, note held "
                                  "%lld/%lld, no reading %lld, onset %.0f ms",
                                  classes[c].name, rate, report::NoteName(s).c_str(), truth,
                                  Quantile(res.abs_errors, 0.5), res.std, res.held, res.steady, res.missing,
                                  1000 * res.onset);
                    lines.push_back(line);
                }
            }

    std::printf("| class                        | median ¢ | p95 ¢  | std ¢, median | std ¢, worst | no note "
                "| no reading | onset ms | worst ms |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|\n");
    auto percent = [](long long part, long long whole) {
        return whole ? 100.0 * double(part) / double(whole) : NAN;
    };
    for (size_t c = 0; c < classes.size(); ++c) {
        const Stats& s = stats[c];
        std::printf("| %-28s | %8.4f | %6.4f | %13.4f | %12.4f | %6.2f%% | %9.2f%% | %8.0f | %8.0f |\n",
                    classes[c].name, Quantile(s.abs_errors, 0.5), Quantile(s.abs_errors, 0.95),
                    Quantile(s.stds, 0.5), Quantile(s.stds, 1.0), percent(s.steady - s.held, s.steady),
                    percent(s.missing, s.held), 1000 * Quantile(s.onsets, 0.5),
                    1000 * Quantile(s.onsets, 1.0));
    }
    if (list_tones) {
        std::printf("\nEvery tone:\n");
        for (const std::string& l : lines)
            std::printf("%s\n", l.c_str());
    }
    std::fflush(stdout);
    return 0;
}
