/*
 * Turns instrument files into Instrument values and back. ParseInstrument reads key = value pairs
 * through KeyValueLines and checks each key as it arrives. It then checks rules of the whole file
 * and fills a local Instrument that reaches the caller only when all checks pass. ReadInstrument
 * bounds the file size before parsing, and InstrumentsIn loads a folder while skipping failures
 * and repeated ids. AllInstruments puts the custom folder ahead of the installed one,
 * FindInstrument resolves a path or an id against that list, and InstrumentFileText writes the
 * same format back.
 */
#include "Instrument.h"

#include "Music.h"
#include "TextLines.h"
#include "TunerSetup.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>

#ifndef ORFE_INSTALL_PREFIX
#define ORFE_INSTALL_PREFIX "/usr/local"
#endif

namespace Music {

namespace {

constexpr qint64 MAX_FILE_BYTES = 64 * 1024;

const char* const NOTE_HELP = "a letter A to G, an optional # or b, and the octave: E2, F#3, Bb2";

} // namespace

bool ParseInstrument(const std::string& text, const std::string& source, Instrument& instrument,
                     std::string& error)
{
    // Filled locally and moved out only at the end, so the caller's instrument is unchanged on any
    // failure.
    Instrument in;
    error.clear();
    KeyValueLines lines(text, source, error);
    auto fail = [&](const std::string& why) { return lines.fail(why); };
    std::string key, value;
    while (lines.next(key, value)) {
        // Parses a note into the given field; a bad note returns the failure so the caller can
        // pass it straight up.
        auto note = [&](const std::string& v, int& ht) {
            if (ParseNoteName(v, ht)) return true;
            return fail("'" + v + "' is not a note (" + NOTE_HELP + ")");
        };
        if (key == "id") {
            if (value.size() > 64 ||
                value.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789-") != std::string::npos)
                return fail("the id '" + value +
                            "' may hold only lower-case letters, digits and '-' (64 at most)");
            in.id = value;
        } else if (key == "name") {
            if (value.size() > 200) return fail("the name is longer than 200 bytes");
            in.name = value;
        } else if (key == "low" || key == "high") {
            int& ht = key == "low" ? in.min_ht : in.max_ht;
            if (!note(value, ht)) return false;
            // The analysis settings' own limits for the range.
            if (!AnalysisSettings().set(key == "low" ? Setting::MinHT : Setting::MaxHT, ht))
                return fail("the note " + value + " is outside the range the tuner analyses");
        } else if (key == "threshold") {
            if (!ParseFiniteNumber(value, in.threshold_db) ||
                !AnalysisSettings().set(Setting::VolumeThreshold, in.threshold_db))
                return fail("the threshold '" + value + "' is not a level in dB from -100 to 0");
        } else if (key.compare(0, 6, "string") == 0) {
            // The rest of the key after "string", trimmed, must be the next number: after two
            // strings only "string 3" is taken, so "string 4", "strings" or a second "string 2"
            // fail.
            const std::string n = TrimLine(key.substr(6));
            const std::string expected = std::to_string(in.strings.size() + 1);
            if (n != expected)
                return fail("expected 'string " + expected +
                            "' (strings are numbered from 1, in order), found '" + key + "'");
            // Checked after the numbering, so with 24 strings read, "string 25" is correctly
            // numbered but still refused here.
            if (in.strings.size() >= size_t(MAX_STRINGS))
                return fail("more than " + std::to_string(MAX_STRINGS) + " strings");
            InstrumentString s;
            // The note runs up to the first space or tab and the offset follows: "B3 -1.5" gives
            // note "B3" and cents "-1.5"; with no blank the whole value is the note.
            const auto blank = value.find_first_of(" \t");
            if (!note(value.substr(0, blank), s.semitone)) return false;
            if (blank != std::string::npos) {
                const std::string cents = TrimLine(value.substr(blank));
                if (!ParseFiniteNumber(cents, s.cents) || std::fabs(s.cents) > MAX_STRING_OFFSET_CENTS)
                    return fail("the offset '" + cents + "' is not a number of cents from -100 to 100");
            }
            in.strings.push_back(s);
        } else {
            return fail("unknown key '" + key + "' (id, name, low, high, threshold, string N)");
        }
    }
    // The loop also ends when the line reader stops with a message in error, so a non-empty error
    // here means the text was not read to its end.
    if (!error.empty()) return false;
    // Faults of the whole file, named without a line.
    auto fail_file = [&](const std::string& why) { return lines.fail(why); };
    // Each scalar key must appear; strings are checked next because their keys are numbered.
    for (const char* k : {"id", "name", "low", "high", "threshold"})
        if (!lines.lineOf(k)) return fail_file(std::string("no '") + k + "' line");
    if (in.strings.empty()) return fail_file("no strings ('string 1 = E4')");
    // Equal bounds are refused too: the range must span at least one semitone.
    if (in.min_ht >= in.max_ht) return fail_file("'low' is not below 'high'");
    for (size_t i = 0; i < in.strings.size(); ++i) {
        const int ht = in.strings[i].semitone;
        if (ht < in.min_ht || ht > in.max_ht)
            return fail_file("string " + std::to_string(i + 1) +
                             " lies outside the range from 'low' to 'high'");
    }
    instrument = std::move(in);
    return true;
}

bool ReadInstrument(const std::string& path, Instrument& instrument, std::string& error)
{
    QFile file(QString::fromLocal8Bit(path.c_str()));
    if (!file.open(QIODevice::ReadOnly)) {
        error = path + ": " + file.errorString().toStdString();
        return false;
    }
    if (file.size() > MAX_FILE_BYTES) {
        error = path + ": larger than 64 KiB; not an instrument file";
        return false;
    }
    // The read is bounded as well, so the parser never gets more than one byte past the limit,
    // even if the file grew after the size check.
    const QByteArray bytes = file.read(MAX_FILE_BYTES + 1);
    if (!ParseInstrument(bytes.toStdString(), path, instrument, error)) return false;
    // Set only after a successful parse; ParseInstrument leaves path empty.
    instrument.path = path;
    return true;
}

std::vector<Instrument> InstrumentsIn(const std::string& directory, std::vector<std::string>& errors)
{
    std::vector<Instrument> found;
    const QDir dir(QString::fromLocal8Bit(directory.c_str()));
    // Listed in name order, so when two files share an id the first name is kept and each later
    // one is reported.
    const QStringList names = dir.entryList({QStringLiteral("*.conf")}, QDir::Files, QDir::Name);
    for (const QString& name : names) {
        Instrument instrument;
        std::string error;
        const std::string path = dir.filePath(name).toStdString();
        if (!ReadInstrument(path, instrument, error)) {
            errors.push_back(error);
            continue;
        }
        const auto same = std::find_if(found.begin(), found.end(),
                                       [&](const Instrument& other) { return other.id == instrument.id; });
        if (same != found.end()) {
            errors.push_back(path + ": the id '" + instrument.id + "' is taken by " + same->path);
            continue;
        }
        found.push_back(std::move(instrument));
    }
    // Re-sorted by id, which can differ from the file-name order used for the duplicate check.
    std::sort(found.begin(), found.end(),
              [](const Instrument& a, const Instrument& b) { return a.id < b.id; });
    return found;
}

std::string InstalledInstrumentsDirectory()
{
    // An empty variable counts as unset.
    if (const char* dir = std::getenv("ORFE_INSTRUMENTS_DIR"); dir && *dir) return dir;
    return ORFE_INSTALL_PREFIX "/share/orfe/instruments";
}

std::string CustomInstrumentsDirectory()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation).toStdString() +
           "/orfe/instruments";
}

std::vector<Instrument> AllInstruments(std::vector<std::string>& errors)
{
    std::vector<Instrument> all = InstrumentsIn(CustomInstrumentsDirectory(), errors);
    const size_t custom = all.size();
    for (Instrument& preset : InstrumentsIn(InstalledInstrumentsDirectory(), errors)) {
        // Recomputed on each pass because push_back can reallocate. Only the custom part is
        // searched, since InstrumentsIn already dropped repeated preset ids. A custom "guitar"
        // therefore hides the preset "guitar".
        const auto end = all.begin() + long(custom);
        if (std::none_of(all.begin(), end, [&](const Instrument& i) { return i.id == preset.id; }))
            all.push_back(std::move(preset));
    }
    return all;
}

bool FindInstrument(const std::string& id_or_path, Instrument& instrument, std::string& error)
{
    // "guitar.conf" and "./guitar" are paths and "guitar" is an id; the bare text ".conf" is not
    // longer than five characters, so it counts as an id.
    const bool is_path =
        id_or_path.find('/') != std::string::npos ||
        (id_or_path.size() > 5 && id_or_path.compare(id_or_path.size() - 5, 5, ".conf") == 0);
    if (is_path) return ReadInstrument(id_or_path, instrument, error);
    // The others' faults are not this instrument's.
    std::vector<std::string> ignored;
    // Custom tunings come first in the list, so the first match is the user's version.
    for (Instrument& i : AllInstruments(ignored))
        if (i.id == id_or_path) {
            instrument = std::move(i);
            return true;
        }
    error = "no instrument '" + id_or_path + "' (see --list-instruments)";
    return false;
}

std::string FileNoteName(int ht)
{
    static const char* const letters[12] = {"A", "Bb", "B", "C", "C#", "D", "Eb", "E", "F", "F#", "G", "G#"};
    // Pitch class above A in 0..11, negative ht included, so ht - n is an exact multiple of 12.
    // Octaves change at C (n > 2). Example ht = -29: n = 7 (E), octave = 4 - 3 + 1 = 2, giving
    // "E2".
    const int n = ((ht % 12) + 12) % 12;
    const int octave = 4 + (ht - n) / 12 + (n > 2 ? 1 : 0);
    return letters[n] + std::to_string(octave);
}

namespace {
std::string CentsText(double cents)
{
    char text[32];
    // Always signed with one decimal; a trailing ".0" is dropped, so 2.0 gives "+2" and -1.5 gives
    // "-1.5".
    std::snprintf(text, sizeof text, "%+.1f", cents);
    std::string s = text;
    if (s.size() > 2 && s.compare(s.size() - 2, 2, ".0") == 0) s.resize(s.size() - 2);
    return s;
}
} // namespace

std::string InstrumentFileText(const Instrument& instrument)
{
    std::string text = "id = " + instrument.id + "\nname = " + instrument.name +
                       "\nlow = " + FileNoteName(instrument.min_ht) + "\nhigh = " + FileNoteName(instrument.max_ht);
    char threshold[32];
    std::snprintf(threshold, sizeof threshold, "%g", instrument.threshold_db);
    text += std::string("\nthreshold = ") + threshold + "\n";
    for (size_t i = 0; i < instrument.strings.size(); ++i) {
        const InstrumentString& s = instrument.strings[i];
        text += "string " + std::to_string(i + 1) + " = " + FileNoteName(s.semitone);
        // Offsets that round to zero at a tenth of a cent are left out, matching the precision
        // CentsText writes.
        if (std::round(s.cents * 10.0) != 0.0) text += " " + CentsText(s.cents);
        text += "\n";
    }
    return text;
}

std::string StringNoteName(const InstrumentString& string)
{
    // Unlike FileNoteName, this follows the read-out's current name style and transposition.
    std::string name = GetNoteName(string.semitone, s_notes_name, s_transposition, true);
    // Written to a tenth of a cent, as in the file; less is no offset.
    if (std::round(string.cents * 10.0) == 0.0) return name;
    return name + CentsText(string.cents);
}

} // namespace Music
