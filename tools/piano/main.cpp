// orfe-piano: measures the first partial and the inharmonicity of piano keys
// from recordings, one key per file, and prints the stretched tuning curve.

#include "Analyzer.h"
#include "NoteOutput.h"
#include "ToolOutput.h"

#include "Music/PianoCurve.h"
#include "Music/PianoMeasure.h"
#include "Music/PianoProfile.h"
#include "Music/SettingsSchema.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

const char* const USAGE =
    "Usage: orfe-piano [options] FILE...\n"
    "Measures each key's first partial and inharmonicity B from recordings of\n"
    "single keys (one key struck once per file; the key is found from the sound)\n"
    "and prints the stretched tuning curve for the 88 keys:\n"
    "key,note,measured_hz,inharmonicity,target_hz,target_cents\n"
    "(key 1 = A0 to 88 = C8; target_cents against equal temperament from A4;\n"
    "the measured columns are empty for keys not measured). A curve needs at\n"
    "least one measured key in every octave. A key whose inharmonicity cannot\n"
    "be measured is left out with a warning.\n"
    "  --a4 F          the reference A4 in Hz, 220 to 880 (440)\n"
    "  --csv           comma-separated values instead of aligned columns\n"
    "  --profile P     start from a saved piano profile: a file, or the name of a\n"
    "                  piano saved with --save\n"
    "  --save NAME     average the measurements into the profile of the piano NAME\n"
    "                  in the data folder (orfe/pianos), creating it if need be\n"
    "  --help          this text\n";

struct PianoOptions
{
    double a4 = 440.0;
    bool csv = false;
    bool help = false;
    std::string profile;
    std::string save;
    std::vector<std::string> files;
};

bool ParseArguments(int argc, char** argv, PianoOptions& o, std::string& error)
{
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&](std::string& v) {
            if (i + 1 >= argc) {
                error = "option '" + a + "' needs a value";
                return false;
            }
            v = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--help") {
            o.help = true;
        } else if (a == "--csv") {
            o.csv = true;
        } else if (a == "--a4") {
            if (!value(v)) return false;
            char* end = nullptr;
            o.a4 = std::strtod(v.c_str(), &end);
            if (v.empty() || *end != '\0' || !(o.a4 >= 220.0 && o.a4 <= 880.0)) {
                error = "invalid value '" + v + "' for '--a4' (a frequency from 220 to 880 Hz)";
                return false;
            }
        } else if (a == "--profile") {
            if (!value(o.profile)) return false;
        } else if (a == "--save") {
            if (!value(o.save)) return false;
            if (o.save.find_first_not_of(" \t") == std::string::npos || o.save.size() > 200) {
                error = "invalid piano name '" + o.save + "' for '--save'";
                return false;
            }
        } else if (a.size() > 1 && a[0] == '-') {
            error = "unknown option '" + a + "'";
            return false;
        } else {
            o.files.push_back(a);
        }
    }
    if (!o.help && o.files.empty() && o.profile.empty()) {
        error = "no recording given (see --help)";
        return false;
    }
    return true;
}

// The tuner's reading of the note in a recording: the median of the held
// frequencies over the note's first seconds, Hz; 0 when it heard no note.
double HeardFrequency(Analyzer& analyzer, const std::vector<float>& mono, int rate)
{
    std::vector<double> held;
    double first = -1.0;
    analyzer.runSamples(mono, rate, [&](const AnalysisRow& row) {
        if (!row.note_held || !(row.frequency_hz > 0)) return;
        if (first < 0) first = row.time_s;
        if (row.time_s - first <= Music::PianoMeasure::ExcerptSeconds(row.frequency_hz))
            held.push_back(row.frequency_hz);
    });
    if (held.empty()) return 0.0;
    std::nth_element(held.begin(), held.begin() + long(held.size() / 2), held.end());
    return held[held.size() / 2];
}

// Measures one recording into the profile. False with `error` for a file that
// is no recording of a key; true with a `warning` for a key heard but whose B
// cannot be measured (the top keys of some pianos have a single partial worth
// the name): it is left to its neighbours.
bool MeasureFile(const std::string& path, Analyzer& analyzer, double a4, Music::PianoProfile& profile,
                 std::string& error, std::string& warning)
{
    std::vector<float> mono;
    int rate = 0;
    if (!Analyzer::ReadMono(path, mono, rate, error)) return false;
    // Recordings come at any level; the tuner's volume threshold is for live sound.
    float peak = 0.0f;
    for (const float x : mono)
        peak = std::max(peak, std::fabs(x));
    if (peak > 0.0f)
        for (float& x : mono)
            x *= 0.9f / peak;
    const double heard = HeardFrequency(analyzer, mono, rate);
    if (!(heard > 0)) {
        error = path + ": no note heard";
        return false;
    }
    const Music::PianoMeasurement m = Music::PianoMeasure::Measure(mono, rate, heard);
    if (!m.valid()) {
        const int key = Music::NearestPianoKey(heard, a4);
        warning = path + ": " + (key ? Music::PianoKeyName(key) + " left out: " : std::string()) +
                  "too few partials stand clear of the noise to measure its inharmonicity";
        return true;
    }
    const int key = Music::NearestPianoKey(m.f1, a4);
    if (key == 0) {
        error = path + ": " + std::to_string(m.f1) + " Hz is no key of the piano";
        return false;
    }
    profile.add(key, m);
    return true;
}

void PrintCurve(FILE* out, const Music::PianoProfile& profile, const Music::PianoCurve& curve, bool csv)
{
    const char* const fmt = csv ? "%s,%s,%s,%s,%s,%s\n" : "%4s %-4s %12s %13s %10s %12s\n";
    std::fprintf(out, fmt, "key", "note", "measured_hz", "inharmonicity", "target_hz", "target_cents");
    for (int key = 1; key <= Music::PIANO_KEYS; ++key) {
        char measured[32] = "", B[32] = "", target[32], cents[32];
        if (const auto m = profile.keys.find(key); m != profile.keys.end()) {
            std::snprintf(measured, sizeof measured, "%.3f", m->second.f1);
            std::snprintf(B, sizeof B, "%.4g", m->second.B);
        }
        std::snprintf(target, sizeof target, "%.3f", curve.target[size_t(key - 1)]);
        std::snprintf(cents, sizeof cents, "%.2f", curve.cents[size_t(key - 1)]);
        std::fprintf(out, fmt, std::to_string(key).c_str(), Music::PianoKeyName(key).c_str(), measured, B, target,
                     cents);
    }
}

} // namespace

int main(int argc, char** argv)
{
    PianoOptions options;
    std::string error;
    auto fail = [&](const std::string& why) {
        std::fprintf(stderr, "orfe-piano: %s\n", why.c_str());
        return 2;
    };
    if (!ParseArguments(argc, argv, options, error)) return fail(error);
    if (options.help) {
        std::fputs(USAGE, stdout);
        return 0;
    }

    Music::PianoProfile profile;
    if (!options.profile.empty()) {
        const bool file = options.profile.find('/') != std::string::npos ||
                          (options.profile.size() > 6 &&
                               options.profile.compare(options.profile.size() - 6, 6, ".piano") == 0);
        if (!Music::ReadPianoProfile(file ? options.profile : Music::PianoProfilePath(options.profile), profile,
                                     error))
            return fail(error);
    }
    if (!options.save.empty()) {
        const std::string path = Music::PianoProfilePath(options.save);
        // A piano measured before: the new measurements are averaged into its profile.
        if (options.profile.empty() && access(path.c_str(), F_OK) == 0 && !Music::ReadPianoProfile(path, profile, error))
            return fail(error);
        profile.name = options.save;
    }

    FftwWisdom wisdom;
    // The analysis's informational lines would bury the one line of a fault.
    FILE* out = TakeStandardOutput(true);
    // The tuner's analysis over the whole keyboard, from the reference given.
    AnalyzeOptions analysis;
    analysis.analysis.a_freq = options.a4;
    analysis.analysis.min_ht = 1 - Music::PIANO_A4_KEY - 1;
    analysis.analysis.max_ht = Music::PIANO_KEYS - Music::PIANO_A4_KEY + 1;
    // The recordings are normalised and quiet around; the treble's notes fall
    // 40 dB within half a second.
    analysis.analysis.volume_threshold_db = -60.0;
    Analyzer analyzer(analysis);
    for (const std::string& path : options.files) {
        std::string warning;
        if (!MeasureFile(path, analyzer, options.a4, profile, error, warning)) return fail(error);
        if (!warning.empty()) std::fprintf(stderr, "orfe-piano: %s\n", warning.c_str());
    }

    Music::PianoCurve curve;
    if (!Music::StretchCurve(profile, options.a4, curve, error)) return fail(error);
    if (!options.save.empty() && !Music::WritePianoProfile(Music::PianoProfilePath(options.save), profile, error))
        return fail(error);
    PrintCurve(out, profile, curve, options.csv);
    std::fflush(out);
    wisdom.save();
    return 0;
}
