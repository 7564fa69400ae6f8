#ifndef ORFE_ANALYZE_NOTESEGMENTER_H
#define ORFE_ANALYZE_NOTESEGMENTER_H

// Cuts the per-cycle pitch track of a recording into the notes a musician
// played. The quantizer decides late and restarts on every dip of a vibrato or a
// bow change; a musician hears one note there. Here the whole track is known, so
// a note is a stretch of steady pitch: vibrato and short dips stay inside it; a
// change of pitch that lasts, a gap, or a clear new attack on the same pitch
// starts another. Onsets are dated back from the analysis: an estimate made at
// time t describes the analysis window that ends at t, so a change seen in the
// track happened about half a window earlier.
//
// Pure computation on a finished track: no sound, no pitch model, no Qt.

#include <functional>
#include <string>
#include <vector>

// One analysis cycle of the track.
struct TrackFrame
{
    double time_s = 0;       // end of the sound the cycle analysed
    double freq_hz = 0;      // the detector's estimate before the quantizer; 0: no pitch
    // The detector's fundamental before the checks that may refuse it (two
    // notes at once, a spectrum that does not back it); 0: none. Where two
    // notes overlap at a change it names the new one before the estimate does:
    // it places boundaries, never measures a note.
    double detected_hz = 0;
    bool has_level = false;  // level_db is meaningful
    double level_db = 0;     // level of the strongest component
    double threshold_db = 0; // volume threshold in force
    // The sharpest attack of new sound in the cycle (a sum of rises, dB, over
    // short frames of the sound; see AttackTrack) and the middle of the frame that
    // showed it, seconds of the sound (not delayed like time_s);
    // -1: not measured (the level alone then tells a new attack).
    double attack = -1;
    double attack_s = 0;
};

struct SegmenterSettings
{
    double period_s = 0.02;  // time between cycles
    double window_s = 0.093; // length of the analysis window (0: the track is the sound itself)
    double delay_s = 0;      // how late the analysed sound follows the sound (a filter's delay)
};

// The target a note is measured against: its frequency and its name, and the
// instrument's string (from 1; 0 for none).
struct NoteTarget
{
    double freq_hz = 0;
    std::string name;
    int string = 0;
};

struct PlayedNote
{
    // Frames of the track the note covers, first to last (indices).
    int first = 0, last = 0;
    double start_s = 0;    // onset
    double duration_s = 0; // onset to end
    NoteTarget target;
    double median_hz = 0;
    double median_error_cents = 0;
    double spread_cents = 0; // interquartile range of the errors
    double mean_error_cents = 0;
    double vibrato_cents = 0; // peak to peak; 0 without vibrato
    double vibrato_hz = 0;    // 0 without vibrato
    double drift_cents = 0;   // mean of the last third minus that of the first
    // Every frame's error used for the figures above: (time_s, cents).
    std::vector<std::pair<double, double>> errors;
};

// The q-quantile of the values (0 for none), interpolated between neighbours.
double NoteQuantile(std::vector<double> values, double q);

class NoteSegmenter
{
public:
    using TargetOf = std::function<NoteTarget(double freq_hz)>;

    explicit NoteSegmenter(const SegmenterSettings& settings) : m_s(settings) {}

    // The notes of the track, in time order, each measured against the target
    // of its median frequency.
    std::vector<PlayedNote> notes(const std::vector<TrackFrame>& track, const TargetOf& target_of) const;

    // The boundaries alone: (first, last) frame of each note, and its onset and
    // end, seconds.
    struct Segment
    {
        int first = 0, last = 0;
        double start_s = 0, end_s = 0;
    };
    std::vector<Segment> segments(const std::vector<TrackFrame>& track) const;

    // A change of pitch that lasts this long, semitones, starts a new note;
    // a vibrato or a wavering intonation stays under it.
    static constexpr double NEW_PITCH_ST = 0.6;
    // A new pitch must hold for this many cycles to count (an octave slip or
    // the mixture of two notes at a change lasts less).
    static constexpr int STEADY_CYCLES = 3;
    // A gap in the pitch this long ends the note, seconds (shorter ones are
    // bow changes, breaths within a phrase, the dip of a vibrato).
    static constexpr double GAP_S = 0.1;
    // A clear attack on the same pitch: the level falls at least DIP_DB under
    // its highest of the last ATTACK_S seconds, then rises by RISE_DB within
    // ATTACK_S (dB, seconds).
    static constexpr double DIP_DB = 8.0;
    static constexpr double RISE_DB = 6.0;
    static constexpr double ATTACK_S = 0.3;
    // ... and that fall is OWN_DIP_RATIO times the median of the note's own
    // dips (falls of OWN_DIP_MIN_DB or more) within OWN_DIP_SPAN_S of it,
    // leaving out those closer than OWN_DIP_APART_S (the same dip).
    static constexpr double OWN_DIP_RATIO = 2.5;
    static constexpr double OWN_DIP_MIN_DB = 2.0;
    static constexpr double OWN_DIP_SPAN_S = 1.5;
    static constexpr double OWN_DIP_APART_S = 0.15;
    // With the attacks measured (TrackFrame::attack): a new attack on the same
    // pitch is an attack of ATTACK_MIN or more, ATTACK_RATIO times the note's
    // own (the upper quartile of its other peaks of ATTACK_FLOOR or more within
    // OWN_DIP_SPAN_S, leaving out the new attacks of repeated notes found
    // already), with the level SOFT_DIP_DB under its highest of the ATTACK_S
    // before or after; each part lasts MIN_NOTE_S at least.
    static constexpr double ATTACK_MIN = 3.5;
    static constexpr double ATTACK_RATIO = 1.5;
    static constexpr double ATTACK_FLOOR = 0.5;
    static constexpr double SOFT_DIP_DB = 3.0;
    static constexpr double MIN_NOTE_S = 0.12;
    // A softer attack, of SOFT_ATTACK or more, counts where the level falls
    // QUICK_FALL_DB within the QUICK_S before and climbs QUICK_RISE_DB within
    // the QUICK_S after.
    static constexpr double SOFT_ATTACK = 1.5;
    static constexpr double QUICK_S = 0.1;
    static constexpr double QUICK_FALL_DB = 10.0;
    static constexpr double QUICK_RISE_DB = 4.0;
    // The onset is the strongest attack of ONSET_ATTACK or more from
    // ONSET_BACK_S before to ONSET_AHEAD_S after where the level and the
    // pitch place it.
    static constexpr double ONSET_ATTACK = 4.0;
    static constexpr double ONSET_BACK_S = 0.35;
    static constexpr double ONSET_AHEAD_S = 0.1;
    // ... and a gap in the pitch up to BRIDGE_S long where the level stays
    // within BRIDGE_DB of the note's is no new note by itself.
    static constexpr double BRIDGE_S = 0.5;
    static constexpr double BRIDGE_DB = 30.0;
    // At a change of pitch, a rise of this many dB out of a trough dates the
    // new note by its level rather than its pitch.
    static constexpr double CHANGE_TROUGH_DB = 12.0;
    // A stretch of pitch shorter than this, seconds, an octave or more under
    // both its neighbours, is the sound of two notes at a change.
    static constexpr double MIXTURE_S = 0.2;
    // A stretch shorter than this, seconds, one or two octaves under the
    // note that follows it without a gap, is that note's attack read low.
    static constexpr double OCTAVE_SLIP_S = 0.25;
    // The onset is when the level came within this many dB of the note's level.
    static constexpr double ONSET_DB = 20.0;
    // Rates taken for a vibrato, Hz: slower is a wavering intonation, faster a
    // wobble of the estimate.
    static constexpr double VIBRATO_MIN_HZ = 3.0, VIBRATO_MAX_HZ = 10.0;
    // Smallest vibrato reported, cents peak to peak: below, the wobble of the estimate.
    static constexpr double VIBRATO_MIN_CENTS = 8.0;

private:
    // How much of a tone's level a window holding the first x seconds of it
    // shows, as a fraction (Hann window), and the x that shows a given share.
    double windowShare(double x) const;
    double windowSpan(double share) const;
    // Onset of a note whose first cycle is `first`, from the level's rise out
    // of its quietest point since cycle `from`.
    double levelOnset(const std::vector<TrackFrame>& track, int from, int first) const;
    // End of a note held from cycle `first` to `last`, from the level's fall.
    double levelEnd(const std::vector<TrackFrame>& track, int first, int last) const;
    // Measures one segment against its target.
    PlayedNote measure(const std::vector<TrackFrame>& track, const Segment& segment,
                       const TargetOf& target_of) const;
    // Extent and rate of the vibrato in the note's errors, if it has one.
    void measureVibrato(PlayedNote& note) const;

    SegmenterSettings m_s;
};

#endif
