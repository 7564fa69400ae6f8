/*
 * Feeds the volume history from the analysis cycle and draws it. startNote opens a new segment
 * named after the target, feedCycle appends each measured level in dB to the newest segment, and
 * paintHistory draws the grid, the labels, the threshold line and the segments. Every level v maps
 * to the height H + v*H/50, so with H = 200, 0 dB lands at 200 and -50 dB at 0.
 */
#include "GLVolumeHistory.h"

GLVolumeHistoryNote::GLVolumeHistoryNote(int h) : ht(h) {}

QString GLVolumeHistoryNote::label() const
{
    return GLVolumeHistory::noteName(ht);
}

GLVolumeHistory::GLVolumeHistory(QWidget* parent)
    : GLVolumeHistoryBase(tr("Volume history"), parent), m_treshold(-100)
{
    m_show_action->setIcon(QIcon(":/orfe/ui/images/module_volumehistory.svg"));
    m_show_action->setChecked(false);
    hide();
}

void GLVolumeHistory::startNote(const Music::Target& t)
{
    // A degree target is filed under its root's semitone, so every degree of one root shows the
    // root's name.
    addNote(Note(t.is_degree ? t.root : t.semitone));
}

void GLVolumeHistory::feedCycle(const CycleData& data)
{
    // Cycles without a measured volume add nothing, so a segment may hold fewer levels than the
    // cycles it lasted.
    if (data.has_volume) addVolume(float(data.volume_db));
}

void GLVolumeHistory::addVolume(float volume)
{
    // The analysis cycle adds a note before the first level; a level without a
    // note has nowhere to go.
    if (m_notes.empty()) return;
    m_notes.back().volumes.push_back(volume);
}

void GLVolumeHistory::setVolumeTreshold(int treshold)
{
    m_treshold = treshold;
}

void GLVolumeHistory::paintHistory(QPainter& p)
{
    const int W = width();
    const int H = height();

    paintTitle(p, tr("Volume"));

    const int g = fontMetrics().horizontalAdvance("50%") + 2;

    // Grid: the line at i*H/50 marks -(50 - i) dB.
    paintNative(p, [&] {
        auto lines = [&](int from, int step, float grey) {
            glColor3f(grey, grey, grey);
            glBegin(GL_LINES);
            for (int i = from; i <= 48; i += step) {
                glVertex2i(g, i * H / 50);
                glVertex2i(W, i * H / 50);
            }
            glEnd();
        };
        // Lines are drawn only where they stay at least 3 px apart: the 2 dB lines need H of 75 or
        // more (H/25 = 3), the 10 dB lines H of 15 or more. The loop stops at i = 48, so no 0 dB
        // line is drawn.
        if (H - 1 > 73) lines(2, 2, 0.875f);
        if (H - 1 > 13) lines(10, 10, 0.75f);
    });
    clearUnderTitle(p);

    setFontSize(p, 14);
    const int xh = p.fontMetrics().xHeight() / 2;
    m_texts.place(p, QPointF(2, H - 2), tr("[dB]"));
    for (int dB = 10; dB <= 40; dB += 10)
        m_texts.place(p, QPointF(2, dB * H / 50 + xh), QString::number(-dB));

    paintNative(p, [&] {
        glColor3f(1.0f, 0.5f, 0.5f);
        orfe::glLineWidthLogical(*this, 2.0f);
        glBegin(GL_LINES);
        // At the initial threshold of -100 the line sits at H - 2H = -H, outside the 0 to H range,
        // until setVolumeTreshold moves it in.
        glVertex2i(g, H + m_treshold * H / 50);
        glVertex2i(W, H + m_treshold * H / 50);
        glEnd();
    });

    paintNotes(p, g, [&](float v) { return H + v * H / 50.0; });
}
