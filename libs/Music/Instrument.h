#ifndef MUSIC_INSTRUMENT_H
#define MUSIC_INSTRUMENT_H

// An instrument and its tuning: the notes of its open strings, the note range
// and the threshold that suit it. Presets are files installed with the program
// (share/orfe/instruments); custom tunings are files of the same format in the
// user's data folder. One file per instrument, lines of `key = value`:
//
//   # Comments start with '#'.
//   id = guitar-drop-d            lower-case letters, digits and '-'
//   name = Guitar, drop D
//   low = B1                      the note range, notes with their octave
//   high = E6
//   threshold = -30               the volume threshold, dB
//   string 1 = E4                 from string 1 (the thinnest on a guitar),
//   string 2 = B3 -1.5            each with an optional offset in cents
//
// The reader refuses anything else with a message naming the file and the line,
// so that one bad file is skipped and the others still load.
//
// Threads: any; nothing here is shared.

#include <string>
#include <vector>

namespace Music {

struct InstrumentString
{
    int semitone = 0;   // the note, semitones from A4
    double cents = 0.0; // offset from the note in the temperament, cents
};

struct Instrument
{
    std::string id;
    std::string name;
    std::vector<InstrumentString> strings; // string 1 first
    int min_ht = 0, max_ht = 0;            // note range, semitones from A4
    double threshold_db = 0.0;
    std::string path; // the file it was read from; empty for text
};

// Offsets beyond this are another note, written as such.
constexpr double MAX_STRING_OFFSET_CENTS = 100.0;
// More strings than any instrument here has (a 12-string guitar, a harp guitar).
constexpr int MAX_STRINGS = 24;

// Parses the text of an instrument file. `source` names it in messages. On
// failure returns false and sets `error` to one line "SOURCE:LINE: why" (the
// line is left out for a fault of the whole file, such as a missing key).
bool ParseInstrument(const std::string& text, const std::string& source, Instrument& instrument,
                     std::string& error);
// Reads one file (at most 64 KiB); the same messages.
bool ReadInstrument(const std::string& path, Instrument& instrument, std::string& error);

// Every instrument file (*.conf) of a folder, sorted by id. A bad file, or a
// second file with an id already taken, is skipped with a message in `errors`.
std::vector<Instrument> InstrumentsIn(const std::string& directory, std::vector<std::string>& errors);

// The presets' folder: $ORFE_INSTRUMENTS_DIR when set (a build tree, the tests),
// otherwise share/orfe/instruments under the installation prefix.
std::string InstalledInstrumentsDirectory();
// The user's custom tunings: orfe/instruments in the XDG data folder.
std::string CustomInstrumentsDirectory();

// The custom tunings, then the presets whose id no custom tuning took, each
// group sorted by id; faults as InstrumentsIn gives them.
std::vector<Instrument> AllInstruments(std::vector<std::string>& errors);

// An instrument named on a command line: a file when the text holds a '/' or
// ends in ".conf", otherwise an id, looked up among the custom tunings first
// (a user's own version of a preset wins), then the presets.
bool FindInstrument(const std::string& id_or_path, Instrument& instrument, std::string& error);

// The text of an instrument file that ParseInstrument reads back as
// `instrument` (its path aside): notes in letters with '#' and 'b', offsets to
// a tenth of a cent.
std::string InstrumentFileText(const Instrument& instrument);
// A note (semitones from A4) as the files write it, whatever names the read-out
// uses: "E2", "F#3", "Bb2".
std::string FileNoteName(int ht);

// A string's note as the read-out writes it: "E2", "B3-1.5".
std::string StringNoteName(const InstrumentString& string);

} // namespace Music

#endif
