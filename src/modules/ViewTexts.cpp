/*
 * Keeps the ink rectangles of one paint's texts, so that later texts can be refused where they
 * would print over earlier ones. begin empties the list, reserve records and draws a text whatever
 * lies under it, and place draws only when fits finds its rectangle clear of every recorded one,
 * reserved or not.
 */
#include "ViewTexts.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>

namespace orfe {

void ViewTexts::begin()
{
    m_texts.clear();
}

QRect ViewTexts::rectOf(const QPainter& p, const QFont& font, QPointF baseline, const QString& text) const
{
    // The ink, not the line box: a number may stand close under a title as
    // long as their letters do not touch.
    const QRectF ink = QFontMetricsF(font, p.device()).tightBoundingRect(text).translated(baseline);
    // Mapped through the world transformation, so texts drawn under different translations or
    // scales are compared in the same widget pixels.
    return p.worldTransform().mapRect(ink).toAlignedRect();
}

bool overprint(const QRect& a, const QRect& b)
{
    const QRect shared = a.intersected(b);
    // Rectangles sharing a 2 x 10 strip do not overprint, but 3 x 3 do; rectangles that do not
    // meet give an empty intersection of width 0.
    return shared.width() >= 3 && shared.height() >= 3;
}

bool ViewTexts::free(const QRect& rect) const
{
    return std::none_of(m_texts.begin(), m_texts.end(), [&](const PlacedText& t) { return overprint(t.rect, rect); });
}

QRect ViewTexts::reserve(QPainter& p, const QFont& font, QPointF baseline, const QString& text)
{
    const QRect rect = rectOf(p, font, baseline, text);
    m_texts.push_back({text, font, rect, true});
    p.setFont(font);
    p.drawText(baseline, text);
    return rect;
}

bool ViewTexts::fits(const QPainter& p, QPointF baseline, const QString& text) const
{
    // An empty text never fits, so place draws nothing for it and returns false.
    return !text.isEmpty() && free(rectOf(p, p.font(), baseline, text));
}

bool ViewTexts::place(QPainter& p, QPointF baseline, const QString& text)
{
    if (!fits(p, baseline, text)) return false;
    m_texts.push_back({text, p.font(), rectOf(p, p.font(), baseline, text), false});
    p.drawText(baseline, text);
    return true;
}

} // namespace orfe
