#include "TuningSession.h"

#include <algorithm>

namespace Music {

TuningSession::TuningSession() : m_pipeline(m_setup.m_pipeline)
{
    for (MonoQuantizer* q : {static_cast<MonoQuantizer*>(&m_setup.m_latency_quantizer),
                             static_cast<MonoQuantizer*>(&m_setup.m_dummy_quantizer)}) {
        QObject::connect(q, &MonoQuantizer::noteStarted, &m_receiver,
                         [this](double, double) { noteStarted(); });
        QObject::connect(q, &MonoQuantizer::noteFinished, &m_receiver,
                         [this](double, double) { noteFinished(); });
    }
}

TuningSession::~TuningSession() = default;

void TuningSession::apply(const AnalysisSettings& settings)
{
    m_setup.apply(settings);
    m_auto_threshold.reset();
    setAutoThreshold(settings.auto_threshold);
}

void TuningSession::setSamplingRate(int rate)
{
    m_setup.setSamplingRate(rate);
    m_strobe.setUp(rate);
}

void TuningSession::setStrobe(bool on)
{
    m_strobe_on = on;
    m_strobe.stop();
    m_report.strobe_cents.reset();
}

void TuningSession::setAutoThreshold(bool on)
{
    AnalysisSettings s = m_setup.settings();
    if (s.auto_threshold != on) {
        // Only the flag: the rest of the set-up stays as it is.
        s.auto_threshold = on;
        m_setup.setSettingsOnly(s);
    }
    if (on)
        applyThreshold(m_auto_threshold.threshold(), m_auto_threshold.threshold());
    else
        applyThreshold(settings().volume_threshold_db, settings().volume_threshold_db);
}

void TuningSession::applyThreshold(double db, double detector_db)
{
    m_report.threshold_db = db;
    m_setup.m_detector->m_amplitude_treshold = std::pow(10.0, detector_db / 20.0);
    m_pipeline.m_new_note_level = detector_db < db ? std::pow(10.0, db / 20.0) : 0.0;
}

void TuningSession::setTargetPolicy(const TargetPolicy* policy)
{
    m_policy = policy ? policy : &m_nearest_note;
}

void TuningSession::endNote()
{
    if (m_setup.m_quantizer->m_quantized_freq > 0.0) m_setup.m_quantizer->reset(); // noteFinished
}

void TuningSession::noteStarted()
{
    m_policy->noteTarget(m_setup.m_quantizer->m_quantized_freq, m_target);
    m_compared_freq = m_target.freq;
    m_report.target = m_target;
    m_report.note_started = true;
}

void TuningSession::noteFinished()
{
    m_compared_freq = 0.0;
    m_target = Target();
    m_report.target = Target();
    // A note that started and ended between two cycles was never held.
    m_report.note_started = false;
    m_report.note_finished = true;
}

const TuningReport& TuningSession::cycle(double elapsed_ms, int capture_rate)
{
    m_report.note_started = m_report.note_finished = false;
    m_report.cycle = m_pipeline.cycle(elapsed_ms, capture_rate);
    m_report.freq = m_pipeline.m_freq;
    m_report.error = NAN;
    m_report.inharmonicity.reset();
    if (m_strobe_on) measureStrobe(capture_rate);
    if (m_report.cycle.capture_failed) return m_report;

    m_report.inharmonicity = m_setup.m_detector->inharmonicity();
    if (settings().auto_threshold) {
        // A cycle with a pitch, or a note held, measures the note, not the
        // floor; so does one whose pitch the weighing refused (several notes,
        // a note below the range): that is sound, not the room.
        const bool note =
            m_report.cycle.note_held || m_report.cycle.freq > 0.0 || m_report.cycle.detected_freq > 0.0;
        const double db = m_auto_threshold.update(
            m_report.cycle.has_volume ? m_report.cycle.volume_db : -INFINITY, elapsed_ms, note);
        // The note held goes on further down than a new one may start.
        applyThreshold(db, m_report.cycle.note_held ? m_auto_threshold.heldThreshold() : db);
    }
    if (m_report.cycle.note_held) {
        if (m_policy->followTarget(m_report.freq, m_target)) {
            m_compared_freq = m_target.freq;
            m_report.target = m_target;
        }
        m_report.error = ErrorSemitones(m_report.freq, m_compared_freq);
    }
    return m_report;
}

void TuningSession::measureStrobe(int capture_rate)
{
    // How much of the sound already in the analysis buffer a new measure
    // starts with, seconds: the note's start is there when the quantizer
    // announces it, and a strobe that waited for new sound would take as long
    // again to read. Not more, so that the attack (whose phase does not follow
    // the steady tone's) and the note before stay out of the first readings.
    const double backfill_s = 0.1;

    m_report.strobe_cents.reset();
    const AnalysisPipeline::CycleResult& c = m_report.cycle;
    // A failed cycle may follow a gap in the sound: the phase is lost.
    if (c.capture_failed || !c.note_held || !(m_compared_freq > 0.0) || capture_rate != m_strobe.rate()) {
        m_strobe.stop();
        return;
    }
    std::size_t count = std::size_t(c.drained);
    if (!m_strobe.active() || m_strobe.target() != m_compared_freq) {
        m_strobe.start(m_compared_freq);
        const double seconds = std::min(backfill_s, StrobeMeasure::WindowSeconds(m_compared_freq));
        count = std::max(count, std::size_t(seconds * capture_rate));
    }
    m_strobe.processNewest(m_pipeline.m_queue, count);
    m_strobe.update();
    m_report.strobe_cents = m_strobe.reading();
}

} // namespace Music
