#ifndef ORFE_ANALYZE_ATTACKTRACK_H
#define ORFE_ANALYZE_ATTACKTRACK_H

// How sharply new sound comes in, measured on short frames of the raw sound:
// the rise of each frequency band over the frame a few milliseconds before,
// summed over the spectrum. A note tongued or bowed again brings a burst of
// new partials even when the old note's release fills the gap and the level
// hardly moves; a note whose level swells or beats, or whose pitch moves with a
// vibrato, brings none (a band is compared with the loudest of its neighbours
// before, so a partial that slides one band over does not count).
//
// The analysis window of the pitch (about 0.1 s) smears all that; these frames
// are 46 ms long at 44.1 kHz and come every 5 ms.

#include "Music/CFFTW3.h"

#include <deque>
#include <vector>

class AttackTrack
{
public:
    explicit AttackTrack(int rate);

    // Appends one mono sample of the sound.
    void push(double sample);

    // The strongest attack of the frames that end at sample `to` or before
    // and were not taken yet (0 when there is none), and when it came: the
    // end of its frame, in samples (0 when there is none).
    double take(long long to, long long& at);

    // Frame length and hop, samples.
    int frame() const { return m_frame; }
    int hop() const { return m_hop; }

    // Bands under this many dB below the frame's loudest are the same floor:
    // a quiet recording's hiss does not count as sound arriving.
    static constexpr double RANGE_DB = 50.0;
    // ... the loudest band being taken as no quieter than this many dB under
    // full scale: digital silence is not infinitely far under the first sound.
    static constexpr double QUIETEST_DB = 60.0;
    // Compared with the frame this many hops before (10 ms): a bow or a
    // tongue brings its partials in over a few milliseconds.
    static constexpr int LAG_HOPS = 2;

private:
    void analyse();

    int m_frame = 1024, m_hop = 220;
    Music::CFFTW3Real m_fft;
    std::vector<double> m_window;
    std::vector<double> m_samples; // the last m_frame samples, a ring
    long long m_pushed = 0;        // samples pushed so far
    long long m_next = 0;          // end of the next frame, samples
    double m_quietest_db = 0; // QUIETEST_DB as a band of the transform, dB
    std::deque<std::vector<double>> m_spectra; // dB spectra of the last LAG_HOPS frames
    std::deque<std::pair<long long, double>> m_attacks; // (frame end, attack) not taken yet
};

#endif
