/*
 * Converts between key numbers, note names and equal-tempered frequencies, fills in B for all 88
 * keys from the keys actually measured, and stores a profile as key = value text through Qt's file
 * classes. Measurements gather in PianoProfile::keys through add, which merges repeated readings
 * of one key. inharmonicity needs a measured key in each of seven octave groups before it
 * interpolates. ParsePianoProfile builds into a local profile and assigns it only on success, so a
 * failed read leaves the caller's profile as it was.
 */
#include "PianoProfile.h"

#include "Music.h"
#include "TextLines.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QSaveFile>
#include <QtCore/QStandardPaths>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <sstream>

namespace Music {

namespace {

// ReadPianoProfile reads one byte more than this, so a longer file is detected without reading all
// of it.
constexpr qint64 MAX_FILE_BYTES = 64 * 1024;
// Keys of one octave for the coverage check; the last one takes the four keys above it.
constexpr int OCTAVES = 7;

// Octave 0 is keys 1-12 (A0-G#1); octave 6 runs from 73 to 88 (A6-C8), so the seven groups cover
// every key exactly once.
int OctaveFirstKey(int octave) { return 12 * octave + 1; }
int OctaveLastKey(int octave) { return octave == OCTAVES - 1 ? PIANO_KEYS : 12 * octave + 12; }

} // namespace

// Key 40: n = 3 gives "C", (40 + 8) / 12 = 4, so "C4"; key 39 gives "B" and 47 / 12 = 3, so "B3".
std::string PianoKeyName(int key)
{
    static const char* const names[12] = {"A", "A#", "B", "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#"};
    if (key < 1 || key > PIANO_KEYS) return std::string();
    const int n = (key - 1) % 12;
    // Octave numbers change at C.
    return names[n] + std::to_string((key + 8) / 12);
}

int PianoKeyOf(const std::string& note)
{
    int ht = 0;
    // ht counts semitones from A4, since A4 is key 49.
    if (!ParseNoteName(note, ht)) return 0;
    const int key = ht + PIANO_A4_KEY;
    return key >= 1 && key <= PIANO_KEYS ? key : 0;
}

int NearestPianoKey(double freq, double a4)
{
    // Rejects zero, negative and NaN input, and ratios that overflow to infinity.
    if (!(freq > 0) || !(a4 > 0) || !std::isfinite(freq / a4)) return 0;
    // 261.63 Hz at a4 = 440: 12 log2(0.5946) = -9.0, so key 40 (C4).
    const double key = std::round(12.0 * std::log2(freq / a4)) + PIANO_A4_KEY;
    return key >= 1 && key <= PIANO_KEYS ? int(key) : 0;
}

double EqualTemperedKey(int key, double a4) { return a4 * std::exp2((key - PIANO_A4_KEY) / 12.0); }

double TypicalInharmonicity(int key)
{
    // Two exponentials in the key number, one falling from the bass and one
    // rising to the treble (the two-line model of log B): about 3.5e-4 at A0,
    // 9e-5 at A2, 3.2e-4 at A4, 1.2e-2 at C8.
    return 3.5e-4 * std::exp(-0.08 * (key - 1)) + 1.4e-4 * std::exp(0.092 * (key - 40));
}

void PianoProfile::add(int key, const PianoMeasurement& m)
{
    if (key < 1 || key > PIANO_KEYS || !m.valid()) return;
    // The first add creates an empty entry through operator[]; that entry is not valid, so merge
    // copies the measurement in whole.
    keys[key].merge(m);
}

bool PianoProfile::inharmonicity(std::array<double, PIANO_KEYS>& B, std::string& error) const
{
    std::string missing;
    for (int o = 0; o < OCTAVES; ++o) {
        const auto in = keys.lower_bound(OctaveFirstKey(o));
        // lower_bound finds the first measured key at or above the group's first key; the group is
        // covered only if that key is no higher than the group's last key.
        if (in == keys.end() || in->first > OctaveLastKey(o))
            missing += (missing.empty() ? "" : ", ") + PianoKeyName(OctaveFirstKey(o)) + "-" +
                       PianoKeyName(OctaveLastKey(o));
    }
    if (!missing.empty()) {
        error = "no key measured in " + missing + " (a curve needs at least one key in every octave)";
        return false;
    }
    // The coverage check guarantees at least one measured key, so begin and rbegin are safe here.
    const int first = keys.begin()->first, last = keys.rbegin()->first;
    auto logB = [&](int key) { return std::log(keys.at(key).B); };
    auto typical = [](int key) { return std::log(TypicalInharmonicity(key)); };
    auto below = keys.begin();
    for (int key = 1; key <= PIANO_KEYS; ++key) {
        double l;
        if (key <= first) {
            // Shifts the typical curve on the log scale so it passes through the measured end key.
            // Outside the measured keys it keeps only the typical shape.
            l = logB(first) + typical(key) - typical(first);
        } else if (key >= last) {
            l = logB(last) + typical(key) - typical(last);
        } else {
            // below only moves forward as key rises; because key < last, a later entry always
            // exists and the loop stops before end.
            while (std::next(below)->first <= key)
                ++below;
            const auto above = std::next(below);
            // Measured keys 40 and 52 with key 46: t = 0.5, so B is the geometric mean of their
            // two B's.
            const double t = double(key - below->first) / (above->first - below->first);
            l = (1.0 - t) * std::log(below->second.B) + t * std::log(above->second.B);
        }
        B[size_t(key - 1)] = std::exp(l);
    }
    return true;
}

bool ParsePianoProfile(const std::string& text, const std::string& source, PianoProfile& profile,
                       std::string& error)
{
    PianoProfile p;
    error.clear();
    KeyValueLines lines(text, source, error);
    // Indexed by key number, so "C#4" and "Db4" count as the same key and the second is refused.
    std::map<int, std::string> written; // key -> as first written, for a key spelt two ways
    std::string key, value;
    while (lines.next(key, value)) {
        if (key == "name") {
            if (value.size() > 200) return lines.fail("the name is longer than 200 bytes");
            p.name = value;
            continue;
        }
        const int k = PianoKeyOf(key);
        if (k == 0) return lines.fail("'" + key + "' is neither 'name' nor a key of the piano, A0 to C8");
        if (const auto first = written.find(k); first != written.end())
            return lines.fail("'" + key + "' is '" + first->second + "' again (first given on line " +
                              std::to_string(lines.lineOf(first->second)) + ")");
        written[k] = key;
        std::istringstream fields(value);
        std::string f1, B, confidence, extra;
        // A fourth field lands in extra; fewer than three fields leave confidence empty.
        fields >> f1 >> B >> confidence >> extra;
        PianoMeasurement m;
        if (confidence.empty() || !extra.empty())
            return lines.fail("expected three numbers after '" + key + " =' (f1 in Hz, B, confidence), found '" +
                              value + "'");
        // A key may be tuned far off, but not into another key's tritone.
        const double et = EqualTemperedKey(k, 440.0);
        // For A4 that window is 311.1 to 622.3 Hz, the whole open interval.
        if (!ParseFiniteNumber(f1, m.f1) || !(m.f1 > et / std::sqrt(2.0) && m.f1 < et * std::sqrt(2.0)))
            return lines.fail("the first partial '" + f1 + "' is not within a tritone of " + PianoKeyName(k));
        if (!ParseFiniteNumber(B, m.B) || !(m.B > 0.0 && m.B <= 0.1))
            return lines.fail("the inharmonicity '" + B + "' is not a number above 0, at most 0.1");
        if (!ParseFiniteNumber(confidence, m.confidence) || !(m.confidence > 0.0 && m.confidence <= 1000.0))
            return lines.fail("the confidence '" + confidence + "' is not a number above 0, at most 1000");
        p.keys[k] = m;
    }
    // error was cleared above, so anything in it now was set while reading the lines.
    if (!error.empty()) return false;
    if (p.name.empty()) return lines.fail("no 'name'");
    profile = p;
    return true;
}

bool ReadPianoProfile(const std::string& path, PianoProfile& profile, std::string& error)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) {
        error = path + ": " + file.errorString().toStdString();
        return false;
    }
    const QByteArray bytes = file.read(MAX_FILE_BYTES + 1);
    if (bytes.size() > MAX_FILE_BYTES) {
        error = path + ": larger than " + std::to_string(MAX_FILE_BYTES / 1024) + " KiB: not a piano profile";
        return false;
    }
    return ParsePianoProfile(bytes.toStdString(), path, profile, error);
}

std::string FormatPianoProfile(const PianoProfile& profile)
{
    std::string text = "# Piano profile: key = first partial (Hz), inharmonicity B, confidence\nname = " +
                       profile.name + "\n";
    char line[128];
    for (const auto& [key, m] : profile.keys) {
        // B is written to four significant digits, so a re-read profile holds B rounded to that
        // precision.
        std::snprintf(line, sizeof line, "%s = %.4f %.4g %.3g\n", PianoKeyName(key).c_str(), m.f1, m.B, m.confidence);
        text += line;
    }
    return text;
}

bool WritePianoProfile(const std::string& path, const PianoProfile& profile, std::string& error)
{
    const QString qpath = QString::fromStdString(path);
    QDir().mkpath(QFileInfo(qpath).absolutePath());
    // QSaveFile replaces the target only on commit, so a failed write leaves any existing file as
    // it was.
    QSaveFile file(qpath);
    const std::string text = FormatPianoProfile(profile);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.data(), qint64(text.size())) != qint64(text.size()) ||
        !file.commit()) {
        error = path + ": " + file.errorString().toStdString();
        return false;
    }
    return true;
}

std::string PianoProfilesDirectory()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation).toStdString() + "/orfe/pianos";
}

std::string PianoProfilePath(const std::string& name)
{
    std::string file = name;
    for (char& c : file)
        if (!std::isalnum((unsigned char)c) && c != '-' && c != '_') c = '-';
    return PianoProfilesDirectory() + "/" + file + ".piano";
}

} // namespace Music
