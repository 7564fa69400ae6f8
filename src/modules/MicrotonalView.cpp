/*
 * Implements the microtonal panel: 13 root buttons spanning an octave, a scale label with the
 * played-pitch marker and a ratios label with the degrees, all placed on the band between the
 * first and last buttons' centres. The view owns its list of scales and keeps one current scale, a
 * root and an optional chosen degree. Whenever the reference A, the root, the octave spin or the
 * degree changes, emitTuningFreqChanged recomputes the target and emits tuningFreqChanged. save
 * and load keep the file-based scales, the selected scale and the root.
 */
#include "MicrotonalView.h"

#include "Music/Music.h"

#include <QAction>
#include <QActionGroup>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QSettings>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cassert>
#include <cmath>
#include <iostream>
#include <memory>

namespace {

// Thirteen buttons cover an octave end to end; the last one is disabled in the constructor.
const int ROOT_COUNT = 13;
// Must match the default of QScaleLabel::m_cursor, which starts the label with no marker.
const float NO_CURSOR = -1000.0f;
// Roots a stored "selectedRoot" may name: the buttons' semitones in either
// arrangement (3 to 15 from C5, or 0 to 11 with the root kept to the left).
const int ROOT_MIN = 0;
const int ROOT_MAX = 15;

QString NoteName(int ht)
{
    return QString::fromStdString(Music::GetNoteName(ht, Music::s_notes_name, Music::s_transposition, true));
}

// `position` brought into [0, width]: a position past the right end wraps to
// (0, width], so that an octave (2/1) stays at the right end; a negative one to
// [0, width). Done with fmod: a scale file may hold huge cents values. A value
// that is no position at all (a 0/1 ratio) goes to the left end.
double IntoBand(double position, double width)
{
    if (!std::isfinite(position) || !(width > 0.0)) return 0.0;
    // With width 100: 250 becomes 50, 200 becomes 100 (the right end rather than 0), and -30
    // becomes 70.
    if (position > width) {
        position = std::fmod(position, width);
        if (position == 0.0) position = width;
    } else if (position < 0.0) {
        position = std::fmod(position, width);
        if (position < 0.0) position += width;
    }
    return position;
}

void DrawMarker(QPainter& p, int x, int h)
{
    // A 10 px wide triangle hangs from the top with its tip at two thirds of the height, and a
    // line continues to the bottom.
    const int tip = 2 * h / 3;
    const QPoint triangle[3] = {QPoint(x - 5, 0), QPoint(x + 5, 0), QPoint(x, tip)};
    p.drawPolygon(triangle, 3);
    p.drawLine(x, tip, x, h);
}

} // namespace

// ---------------------------------------------------------------------------
// QRoot

QRoot::QRoot(QWidget* parent, int ht) : QPushButton(parent), ht(ht)
{
    setFlat(true);
    setCheckable(true);
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    setMinimumWidth(55);
    relabel();
    // clicked carries no semitone, so clicked2 re-emits it as rootClicked with this button's ht.
    connect(this, SIGNAL(clicked()), this, SLOT(clicked2()));
}

void QRoot::relabel()
{
    setText(NoteName(ht));
}

void QRoot::clicked2()
{
    emit rootClicked(ht);
}

// ---------------------------------------------------------------------------
// Labels

MicrotonalView::QScaleLabel::QScaleLabel(MicrotonalView* view) : QLabel(view), m_view(view)
{
    setMaximumHeight(15);
}

void MicrotonalView::QScaleLabel::paintEvent(QPaintEvent* e)
{
    QLabel::paintEvent(e);
    QPainter p(this);
    const int h = height();
    const int b = m_view->bandBegin();
    const int e_ = m_view->bandEnd();
    const int w = e_ - b;

    p.setBrush(Qt::white);
    p.setPen(QColor(128, 128, 128));
    // Grey frames mark the space outside the band; a black frame marks the band itself.
    p.drawRect(0, 0, b, h - 1);
    p.drawRect(e_, 0, width() - 2 - e_, h - 1);
    p.setPen(Qt::black);
    p.drawRect(b, 0, w, h - 1);

    if (m_cursor == NO_CURSOR || !std::isfinite(m_cursor) || w <= 0) return;
    // The cursor is in semitones from A and the band starts at the first button's semitone. With w
    // = 120 and first ht 3, a cursor of 5.5 gives 25; a cursor of -14 gives fmod(-170, 120) = -50,
    // then 70.
    double pos = std::fmod((double(m_cursor) - m_view->m_roots.front()->ht) * w / 12.0, double(w));
    if (pos < 0.0) pos += w;
    // A tiny negative fmod result plus w can round to exactly w; this brings it back to 0.
    if (pos >= w) pos -= w;
    const int x = b + int(pos);
    p.setPen(QColor(0, 0, 255));
    p.setBrush(QColor(191, 191, 255));
    DrawMarker(p, x, h);
    const double quarter = w / 48.0;
    // Within 1/48 of the band (a quarter semitone) of either end, a second marker is drawn a band
    // width away, so a pitch near the octave edge shows at both ends.
    if (pos < quarter)
        DrawMarker(p, x + w, h);
    else if (w - pos < quarter)
        DrawMarker(p, x - w, h);
}

MicrotonalView::QRatiosLabel::QRatiosLabel(MicrotonalView* view) : QLabel(view), m_view(view)
{
    setMaximumHeight(6 * fontMetrics().height() + 42);
}

void MicrotonalView::QRatiosLabel::paintEvent(QPaintEvent* e)
{
    QLabel::paintEvent(e);
    QPainter p(this);
    const QFontMetrics fm = fontMetrics();
    const int fh = fm.height();
    // Row height is at most 2fh + 2, and less when the label is too short for three rows.
    const int r = std::min(2 * fh + 2, (height() - fh - 10) / 3);
    const int b = m_view->bandBegin();
    const int w = m_view->bandEnd() - b;
    const int first_ht = m_view->m_roots.front()->ht;
    // Offset of the root from the first button in semitones. With the root kept left it is 0;
    // otherwise, for root 7 and first button 3, o = 4, so degree 0 is drawn under the root's
    // button.
    const int o = m_view->m_keep_root_action->isChecked() ? 0 : m_view->m_root - first_ht;

    const QPen blue(QColor(0, 0, 255));
    int row = 0;
    for (ScaleDegree& degree : m_view->m_current_scale->values) {
        // A ratio becomes semitones through log2, so 3/2 gives about 7.02; cents divide by 100, so
        // 150.5 gives 1.505.
        const double semitones =
            degree.is_ratio ? 12.0 * std::log2(double(degree.ratio)) : degree.cents / 100.0;
        const int x = b + int(IntoBand((o + semitones) * w / 12.0, w));
        const int y0 = row * r + 14;
        p.setPen(blue);
        p.setBrush(Qt::NoBrush);
        p.drawLine(x, 0, x, y0 + r);

        QString top, bottom;
        if (degree.is_ratio) {
            top = QString::number(degree.numerator);
            bottom = QString::number(degree.denominator);
        } else {
            bottom = QString::number(degree.cents, 'g', 6);
        }
        QRect box = fm.boundingRect(bottom).translated(x + 1, y0 + 2 * fh);
        if (degree.is_ratio) box = box.united(fm.boundingRect(top).translated(x + 1, y0 + fh));
        // The rectangle is stored in the degree for mouseReleaseEvent, so clicks are tested
        // against the layout of the last paint.
        degree.label_rect = QRect(QPoint(x, box.top() - 2), QPoint(box.right() + 2, y0 + r));

        if (&degree == m_view->m_tuning_degree) {
            p.setBrush(QColor(210, 210, 255));
            p.drawRect(degree.label_rect);
            p.setBrush(Qt::NoBrush);
        }
        if (degree.is_ratio) {
            p.drawText(x + 1, y0 + fh, top);
            const int bar = row * r + 16 + fh;
            p.drawLine(x, bar, x + fm.horizontalAdvance(top), bar);
        }
        p.drawText(x + 1, y0 + 2 * fh, bottom);
        // Successive degrees cycle through three rows, so labels of neighbouring degrees stagger
        // instead of overlapping.
        row = (row + 1) % 3;
    }

    // Ticks hanging from the top: semitones, then halves, quarters and eighths.
    p.setPen(Qt::black);
    const struct
    {
        double step;
        int length;
    } series[] = {{1.0, 12}, {0.5, 6}, {0.25, 4}, {0.125, 3}};
    for (const auto& s : series) {
        // Each finer series starts at its own step and advances by twice it, so it draws only
        // between the coarser ticks. Halves fall at 0.5, 1.5 and so on; quarters at 0.25, 0.75 and
        // so on.
        const double start = s.step < 1.0 ? s.step : 0.0;
        const double step = s.step < 1.0 ? 2.0 * s.step : 1.0;
        for (double k = start; k <= 12.0; k += step) {
            const int x = b + int(w * k / 12.0);
            p.drawLine(x, 0, x, s.length - 1);
        }
    }
}

// ---------------------------------------------------------------------------
// MicrotonalView

MicrotonalView::MicrotonalView(QWidget* parent, const QString& scales_directory)
    : QFrame(parent), View(tr("Microtonal"), this), m_scales_menu(tr("Used scale"), this)
{
    m_show_action->setIcon(QIcon(":/orfe/ui/images/module_microtonal.svg"));
    m_show_action->setChecked(false);
    hide();

    m_octave_spin = addSpinSetting(tr("Root's octave"), "octave", -3, 8, 1, 3, tr("Root's octave"),
                                   SLOT(emitTuningFreqChanged()));
    m_keep_root_action =
        addCheckSetting(tr("Keep root to left side"), "keepRootToLeft", false, SLOT(keepRootToLeft(bool)));
    m_any_octave_action =
        addCheckSetting(tr("Degree in any octave"), "anyOctave", false, SLOT(emitTuningFreqChanged()));
    m_load_scale_action = m_popup_menu.addAction(tr("Load Scala file \u2026"));
    connect(m_load_scale_action, SIGNAL(triggered()), this, SLOT(loadScale()));
    m_popup_menu.addMenu(&m_scales_menu);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* roots = new QHBoxLayout();
    roots->setSpacing(0);
    for (int i = 0; i < ROOT_COUNT; ++i) {
        if (i > 0) roots->addStretch();
        // The buttons start at semitones 3 to 15 from A4.
        auto* root = new QRoot(this, 3 + i);
        connect(root, SIGNAL(rootClicked(int)), this, SLOT(selectRoot(int)));
        roots->addWidget(root);
        m_roots.append(root);
    }
    m_roots.back()->setEnabled(false);
    layout->addLayout(roots);
    m_scale_label = new QScaleLabel(this);
    layout->addWidget(m_scale_label);
    m_ratios_label = new QRatiosLabel(this);
    layout->addWidget(m_ratios_label);
    setMaximumHeight(m_scale_label->maximumHeight() + m_ratios_label->maximumHeight() + 20);

    // The default scale is added first, so index 0 always exists for selectScale(0).
    // m_current_scale is set before refreshScaleList so its action starts checked.
    setting_scales.append(new Scale(Scales::DefaultScale()));
    Scales::LoadInstalledScales(setting_scales, scales_directory);
    m_current_scale = setting_scales.front();
    refreshScaleList();
    // m_root starts at -1000, so this call always sets the root and emits. With no degree chosen,
    // it emits 0.
    selectRoot(3);
    selectScale(0);
}

MicrotonalView::~MicrotonalView()
{
    qDeleteAll(setting_scales);
}

int MicrotonalView::bandBegin() const
{
    const QRoot* root = m_roots.front();
    return root->x() + root->width() / 2 - m_scale_label->x();
}

int MicrotonalView::bandEnd() const
{
    const QRoot* root = m_roots.back();
    return root->x() + root->width() / 2 - m_scale_label->x();
}

void MicrotonalView::save()
{
    View::save();
    QStringList files;
    for (const Scale* scale : setting_scales)
        if (!scale->filename.isEmpty()) files << scale->filename;
    s_settings->setValue("scales", files);
    s_settings->setValue("selectedScale", m_current_scale->name);
    s_settings->setValue("lastScalesDirectory", m_last_scales_dir);
    s_settings->setValue("selectedRoot", m_root);
}

void MicrotonalView::load()
{
    View::load();
    for (const QString& path : s_settings->value("scales").toStringList())
        Scales::AddScaleFile(setting_scales, path, QStringLiteral("MicrotonalView::load"));
    refreshScaleList();
    selectScale(s_settings->value("selectedScale", QStringLiteral("default")).toString());
    m_last_scales_dir =
        s_settings->value("lastScalesDirectory", Scales::InstalledScalesDirectory()).toString();
    // A root outside the buttons' semitones (a damaged store) keeps the current one.
    bool ok = false;
    const int root = s_settings->value("selectedRoot", m_roots.front()->ht).toString().trimmed().toInt(&ok);
    // The stored value is read as text, trimmed and parsed, so " 7 " gives 7; "x" or 20 leaves the
    // root unchanged.
    if (ok && root >= ROOT_MIN && root <= ROOT_MAX)
        selectRoot(root);
    else
        std::cout << "MicrotonalView::load ignoring the stored root '"
                  << s_settings->value("selectedRoot").toString().toLocal8Bit().constData() << "'"
                  << std::endl;
}

void MicrotonalView::clearSettings()
{
    View::clearSettings();
    // These keys are removed inside the view's group that clearAllSettings opens.
    for (const char* key : {"scales", "selectedScale", "lastScalesDirectory", "selectedRoot"})
        s_settings->remove(key);
}

void MicrotonalView::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton) {
        ScaleDegree* before = m_tuning_degree;
        m_tuning_degree = nullptr;
        // label_rect is in the ratios label's coordinates, so the click point is mapped from the
        // frame into that label.
        const QPoint at = m_ratios_label->mapFrom(this, e->localPos().toPoint());
        for (ScaleDegree& degree : m_current_scale->values)
            if (degree.label_rect.contains(at)) {
                m_tuning_degree = &degree;
                break;
            }
        // A left click outside every label clears the choice; only a real change repaints and
        // recomputes.
        if (m_tuning_degree != before) {
            m_ratios_label->update();
            emitTuningFreqChanged();
        }
    }
    // Passed on so a right click still opens the popup menu.
    View::mouseReleaseEvent(e);
}

void MicrotonalView::feedCycle(const CycleData& data)
{
    // The reference is read on every cycle, but setAFreq recomputes only when it differs.
    setAFreq(float(Music::GetAFreq()));
    updateCursor(float(data.freq));
}

QString MicrotonalView::tuningNoteText() const
{
    if (!m_tuning_degree) return tr("no tuning note selected");
    // The root is placed in its octave as m_root + 12*octave - 60; octave 5 leaves m_root as it
    // is, octave 3 subtracts 24.
    return NoteName(m_root + 12 * m_octave_spin->value() - 60) + ":" + m_tuning_degree->text();
}

void MicrotonalView::openScaleFile(const QString& path)
{
    std::unique_ptr<Scale> scale;
    try {
        // An invalid file throws a QString message; the unique_ptr frees the scale on either
        // rejection path.
        scale = std::make_unique<Scale>(path, Scale::SCALA);
    } catch (const QString& message) {
        QMessageBox::information(this, tr("Open scale file"),
                                 tr("Invalid file content !") + "\n(" + message + ")", QMessageBox::Ok);
        return;
    }
    // A duplicate name is refused, which keeps scale names unique in the list.
    if (Scales::FindScale(setting_scales, scale->name)) {
        QMessageBox::information(this, tr("Open scale file"), tr("Scale name already exist"),
                                 QMessageBox::Ok);
        return;
    }
    setting_scales.append(scale.release());
    // Selecting before refreshing means selectScale checks only old actions, none of which match.
    // refreshScaleList then builds the new action already checked.
    selectScale(setting_scales.size() - 1);
    refreshScaleList();
}

void MicrotonalView::refreshScaleList()
{
    m_scales_menu.clear();
    // The old actions are children of the old group and go with it.
    if (m_scales_group) m_scales_group->deleteLater();
    m_scales_group = new QActionGroup(this);
    m_scales_group->setExclusive(true);
    for (int i = 0; i < setting_scales.size(); ++i) {
        QAction* action = m_scales_group->addAction(setting_scales[i]->name);
        action->setCheckable(true);
        // The index kept in the action lets scaleActionToggled find the scale again.
        action->setData(i);
        action->setChecked(setting_scales[i] == m_current_scale);
        connect(action, SIGNAL(toggled(bool)), this, SLOT(scaleActionToggled(bool)));
        m_scales_menu.addAction(action);
    }
}

void MicrotonalView::loadScale()
{
    QFileDialog dialog(this, tr("Open scale file"), m_last_scales_dir, tr("Scala files (*.scl *.SCL)"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
        m_last_scales_dir = dialog.directory().absolutePath();
        if (s_settings) s_settings->setValue("MicrotonalView_lastScalesDirectory", m_last_scales_dir);
        openScaleFile(dialog.selectedFiles().front());
    }
    m_ratios_label->update();
}

void MicrotonalView::scaleActionToggled(bool checked)
{
    // In the exclusive group, unchecking the previous action also emits toggled; only the newly
    // checked action selects.
    if (!checked) return;
    if (auto* action = qobject_cast<QAction*>(sender())) selectScale(action->data().toInt());
}

void MicrotonalView::selectScale(int index)
{
    // clang-format off
    assert(index>=0 && index<int(setting_scales.size()));
    // clang-format on
    Scale* before = m_current_scale;
    m_current_scale = setting_scales[index];
    const QList<QAction*> actions = m_scales_menu.actions();
    // Checking an action emits toggled, which calls back into selectScale with the same index.
    // m_current_scale is already set, so the nested call changes nothing further.
    for (int i = 0; i < actions.size(); ++i)
        actions[i]->setChecked(i == index);
    m_ratios_label->update();
    // A degree of the scale left behind is no target in the new one: the same
    // degree of the new scale takes its place, or none does.
    if (m_tuning_degree && m_current_scale != before) {
        ScaleDegree* same = nullptr;
        for (ScaleDegree& degree : m_current_scale->values)
            if (degree.is_ratio == m_tuning_degree->is_ratio &&
                degree.numerator == m_tuning_degree->numerator &&
                degree.denominator == m_tuning_degree->denominator && degree.cents == m_tuning_degree->cents)
                same = &degree;
        // The same degree has the same pitch: only its loss is news.
        m_tuning_degree = same;
        if (!same) emitTuningFreqChanged();
    }
}

void MicrotonalView::emitTuningFreqChanged()
{
    // Reset first, so m_tuning_freq reads 0 whenever no frequency is emitted.
    m_tuning_freq = 0.0f;
    if (!m_tuning_degree) {
        emit tuningFreqChanged(0.0f);
        return;
    }
    // Semitones of the root from A4. With root 3 and octave 4, s = -9; a 3/2 degree at A = 440
    // gives 440 * 2^(-9/12) * 1.5, about 392.4 Hz.
    const int s = m_root + 12 * m_octave_spin->value() - 60;
    float f;
    if (m_tuning_degree->is_ratio) {
        f = float(m_AFreq * std::pow(2.0, s / 12.0) * m_tuning_degree->numerator /
                  double(m_tuning_degree->denominator));
    } else {
        // Cents are added to s as semitones: 150 cents at s = -9 gives t = -7.5, about 285.3 Hz at
        // A = 440.
        const double t = m_tuning_degree->cents / 100.0 + s;
        f = float(m_AFreq * std::pow(2.0, t / 12.0));
    }
    // A degree of 0/1 or of huge cents has no usable frequency: no target.
    if (!std::isfinite(f)) f = 0.0f;
    m_tuning_freq = f;
    emit tuningFreqChanged(f);
}

void MicrotonalView::setAFreq(float AFreq)
{
    // Only a change recomputes, so the per-cycle call costs nothing while A stays at the same
    // value.
    if (AFreq == m_AFreq) return;
    m_AFreq = AFreq;
    emitTuningFreqChanged();
}

void MicrotonalView::selectScale(const QString& name)
{
    const int index = setting_scales.indexOf(Scales::FindScale(setting_scales, name));
    // A name not found in the list is logged and the current scale stays.
    if (index < 0) {
        std::cout << "MicrotonalView::selectScale unknown scale '" << name.toLocal8Bit().constData() << "'"
                  << std::endl;
        return;
    }
    selectScale(index);
}

void MicrotonalView::setRootsFrom(int first)
{
    for (int i = 0; i < m_roots.size(); ++i) {
        // The double modulo maps negative values into 0 to 11: first -2 gives 10. First 7 gives 7,
        // 8, … 11, 0, … 7, so the last button repeats the first.
        m_roots[i]->ht = ((first + i) % 12 + 12) % 12;
        m_roots[i]->relabel();
    }
}

void MicrotonalView::selectRoot(int ht)
{
    // With the root kept left, the buttons are relabelled so the new root comes first. Both the
    // first and the last button then carry its semitone and are checked.
    if (ht != m_root && m_keep_root_action->isChecked()) setRootsFrom(ht);
    for (QRoot* root : m_roots)
        root->setChecked(root->ht == ht);
    // The buttons are rechecked before this return, so clicking the current root, which toggles a
    // checkable button off, leaves it checked.
    if (ht == m_root) return;
    m_root = ht;
    m_ratios_label->update();
    emitTuningFreqChanged();
}

void MicrotonalView::updateCursor(float freq)
{
    // A frequency of 0 gives -infinity and a negative one gives NaN; the scale label skips any
    // non-finite cursor.
    m_scale_label->m_cursor = 12.0f * std::log2(freq / m_AFreq);
    m_scale_label->update();
}

void MicrotonalView::notesNameChanged()
{
    for (QRoot* root : m_roots)
        root->relabel();
}

void MicrotonalView::keepRootToLeft(bool keep)
{
    // Turning the option off keeps the present labels; only turning it on rearranges them.
    if (!keep) return;
    setRootsFrom(m_root);
    // The root is unchanged, so selectRoot returns early, but only after rechecking the relabelled
    // buttons.
    selectRoot(m_root);
    m_ratios_label->update();
}
