/*
 * Builds the one table of analysis settings, the lookup of a row by `Setting`, and the analyser's
 * --help text. The table is built once, at the first call, in a function-local static. `Row`
 * indexes it by the enum's value, which relies on each row lying at the position of its id.
 * `OptionsHelp` walks only the rows that have a flag and formats one aligned line for each.
 */
#include "SettingsSchema.h"

#include "DetectorRegistry.h"

#include <algorithm>
#include <cassert>
#include <cstdio>

namespace Music {

namespace {

// The Detector choice's words are the registry's ids in its order, so factory index 0 names the
// first detector `Detectors()` returns. The registry is read only once, when the table is built.
std::vector<std::string> DetectorIds()
{
    std::vector<std::string> ids;
    for (const DetectorInfo& d : Detectors())
        ids.emplace_back(d.id);
    return ids;
}

// %g gives the shortest form up to six significant digits: 440 gives "440", -0.5 gives "-0.5",
// 2000 gives "2000".
std::string Number(double v)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

} // namespace

const std::vector<SettingRow>& AnalysisSchema()
{
    using S = SettingRow;
    // The lambda runs once; every later call returns the same vector. The check that each row's id
    // equals its position exists only in builds with assertions, yet `Row` depends on it in every
    // build.
    static const std::vector<SettingRow> schema = [] {
        // clang-format off
        // id, key, flag, kind, factory, min, max, unit, choices, metavar, help, factory_text, zero
        std::vector<SettingRow> rows = {
            {Setting::RefreshTime, "ui_spinRefreshTime", "--refresh-ms", S::Integer, 20, 1, 2000, "ms", {},
             "N", "analysis period", nullptr, nullptr},
            {Setting::AFreq, "ui_spinAFreq", "--a4", S::Real, 440, 220, 880, "Hz", {},
             "F", "reference frequency of A4", nullptr, nullptr},
            {Setting::AOffsetEnabled, "ui_chkShowA4Offset", nullptr, S::Switch, 0, 0, 1, "", {},
             nullptr, nullptr, nullptr, nullptr},
            {Setting::AOffset, "ui_spinA3Offset", "--offset-cents", S::Real, 0, -50, 50, "cents", {},
             "C", "offset from the reference", nullptr, nullptr},
            {Setting::Tuning, "ui_cbTuning", "--tuning", S::Choice, 0, 0, 0, "",
             {"chromatic", "werckmeister3", "kirnberger3", "diatonic", "meantone"},
             "T", nullptr, nullptr, nullptr},
            // Semitones above C; the analyser also takes the flats (Db, Eb, Gb, Ab, Bb).
            {Setting::TemperamentKey, "ui_cbTemperamentKey", "--temperament-key", S::Choice, 0, 0, 0, "",
             {"C", "C#", "D", "Eb", "E", "F", "F#", "G", "Ab", "A", "Bb", "B"},
             "K", "the key of --tuning, C# or Db alike", nullptr, nullptr},
            {Setting::NotesName, "ui_cbNotesName", "--names", S::Choice, 0, 0, 0, "",
             {"anglo", "latin", "german", "hindustani", "byzantine"},
             "S", nullptr, nullptr, nullptr},
            {Setting::Transposition, "ui_spinTransposition", "--transposition", S::Integer, 0, -96, 96, "semitones", {},
             "N", "transposition of note names", nullptr, nullptr},
            {Setting::MinHT, "ui_spinMinHT", "--min-ht", S::Integer, -36, -96, 96, "", {},
             "N", "lowest semitone of the note range from A4", nullptr, nullptr},
            {Setting::MaxHT, "ui_spinMaxHT", "--max-ht", S::Integer, 48, -96, 96, "", {},
             "N", "highest semitone of the note range", nullptr, nullptr},
            {Setting::RangeFilter, "ui_grpRangeFiltering", "--range-filter", S::Choice, 0, 0, 0, "",
             {"rectangular", "none"},
             "F", nullptr, nullptr, nullptr},
            {Setting::VolumeThreshold, "ui_spinVolumeTreshold", "--threshold-db", S::Real, -28, -100, 0, "dB", {},
             "V", "volume threshold (or auto: from the noise floor)", nullptr, nullptr},
            {Setting::AutoThreshold, "ui_chkAutoThreshold", nullptr, S::Switch, 0, 0, 1, "", {},
             nullptr, nullptr, nullptr, nullptr},
            {Setting::WindowFactor, "ui_spinWindowSizeFactor", "--window-factor", S::Integer, 4, 1, 8, "", {},
             "N", "detector window size factor", nullptr, nullptr},
            {Setting::Detector, "ui_cbDetector", "--detector", S::Choice, 0, 0, 0, "", DetectorIds(),
             "D", "partials refines its own estimate: --refinement is not used", nullptr, nullptr},
            {Setting::UseAudibility, "ui_chkAlgoUseSubHarmTresh", nullptr, S::Switch, 0, 0, 1, "", {},
             nullptr, nullptr, nullptr, nullptr},
            {Setting::Audibility, "ui_spinCombedFFTAudibilityRatio", "--audibility-db", S::Real, 15, 0, 100, "dB", {},
             "R", "use the sub-harmonic audibility ratio R", "off", nullptr},
            {Setting::Refinement, "up_grpFreqRefinement", "--refinement", S::Choice, 0, 0, 0, "",
             {"time", "frequency", "none"},
             "M", nullptr, nullptr, nullptr},
            {Setting::Periods, "ui_spinTimeRefinMaxPeriod", "--periods", S::Integer, 4, 1, 64, "", {},
             "N", "periods of the time-domain refinement", nullptr, nullptr},
            {Setting::Harmonics, "ui_spinFreqRefinMaxHarm", "--harmonics", S::Integer, 8, 1, 64, "", {},
             "N", "harmonics of the frequency-domain refinement", nullptr, nullptr},
            {Setting::Quantizer, "ui_grpQuantizer", nullptr, S::Switch, 1, 0, 1, "", {},
             nullptr, nullptr, nullptr, nullptr},
            {Setting::Latency, "ui_spinErrorLatency", "--latency-ms", S::Integer, 125, 1, 4000, "ms", {},
             "N", "quantizer latency", nullptr, "0 takes every estimate as it comes"},
            // Shown and set in the captured sound view, whose span it is.
            {Setting::BufferDuration, "spinDuration", nullptr, S::Integer, 10000, 20, 120000, "ms", {},
             nullptr, nullptr, nullptr, nullptr},
        };
        // clang-format on
        for (size_t i = 0; i < rows.size(); ++i)
            assert(int(rows[i].id) == int(i));
        return rows;
    }();
    return schema;
}

const SettingRow& Row(Setting id)
{
    // The enum's value is the row's position; there is no other lookup and no bounds check.
    return AnalysisSchema()[size_t(id)];
}

std::string OptionsHelp()
{
    std::string text;
    for (const SettingRow& s : AnalysisSchema()) {
        // Rows without a flag, such as the switches and BufferDuration, are dialog-only and left
        // out of --help.
        if (!s.flag) continue;
        std::string head = std::string("  ") + s.flag + " " + s.metavar;
        // The head is padded to 24 characters so the descriptions line up, and always gets at
        // least one space: "  --a4 F" (8 characters) grows to 24.
        head.resize(std::max<size_t>(head.size() + 1, 24), ' ');
        std::string body;
        if (s.kind == SettingRow::Choice) {
            for (const std::string& c : s.choices)
                body += (body.empty() ? "" : "|") + c;
            // For --refinement this gives "time|frequency|none (time)". The factory value must be
            // a valid index into the choices.
            body += " (" + s.choices[size_t(s.factory)] + ")";
            if (s.help) body += "; " + std::string(s.help);
        } else {
            // Numeric rows that have a flag must carry help, since it is read without a null
            // check. With `zero` set the range starts at 0: Latency reads "quantizer latency,
            // 0..4000 ms; 0 takes every estimate as it comes (125)".
            body = std::string(s.help) + ", " + Number(s.zero ? 0 : s.min) + ".." + Number(s.max);
            if (*s.unit) body += std::string(" ") + s.unit;
            if (s.zero) body += std::string("; ") + s.zero;
            // factory_text replaces the number: Audibility ends "0..100 dB (off)" instead of
            // "(15)".
            body += " (" + (s.factory_text ? std::string(s.factory_text) : Number(s.factory)) + ")";
        }
        text += head + body + "\n";
    }
    return text;
}

} // namespace Music
