#ifndef ORFE_ANALYZE_ANALYZER_H
#define ORFE_ANALYZE_ANALYZER_H

// Runs audio files through the tuner's analysis pipeline on file time: the sound
// is delivered in packets of 1024 frames into a capture queue, as the capture
// front would, and one analysis cycle runs every refresh period of file time.

#include "NoteSegmenter.h"
#include "Options.h"

#include "Music/TargetPolicy.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

struct AnalysisRow
{
    double time_s = 0;      // file time at the end of the sound drained by the cycle
    bool note_held = false; // the fields below up to error_cents are valid only then
    double frequency_hz = 0;
    std::string note; // with octave
    int string = 0;   // with an instrument: the string, from 1; 0 for none
    double target_hz = 0;
    double error_cents = 0;
    bool new_note = false; // a note started in this cycle
    // The detector's estimate before the quantizer, Hz; 0 when it found no pitch.
    double estimate_hz = 0;
    // The detector's fundamental before the checks that may refuse it, Hz; 0: none.
    double detected_hz = 0;
    // The volume threshold in force for the next cycle, dB (it follows the
    // noise floor with --threshold-db auto).
    double threshold_db = 0;
    bool has_volume = false;
    double volume_db = 0;
    // The sharpest attack in the sound drained by the cycle (see AttackTrack),
    // and the middle of the short frame that showed it, file time, seconds (0
    // with no attack).
    double attack = 0;
    double attack_s = 0;
    // With --strobe: the strobe's reading, cents, when it has one.
    bool has_strobe = false;
    double strobe_cents = 0;
};

class Analyzer
{
public:
    explicit Analyzer(const AnalyzeOptions& options);

    // Analyses one file, calling `row` for every analysis cycle. Returns false
    // with a one-line `error` when the file cannot be read as audio or holds no
    // frame; nothing has been passed to `row` then.
    bool run(const std::string& path, const std::function<void(const AnalysisRow&)>& row, std::string& error);

    // Reads a whole audio file as mono samples (the channels mixed), with the
    // same checks and messages as `run`.
    static bool ReadMono(const std::string& path, std::vector<float>& mono, int& rate, std::string& error);

    // Reads up to `frames` interleaved frames into the buffer; returns how many
    // it read, 0 at the end.
    using FrameReader = std::function<long long(float* buffer, long long frames)>;

    // The same analysis on any source of interleaved frames.
    void runSource(const FrameReader& read, int rate, int channels,
                   const std::function<void(const AnalysisRow&)>& row);

    // Convenience for synthetic sound: mono samples in memory.
    void runSamples(const std::vector<float>& mono, int rate,
                    const std::function<void(const AnalysisRow&)>& row);

    // Sampling rates the analysis accepts, Hz: from the lowest a sound card
    // offers to the highest a studio interface runs at.
    static constexpr int MIN_RATE = 8000;
    static constexpr int MAX_RATE = 192000;

    // Frames of one delivered packet, as a capture transport would push them.
    static constexpr int PACKET_FRAMES = 1024;

    // Of the file being analysed or last analysed: its length, seconds (0 for
    // a source of unknown length), and the detector's analysis window, seconds.
    double fileSeconds() const { return m_file_s; }
    double windowSeconds() const { return m_window_s; }
    // How late the range filter's output follows the sound: half its history, seconds.
    double filterDelaySeconds() const { return m_filter_delay_s; }
    // The target of a note played at `freq` Hz, as the analysis names them
    // (the temperament's note, the scale's degree, or the instrument's nearest
    // string); valid after a run.
    NoteTarget target(double freq) const;

private:
    AnalyzeOptions m_options;
    Music::NearestNotePolicy m_nearest_note;
    // With a scale, the target is the degree nearest to the sound in any
    // octave of the root.
    std::unique_ptr<Music::NearestDegreePolicy> m_scale;
    // With an instrument, the string nearest to the sound (or kept, see
    // StringPolicy) in each cycle.
    std::unique_ptr<Music::StringPolicy> m_strings;
    double m_file_s = 0;
    double m_window_s = 0;
    double m_filter_delay_s = 0;
};

#endif
