#ifndef ORFE_GLSTROBE_H
#define ORFE_GLSTROBE_H

// The strobe view: one band per partial of the held note (up to four), each a
// pattern of dark and light stripes that moves by the measured phase of that
// partial against its reference (Music::StrobeMeasure): to the right when the
// partial is sharp, to the left when flat, at a speed in proportion to the
// offset, and still within the tolerance. Above the bands, the reading in cents
// with two decimals and, once the reading has stayed within the tolerance for
// a moment, "in tune". Drawn with fixed-function OpenGL in device pixels,
// texts with QPainter. Interface thread only.

#include "View.h"
#include "ViewFeed.h"

#include <QFont>
#include <QOpenGLWidget>
#include <array>
#include <optional>

class QSpinBox;

class GLStrobe : public QOpenGLWidget, public View, public CycleView
{
    Q_OBJECT

public:
    static constexpr int MAX_BANDS = Music::StrobeMeasure::MAX_PARTIALS;
    // How long the reading stays within the tolerance before "in tune" shows, ms.
    static constexpr qint64 IN_TUNE_MS = 500;
    // One period of the pattern (a dark and a light stripe), logical pixels.
    static constexpr int PATTERN_PX = 48;
    // The fastest the pattern moves, periods per second: a quarter of a period
    // between two repaints of the views (50 ms), so that a large offset never
    // looks like a slow one, or like none.
    static constexpr double MAX_PERIODS_PER_S = 5.0;
    // The in-tune colour: the status colour of a good note.
    static const QColor s_in_tune_colour;

    explicit GLStrobe(QWidget* parent = nullptr);

    void startNote(const Music::Target& target) override;
    void feedCycle(const CycleData& data) override;
    void noNote() override;

    void mouseReleaseEvent(QMouseEvent* e) override;

    // The tolerance, cents.
    double tolerance() const;

    QSpinBox* spinBands;     // bands shown, one per partial from the first (1 to 4)
    QSpinBox* spinTolerance; // hundredths of a cent
    QSpinBox* spinSpeed;     // pattern periods per second for an offset of one cent

    // What is drawn: each band's pattern position (in periods, 0 to 1, growing
    // to the right), whether its partial is measured, the reading, and whether
    // the reading has stayed in tune.
    std::array<double, MAX_BANDS> m_position{};
    std::array<bool, MAX_BANDS> m_present{};
    std::optional<double> m_reading;
    bool m_in_tune = false;

public slots:
    void initializeGL() override;
    void paintGL() override;
    void resizeGL(int w, int h) override;

private:
    void forgetPhases();

    QFont m_font;
    // The phases of the previous cycle, the sound measured by then and the
    // program time then; the time the reading came within the tolerance.
    std::array<std::optional<double>, MAX_BANDS> m_last_phase{};
    double m_last_measured_s = 0.0;
    qint64 m_last_time_ms = 0;
    std::optional<qint64> m_within_since;
};

#endif
