#include "PitchEvidence.h"

#include <algorithm>
#include <cmath>

namespace Music {

namespace {

// A partial that counts as evidence has at least this share of the strongest
// component (-20 dB): well above a Hann window's leakage half a partial away.
constexpr double k_evidence_share = 0.1;
// Below this share (-20 dB) the fundamental and its octave are taken as not
// sounding: a weak fundamental (a low string, a small loudspeaker) keeps at
// least its octave above it.
constexpr double k_absent_share = 0.1;
// Below this share (-30 dB) a partial is taken as not sounding at all.
constexpr double k_silent_share = 0.0316;
// A peak of this share (-14 dB) that is no partial of the estimate is
// another note's.
constexpr double k_unexplained_share = 0.2;
// How far a partial may lie from its rank's multiple (a piano string's
// stretch at the eighth partial, a fraction of a semitone below).
constexpr double k_stretch = 0.04;

struct Spectrum
{
    const std::vector<std::complex<double>>& x;
    int N;
    int rate;

    // The last bin the checks look at: clear of the top of the spectrum.
    int top() const { return N / 2 - 3; }
    double bin(double freq) const { return freq * N / rate; }
    double modulus(int k) const { return std::sqrt(std::norm(x[size_t(k)])); }
    // The modulus of a peak within one bin of `freq`, 0 when there is none
    // there (a window's skirt has no peak of its own).
    double peakAt(double freq) const
    {
        const int c = int(std::lround(bin(freq)));
        double best = 0.0;
        for (int k = c - 1; k <= c + 1; ++k) {
            if (k < 2 || k > top()) continue;
            const double m = modulus(k);
            if (m > best && m > modulus(k - 1) && m > modulus(k + 1)) best = m;
        }
        return best;
    }
    // The largest modulus within one bin of `freq`, peak or not.
    double levelAt(double freq) const
    {
        const int c = int(std::lround(bin(freq)));
        double best = 0.0;
        for (int k = c - 1; k <= c + 1; ++k)
            if (k >= 1 && k <= top()) best = std::max(best, modulus(k));
        return best;
    }
};

// How many of the partials of f / m that are not partials of f (ranks j not a
// multiple of m, j < 3 m) stand as peaks of the given share.
int SubPartials(const Spectrum& s, double f, int m, double floor)
{
    int found = 0;
    for (int j = 1; j < 3 * m; ++j)
        if (j % m != 0 && s.bin(j * f / m) <= s.top() && s.peakAt(j * f / m) >= floor) ++found;
    return found;
}

// Whether the partials of f are rather those of several notes; `lowest`: the
// lowest frequency of the note range, Hz.
bool SeveralNotes(const Spectrum& s, double f, double strongest, double lowest)
{
    // Too low for the spectrum to tell its partials apart: no judgement. (Four
    // bins and a half between partials keep each partial's peak clear of its
    // neighbours' main lobes: A1 at 44.1 kHz in a 4096-point transform.)
    if (s.bin(f) < 4.5 || s.bin(2.0 * f) > s.top()) return false;
    // A strong peak that is no partial of f belongs to another note: from the
    // bottom of the note range to the octave, one more than a tenth (a whole
    // tone and more) from f, as a lower note or a third played with it; above,
    // one well between two partials, up to the eighth (which a stretched
    // string may put a few per cent high). (Within a tenth of f a wavering
    // pitch spreads its own peak.)
    const double strong = k_unexplained_share * strongest;
    const int first = std::max(2, int(s.bin(lowest)));
    const int last = std::min(s.top(), int(s.bin(8.5 * f)));
    for (int k = first; k <= last; ++k) {
        const double m = s.modulus(k);
        if (m < strong || !(m > s.modulus(k - 1) && m > s.modulus(k + 1))) continue;
        const double rank = k * double(s.rate) / s.N / f;
        if (rank < 1.5) {
            if (std::fabs(rank - 1.0) >= 0.1) return true;
            continue;
        }
        const double nearest = std::round(rank);
        if (std::fabs(rank - nearest) >= 0.25 && std::fabs(rank / nearest - 1.0) > k_stretch) return true;
    }

    // The fundamental of f does not sound. A note without its fundamental is
    // still heard from the unbroken run of its partials from the octave up.
    // The notes of a chord are the 2nd to 6th partials of a root below them
    // but never supply its 7th: upper partials that sound with one from the
    // octave to the 7th that does not sound at all mean several notes.
    const double absent = k_absent_share * strongest;
    if (s.levelAt(f) >= absent) return false;
    int upper = 0;
    bool gap = false;
    for (int k = 2; k <= 8 && s.bin(k * f) <= s.top(); ++k) {
        upper += s.peakAt(k * f) >= k_evidence_share * strongest;
        gap = gap || (k <= 7 && s.levelAt(k * f) < k_silent_share * strongest);
    }
    if (upper >= 2 && gap) return true;
    // Upper partials sound, but neither f nor its octave does: those partials
    // are the notes of a chord (the missing fundamental of one note keeps at
    // least its octave).
    if (s.levelAt(2.0 * f) >= absent) return false;
    upper = 0;
    for (int k = 3; k <= 8 && s.bin(k * f) <= s.top(); ++k)
        upper += s.peakAt(k * f) >= k_evidence_share * strongest;
    return upper >= 2;
}

} // namespace

PitchEvidence WeighEstimate(const std::vector<std::complex<double>>& spectrum, int N, int rate, double f,
                            double strongest, double lowest)
{
    PitchEvidence e;
    if (N < 16 || rate <= 0 || !(f > 0.0) || !(strongest > 0.0) || int(spectrum.size()) < N / 2) return e;
    const Spectrum s{spectrum, N, rate};
    // A lower fundamental: two partials of it or more between those of f.
    // Half a partial spacing of f must span a few bins to tell them apart; the
    // octave must lie inside the spectrum.
    const bool judged = s.bin(f) >= 6.0 && s.bin(2.0 * f) <= s.top();
    for (int m : {2, 3}) {
        if (!judged) break;
        if (SubPartials(s, f, m, k_evidence_share * strongest) < 2) continue;
        const double g = f / m;
        if (g < lowest) {
            e.verdict = PitchEvidence::BelowRange;
        } else if (SeveralNotes(s, g, strongest, lowest)) {
            // The partials of the lower fundamental are those of a chord
            // (an organ's chord with its stop an octave down lines up as
            // the partials of a root an octave lower still).
            e.verdict = PitchEvidence::SeveralNotes;
        } else {
            e.verdict = PitchEvidence::LowerOctave;
            e.freq = g;
        }
        return e;
    }
    if (SeveralNotes(s, f, strongest, lowest)) e.verdict = PitchEvidence::SeveralNotes;
    return e;
}

} // namespace Music
