#include "GLStrobe.h"

#include "GLDevicePixels.h"

#include <QAction>
#include <QPainter>
#include <QSpinBox>
#include <algorithm>
#include <cmath>

namespace {

// Heights and widths in logical pixels: the reading's row, the partial
// numbers' column, the gap between bands.
const int READING_ROW = 28;
const int LABEL_COLUMN = 18;
const int BAND_GAP = 4;

// The reading with its sign and two decimals; 0.00 has no sign.
QString Cents(double cents)
{
    double r = std::round(cents * 100.0) / 100.0;
    if (r == 0.0) r = 0.0; // no "-0.00"
    return QString::asprintf(r > 0.0 ? "+%.2f" : "%.2f", r);
}

} // namespace

const QColor GLStrobe::s_in_tune_colour(83, 165, 105);

GLStrobe::GLStrobe(QWidget* parent) : QOpenGLWidget(parent), View(tr("Strobe"), this)
{
    m_font.setFamily("Helvetica");
    m_show_action->setIcon(QIcon(":/orfe/ui/images/module_strobe.svg"));
    m_show_action->setChecked(false);
    hide();

    spinBands = addSpinSetting(tr("Number of bands"), "spinBands", 1, MAX_BANDS, 1, MAX_BANDS,
                               tr("One band per partial, from the first"), SLOT(update()));
    spinTolerance = addSpinSetting(tr("Tolerance (hundredths of a cent)"), "spinTolerance", 1, 100, 1, 20,
                                   tr("In tune when the reading stays within this many hundredths of a cent"),
                                   SLOT(update()));
    spinSpeed = addSpinSetting(tr("Speed scale"), "spinSpeed", 1, 20, 1, 2,
                               tr("Pattern periods per second for an error of one cent"), SLOT(update()));
}

double GLStrobe::tolerance() const
{
    return spinTolerance->value() / 100.0;
}

void GLStrobe::forgetPhases()
{
    m_last_phase.fill(std::nullopt);
    m_last_measured_s = 0.0;
    m_within_since.reset();
    m_in_tune = false;
}

void GLStrobe::startNote(const Music::Target&)
{
    forgetPhases();
}

void GLStrobe::noNote()
{
    forgetPhases();
    m_reading.reset();
    m_present.fill(false);
}

void GLStrobe::feedCycle(const CycleData& data)
{
    const Music::StrobeMeasure* strobe = data.strobe;
    if (!strobe || !strobe->active()) {
        noNote();
        return;
    }
    // A measure begun anew (a new target, a gap in the sound) has phases of its own.
    const double measured = strobe->measuredSeconds();
    if (measured < m_last_measured_s) forgetPhases();
    const double seconds = std::max(0.0, measured - m_last_measured_s);
    m_last_measured_s = measured;

    m_reading = strobe->reading();
    const bool within = m_reading && std::fabs(*m_reading) <= tolerance();
    if (!within) {
        m_within_since.reset();
    } else if (!m_within_since) {
        m_within_since = data.time_ms;
    }
    m_in_tune = within && data.time_ms - *m_within_since >= IN_TUNE_MS;

    // The pattern moves by the phase: a turn of partial k against its
    // reference is 1 / (k target) s of the note's offset, that is
    // 1200 / ln 2 / (k target) cent seconds, which the speed scale turns into
    // periods of the pattern. The same offset in cents moves every band, and
    // every note, at the same speed.
    const double limit = MAX_PERIODS_PER_S * seconds;
    for (int k = 0; k < MAX_BANDS; ++k) {
        const Music::StrobeMeasure::Partial& p = strobe->partial(k);
        m_present[std::size_t(k)] = p.present;
        std::optional<double>& last = m_last_phase[std::size_t(k)];
        if (!p.present) {
            last.reset();
            continue;
        }
        if (last && !within) {
            const double cent_seconds =
                (p.phase - *last) / (2.0 * M_PI * (k + 1) * strobe->target()) * 1200.0 / M_LN2;
            const double step = std::clamp(spinSpeed->value() * cent_seconds, -limit, limit);
            double& position = m_position[std::size_t(k)];
            position += step;
            position -= std::floor(position);
        }
        last = p.phase;
    }
}

void GLStrobe::mouseReleaseEvent(QMouseEvent* e)
{
    View::mouseReleaseEvent(e);
}

void GLStrobe::initializeGL()
{
    orfe::glInitWhite();
}

void GLStrobe::resizeGL(int, int)
{
    const orfe::DevicePixels dev(this);
    orfe::glDeviceProjection(dev.w, dev.h, false);
}

void GLStrobe::paintGL()
{
    const orfe::DevicePixels dev(this);
    const int W = dev.w;
    const int H = dev.h;
    const int top = dev.px(READING_ROW);
    const int x0 = dev.px(LABEL_COLUMN);
    const int gap = dev.px(BAND_GAP);
    const int bands = spinBands->value();
    const int band_h = std::max(1, (H - top - gap * bands) / bands);
    const double period = PATTERN_PX * dev.ratio;
    // Rows from the top of band k (GL's y grows upwards).
    auto band_top = [&](int k) { return top + gap + k * (band_h + gap); };

    QPainter p(this);
    p.beginNativePainting();
    glClearColor(1.0f, 1.0f, 1.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    orfe::glDeviceProjection(W, H, false);
    glBegin(GL_QUADS);
    auto quad = [&](double xa, double xb, int ya, int yb) {
        glVertex2d(xa, ya);
        glVertex2d(xb, ya);
        glVertex2d(xb, yb);
        glVertex2d(xa, yb);
    };
    for (int k = 0; k < bands; ++k) {
        // GL rows y0 (bottom) to y1 (top) of the band, pixel centres.
        const int y1 = H - 1 - band_top(k);
        const int y0 = y1 - band_h + 1;
        glColor3f(0.88f, 0.88f, 0.88f);
        quad(x0 - 0.5, W - 0.5, y0 - 0.5, y1 + 0.5);
        if (!m_present[std::size_t(k)]) continue;
        // Dark stripes of half a period, the first at the band's position.
        glColor3f(0.13f, 0.13f, 0.18f);
        const double shift = m_position[std::size_t(k)] * period;
        for (double xs = x0 - period + shift; xs < W; xs += period) {
            const double a = std::max(xs, double(x0)), b = std::min(xs + period / 2, double(W));
            if (b > a) quad(a - 0.5, b - 0.5, y0 - 0.5, y1 + 0.5);
        }
    }
    if (m_in_tune) {
        glColor3ub(GLubyte(s_in_tune_colour.red()), GLubyte(s_in_tune_colour.green()),
                   GLubyte(s_in_tune_colour.blue()));
        quad(W - dev.px(110) - 0.5, W - dev.px(2) - 0.5, H - top - 0.5, H - dev.px(2) - 0.5);
    }
    glEnd();
    p.endNativePainting();

    m_font.setPixelSize(18);
    p.setFont(m_font);
    p.setPen(Qt::black);
    if (m_reading) p.drawText(4, READING_ROW - 7, tr("%1 cents").arg(Cents(*m_reading)));
    if (m_in_tune) {
        p.setPen(Qt::white);
        p.drawText(QRectF(width() - 110, 2, 108, READING_ROW - 2), Qt::AlignCenter, tr("in tune"));
    }
    m_font.setPixelSize(12);
    p.setFont(m_font);
    p.setPen(Qt::black);
    for (int k = 0; k < bands; ++k)
        p.drawText(QRectF(dev.painterPos(0, band_top(k)), QSizeF(LABEL_COLUMN, band_h / dev.ratio)),
                   Qt::AlignCenter, QString::number(k + 1));
    p.end();
    glFlush();
}
