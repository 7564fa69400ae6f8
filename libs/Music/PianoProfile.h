#ifndef MUSIC_PIANOPROFILE_H
#define MUSIC_PIANOPROFILE_H

// One piano's measured keys: the first partial f1, the inharmonicity B and the
// confidence of each key measured, kept as a text file in the user's data
// folder (orfe/pianos/NAME.piano), one file per piano:
//
//   # Comments start with '#'.
//   name = Grand, hall 2
//   A0 = 27.431 0.000412 0.87     key = f1 (Hz), B, confidence
//   C#4 = 277.30 0.000391 1.9     keys A0 to C8, sharps written with '#'
//
// The reader refuses anything else with "SOURCE:LINE: why".
//
// The keys not measured get their B from their measured neighbours, on the log
// scale; beyond the lowest and the highest measured key, B follows the shape of
// a typical piano (TypicalInharmonicity). For that the profile needs at least
// one key in every octave of the keyboard.
//
// Threads: any; nothing here is shared.

#include "PianoMeasure.h"

#include <array>
#include <map>
#include <string>

namespace Music {

constexpr int PIANO_KEYS = 88;
// Key 49 is A4; key 1 A0, key 88 C8.
constexpr int PIANO_A4_KEY = 49;

// "A0", "A#0", ... "C8": the key's note with '#' for sharps; empty outside 1..88.
std::string PianoKeyName(int key);
// The key a note names ("C#4", "Db4"), or 0 when it is no key of the piano.
int PianoKeyOf(const std::string& note);
// The key nearest to `freq` Hz in equal temperament from A4 = `a4` Hz, 0 beyond the keyboard.
int NearestPianoKey(double freq, double a4);
// Equal temperament from A4 = `a4` Hz.
double EqualTemperedKey(int key, double a4);

// B of a typical piano's key (Young, 1952; Conklin, 1996): lowest, near 1e-4,
// in the lower middle register where the wound strings end, rising towards the
// bass (short wound strings) and, steeper, towards the treble (to about 1e-2).
double TypicalInharmonicity(int key);

struct PianoProfile
{
    std::string name;
    std::map<int, PianoMeasurement> keys; // key (1..88) -> its averaged measurements

    // Averages a measurement into the key's (a measurement that is not valid is dropped).
    void add(int key, const PianoMeasurement& m);
    // B of all 88 keys (index 0 is key 1): measured, interpolated on log B
    // between measured keys, or extrapolated along TypicalInharmonicity.
    // False with a one-line `error` naming the octaves that hold no measured key.
    bool inharmonicity(std::array<double, PIANO_KEYS>& B, std::string& error) const;
};

// Reads a profile's text; `source` names it in messages ("SOURCE:LINE: why",
// without the line for a fault of the whole text such as a missing name).
bool ParsePianoProfile(const std::string& text, const std::string& source, PianoProfile& profile,
                       std::string& error);
// Reads one file (at most 64 KiB); the same messages.
bool ReadPianoProfile(const std::string& path, PianoProfile& profile, std::string& error);
// The text ParsePianoProfile reads back as the same profile.
std::string FormatPianoProfile(const PianoProfile& profile);
// Writes the profile to `path`, creating its folder; false with a one-line error.
bool WritePianoProfile(const std::string& path, const PianoProfile& profile, std::string& error);

// orfe/pianos in the XDG data folder.
std::string PianoProfilesDirectory();
// The file of the piano named `name` there: the name with every character
// other than a letter, a digit, '-' or '_' turned into '-', then ".piano".
std::string PianoProfilePath(const std::string& name);

} // namespace Music

#endif
