#ifndef MUSIC_TUNINGSESSION_H
#define MUSIC_TUNINGSESSION_H

// One tuning session: the analysis set-up and its pipeline, the target of the
// note held, and one report per analysis cycle. The tuner's window and the
// offline analyser drive it the same way (settings in, a cycle per refresh
// period, a report out) and only show or write the report. The quantizer's note
// events are taken here, inside the cycle; whoever drives the session learns of
// them from the report, after the cycle.
//
// Threads: everything here is for the thread that runs the analysis cycle (the
// interface thread in the tuner).

#include "AutoThreshold.h"
#include "StrobeMeasure.h"
#include "TargetPolicy.h"
#include "TunerSetup.h"

#include <QtCore/QObject>

#include <cmath>
#include <optional>

namespace Music {

struct TuningReport
{
    // The pipeline's outcome: samples drained, whether the capture failed this
    // cycle (red), the estimate given to the quantizer, the volume, whether a
    // note is held.
    AnalysisPipeline::CycleResult cycle;
    // The frequency shown, Hz: the quantizer's average while a note is held;
    // the last one otherwise (0 before the first note).
    double freq = 0.0;
    // The target of the note held (freq 0 when none).
    Target target;
    // freq against the target, semitones; NaN without a note held or a target.
    double error = NAN;
    // The quantizer started a note, or ended one, since the previous report
    // (both when one note took the place of another).
    bool note_started = false;
    bool note_finished = false;
    // The detector's inharmonicity for this cycle's analysis, when it measures one.
    std::optional<double> inharmonicity;
    // The volume threshold in force for the next cycle, dB: the setting's, or
    // the one the noise floor gives when the threshold is automatic.
    double threshold_db = 0.0;
    // The strobe's reading of the note held against its target, cents, while
    // the strobe is on (see TuningSession::setStrobe); empty otherwise.
    std::optional<double> strobe_cents;
};

class TuningSession
{
public:
    TuningSession();
    ~TuningSession();
    TuningSession(const TuningSession&) = delete;
    TuningSession& operator=(const TuningSession&) = delete;

    // Every analysis setting (see TunerSetup::apply); ends the note held.
    void apply(const AnalysisSettings& settings);
    const AnalysisSettings& settings() const { return m_setup.settings(); }
    // The capture's rate became known or changed.
    void setSamplingRate(int rate);
    // The cycle's own settings, which the tuner reads afresh from its dialog
    // every cycle.
    void setCycleSettings(const AnalysisPipeline::Settings& settings)
    {
        m_setup.m_pipeline.setSettings(settings);
    }
    void setCaptureQueue(CaptureQueue* queue) { m_setup.m_pipeline.setCaptureQueue(queue); }
    // The automatic threshold on or off at once (the window's Auto box), the
    // other settings as they are.
    void setAutoThreshold(bool on);
    // The policy that gives each new note its target; null: the temperament's
    // nearest note. Not owned; it must outlive its use here.
    void setTargetPolicy(const TargetPolicy* policy);

    // One analysis cycle (see AnalysisPipeline::cycle) and its report.
    const TuningReport& cycle(double elapsed_ms, int capture_rate);
    // The report of the last cycle, with the note events that came since
    // (from a quantizer driven outside a cycle, or ended by endNote).
    const TuningReport& report() const { return m_report; }
    // Ends the note held, if any, as a new target or a failed capture must.
    void endNote();

    // The strobe measures the note held in every cycle while on (off at first):
    // the tuner turns it on while its strobe view is shown, the analyser with
    // --strobe.
    void setStrobe(bool on);
    bool strobeOn() const { return m_strobe_on; }
    const StrobeMeasure& strobe() const { return m_strobe; }

    // The pieces, for the views and the tests.
    TunerSetup m_setup;
    AnalysisPipeline& m_pipeline;
    // Target frequency of the note held, Hz; 0 when none. The microtonal view
    // may set it between notes.
    double m_compared_freq = 0.0;

private:
    void noteStarted();
    void noteFinished();

    // The fixed threshold, or the automatic one: `db` for a new note,
    // `detector_db` (at most `db`) on the detector, under which only the note
    // held goes on.
    void applyThreshold(double db, double detector_db);
    // The strobe's share of a cycle.
    void measureStrobe(int capture_rate);

    AutoThreshold m_auto_threshold;
    NearestNotePolicy m_nearest_note;
    const TargetPolicy* m_policy = &m_nearest_note;
    Target m_target;
    TuningReport m_report;
    StrobeMeasure m_strobe;
    bool m_strobe_on = false;
    // Receives the quantizers' signals; gone before the quantizers go.
    QObject m_receiver;
};

} // namespace Music

#endif
