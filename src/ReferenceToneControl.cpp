/*
 * Plays a reference tone from a checkable toolbar action whose menu chooses the note, the timbre
 * and the level of a Music::ReferenceTone. The constructor gives the capture front a pointer to
 * the tone, through which the front renders it. Toggling the action works out a frequency and a
 * name, starts the tone or fades it out, and emits a status message that depends on the current
 * transport's name. With the "Qt" transport, the control opens its own QAudioOutput, which pulls
 * 16-bit mono samples at 44100 Hz from a ToneSource. Timbre and level are saved in QSettings as
 * the data of the checked menu actions, and load triggers the matching actions.
 */
#include "ReferenceToneControl.h"

#include "CaptureThread.h"
#include "CaptureThreadImpl.h"
#include "Music/Music.h"

#include <QAction>
#include <QAudioDeviceInfo>
#include <QAudioFormat>
#include <QAudioOutput>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>
#include <QActionGroup>
#include <QIcon>
#include <QKeySequence>
#include <QMenu>
#include <QSettings>

namespace {
const char* const TIMBRE_KEY = "ReferenceTone/timbre";
// The sample rate the tone is rendered at for the Qt output; it also sizes that output's buffer.
const int QT_RATE = 44100;

// The tone as a stream of 16-bit samples for a Qt audio output in pull mode, which
// reads it on the interface thread: the only thread that renders the tone then.
class ToneSource : public QIODevice
{
public:
    explicit ToneSource(Music::ReferenceTone& tone, QObject* parent) : QIODevice(parent), m_tone(tone)
    {
        open(QIODevice::ReadOnly);
    }
    bool isSequential() const override { return true; }
    // Reports 4096 bytes beyond any buffered data, so a pull-mode reader always finds something to
    // read and the stream never ends.
    qint64 bytesAvailable() const override { return 4096 + QIODevice::bytesAvailable(); }

protected:
    qint64 readData(char* data, qint64 max) override
    {
        // Two bytes per sample, with at most 8192 samples a call: a max of 20000 bytes gives n =
        // 8192 and returns 16384 bytes, a max of 1 returns 0, and an odd max leaves its last byte
        // unused.
        const int n = int(std::min<qint64>(max / 2, 8192));
        m_buffer.resize(size_t(n));
        m_tone.render(m_buffer.data(), n, QT_RATE);
        for (int i = 0; i < n; ++i) {
            // Clamping before scaling makes 1.5 give 32767 instead of wrapping; memcpy stores into
            // the char buffer, whatever its alignment.
            const qint16 v = qint16(std::lround(std::max(-1.0f, std::min(1.0f, m_buffer[size_t(i)])) * 32767.0f));
            std::memcpy(data + 2 * i, &v, 2);
        }
        return 2 * qint64(n);
    }
    // The device is read-only, so every write is refused with -1.
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    Music::ReferenceTone& m_tone;
    std::vector<float> m_buffer;
};
const char* const LEVEL_KEY = "ReferenceTone/level_db";
// The level menu's choices in dBFS; load applies a stored level only if it is one of these.
const int LEVELS_DB[] = {-24, -18, -12, -6};
} // namespace

ReferenceToneControl::ReferenceToneControl(QObject* window, CaptureThread& front, std::function<Target()> target,
                                           std::function<double()> reference_hz)
    : QObject(window), m_front(front), m_target(std::move(target)), m_reference_hz(std::move(reference_hz))
{
    m_tone.setLevelDb(Music::ReferenceTone::DEFAULT_LEVEL_DB);
    m_action = new QAction(QIcon(QStringLiteral(":/orfe/ui/images/reference_tone.svg")), tr("Reference tone"), this);
    m_action->setObjectName(QStringLiteral("referenceToneAction"));
    m_action->setCheckable(true);
    m_action->setShortcut(QKeySequence(Qt::Key_T));
    m_action->setToolTip(tr("Play the note being tuned to (T); the menu chooses another note, the timbre and "
                            "the level"));
    connect(m_action, &QAction::toggled, this, &ReferenceToneControl::toggle);
    buildMenu();
    // Set last, once the tone has its level, because the front renders through this pointer.
    m_front.m_reference_tone = &m_tone;
}

void ReferenceToneControl::buildMenu()
{
    m_menu = new QMenu;
    // The menu has no parent, so this connection deletes it along with the control.
    connect(this, &QObject::destroyed, m_menu, &QObject::deleteLater);
    // The target and every note share this exclusive group, so checking one of them unchecks the
    // others.
    auto* what = new QActionGroup(this);
    QAction* target = m_menu->addAction(tr("The target"));
    target->setCheckable(true);
    target->setChecked(true);
    what->addAction(target);
    connect(target, &QAction::triggered, this, [this] {
        m_note_chosen = false;
        // While the tone plays, toggling again retunes it to the current target.
        if (m_action->isChecked()) toggle(true);
    });
    QMenu* notes = m_menu->addMenu(tr("Note"));
    // Named when shown, in the names chosen in the dialog.
    connect(notes, &QMenu::aboutToShow, this, [this, notes, what] {
        notes->clear();
        for (int octave = 1; octave <= 7; ++octave) {
            // The semitone of C in each octave, counted from A4: octave 4 gives -9, octave 1 gives
            // -45 and octave 7 gives 27; each row then lists the 12 semitones from c.
            const int c = (octave - 4) * 12 - 9;
            QMenu* row = notes->addMenu(QString::fromStdString(Music::GetNoteName(c, Music::s_notes_name, 0, true)) +
                                        QStringLiteral(" \u2026"));
            for (int ht = c; ht < c + 12; ++ht) {
                QAction* note = row->addAction(QString::fromStdString(Music::GetNoteName(ht, Music::s_notes_name, 0, true)));
                note->setCheckable(true);
                // The rows are rebuilt each time the menu opens, so the check mark follows the
                // note last chosen.
                note->setChecked(m_note_chosen && m_note_ht == ht);
                what->addAction(note);
                connect(note, &QAction::triggered, this, [this, ht] { playNote(ht); });
            }
        }
    });
    m_menu->addSeparator();
    m_timbres = new QActionGroup(this);
    for (const auto& t : {std::make_pair(Music::ReferenceTone::Sine, tr("Sine")),
                          std::make_pair(Music::ReferenceTone::Partials, tr("With partials"))}) {
        QAction* a = m_menu->addAction(t.second);
        a->setCheckable(true);
        a->setData(int(t.first));
        a->setChecked(t.first == Music::ReferenceTone::Sine);
        m_timbres->addAction(a);
        connect(a, &QAction::triggered, this, [this, t] { m_tone.setTimbre(t.first); });
    }
    QMenu* levels = m_menu->addMenu(tr("Level"));
    m_levels = new QActionGroup(this);
    for (int db : LEVELS_DB) {
        QAction* a = levels->addAction(tr("%1 dBFS").arg(db));
        a->setCheckable(true);
        a->setData(db);
        a->setChecked(db == int(Music::ReferenceTone::DEFAULT_LEVEL_DB));
        m_levels->addAction(a);
        connect(a, &QAction::triggered, this, [this, db] { m_tone.setLevelDb(db); });
    }
    m_action->setMenu(m_menu);
}

void ReferenceToneControl::playNote(int ht)
{
    m_note_chosen = true;
    m_note_ht = ht;
    // When the action is already on, toggle retunes directly; otherwise setChecked emits toggled,
    // which calls toggle(true).
    if (m_action->isChecked())
        toggle(true);
    else
        m_action->setChecked(true);
}

void ReferenceToneControl::toggle(bool on)
{
    const CaptureThreadImpl* transport = m_front.getCurrentTransport();
    const QString name = transport ? transport->getName() : QString();
    if (!on) {
        m_tone.play(false);
        emit message(QString());
        // Closed once the fade out has been played.
        if (m_qt_output) QTimer::singleShot(200, this, [this] {
            if (!m_action->isChecked()) playThroughQt(false);
        });
        return;
    }
    Target t;
    if (m_note_chosen) {
        t.hz = Music::SemitoneToFreq(m_note_ht);
        t.name = QString::fromStdString(Music::GetNoteName(m_note_ht, Music::s_notes_name, 0, true));
    } else {
        t = m_target();
        // A target with no frequency falls back to the reference, named as semitone 0 (A4).
        if (t.hz <= 0.0) {
            t.hz = m_reference_hz();
            t.name = QString::fromStdString(Music::GetNoteName(0, Music::s_notes_name, 0, true));
        }
    }
    m_tone.setFrequency(t.hz);
    m_tone.play(true);
    // Only the Qt transport needs an output of its own; the other transports render through the
    // front's pointer.
    if (name == QLatin1String("Qt")) playThroughQt(true);
    // With Qt, a missing m_qt_output means playThroughQt could not open an output, so the warning
    // is shown instead of the frequency.
    if (name != QLatin1String("JACK") && name != QLatin1String("PulseAudio") &&
        (name != QLatin1String("Qt") || !m_qt_output))
        emit message(tr("The reference tone plays through PulseAudio or JACK: choose one of them in the "
                        "configuration dialog"));
    else
        emit message(tr("Reference tone: %1, %2 Hz").arg(t.name).arg(t.hz, 0, 'f', 2));
}

void ReferenceToneControl::playThroughQt(bool on)
{
    if (!on) {
        if (m_qt_output) m_qt_output->stop();
        delete m_qt_output;
        m_qt_output = nullptr;
        delete m_qt_source;
        m_qt_source = nullptr;
        // The tone is silenced only if the action is still off.
        if (!m_action->isChecked()) m_tone.silence();
        return;
    }
    // Only one output is open at a time: a second call while one is open does nothing.
    if (m_qt_output) return;
    QAudioFormat format;
    format.setSampleRate(QT_RATE);
    format.setChannelCount(1);
    format.setSampleSize(16);
    format.setSampleType(QAudioFormat::SignedInt);
    format.setByteOrder(QAudioFormat::LittleEndian);
    format.setCodec(QStringLiteral("audio/pcm"));
    const QAudioDeviceInfo device = QAudioDeviceInfo::defaultOutputDevice();
    // Returns with m_qt_output still null, so toggle then reports that the tone cannot play.
    if (device.isNull() || !device.isFormatSupported(format)) return;
    m_qt_source = new ToneSource(m_tone, this);
    m_qt_output = new QAudioOutput(device, format, this);
    // A short buffer, so that the tone starts and stops when asked.
    m_qt_output->setBufferSize(QT_RATE / 10 * 2);
    m_qt_output->start(m_qt_source);
}

void ReferenceToneControl::load(QSettings& settings)
{
    const int timbre = settings.value(TIMBRE_KEY, int(Music::ReferenceTone::Sine)).toInt();
    // trigger, unlike setChecked, runs the triggered handler, so the tone gets the value too; a
    // stored value that matches no action leaves the current one in place.
    for (QAction* a : m_timbres->actions())
        if (a->data().toInt() == timbre) a->trigger();
    const int level = settings.value(LEVEL_KEY, int(Music::ReferenceTone::DEFAULT_LEVEL_DB)).toInt();
    for (QAction* a : m_levels->actions())
        if (a->data().toInt() == level) a->trigger();
}

void ReferenceToneControl::save(QSettings& settings) const
{
    // The action's data is stored, which is the value load matches against.
    settings.setValue(TIMBRE_KEY, m_timbres->checkedAction()->data());
    settings.setValue(LEVEL_KEY, m_levels->checkedAction()->data());
}

void ReferenceToneControl::clear(QSettings& settings)
{
    // With both keys removed, load falls back to Sine and the default level.
    settings.remove(TIMBRE_KEY);
    settings.remove(LEVEL_KEY);
}
