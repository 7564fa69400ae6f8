#ifndef MUSIC_MUSIC_H
#define MUSIC_MUSIC_H

// The process-wide pitch model: sampling rate, reference A, note range,
// temperament, transposition and note-name style, with the conversions between
// frequency, semitone index and note name that the whole program shares.
// Semitone 0 is the reference A (named A4); octave numbers change at C.
// Everything here is used from the interface thread only.

#include <string>
#include <vector>

namespace Music {

// Fixed underlying types: values outside the lists (from a stored setting, say) are
// representable and handled, not undefined.
enum Tuning : int { CHROMATIC = 0, WERCKMEISTER3 = 1, KIRNBERGER3 = 2, DIATONIC = 3, MEANTONE = 4 };
enum NotesName : int {
    LOCAL_ANGLO = 0,
    LOCAL_LATIN = 1,
    LOCAL_GERMAN = 2,
    LOCAL_HINDUSTANI = 3,
    LOCAL_BYZANTINE = 4
};

// Base of the objects told about changes of sampling rate, reference frequency
// and note range. Construction registers, destruction unregisters.
class SettingsListener
{
public:
    SettingsListener();
    SettingsListener(const SettingsListener&) = delete;
    SettingsListener& operator=(const SettingsListener&) = delete;
    virtual void samplingRateChanged() {}
    virtual void AFreqChanged() {}
    virtual void semitoneBoundsChanged() {}
    virtual ~SettingsListener();
};

void AddSettingsListener(SettingsListener* listener);
void RemoveSettingsListener(SettingsListener* listener);

int GetSamplingRate();
void SetSamplingRate(int rate);
double GetAFreq();
void SetAFreq(double freq);
int GetSemitoneMin();
int GetSemitoneMax();
void SetSemitoneBounds(int min, int max);
Tuning GetTuning();
void SetTuning(Tuning tuning);
// The key of the temperament: its tonic, in semitones above C (0 = C .. 11 = B).
// The temperaments are written for C; in key K each one is the C table moved up
// K semitones, so that the intervals C had are now K's. A4 stays the anchor in
// every key (TunedFreq(0) is always the reference frequency): a musician who
// changes key keeps the A everyone tunes to, and the other notes move around it.
// A value outside 0..11 is taken as C. Equal temperament is the same in every key.
int GetTemperamentKey();
void SetTemperamentKey(int key);
// Ratio to A4 of the note `ht` semitones from A4 in a temperament taken in `key`,
// whatever the pitch model holds. Equal temperament (and any value outside the
// list) gives 2^(ht/12).
double TemperamentRatio(Tuning tuning, int key, int ht);

// Frequency ratio of the note i semitones above A within one octave (i = 0..12), in
// the temperament's key.
extern double s_tuning_ratios[13];
extern int s_transposition;
extern NotesName s_notes_name;

// 12 / ln 2
constexpr double SEMITONE_FACTOR = 17.312340490667562;

double FreqToSemitone(double freq);
double SemitoneToFreq(double ht);
int NearestSemitone(double freq);
double TunedFreq(int ht);
// The index returned by NearestSemitone when there is no note (freq <= 1 Hz).
constexpr int NO_SEMITONE = -1000;

std::string GetNoteName(int ht, NotesName style, int transposition, bool show_octave);
// A note written as musicians write it on the command line: a letter A to G, an
// optional # or b, then the octave ("C4", "F#3", "Bb2"), as semitones from A4. False
// for anything else (octaves -10 to 20).
bool ParseNoteName(const std::string& text, int& ht);
// A note without octave as above ("C", "F#", "Bb"), as semitones above C (0..11).
bool ParsePitchClass(const std::string& text, int& pitch_class);

// Hann window of n points scaled by 2/(n-1), so that its values sum to about 1.
std::vector<double> HannWindow(int n);

} // namespace Music

#endif
