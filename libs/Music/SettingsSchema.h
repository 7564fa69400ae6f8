#ifndef MUSIC_SETTINGSSCHEMA_H
#define MUSIC_SETTINGSSCHEMA_H

// The analysis settings, one row each: the key (the object name of the control
// that shows it, which is also its settings key), the factory value, the range,
// the unit and the offline analyser's option. The dialog's layout, the analysis
// settings' defaults, the analyser's option parsing and its --help all read
// this table, so a factory value or a range is written once.

#include <string>
#include <vector>

namespace Music {

enum class Setting {
    RefreshTime,
    AFreq,
    AOffsetEnabled,
    AOffset,
    Tuning,
    TemperamentKey,
    NotesName,
    Transposition,
    MinHT,
    MaxHT,
    RangeFilter,
    VolumeThreshold,
    AutoThreshold,
    WindowFactor,
    Detector,
    UseAudibility,
    Audibility,
    Refinement,
    Periods,
    Harmonics,
    Quantizer,
    Latency,
    BufferDuration,
};

struct SettingRow
{
    enum Kind { Integer, Real, Choice, Switch };

    Setting id;
    const char* key;  // object name of the control, and settings key
    const char* flag; // the analyser's option, or null when it has none
    Kind kind;
    // Integer and Real: the value; Choice: the index of the choice; Switch: 0 or 1.
    double factory;
    double min, max;  // Integer and Real
    const char* unit; // "ms", "Hz", "dB", "cents", "semitones", or ""
    // Choice: the command-line words, in the dialog's order.
    std::vector<std::string> choices;
    // For --help: the value's placeholder, one line saying what it is, the
    // factory value as written there when it is not the number (null: the
    // number), and what 0 means on the command line, where 0 lies below the
    // dialog's range (null: 0 is only a value like any other).
    const char* metavar;
    const char* help;
    const char* factory_text;
    const char* zero;
};

// Every row, in the order of `Setting`.
const std::vector<SettingRow>& AnalysisSchema();
const SettingRow& Row(Setting id);
inline double Factory(Setting id)
{
    return Row(id).factory;
}

// The rows with an option, as --help lists them (one line each, ended).
std::string OptionsHelp();

} // namespace Music

#endif
