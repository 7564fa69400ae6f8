/*
 * Turns the command line into an AnalyzeOptions. ParseOptions first builds one setter per flagged
 * row of the analysis schema, each checking its value against the row's kind and range, then wraps
 * every setter so that it also records which settings the user gave. The options that name files
 * (--scale, --root, --report, --instrument) fill locals instead. Arguments are scanned once, and a
 * valued option takes its value after '=' or from the next argument. After the scan, combinations
 * are checked, the scale file is read, and the instrument's range and threshold fill only the
 * settings not given. The first failure sets a one-line error and returns false.
 */
#include "Options.h"

#include "Scales/Scale.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <sstream>

namespace {

// Accepts only a whole base-10 number with nothing after it, within [lo, hi]: "12" gives 12, while
// "12x", "" or a number beyond long's range (errno set) fail and leave `value` untouched. strtol
// skips leading blanks, so " 12" passes.
bool parseInt(const std::string& text, long lo, long hi, int& value)
{
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < lo || v > hi) return false;
    value = int(v);
    return true;
}

// Same rules for a real number. "inf" and "nan", which strtod reads, are refused by the isfinite
// check even when hi is infinite.
bool parseDouble(const std::string& text, double lo, double hi, double& value)
{
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(text.c_str(), &end);
    if (errno != 0 || *end != '\0' || !std::isfinite(v) || v < lo || v > hi) return false;
    value = v;
    return true;
}

// `value` becomes the index of the first exact, case-sensitive match: with choices {"a", "b"}, "b"
// gives 1. With no match, `value` is left untouched.
bool parseChoice(const std::string& text, const std::vector<std::string>& choices, int& value)
{
    for (size_t i = 0; i < choices.size(); ++i)
        if (choices[i] == text) {
            value = int(i);
            return true;
        }
    return false;
}

// Reads a Scala file into the options; on failure `error` says why.
bool readScale(const std::string& path, AnalyzeOptions& o, std::string& error)
{
    // The Scale constructor reports a failure by throwing a QString. The degrees are cleared only
    // after the file has been read.
    try {
        const Scales::Scale scale(QString::fromLocal8Bit(path.c_str()), Scales::Scale::SCALA);
        o.scale_cents.clear();
        o.scale_labels.clear();
        for (const Scales::ScaleDegree& degree : scale.values) {
            o.scale_cents.push_back(degree.sizeInCents());
            o.scale_labels.push_back(degree.text().toStdString());
        }
    } catch (const QString& message) {
        // Newlines in the reader's message become blanks, so the error stays on one line as
        // ParseOptions promises.
        error = "cannot read the scale '" + path + "': " + QString(message).replace('\n', ' ').toStdString();
        return false;
    }
    o.use_scale = true;
    return true;
}

} // namespace

// The lines of the analysis options come from Music::OptionsHelp(), between the fixed text before
// and after them.
std::string UsageText()
{
    std::ostringstream o;
    o << "Usage: orfe-analyze [options] FILE...\n"
         "Analyses audio files (anything libsndfile reads) as the tuner would, and writes CSV\n"
         "to standard output: one row per analysis cycle,\n"
         "  time_s,frequency_hz,note,target_hz,error_cents,volume_db\n"
         "(a first column 'file' is added with several files). frequency_hz, note, target_hz and\n"
         "error_cents are empty while no note is held; volume_db is empty when the level is zero.\n"
         "\n"
         "Options (defaults are the tuner's factory settings):\n"
      << Music::OptionsHelp()
      << "  --mix-channels        average the channels instead of taking the first\n"
         "  --summary             one row per note instead:\n"
         "                        file,note,start_s,duration_s,median_hz,median_error_cents,spread_cents,\n"
         "                        mean_error_cents,vibrato_cents,vibrato_hz,drift_cents\n"
         "                        (spread_cents: interquartile range of the note's errors)\n"
         "  --strobe              add the column strobe_cents: the strobe's reading of the note\n"
         "                        held against its target (empty while no note is held)\n"
         "  --scale FILE          tune against the degrees of a Scala scale file in any octave\n"
         "                        of the root; the note column names them (C4+3/2, C4+150.5)\n"
         "  --root NOTE           root of the scale, a note with its octave: C4, F#3, Bb2 (C4)\n"
         "  --instrument ID       tune against the strings of an instrument: a preset's or a\n"
         "                        custom tuning's id, or an instrument file; its note range and\n"
         "                        threshold apply unless given. A column 'string' is added to\n"
         "                        the rows and to --summary (the string number, or empty), and\n"
         "                        note, target_hz and error_cents are the string's\n"
         "  --list-instruments    print id,name,strings for each instrument and exit\n"
         "  --json                the notes of --summary as JSON: an array of files, each\n"
         "                        {\"file\", \"duration_s\", \"notes\": [{\"note\", \"start_s\", ...}]}\n"
         "  --report FILE         also write an HTML page: the pitch track, the notes, the mean\n"
         "                        error per note name and the settings; it prints a page a minute\n"
         "  --help                this text\n"
         "\n"
         "Bad input prints one line to standard error and exits with status 2.\n";
    return o.str();
}

bool ParseOptions(int argc, char** argv, AnalyzeOptions& o, std::string& error)
{
    using Setter = std::function<bool(const std::string&)>;
    std::map<std::string, Setter> analysis_options;
    for (const Music::SettingRow& setting : Music::AnalysisSchema()) {
        if (!setting.flag) continue;
        // The setter captures `o` by reference, so it is only called within this function.
        analysis_options[setting.flag] = [&o, &setting](const std::string& v) {
            double value = 0;
            int n = 0;
            // The threshold may follow the noise floor instead.
            if (setting.id == Music::Setting::VolumeThreshold && v == "auto")
                return o.analysis.set(Music::Setting::AutoThreshold, 1);
            switch (setting.kind) {
            case Music::SettingRow::Choice:
                // A key is a note name, with a sharp or a flat alike.
                if (setting.id == Music::Setting::TemperamentKey ? !Music::ParsePitchClass(v, n)
                                                                 : !parseChoice(v, setting.choices, n))
                    return false;
                value = n;
                break;
            case Music::SettingRow::Integer:
                // Where the row allows zero, the lower bound drops to 0. For a row with min 20,
                // max 80 and zero set, "0" and "50" pass and "10" fails.
                if (!parseInt(v, setting.zero ? 0L : long(setting.min), long(setting.max), n)) return false;
                value = n;
                break;
            default:
                if (!parseDouble(v, setting.zero ? 0.0 : setting.min, setting.max, value)) return false;
                break;
            }
            // The audibility ratio is used once it is given.
            if (setting.id == Music::Setting::Audibility) o.analysis.use_audibility = true;
            // The last latency given chooses the quantizer; 0 is the pass-through one.
            if (setting.id == Music::Setting::Latency) o.analysis.quantizer = value > 0;
            return o.analysis.set(setting.id, value);
        };
    }

    // The options the user gave: an instrument's range and threshold do not override them.
    std::set<Music::Setting> given;
    for (const Music::SettingRow& setting : Music::AnalysisSchema()) {
        if (!setting.flag) continue;
        // The old setter is copied into the wrapper by value. Calling the map entry instead would
        // reach the wrapper itself again.
        Setter set = analysis_options[setting.flag];
        analysis_options[setting.flag] = [&given, &setting, set](const std::string& v) {
            // The id is recorded before the value is checked. A refused value still ends the
            // parse, so the record never matters then.
            given.insert(setting.id);
            return set(v);
        };
    }
    // A const view, so that valued.find and file_options.find both give the same const_iterator
    // type and one `it` can hold either.
    const std::map<std::string, Setter>& valued = analysis_options;
    std::string instrument;
    std::string scale_file;
    bool root_given = false;
    const std::map<std::string, Setter> file_options = {
        {"--scale", [&](const std::string& v) { return !(scale_file = v).empty(); }},
        {"--root", [&](const std::string& v) { return root_given = Music::ParseNoteName(v, o.root_ht); }},
        {"--report", [&](const std::string& v) { return !(o.report = v).empty(); }},
        {"--instrument", [&](const std::string& v) { return !(instrument = v).empty(); }},
    };

    bool options_done = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // An argument not starting with "--" is a file. One longer than a single character that
        // starts with '-' is refused, so "-" alone is a file name. After "--", every argument is a
        // file, even "-x".
        if (options_done || arg.size() < 2 || arg.compare(0, 2, "--") != 0) {
            if (!options_done && arg.size() > 1 && arg[0] == '-') {
                error = "unknown option '" + arg + "'";
                return false;
            }
            o.files.push_back(arg);
            continue;
        }
        if (arg == "--") {
            options_done = true;
            continue;
        }
        std::string value;
        bool has_value = false;
        // Only the first '=' splits: "--scale=a=b.scl" gives "--scale" with the value "a=b.scl".
        // "--scale=" gives an empty value, which --scale then refuses.
        const auto eq = arg.find('=');
        if (eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
            has_value = true;
        }
        const std::map<std::string, bool*> switches = {{"--help", &o.help},
                                                       {"--mix-channels", &o.mix_channels},
                                                       {"--summary", &o.summary},
                                                       {"--strobe", &o.strobe},
                                                       {"--list-instruments", &o.list_instruments}};
        if (const auto s = switches.find(arg); s != switches.end()) {
            // A switch given a value, such as "--summary=1", is an error.
            if (has_value) {
                error = "option '" + arg + "' takes no value";
                return false;
            }
            *s->second = true;
            continue;
        }
        if (arg == "--json") {
            if (has_value) {
                error = "option '--json' takes no value";
                return false;
            }
            o.json = true;
            continue;
        }
        // Analysis flags are looked up first, then the file options. A name found in neither is
        // unknown.
        auto it = valued.find(arg);
        if (it == valued.end()) it = file_options.find(arg);
        if (it == file_options.end()) {
            error = "unknown option '" + arg + "'";
            return false;
        }
        // Without '=', the next argument is the value whatever it looks like: "--scale --summary"
        // takes "--summary" as the scale file.
        if (!has_value) {
            if (i + 1 >= argc) {
                error = "option '" + arg + "' needs a value";
                return false;
            }
            value = argv[++i];
        }
        if (!it->second(value)) {
            error = "invalid value '" + value + "' for option '" + arg + "' (see --help for its range)";
            return false;
        }
    }
    // Checked after the scan, so option order does not matter: "--root F#3 --scale x.scl" is
    // accepted.
    if (root_given && scale_file.empty()) {
        error = "option '--root' needs '--scale'";
        return false;
    }
    if (!instrument.empty() && !scale_file.empty()) {
        error = "options '--instrument' and '--scale' exclude each other";
        return false;
    }
    // The scale is read only once the combinations are known to be allowed.
    if (!scale_file.empty() && !readScale(scale_file, o, error)) return false;
    if (!instrument.empty()) {
        if (!Music::FindInstrument(instrument, o.instrument, error)) return false;
        o.use_instrument = true;
        // Values the user gave win: with --min-ht given, only max_ht and the threshold come from
        // the instrument. Either source may leave min_ht at or above max_ht, hence the check
        // after.
        if (!given.count(Music::Setting::MinHT)) o.analysis.min_ht = o.instrument.min_ht;
        if (!given.count(Music::Setting::MaxHT)) o.analysis.max_ht = o.instrument.max_ht;
        if (!given.count(Music::Setting::VolumeThreshold))
            o.analysis.volume_threshold_db = o.instrument.threshold_db;
        if (o.analysis.min_ht >= o.analysis.max_ht) {
            error = "the note range of '--min-ht' and '--max-ht' with the instrument's is empty";
            return false;
        }
    }
    // Only --help and --list-instruments run without a file.
    if (!o.help && !o.list_instruments && o.files.empty()) {
        error = "no input file (see --help)";
        return false;
    }
    return true;
}
