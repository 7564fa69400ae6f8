/*
 * Shared widget part of the note histories: the keep-notes setting, a white GL surface with a
 * pixel projection, a paint that clears, hands a QPainter to paintHistory and flushes, and the
 * title redrawn over the grid.
 */
#include "GLHistory.h"

#include "Music/Music.h"

GLHistory::GLHistory(const QString& name, QWidget* parent) : QOpenGLWidget(parent), View(name, this)
{
    m_font.setFamily("Helvetica");
    // Unchecking drops the older notes at once; checking it again brings nothing back, and only
    // later notes accumulate.
    keep = addCheckSetting(tr("Keep previous notes"), "keep", false, SLOT(keepPreviousNotes(bool)));
}

void GLHistory::mouseReleaseEvent(QMouseEvent* e)
{
    View::mouseReleaseEvent(e);
}

void GLHistory::keepPreviousNotes(bool k)
{
    if (!k) dropPreviousNotes();
}

void GLHistory::initializeGL()
{
    orfe::glInitWhite();
}

void GLHistory::resizeGL(int, int)
{
    orfe::glPixelProjection(*this);
}

QString GLHistory::noteName(int ht)
{
    return QString::fromStdString(Music::GetNoteName(ht, Music::s_notes_name, Music::s_transposition, true));
}

void GLHistory::paintGL()
{
    glClear(GL_COLOR_BUFFER_BIT);
    orfe::glLineWidthLogical(*this, 1.0f);
    QPainter p(this);
    paintHistory(p);
    p.end();
    glFlush();
}

void GLHistory::paintTitle(QPainter& p, const QString& title)
{
    beginTexts(p, m_font, title);
}

void GLHistory::clearUnderTitle(QPainter& p)
{
    if (m_texts.texts().empty()) return;
    const orfe::PlacedText& title = m_texts.texts().front();
    // The view's own white, a little beyond the ink.
    p.fillRect(title.rect.adjusted(-2, -2, 2, 2), Qt::white);
    p.setFont(title.font);
    // Redrawn in the title's own font, since m_font may have been resized after the title was
    // placed.
    p.drawText(QPointF(2, 20), title.text);
}

void GLHistory::setFontSize(QPainter& p, int pixelSize)
{
    m_font.setPixelSize(pixelSize);
    p.setFont(m_font);
}
