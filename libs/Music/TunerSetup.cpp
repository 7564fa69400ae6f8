/*
 * Checks and stores analysis settings, then carries them into the pitch model, the range filter,
 * the detector, the quantizer and the pipeline. AnalysisSettings::set checks one value against its
 * row of the settings table before writing the field. TunerSetup::apply copies a whole settings
 * set and changes the shared pitch-model state only where it differs. It then picks the range
 * filter and the quantizer by pointer, makes a new detector when the index changes, and hands the
 * pieces to the pipeline again. setSamplingRate updates the rate and the rectangular filter's
 * length.
 */
#include "TunerSetup.h"

#include "DetectorRegistry.h"

#include <cmath>

namespace Music {

// With a_freq 440 and an offset of 100 cents this gives 440 * 2^(1/12), about 466.16 Hz.
double AnalysisSettings::referenceFreq() const
{
    // The offset is a whole number of cents in single precision in the dialog;
    // a double here holds it exactly.
    return a_offset_enabled ? a_freq * std::pow(2.0, (a_offset_cents / 100.0) / 12.0) : a_freq;
}

bool AnalysisSettings::set(Setting id, double value)
{
    const SettingRow& setting = Row(id);
    // Checked first because NaN fails every comparison below and would pass the range checks.
    if (!std::isfinite(value)) return false;
    switch (setting.kind) {
    case SettingRow::Choice:
        // A choice must be a whole index within the list: with two choices, 0 and 1 pass, while
        // 1.5 and 2 are refused.
        if (value < 0 || value >= double(setting.choices.size()) || value != std::trunc(value)) return false;
        break;
    case SettingRow::Switch:
        if (value != 0 && value != 1) return false;
        break;
    default:
        // A latency of 0 skips the range check, because set reads it as a switch to the
        // pass-through quantizer rather than a length.
        if (id == Setting::Latency && value == 0) break;
        if (value < setting.min || value > setting.max) return false;
        // An Integer row keeps the whole part only, so 3.7 is stored as 3.
        if (setting.kind == SettingRow::Integer) value = std::trunc(value);
        break;
    }
    // By now the value lies within its row's range; n is the form that integer, choice and switch
    // fields take.
    const int n = int(value);
    switch (id) {
    case Setting::RefreshTime:
        cycle.refresh_ms = n;
        break;
    case Setting::AFreq:
        a_freq = value;
        break;
    case Setting::AOffsetEnabled:
        a_offset_enabled = n != 0;
        break;
    case Setting::AOffset:
        a_offset_cents = value;
        break;
    case Setting::Tuning:
        tuning = Tuning(n);
        break;
    case Setting::TemperamentKey:
        temperament_key = n;
        break;
    case Setting::NotesName:
        notes_name = NotesName(n);
        break;
    case Setting::Transposition:
        transposition = n;
        break;
    case Setting::MinHT:
        min_ht = n;
        break;
    case Setting::MaxHT:
        max_ht = n;
        break;
    case Setting::RangeFilter:
        range_filter = RangeFilter(n);
        break;
    case Setting::VolumeThreshold:
        volume_threshold_db = value;
        break;
    case Setting::AutoThreshold:
        auto_threshold = n != 0;
        break;
    case Setting::WindowFactor:
        window_factor = n;
        break;
    case Setting::Detector:
        detector = n;
        break;
    case Setting::UseAudibility:
        use_audibility = n != 0;
        break;
    case Setting::Audibility:
        audibility_db = value;
        break;
    case Setting::Refinement:
        cycle.setRefinement(n);
        break;
    case Setting::Periods:
        cycle.max_periods = n;
        break;
    case Setting::Harmonics:
        cycle.max_harmonics = n;
        break;
    case Setting::Quantizer:
        quantizer = n != 0;
        break;
    case Setting::Latency:
        // 0: the pass-through quantizer, the latency staying as it was.
        if (n == 0)
            quantizer = false;
        else
            latency_ms = n;
        break;
    case Setting::BufferDuration:
        cycle.buffer_duration_ms = n;
        break;
    }
    return true;
}

// Starts with no range filtering, the latency quantizer and the first registered detector, and
// wires all three into the pipeline.
TunerSetup::TunerSetup()
    : m_rect_range_filter(0), m_fir_range_filter(std::vector<double>{1.0}),
      m_range_filter(&m_dummy_range_filter), m_quantizer(&m_latency_quantizer),
      m_detector_owner(Detectors()[0].make()), m_detector(m_detector_owner.get())
{
    m_pipeline.setDetector(m_detector);
    m_pipeline.setRangeFilter(m_range_filter);
    m_pipeline.setQuantizer(m_quantizer);
}

TunerSetup::~TunerSetup() = default;

void TunerSetup::apply(const AnalysisSettings& s)
{
    m_settings = s;

    SetTemperamentKey(s.temperament_key);
    SetTuning(s.tuning);
    s_transposition = s.transposition;
    s_notes_name = s.notes_name;
    // Every change re-plans the detector: skip what did not change.
    const double a = s.referenceFreq();
    if (a != GetAFreq()) SetAFreq(a);
    if (s.min_ht != GetSemitoneMin() || s.max_ht != GetSemitoneMax()) SetSemitoneBounds(s.min_ht, s.max_ht);

    switch (s.range_filter) {
    case AnalysisSettings::RectangularRangeFilter:
        // The length follows the note range just set above, so it is computed before the filter is
        // chosen.
        resetRectangularFilterToNoteRange();
        m_range_filter = &m_rect_range_filter;
        break;
    case AnalysisSettings::FIRRangeFilter:
        m_range_filter = &m_fir_range_filter;
        break;
    case AnalysisSettings::NoRangeFilter:
        m_range_filter = &m_dummy_range_filter;
        break;
    }

    // An index outside the registry falls back to the first detector.
    const int detector = s.detector >= 0 && s.detector < int(Detectors().size()) ? s.detector : 0;
    if (detector != m_detector_index) {
        // Made at the pitch model's present rate; the old one unregisters as it goes.
        m_detector_owner.reset();
        m_detector_owner = Detectors()[size_t(detector)].make();
        m_detector = m_detector_owner.get();
        m_detector_index = detector;
        m_pipeline.setDetector(m_detector);
    }
    m_detector->setWindowFactor(s.window_factor);
    // The dB setting becomes a linear factor: 20 dB gives 10^(-1) = 0.1.
    m_detector->setSubHarmonicAudibility(s.use_audibility, std::pow(10.0, -s.audibility_db / 20.0));
    // A threshold of -40 dB becomes an amplitude of 0.01.
    m_detector->m_amplitude_treshold = std::pow(10.0, s.volume_threshold_db / 20.0);

    // The quantizer that was in use is reset before the switch, so its note ends even when the
    // other quantizer takes over.
    m_quantizer->reset();
    m_latency_quantizer.m_latency = float(s.latency_ms);
    m_quantizer = s.quantizer ? static_cast<MonoQuantizer*>(&m_latency_quantizer) : &m_dummy_quantizer;

    // The pointers are given again because apply may have changed the range filter or the
    // quantizer.
    m_pipeline.setSettings(s.cycle);
    m_pipeline.setRangeFilter(m_range_filter);
    m_pipeline.setQuantizer(m_quantizer);
}

void TunerSetup::setSamplingRate(int rate)
{
    SetSamplingRate(rate); // the detector re-plans as a listener
    // At 48000 Hz this gives a window of 24 samples.
    m_rect_range_filter.reset(int(GetSamplingRate() / 2000.0));
    // That short window is a high-pass around 1 to 2 kHz, which would hide every
    // low note until the settings are applied again: when the rectangular filter
    // is in use, give it its length for the new rate at once.
    if (m_settings.range_filter == AnalysisSettings::RectangularRangeFilter)
        resetRectangularFilterToNoteRange();
}

void TunerSetup::resetRectangularFilterToNoteRange()
{
    // At 44100 Hz with a lowest note of 55 Hz this is 801.8, truncated to 801 samples; an unknown
    // rate or a length that is not finite or does not fit an int gives 0.
    const double length = std::trunc(GetSamplingRate() / SemitoneToFreq(GetSemitoneMin()));
    m_rect_range_filter.reset(std::isfinite(length) && length > 0.0 && length < 2147483647.0 ? int(length)
                                                                                             : 0);
}

} // namespace Music
