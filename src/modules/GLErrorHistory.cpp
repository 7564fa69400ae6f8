/*
 * Keeps one record per played note and paints their errors over a scale grid. startNote opens a
 * record for each target, and feedCycle passes each cycle's error to the newest one. That record
 * keeps a running minimum, maximum and mean. paintHistory draws the grid and the scale labels,
 * then hands paintNotes a mapping from error in semitones to height. Errors that arrive before any
 * note are dropped.
 */
#include "GLErrorHistory.h"

#include "ErrorScaleLabels.h"
#include <QAction>
#include <QSpinBox>
#include <algorithm>

GLErrorHistoryNote::GLErrorHistoryNote(int h) : ht(h)
{
    init();
}

GLErrorHistoryNote::GLErrorHistoryNote(int h, qint64 num, qint64 den) : ht(h)
{
    init();
    factor = QString::number(num) + "/" + QString::number(den);
}

GLErrorHistoryNote::GLErrorHistoryNote(int h, double cents) : ht(h)
{
    init();
    factor = QString::number(cents, 'g', 6);
}

void GLErrorHistoryNote::init()
{
    // With the minimum at the largest float and the maximum at its negative, the range starts
    // empty (minimum above maximum), and the first error then sets both ends.
    min_err = std::numeric_limits<float>::max();
    max_err = -std::numeric_limits<float>::max();
    avg_err = 0.0f;
}

void GLErrorHistoryNote::addError(float err)
{
    min_err = std::min(min_err, err);
    max_err = std::max(max_err, err);
    // n is the count before the push, so the mean grows incrementally: a mean of 0.1 over two
    // errors plus a new 0.4 gives (0.1*2+0.4)/3 = 0.2.
    const float n = float(errors.size());
    errors.push_back(err);
    avg_err = (avg_err * n + err) / (n + 1.0f);
}

QString GLErrorHistoryNote::label() const
{
    return GLErrorHistory::noteName(ht) + factor;
}

GLErrorHistory::GLErrorHistory(QWidget* parent) : GLErrorHistoryBase(tr("Error history"), parent)
{
    m_show_action->setIcon(QIcon(":/orfe/ui/images/module_errorhistory.svg"));

    useCents = addCheckSetting(tr("Use cents"), "useCents", true, SLOT(update()));
    spinScale = addSpinSetting(tr("Scale range"), "spinScale", 5, 50, 1, 50, tr("Scale range (in cents)"),
                               SLOT(update()));

    // Last, since checking shows the widget, which may paint at once.
    m_show_action->setChecked(true);
}

void GLErrorHistory::startNote(const Music::Target& t)
{
    // A plain target names its own semitone; a degree is named by its root, with its ratio or its
    // cents as the label's factor.
    if (!t.is_degree)
        addNote(Note(t.semitone));
    else if (t.is_ratio)
        addNote(Note(t.root, t.numerator, t.denominator));
    else
        addNote(Note(t.root, t.cents));
}

void GLErrorHistory::feedCycle(const CycleData& data)
{
    if (data.has_error) addError(float(data.error));
}

void GLErrorHistory::addError(float err)
{
    // The analysis cycle adds a note before the first error; an error without a
    // note has nowhere to go.
    if (m_notes.empty()) return;
    m_notes.back().addError(err);
}

void GLErrorHistory::paintHistory(QPainter& p)
{
    const int W = width();
    const int H = height();
    const int margin = 29;
    const int s = spinScale->value();
    const bool cents = useCents->isChecked();

    paintTitle(p, tr("Error"));

    // Grid.
    paintNative(p, [&] {
        if (cents) {
            // k scales the grid so that s cents reach the edge: with s=25, k=2 and the 20-cent
            // line sits at H/2+0.4H.
            const double k = 50.0 / s;
            auto family = [&](int step, float grey) {
                // A family is skipped when its neighbouring lines would be 2 pixels or less apart
                // on the height left below the margin.
                if ((H - margin) * step / 100.0 * k <= 2) return;
                // Largest multiple of step not above s: s=25 and step=10 give 20, so no line falls
                // outside the scale.
                const int top = step * (s / step);
                glColor3f(grey, grey, grey);
                glBegin(GL_LINES);
                for (int g = -top; g <= top; g += step) {
                    int y = H / 2 + int(H * g / 100.0 * k);
                    glVertex2i(margin, y);
                    glVertex2i(W, y);
                }
                glEnd();
            };
            // The faint 2-cent lines go first, so the darker 10-cent lines cover them where both
            // fall.
            family(2, 0.875f);
            family(10, 0.75f);
        } else {
            auto line = [&](int y) {
                glVertex2i(margin, y);
                glVertex2i(W, y);
            };
            glBegin(GL_LINES);
            glColor3f(0.5f, 0.5f, 0.5f);
            line(H / 2);
            glColor3f(0.75f, 0.75f, 0.75f);
            line(H / 4);
            line(3 * H / 4);
            glColor3f(0.87f, 0.87f, 0.87f);
            line(H / 8);
            line(7 * H / 8);
            line(3 * H / 8);
            line(5 * H / 8);
            glEnd();
        }
    });

    clearUnderTitle(p);

    // Scale labels.
    setFontSize(p, 14);
    const int xHeight = p.fontMetrics().xHeight();
    if (cents) {
        const double k = 50.0 / s;
        const int step = orfe::centsLabelStep(s);
        const int top = orfe::centsLabelTop(s);
        for (int c = -top; c <= top; c += step) {
            // Positive cents are placed above the middle; adding half the x-height to y centres
            // the text on its line, and labels within an x-height of either edge are skipped.
            int y = H / 2 - int(c * H / 100.0 * k);
            if (xHeight < y && y < H - xHeight)
                m_texts.place(p, QPointF(2, y + xHeight / 2), orfe::centsLabelText(c));
        }
    } else {
        // The numbers match the curve: 1/(4q) semitone reaches the quarter-height
        // rows and 1/(8q) the three-eighth rows.
        const orfe::FractionLabels labels = orfe::fractionLabels(s);
        m_texts.place(p, QPointF(2, 3 * H / 4 + xHeight - 4), "-" + labels.quarter);
        m_texts.place(p, QPointF(2, H / 4 + xHeight - 4), "+" + labels.quarter);
        m_texts.place(p, QPointF(2, 5 * H / 8 + xHeight - 4), "-" + labels.eighth);
        m_texts.place(p, QPointF(2, 3 * H / 8 + xHeight - 4), "+" + labels.eighth);
    }

    // Notes.
    const double k = cents ? 50.0 / s : double(50 / s);
    // In cents mode an error of s/100 semitone maps to H/2 + (50/s)*(s/100)*H = H, the grid's
    // edge, matching the grid lines.
    paintNotes(p, margin, [&](float e) { return H / 2 + e * k * H; });
}
