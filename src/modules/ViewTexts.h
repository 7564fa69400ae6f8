#ifndef ORFE_VIEWTEXTS_H
#define ORFE_VIEWTEXTS_H

// Where a view's texts went in its last paint, so that no text prints over
// another one and the window (and its tests) can tell where each text lies.
//
// A paint starts with begin(). Texts that must show (a title) are drawn
// first, with reserve(), which keeps their place. Other texts (scale numbers,
// axis marks) go through place(), which draws a text only when its rectangle
// meets no text placed before it: a scale too cramped for all its numbers
// shows every other one rather than a smudge, and no number prints over a
// title.
//
// Rectangles are in the widget's logical pixels, mapped through the painter's
// transformation at the time of placing, and cover the ink of the text (the
// font's tight bounding rectangle, to whole pixels). Two texts overprint when
// their rectangles share more than a sliver: the soft edges of two lines of
// numbers set close may touch. Interface thread only.

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QRect>
#include <QString>
#include <vector>

class QPainter;

namespace orfe {

struct PlacedText
{
    QString text;
    QFont font;
    QRect rect;     // where its ink lies, widget coordinates
    bool reserved;  // a text that must show (title, note name)
};

// Whether texts of ink rectangles a and b print over each other: they share
// a rectangle of at least 3 x 3 pixels.
bool overprint(const QRect& a, const QRect& b);

class ViewTexts
{
public:
    // Forgets the texts of the previous paint.
    void begin();

    // Draws a text that must show, in `font`, its baseline starting at
    // `baseline` (painter coordinates of `p`), and keeps its place. Leaves the
    // painter's font at `font`. Returns its rectangle.
    QRect reserve(QPainter& p, const QFont& font, QPointF baseline, const QString& text);

    // Draws `text` with the painter's font and pen, its baseline starting at
    // `baseline`, unless its rectangle meets a text placed before. Returns
    // whether it was drawn.
    bool place(QPainter& p, QPointF baseline, const QString& text);

    // Whether a text at `baseline` in the painter's font would fit.
    bool fits(const QPainter& p, QPointF baseline, const QString& text) const;

    const std::vector<PlacedText>& texts() const { return m_texts; }

private:
    QRect rectOf(const QPainter& p, const QFont& font, QPointF baseline, const QString& text) const;
    bool free(const QRect& rect) const;

    std::vector<PlacedText> m_texts;
};

} // namespace orfe

#endif
