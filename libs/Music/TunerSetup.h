#ifndef MUSIC_TUNERSETUP_H
#define MUSIC_TUNERSETUP_H

// The one path from the analysis settings (the configuration dialog's controls
// in the tuner, the command-line options in the offline analyser) to the state
// the analysis runs on: the pitch model, the range filter, the detector, the
// quantizer and the analysis cycle's settings; and the target and error of the
// note held. A new analysis setting is added here once, for both programs.
//
// Threads: everything here is for the thread that runs the analysis cycle
// (the interface thread in the tuner).

#include "AnalysisPipeline.h"
#include "CombedFT.h"
#include "Filter.h"
#include "MonoQuantizer.h"
#include "Music.h"
#include "SettingsSchema.h"

#include <memory>
#include <vector>

namespace Music {

// The analysis settings, with the factory values of the settings table.
struct AnalysisSettings
{
    // Reference frequency of A4, Hz, and the offset in cents the user may add to it.
    double a_freq = Factory(Setting::AFreq);
    bool a_offset_enabled = Factory(Setting::AOffsetEnabled) != 0;
    double a_offset_cents = Factory(Setting::AOffset);
    Tuning tuning = Tuning(int(Factory(Setting::Tuning)));
    // Tonic of the temperament, semitones above C.
    int temperament_key = int(Factory(Setting::TemperamentKey));
    NotesName notes_name = NotesName(int(Factory(Setting::NotesName)));
    int transposition = int(Factory(Setting::Transposition));
    // Note range, semitones from A4.
    int min_ht = int(Factory(Setting::MinHT));
    int max_ht = int(Factory(Setting::MaxHT));
    // The pitch detector: an index into Detectors().
    int detector = int(Factory(Setting::Detector));
    enum RangeFilter { RectangularRangeFilter, NoRangeFilter, FIRRangeFilter };
    // In the order of the table's choices (rectangular, none); the FIR filter
    // has no choice of its own there.
    RangeFilter range_filter = RangeFilter(int(Factory(Setting::RangeFilter)));
    double volume_threshold_db = Factory(Setting::VolumeThreshold);
    // The threshold follows the noise floor instead (see AutoThreshold).
    bool auto_threshold = Factory(Setting::AutoThreshold) != 0;
    int window_factor = int(Factory(Setting::WindowFactor));
    bool use_audibility = Factory(Setting::UseAudibility) != 0;
    double audibility_db = Factory(Setting::Audibility);
    // The latency quantizer, or (off) the pass-through one.
    bool quantizer = Factory(Setting::Quantizer) != 0;
    double latency_ms = Factory(Setting::Latency);
    // Refresh time, refinement and the analysis buffer's duration.
    AnalysisPipeline::Settings cycle;

    // Reference frequency with the offset applied, Hz.
    double referenceFreq() const;

    // Sets one setting of the table from its value: a number for Integer and
    // Real rows (an Integer is truncated), the index of the choice for a Choice,
    // 0 or 1 for a Switch. Returns false, changing nothing, for a value that is
    // not finite, outside the row's range or not one of its choices. The
    // latency's 0 selects the pass-through quantizer.
    bool set(Setting id, double value);
};

class TunerSetup
{
public:
    TunerSetup();
    ~TunerSetup();
    TunerSetup(const TunerSetup&) = delete;
    TunerSetup& operator=(const TunerSetup&) = delete;

    // Applies every setting: pitch model, range filter, detector (made anew
    // from the registry when another one is chosen), quantizer
    // (reset, since its note may no longer be a note of the new settings) and
    // the pipeline. Safe before the sampling rate is known.
    void apply(const AnalysisSettings& settings);
    const AnalysisSettings& settings() const { return m_settings; }
    // Keeps `settings` as the ones in force without applying anything: for a
    // change the caller applies itself (the automatic threshold).
    void setSettingsOnly(const AnalysisSettings& settings) { m_settings = settings; }

    // The capture's rate became known or changed: the pitch model (the detector
    // re-plans as its listener) and the rectangular filter's length.
    void setSamplingRate(int rate);

    // The range filters and the one in use.
    RectangularHighPassRTFilter m_rect_range_filter;
    FIRRTFilter m_fir_range_filter;
    DummyRTFilter m_dummy_range_filter;
    RTFilter* m_range_filter;
    // The quantizers and the one in use.
    LatencyMonoQuantizer m_latency_quantizer;
    DummyMonoQuantizer m_dummy_quantizer;
    MonoQuantizer* m_quantizer;

private:
    std::unique_ptr<Transform> m_detector_owner;

public:
    // The detector in use (owned); registered with the pitch model as a
    // settings listener for as long as it lives.
    Transform* m_detector;
    // The computing half of the analysis cycle, wired to the pieces above.
    AnalysisPipeline m_pipeline;

private:
    // One period of the lowest note of the range, in samples (0 while the rate
    // is unknown, which the filter takes as length 1).
    void resetRectangularFilterToNoteRange();

    AnalysisSettings m_settings;
    // Index in Detectors() of the detector in use.
    int m_detector_index = 0;
};

} // namespace Music

#endif
