#ifndef ORFE_PIANOMODE_H
#define ORFE_PIANOMODE_H

// The tuner set for a piano: a bar in place of the string buttons (a "Measure"
// toggle, the profile's name, the count of keys measured), a view of the
// stretched curve, and the key policy that aims each key at its point on it.
//
// Measuring: the filtered samples of the analysis cycle go into a ring kept
// from the moment measuring starts; each note held is measured (PianoMeasure)
// once the register's excerpt has been heard after its attack, or when it ends
// before that, and goes into the profile, which is saved and gives the curve
// anew. Tuning: the keys' targets are the curve's; while the profile lacks an
// octave, there is no curve and the keys aim at the temperament.
//
// Interface thread only, but for the sample sink (see AnalysisSampleSink).

#include "Music/AnalysisPipeline.h"
#include "Music/PianoCurve.h"
#include "Music/PianoProfile.h"
#include "Music/TargetPolicy.h"

#include <QObject>
#include <QWidget>
#include <cstdint>
#include <vector>

class QBoxLayout;
class QHBoxLayout;
class QLabel;
class QToolButton;

// The curve in cents from the temperament over the 88 keys, the measured keys
// as dots on it, and below, in a strip of its own, B on a log scale.
class PianoCurveView : public QWidget
{
    Q_OBJECT

public:
    explicit PianoCurveView(QWidget* parent);
    // `curve` null: no curve yet (a key is missing in some octave).
    void setData(const Music::PianoProfile& profile, const Music::PianoCurve* curve);
    // What the view draws: the measured keys and their B, and the curve if any.
    std::vector<std::pair<int, double>> m_measured;
    bool m_has_curve = false;
    Music::PianoCurve m_curve;

protected:
    void paintEvent(QPaintEvent* event) override;
};

class PianoMode : public QObject, public Music::AnalysisSampleSink
{
    Q_OBJECT

public:
    // The bar goes into `row` (the string buttons' row), the view into `panel`.
    PianoMode(QWidget* parent, QHBoxLayout* row, QBoxLayout* panel);

    // Reads the profile of the piano `name` from the data folder (none yet:
    // an empty profile). False with a one-line `error`: the profile is empty then.
    bool load(const std::string& name, std::string& error);
    // Shows or hides the bar and the view.
    void setShown(bool shown);
    bool measuring() const;
    const Music::PianoKeyPolicy& policy() const { return m_policy; }
    const Music::PianoProfile& profile() const { return m_profile; }

    // After each analysis cycle: `note_started`/`note_held` and the frequency
    // read, Hz. Follows the reference and measures the note held, if measuring.
    void cycle(bool note_started, bool note_held, double freq);

    void addSample(double value) override;

    QToolButton* m_measure = nullptr;
    QLabel* m_name = nullptr;
    QLabel* m_count = nullptr;
    PianoCurveView* m_view = nullptr;

signals:
    // A note held was measured: `key` from 1 (0: none), `B` its inharmonicity
    // now (0: the note could not be measured), `fault` why the profile could
    // not be saved (empty: saved).
    void measured(int key, double B, const QString& fault);

private:
    void recompute();
    void measureNow();
    // Sizes the ring for the pitch model's rate.
    void prepare();

    Music::PianoProfile m_profile;
    Music::PianoCurve m_curve;
    Music::PianoKeyPolicy m_policy;
    double m_a4 = 0.0;

    // The last seconds of filtered sound: written count, ring, rate it holds.
    // m_measure's state, read per sample without going through the button.
    bool m_on = false;
    std::vector<float> m_ring;
    std::uint64_t m_written = 0;
    int m_rate = 0;
    std::vector<float> m_excerpt;
    // The note waiting to be measured: where it started in the ring, its frequency.
    bool m_pending = false;
    std::uint64_t m_note_start = 0;
    double m_guess = 0.0;
};

#endif
