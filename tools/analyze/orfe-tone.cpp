// orfe-tone: writes a synthetic tone (or a sequence of tones) with a known
// fundamental to an audio file, for trying the analyser without an instrument.

#include "ToneSynth.h"
#include "Music/Music.h"

#include <sndfile.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// Writes the option list to f. main sends it to stdout for --help with exit 0, and to stderr with
// exit 2 when --kind lacks its value or no output file is named.
static void usage(FILE* f)
{
    std::fprintf(f, "Usage: orfe-tone [options] OUTPUT.wav\n"
                    "  --freq F        fundamental in Hz; repeat for a sequence of tones (440)\n"
                    "  --note NAME     the same as a note with its octave (A4, C#3, Bb2) at A4 = 440 Hz;\n"
                    "                  repeat, or mix with --freq\n"
                    "  --seconds S     length of each tone (2)\n"
                    "  --rate R        sampling rate in Hz (44100)\n"
                    "  --kind K        sine|harmonic|weak|inharmonic|square (harmonic)\n"
                    "  --harmonics N   partials of the harmonic kinds (8)\n"
                    "  --inharmonicity B  stretch of the inharmonic kind's partials, 0..0.1 (0.0004)\n"
                    "  --amplitude A   peak amplitude, 0..1 (0.5)\n"
                    "  --snr-db D      add white noise at this signal-to-noise ratio (none)\n"
                    "  --channels C    1 or 2; the second channel is silent (1)\n");
}

int main(int argc, char** argv)
{
    // Starts from ToneSynth::Tone's own defaults. The options overwrite single fields, and f0 is
    // set for each tone just before synthesis.
    ToneSynth::Tone tone;
    // Gets one entry per --freq or --note, in command-line order. Each entry becomes a tone
    // `seconds` long, appended one after another.
    std::vector<double> freqs;
    double seconds = 2.0;
    int rate = 44100, channels = 1;
    std::string output;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Reads the next argument as a number in [lo, hi], or exits with status 2. The check on
        // *end rejects trailing text ("44.1k" stops at 'k'), and the negated range test also
        // rejects NaN, which fails every comparison.
        auto next = [&](double lo, double hi) {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "orfe-tone: option '%s' needs a value\n", a.c_str());
                std::exit(2);
            }
            char* end = nullptr;
            const double v = std::strtod(argv[++i], &end);
            if (*end != '\0' || !(v >= lo && v <= hi)) {
                std::fprintf(stderr, "orfe-tone: invalid value '%s' for '%s'\n", argv[i], a.c_str());
                std::exit(2);
            }
            return v;
        };
        if (a == "--help") {
            usage(stdout);
            return 0;
        } else if (a == "--freq") {
            freqs.push_back(next(1, 100000));
        } else if (a == "--note") {
            int ht = 0;
            // The name is checked before i moves, so a missing name and a bad name give the same
            // message, shown with an empty name when nothing follows.
            if (i + 1 >= argc || !Music::ParseNoteName(argv[i + 1], ht)) {
                std::fprintf(stderr, "orfe-tone: invalid note '%s' for '--note'\n", i + 1 < argc ? argv[i + 1] : "");
                return 2;
            }
            ++i;
            // ht is taken as semitones from A4 at 440 Hz: ht = -9 gives 440 * 2^(-0.75) ≈ 261.63
            // Hz, and ht = 12 gives 880 Hz.
            freqs.push_back(440.0 * std::pow(2.0, ht / 12.0));
        } else if (a == "--seconds") {
            seconds = next(0, 3600);
        } else if (a == "--rate") {
            // int() truncates: --rate 44100.9 becomes 44100. --harmonics and --channels truncate
            // the same way.
            rate = int(next(1000, 384000));
        } else if (a == "--harmonics") {
            tone.harmonics = int(next(1, 200));
        } else if (a == "--inharmonicity") {
            tone.inharmonicity = next(0, 0.1);
        } else if (a == "--amplitude") {
            tone.amplitude = next(0, 1);
        } else if (a == "--snr-db") {
            // The lower bound of 0.001 excludes 0. Without the option the Tone's own default
            // stays.
            tone.snr_db = next(0.001, 200);
        } else if (a == "--channels") {
            // 1.9 passes the range check and truncates to 1 channel.
            channels = int(next(1, 2));
        } else if (a == "--kind") {
            if (i + 1 >= argc) {
                usage(stderr);
                return 2;
            }
            const std::string k = argv[++i];
            if (!ToneSynth::ParseKind(k, tone.kind)) {
                std::fprintf(stderr, "orfe-tone: unknown kind '%s'\n", k.c_str());
                return 2;
            }
        } else if (!a.empty() && a[0] == '-') {
            std::fprintf(stderr, "orfe-tone: unknown option '%s'\n", a.c_str());
            return 2;
        } else {
            // Each bare argument replaces the previous one; only the last is written.
            output = a;
        }
    }
    if (output.empty()) {
        usage(stderr);
        return 2;
    }
    // Without --freq or --note the file holds one 440 Hz tone.
    if (freqs.empty()) freqs.push_back(440.0);

    std::vector<float> mono;
    // Only f0 changes between tones. Kind, harmonics, amplitude and noise stay as the options set
    // them, and each call is given the same mono buffer.
    for (double f : freqs) {
        tone.f0 = f;
        ToneSynth::append(mono, tone, rate, seconds);
    }
    // Interleaved and zero-filled: mono sample i goes to slot i * channels. With 2 channels the
    // samples land in slots 0, 2, 4, and slots 1, 3, 5 stay silent.
    std::vector<float> frames(mono.size() * size_t(channels), 0.0f);
    for (size_t i = 0; i < mono.size(); ++i)
        frames[i * size_t(channels)] = mono[i];

    // Zero-initialised before sf_open, then set to 32-bit float WAV at the chosen rate and channel
    // count.
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SNDFILE* sf = sf_open(output.c_str(), SFM_WRITE, &info);
    if (!sf) {
        // With a null handle, sf_strerror reports the error from the failed open.
        std::fprintf(stderr, "orfe-tone: %s: %s\n", output.c_str(), sf_strerror(nullptr));
        return 2;
    }
    // Counts are in frames, not samples: mono.size() frames of `channels` floats each.
    const sf_count_t written = sf_writef_float(sf, frames.data(), sf_count_t(mono.size()));
    // Closed before the check so the file is released either way; a short write still exits 2.
    sf_close(sf);
    if (written != sf_count_t(mono.size())) {
        std::fprintf(stderr, "orfe-tone: %s: short write\n", output.c_str());
        return 2;
    }
    return 0;
}
