/*
 * Overlays the volume bar with a threshold mark and a clipping light, and puts an Auto checkbox at
 * the bar's right end. Both are children of the bar, whose resize events are filtered so place()
 * keeps the box at its size-hint width on the right and this overlay over the rest. The setters
 * repaint only on a change.
 */
#include "VolumeMarks.h"

#include <QEvent>
#include <QPainter>
#include <QProgressBar>
#include <algorithm>
#include <cmath>

VolumeMarks::VolumeMarks(QProgressBar* bar) : QWidget(bar), m_bar(bar)
{
    setObjectName(QStringLiteral("ui_volumeMarks"));
    // Clicks pass through the overlay to the bar beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_auto = new QCheckBox(tr("Auto"), bar);
    m_auto->setObjectName(QStringLiteral("ui_chkAutoThresholdBar"));
    m_auto->setToolTip(
        tr("Set the volume threshold from the noise floor: 10 dB above the quietest level without a note "
           "of the last 3 seconds, between -60 and -40 dB."));
    QFont small = m_auto->font();
    small.setPixelSize(10);
    m_auto->setFont(small);
    bar->installEventFilter(this);
    place();
}

void VolumeMarks::setThreshold(double db)
{
    if (db == m_threshold_db) return;
    m_threshold_db = db;
    update();
}

void VolumeMarks::setClipping(bool clipping)
{
    if (clipping == m_clipping) return;
    m_clipping = clipping;
    update();
}

int VolumeMarks::markX() const
{
    // For example, -28.7 dB truncates to -28, a share of 0.72, and on a 201-pixel overlay
    // lround(0.72*200) gives 144; levels outside -100..0 dB pin the mark to an edge.
    const double share = std::clamp((std::trunc(m_threshold_db) + 100.0) / 100.0, 0.0, 1.0);
    return int(std::lround(share * (width() - 1)));
}

bool VolumeMarks::eventFilter(QObject* watched, QEvent* event)
{
    // The event is not consumed, so the bar still handles its own resize.
    if (watched == m_bar && event->type() == QEvent::Resize) place();
    return QWidget::eventFilter(watched, event);
}

void VolumeMarks::place()
{
    const QSize box = m_auto->sizeHint();
    m_auto->setGeometry(m_bar->width() - box.width(), 0, box.width(), m_bar->height());
    setGeometry(0, 0, m_bar->width() - box.width(), m_bar->height());
}

void VolumeMarks::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The threshold: a dark red mark across the bar.
    p.fillRect(markX() - 1, 0, 2, height(), QColor(160, 0, 0));
    // The clipping light, at the loud end.
    const int d = std::max(4, height() - 4);
    p.setPen(Qt::NoPen);
    p.setBrush(m_clipping ? QColor(230, 0, 0) : QColor(200, 200, 200));
    p.drawEllipse(width() - d - 2, (height() - d) / 2, d, d);
}
