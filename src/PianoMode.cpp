/*
 * Holds the piano's measured profile, the stretch curve computed from it and the key policy that
 * aims keys at that curve, and draws profile and curve in PianoCurveView. load() and measureNow()
 * change the profile and each ends in recompute(), which rebuilds the curve, sets the targets and
 * refreshes the view and count. While Measure is on, addSample() fills a ring and cycle() marks
 * each new held note, calling measureNow() once enough is heard or the note ends; the measured key
 * is added and the profile saved. cycle() also recomputes whenever the reference A changes.
 */
#include "PianoMode.h"

#include "Music/Music.h"

#include <QBoxLayout>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <algorithm>
#include <cmath>

namespace {

// The sound kept before a note's start: the quantizer announces a note a few
// cycles after its attack, which the measurement needs to find.
constexpr double BEFORE_START_S = 0.6;
// The ring holds that, the longest excerpt, and some slack.
constexpr double RING_S = BEFORE_START_S + 3.0 + 0.4;

// The B strip spans the range pianos have, from the tenor's lowest to the top's highest.
constexpr double B_LOW = 1e-5;
constexpr double B_HIGH = 1e-1;

} // namespace

PianoCurveView::PianoCurveView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ui_pianoCurve"));
    setMinimumSize(360, 220);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

// The view keeps its own copy of each key's B and of the curve, so it redraws without the profile.
void PianoCurveView::setData(const Music::PianoProfile& profile, const Music::PianoCurve* curve)
{
    m_measured.clear();
    for (const auto& key : profile.keys)
        m_measured.emplace_back(key.first, key.second.B);
    m_has_curve = curve != nullptr;
    if (curve) m_curve = *curve;
    update();
}

void PianoCurveView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), palette().base());
    const QFontMetrics fm(font());
    const int left = fm.horizontalAdvance(QStringLiteral("1e-4")) + 10;
    const int right = 8;
    const int top = fm.height() / 2 + 4;
    const int bottom = fm.height() + 6;
    const int plotH = height() - top - bottom;
    // The curve above, a little more than half; B below.
    const int curveH = plotH * 11 / 20 - 6;
    const int bTop = top + curveH + 12;
    const int bH = plotH - curveH - 12;
    const int w = width() - left - right;
    // A widget too small draws only its background.
    if (w < 20 || curveH < 20 || bH < 10) return;
    // Key 1 sits at the left edge and key PIANO_KEYS at the right, linearly between.
    auto x = [&](int key) { return left + w * (key - 1) / double(Music::PIANO_KEYS - 1); };

    // Cents: at least ±40, wider when the curve goes further.
    double lo = -40.0, hi = 40.0;
    if (m_has_curve)
        for (const double c : m_curve.cents) {
            // Bounds widen to the next multiple of 10: a curve reaching -47.3 gives lo = -50, one
            // peaking at 23 leaves hi at 40.
            lo = std::min(lo, std::floor(c / 10.0) * 10.0);
            hi = std::max(hi, std::ceil(c / 10.0) * 10.0);
        }
    // hi is at the top and lo at the bottom; hi-lo is at least 80, never zero.
    auto y = [&](double cents) { return top + curveH * (hi - cents) / (hi - lo); };
    auto yB = [&](double B) {
        // B is clamped and placed by its logarithm: with these bounds 1e-3 falls mid-strip, and
        // values outside stick to the edges.
        const double l = (std::log10(std::clamp(B, B_LOW, B_HIGH)) - std::log10(B_LOW)) /
                         (std::log10(B_HIGH) - std::log10(B_LOW));
        return bTop + bH * (1.0 - l);
    };

    const QColor grid = palette().color(QPalette::Mid);
    const QColor text = palette().color(QPalette::Text);
    // A scale's line across the plot at `at`, its figure in the left margin.
    auto scaleLine = [&](double at, const QColor& colour, const QString& figure) {
        p.setPen(colour);
        p.drawLine(QPointF(left, at), QPointF(left + w, at));
        p.setPen(text);
        p.drawText(QRectF(0, at - fm.height() / 2.0, left - 4, fm.height()),
                   Qt::AlignRight | Qt::AlignVCenter, figure);
    };
    p.setPen(grid);
    p.drawRect(QRectF(left, top, w, curveH));
    p.drawRect(QRectF(left, bTop, w, bH));
    // The octaves' A, and C8.
    for (int key = 1; key <= Music::PIANO_KEYS; key += 12) {
        p.setPen(grid);
        p.drawLine(QPointF(x(key), top), QPointF(x(key), bTop + bH));
        p.setPen(text);
        const QString name = QString::fromStdString(Music::PianoKeyName(key));
        p.drawText(QRectF(x(key) - 20, bTop + bH + 2, 40, fm.height()), Qt::AlignCenter, name);
    }
    // Lines every 20 cents from the first multiple inside the range; zero is drawn in the text
    // colour.
    for (double c = std::ceil(lo / 20.0) * 20.0; c <= hi; c += 20.0)
        scaleLine(y(c), c == 0.0 ? text : grid, QString::number(int(c)));
    for (const int exponent : {-4, -3, -2})
        scaleLine(yB(std::pow(10.0, exponent)), grid, QStringLiteral("1e%1").arg(exponent));
    p.drawText(QRectF(left + 4, top, w, fm.height()), Qt::AlignLeft, tr("cents"));
    p.drawText(QRectF(left + 4, bTop, w, fm.height()), Qt::AlignLeft, QStringLiteral("B"));

    const QColor line = palette().color(QPalette::Highlight);
    if (m_has_curve) {
        QPainterPath cents, B;
        for (int key = 1; key <= Music::PIANO_KEYS; ++key) {
            const QPointF c(x(key), y(m_curve.cents[size_t(key - 1)]));
            const QPointF b(x(key), yB(m_curve.B[size_t(key - 1)]));
            if (key == 1) {
                cents.moveTo(c);
                B.moveTo(b);
            } else {
                cents.lineTo(c);
                B.lineTo(b);
            }
        }
        p.setPen(QPen(line, 2));
        p.drawPath(cents);
        p.setPen(QPen(line, 1, Qt::DashLine));
        p.drawPath(B);
    } else {
        p.setPen(text);
        p.drawText(QRectF(left, top, w, curveH), Qt::AlignCenter | Qt::TextWordWrap,
                   tr("Measure a key in every octave to get the curve"));
    }
    // The measured keys: on the curve, and their B below.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(83, 165, 105));
    for (const auto& key : m_measured) {
        // A key's dot sits on the curve only when there is a curve; its B dot always shows.
        if (m_has_curve) p.drawEllipse(QPointF(x(key.first), y(m_curve.cents[size_t(key.first - 1)])), 4, 4);
        p.drawEllipse(QPointF(x(key.first), yB(key.second)), 4, 4);
    }
}

PianoMode::PianoMode(QWidget* parent, QHBoxLayout* row, QBoxLayout* panel) : QObject(parent)
{
    QWidget* owner = row->parentWidget();
    m_measure = new QToolButton(owner);
    m_measure->setObjectName(QStringLiteral("ui_btnPianoMeasure"));
    m_measure->setText(tr("Measure"));
    m_measure->setCheckable(true);
    m_measure->setToolTip(
        tr("On: each key played is measured into the piano's profile. Off: each key is tuned to "
           "its point on the curve"));
    m_name = new QLabel(owner);
    m_name->setObjectName(QStringLiteral("ui_lblPianoName"));
    m_count = new QLabel(owner);
    m_count->setObjectName(QStringLiteral("ui_lblPianoCount"));
    row->addWidget(m_measure);
    row->addWidget(m_name);
    row->addWidget(m_count);
    m_view = new PianoCurveView(panel->parentWidget());
    panel->addWidget(m_view);
    // Unchecking drops any note waiting; m_on mirrors the state for addSample(), and switching on
    // sizes the ring.
    connect(m_measure, &QToolButton::toggled, this, [this](bool on) {
        m_pending = false;
        m_on = on;
        if (on) prepare();
    });
    // Starts hidden, which also leaves Measure unchecked.
    setShown(false);
}

bool PianoMode::load(const std::string& name, std::string& error)
{
    // The profile is reset first, so a failed read leaves an empty profile under the requested
    // name; a missing file is no error.
    m_profile = Music::PianoProfile();
    m_profile.name = name;
    bool ok = true;
    if (QFile::exists(QString::fromStdString(Music::PianoProfilePath(name)))) {
        Music::PianoProfile read;
        ok = Music::ReadPianoProfile(Music::PianoProfilePath(name), read, error);
        if (ok) m_profile = read;
    }
    m_name->setText(tr("Piano \"%1\"").arg(QString::fromStdString(m_profile.name)));
    // Kept so cycle() can tell when the reference changes.
    m_a4 = Music::GetAFreq();
    recompute();
    return ok;
}

void PianoMode::setShown(bool shown)
{
    for (QWidget* w : std::initializer_list<QWidget*>{m_measure, m_name, m_count, m_view})
        w->setVisible(shown);
    // Unchecking runs the toggled handler, clearing m_on and any pending note.
    if (!shown) m_measure->setChecked(false);
}

bool PianoMode::measuring() const
{
    return m_measure->isChecked();
}

void PianoMode::recompute()
{
    std::string error;
    const bool ok = Music::StretchCurve(m_profile, m_a4, m_curve, error);
    // Without a curve the keys aim at the temperament.
    m_policy.setTargets(ok ? m_curve.target : std::array<double, Music::PIANO_KEYS>{});
    m_view->setData(m_profile, ok ? &m_curve : nullptr);
    m_view->setToolTip(ok ? QString() : QString::fromStdString(error));
    m_count->setText(tr("Keys measured: %1").arg(m_profile.keys.size()));
}

void PianoMode::prepare()
{
    const int rate = Music::GetSamplingRate();
    // An unchanged rate keeps the ring and what it holds. Otherwise it holds RING_S seconds: at
    // 44100 Hz, 4.0 * 44100 = 176400 floats; a rate of 0 leaves it empty, and addSample() and
    // cycle() then do nothing.
    if (rate == m_rate && !m_ring.empty()) return;
    m_rate = rate;
    m_ring.assign(size_t(std::max(0.0, RING_S * rate)), 0.0f);
    m_excerpt.reserve(m_ring.size());
    m_written = 0;
    m_pending = false;
}

void PianoMode::addSample(double value)
{
    if (!m_on || m_ring.empty()) return;
    // m_written counts every sample since prepare(); modulo the ring size it gives the slot, so
    // the newest sound overwrites the oldest.
    m_ring[size_t(m_written % m_ring.size())] = float(value);
    ++m_written;
}

void PianoMode::cycle(bool note_started, bool note_held, double freq)
{
    if (Music::GetAFreq() != m_a4) {
        m_a4 = Music::GetAFreq();
        recompute();
    }
    // Reads the button itself, not m_on.
    if (!m_measure->isChecked()) return;
    if (Music::GetSamplingRate() != m_rate) prepare();
    if (m_ring.empty()) return;
    // A new attack while a note is pending restarts the wait from the new start.
    if (note_started && note_held && freq > 0.0) {
        m_pending = true;
        m_note_start = m_written;
        m_guess = freq;
    }
    if (!m_pending) return;
    // Example: 22050 samples written since the start at 44100 Hz is 0.5 s heard.
    const double heard = double(m_written - m_note_start) / m_rate;
    // A note that ends early is measured on what was heard.
    if (!note_held || heard >= Music::PianoMeasure::ExcerptSeconds(m_guess)) measureNow();
}

void PianoMode::measureNow()
{
    m_pending = false;
    const std::uint64_t before = std::uint64_t(BEFORE_START_S * m_rate);
    // Starts BEFORE_START_S before the attack, but no further back than the ring still holds. At
    // 44100 Hz, a start at 100000 gives first = 73540; with 300000 written, oldest = 123600, so
    // the excerpt begins at 123600.
    const std::uint64_t first = m_note_start > before ? m_note_start - before : 0;
    const std::uint64_t oldest = m_written > m_ring.size() ? m_written - m_ring.size() : 0;
    m_excerpt.clear();
    for (std::uint64_t i = std::max(first, oldest); i < m_written; ++i)
        m_excerpt.push_back(m_ring[size_t(i % m_ring.size())]);
    const Music::PianoMeasurement m = Music::PianoMeasure::Measure(m_excerpt, m_rate, m_guess);
    const int key = Music::NearestPianoKey(m.valid() ? m.f1 : m_guess, m_a4);
    // An unmeasurable note still reports the key nearest its guess, with B 0, and leaves the
    // profile unchanged.
    if (!m.valid() || key == 0) {
        emit measured(key, 0.0, QString());
        return;
    }
    m_profile.add(key, m);
    std::string error;
    // A failed save keeps the measurement in memory; the error only travels with the signal.
    Music::WritePianoProfile(Music::PianoProfilePath(m_profile.name), m_profile, error);
    recompute();
    emit measured(key, m_profile.keys[key].B, QString::fromStdString(error));
}
