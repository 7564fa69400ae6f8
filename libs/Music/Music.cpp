/*
 * Holds the pitch model in file-local state and converts between frequency, semitone index and
 * note name. The setters for sampling rate, reference A and note range store the value and then
 * call the matching handler of each registered SettingsListener. The tuning and key setters notify
 * no one; they rebuild s_tuning_ratios from the temperament tables, which NearestSemitone and
 * TunedFreq read for the unequal temperaments. Listeners join the registry when constructed and
 * leave it when destroyed.
 */
#include "Music.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace Music {

namespace {

int s_sampling_rate = -1;
double s_AFreq = 440.0;
int s_semitone_min = -48;
int s_semitone_max = 48;
Tuning s_tuning = CHROMATIC;
int s_temperament_key = 0;

std::vector<SettingsListener*>& listeners()
{
    // A function-local static, so the registry exists before its first use, even by a listener
    // built during static initialisation.
    static std::vector<SettingsListener*> registry;
    return registry;
}

template <typename Handler> void notify(Handler handler)
{
    // A copy, so that a listener created or destroyed by a handler cannot
    // invalidate the walk.
    const std::vector<SettingsListener*> current = listeners();
    for (SettingsListener* l : current)
        if (std::find(listeners().begin(), listeners().end(), l) != listeners().end()) (l->*handler)();
}

// One row per Tuning value, indexed by semitones above C from 0 to 12. Row 0 stays zero because
// TemperamentRatio computes equal temperament without it.
const double k_ratios[5][13] = {
    {},
    {1.0, 1.06425952556, 1.125, 1.19729196625, 1.26134462288, 1.33785800438, 1.41901270074, 1.5,
     1.59638928833, 1.68179283051, 1.78986403988, 1.89201693432, 2.0},
    {1.0, 1.06335913331, 1.12151158592, 1.19627902498, 1.26027749133, 1.33748060995, 1.41781217775,
     1.49534878122, 1.59503869997, 1.68036998845, 1.788854382, 1.890416237, 2.0},
    {1.0, 16.0 / 15.0, 9.0 / 8.0, 6.0 / 5.0, 5.0 / 4.0, 27.0 / 20.0, 36.0 / 25.0, 3.0 / 2.0, 8.0 / 5.0,
     27.0 / 16.0, 9.0 / 5.0, 15.0 / 8.0, 2.0},
    {1.0, 1.06998448796, 1.11803398875, 1.19627902498, 1.25, 1.33748060995, 1.4310835056, 1.49534878122, 1.6,
     1.67185076244, 1.788854382, 1.86918597653, 2.0},
};

} // namespace

// Starts as equal temperament; LoadTuningRatios overwrites it for the other tunings.
double s_tuning_ratios[13] = {1.0,
                              1.0594630943592953,
                              1.122462048309373,
                              1.189207115002721,
                              1.2599210498948732,
                              1.3348398541700344,
                              1.4142135623730951,
                              1.4983070768766815,
                              1.5874010519681994,
                              1.681792830507429,
                              1.7817974362806785,
                              1.8877486253633868,
                              2.0};
int s_transposition = 0;
NotesName s_notes_name = LOCAL_ANGLO;

SettingsListener::SettingsListener()
{
    // Pushed without the duplicate check that AddSettingsListener makes; removal drops every copy
    // in any case.
    listeners().push_back(this);
}
SettingsListener::~SettingsListener()
{
    RemoveSettingsListener(this);
}

void AddSettingsListener(SettingsListener* listener)
{
    auto& r = listeners();
    if (std::find(r.begin(), r.end(), listener) == r.end()) r.push_back(listener);
}

void RemoveSettingsListener(SettingsListener* listener)
{
    auto& r = listeners();
    r.erase(std::remove(r.begin(), r.end(), listener), r.end());
}

int GetSamplingRate()
{
    return s_sampling_rate;
}
void SetSamplingRate(int rate)
{
    s_sampling_rate = rate;
    // Listeners are called even when the value did not change.
    notify(&SettingsListener::samplingRateChanged);
}

double GetAFreq()
{
    return s_AFreq;
}
void SetAFreq(double freq)
{
    s_AFreq = freq;
    notify(&SettingsListener::AFreqChanged);
}

int GetSemitoneMin()
{
    return s_semitone_min;
}
int GetSemitoneMax()
{
    return s_semitone_max;
}
void SetSemitoneBounds(int min, int max)
{
    s_semitone_min = min;
    s_semitone_max = max;
    notify(&SettingsListener::semitoneBoundsChanged);
}

Tuning GetTuning()
{
    return s_tuning;
}
namespace {

// Equal temperament leaves the table as it was: readers look at it only for the others.
void LoadTuningRatios()
{
    const int t = int(s_tuning);
    if (t < 1 || t > 4) return;
    for (int i = 0; i <= 12; ++i)
        s_tuning_ratios[i] = TemperamentRatio(s_tuning, s_temperament_key, i);
}

} // namespace

void SetTuning(Tuning tuning)
{
    s_tuning = tuning;
    LoadTuningRatios();
}

int GetTemperamentKey()
{
    return s_temperament_key;
}
void SetTemperamentKey(int key)
{
    // Any key outside 0..11 becomes C.
    s_temperament_key = key >= 0 && key <= 11 ? key : 0;
    LoadTuningRatios();
}

double TemperamentRatio(Tuning tuning, int key, int ht)
{
    const int t = int(tuning);
    if (t < 1 || t > 4) return std::pow(2.0, ht / 12.0);
    if (key < 0 || key > 11) key = 0;
    // Floor, not truncation, so negative values fall into the octave below: ht = -1 gives octave
    // -1 and index 11.
    const int octave = int(std::floor(ht / 12.0));
    const int index = ht - 12 * octave;
    // In key K the note i semitones above A plays the part that the note K
    // semitones lower plays in C; A itself plays the part of `a`, and the ratio
    // is the C table's interval from `a` to that note. In C (a = 0) these are
    // the table's own values, exactly.
    const int a = (12 - key) % 12;
    // Example in key 3: a = 9. Then ht = 5 gives j = 14, so the ratio is 2·r[2]/r[9]. And ht = -1
    // gives j = 20, so 2·r[8]/r[9], halved by the octave.
    const int j = a + index;
    const double* r = k_ratios[t];
    return std::ldexp(j < 12 ? r[j] / r[a] : 2.0 * r[j - 12] / r[a], octave);
}

double FreqToSemitone(double freq)
{
    // Equals 12·log2(freq/A); a zero or negative freq gives -inf or NaN, which the chromatic
    // branch of NearestSemitone catches.
    return std::log(freq / s_AFreq) * SEMITONE_FACTOR;
}

double SemitoneToFreq(double ht)
{
    return s_AFreq * std::pow(2.0, ht / 12.0);
}

int NearestSemitone(double freq)
{
    if (s_tuning == CHROMATIC) {
        const double a = FreqToSemitone(freq);
        if (!std::isfinite(a)) return NO_SEMITONE;
        // Halves round away from zero: 2.5 becomes 3 and -2.5 becomes -3.
        if (a > 0) return int(std::trunc(a + 0.5));
        if (a < 0) return int(std::trunc(a - 0.5));
        return 0;
    }
    // These checks also let the folding loops end: an infinite frequency or a zero reference would
    // keep them running.
    if (!(freq > 1.0) || !std::isfinite(freq) || !(s_AFreq > 0)) return NO_SEMITONE;

    int octave = 0;
    double f = freq;
    // Folds the frequency into [A, 2A) while counting octaves, so one octave of ratios serves
    // every note.
    while (s_AFreq > f) {
        f *= 2;
        --octave;
    }
    while (f >= 2 * s_AFreq) {
        f /= 2;
        ++octave;
    }
    const double r = f / s_AFreq;

    // The defaults cover a ratio at or above the 11th entry, which the search below never finds.
    int lower = 11;
    double upper = s_tuning_ratios[12];
    if (r < s_tuning_ratios[1]) {
        lower = 0;
        upper = s_tuning_ratios[1];
    } else {
        for (int i = 2; i <= 11; ++i)
            if (s_tuning_ratios[i] > r) {
                lower = i - 1;
                upper = s_tuning_ratios[i];
                break;
            }
    }
    // The neighbour with the smaller ratio to r is nearer in cents; a tie goes up. Index 12 is the
    // next octave's A, which adding 12·octave still names correctly.
    const int index = (upper / r > r / s_tuning_ratios[lower]) ? lower : lower + 1;
    return index + 12 * octave;
}

double TunedFreq(int ht)
{
    if (s_tuning == CHROMATIC) return s_AFreq * std::pow(2.0, ht / 12.0);
    const int octave = int(std::floor(ht / 12.0));
    const int index = ht - 12 * octave;
    // Reads the table as LoadTuningRatios last filled it for the current tuning and key.
    return s_AFreq * std::pow(2.0, octave) * s_tuning_ratios[index];
}

std::string GetNoteName(int ht, NotesName style, int transposition, bool show_octave)
{
    static const char* const names[5][12] = {
        {"A", "B\u266D", "B", "C", "C\u266F", "D", "E\u266D", "E", "F", "F\u266F", "G", "G\u266F"},
        {"La", "Si\u266D", "Si", "Do", "Do\u266F", "Re", "Mi\u266D", "Mi", "Fa", "Fa\u266F", "Sol",
         "Sol\u266F"},
        {"A", "B", "H", "C", "C\u266F", "D", "E\u266D", "E", "F", "F\u266F", "G", "G\u266F"},
        {"D", "n", "N", "S", "r", "R", "g", "G", "m", "M", "P", "d"},
        {"Ke", "Zo\u266D", "Zo", "Ni", "Ni\u266F", "Pa", "Vou\u266D", "Vou", "Ga", "Ga\u266F", "Di",
         "Di\u266F"},
    };
    const int s = int(style);
    // A style outside the list gets a fixed marker name instead of an index into the table.
    if (s < 0 || s > 4) return "Th#1138";

    // Fold in 64 bits with a division, so that any int (even the no-note
    // index or a huge transposition) is named without a long loop or overflow.
    const long long n0 = (long long)ht + transposition;
    // Floor division: n0 = -1 gives shift -1 and n = 11, which is G♯ with octave 3 + 1 = 4; n0 =
    // -13 gives G♯3.
    long long shift = n0 >= 0 ? n0 / 12 : -((-n0 + 11) / 12);
    const int n = int(n0 - 12 * shift);
    long long octave = 4 + shift;
    std::string name = names[s][n];
    if (show_octave) name += std::to_string(n > 2 ? octave + 1 : octave);
    return name;
}

std::vector<double> HannWindow(int n)
{
    std::vector<double> w(n > 0 ? size_t(n) : 0);
    if (n == 1) {
        w[0] = 1.0; // a one-point window cannot be scaled by 2/(n-1)
        return w;
    }
    for (int j = 0; j < n; ++j)
        w[j] = (1.0 - std::cos(2.0 * M_PI * j / (n - 1))) / (n - 1);
    return w;
}

} // namespace Music

bool Music::ParseNoteName(const std::string& text, int& ht)
{
    // The pitch class is one letter, or two characters when the second is # or b; the rest is the
    // octave.
    const size_t i = (text.size() > 1 && (text[1] == '#' || text[1] == 'b')) ? 2 : 1;
    int c = 0;
    if (!ParsePitchClass(text.substr(0, i), c)) return false;
    // Cb and B# keep the octave of their letter.
    const int n = c - 9 + (text.compare(0, 2, "Cb") == 0 ? -12 : text.compare(0, 2, "B#") == 0 ? 12 : 0);
    const std::string octave = text.substr(i);
    // Up to three characters, and the range check then limits the octave to -10..20; "E" alone
    // fails here.
    if (octave.empty() || octave.size() > 3) return false;
    char* end = nullptr;
    const long o = std::strtol(octave.c_str(), &end, 10);
    if (*end != '\0' || o < -10 || o > 20) return false;
    // Example "Bb2": c = 10, n = 1, ht = 1 + 12·(2 - 4) = -23. "Cb4" gives n = 11 - 9 - 12 = -10,
    // the B below C4.
    ht = n + 12 * (int(o) - 4);
    return true;
}

bool Music::ParsePitchClass(const std::string& text, int& pitch_class)
{
    static const std::string letters = "CDEFGAB";
    static const int from_c[] = {0, 2, 4, 5, 7, 9, 11};
    if (text.empty() || text.size() > 2 || letters.find(text[0]) == std::string::npos) return false;
    int n = from_c[letters.find(text[0])];
    if (text.size() == 2) {
        if (text[1] != '#' && text[1] != 'b') return false;
        n += text[1] == '#' ? 1 : -1;
    }
    // Folds an accidental below C back into range: "Cb" is -1, stored as 11.
    pitch_class = (n + 12) % 12;
    return true;
}
