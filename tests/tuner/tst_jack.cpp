// The tuner end to end on a real JACK server (fixture jackd44100, 1024-frame
// periods at 44100 Hz): tones from orfe-jack-tones reach the window's JACK
// client "orfe", and the window shows the note, its frequency, the target, the
// error on the dial and the status colour. Limits on waiting are generous; how
// fast the note shows is measured by the tuner benchmark, not asserted here.

#include "GLErrorHistory.h"
#include "GLStatistics.h"
#include "GLStrobe.h"
#include "InstrumentChoice.h"
#include "JackServer.h"
#include "PianoMode.h"
#include "TunerTestUtil.h"

#include "CaptureThreadImpl.h"
#include "ReferenceToneControl.h"
#include <QProcess>
#include <QComboBox>
#include <QFileInfo>
#include <QStatusBar>
#include <QToolButton>
#include <algorithm>
#include <vector>

using namespace tunertest;

namespace {

const QByteArray JACK = "ui_cbTransports=JACK\nAuto\\ui_chkAutoDetect=false\n";
const int WAIT_MS = 6000 * tunertest::WAIT_FACTOR;

// A piano measured in every octave (the last octave, A6 to C8, by C7 alone).
const QByteArray PIANO = "name = default\nC1 = 32.75 0.00030 1\nC2 = 65.45 0.00016 1\nC3 = 130.9 0.00012 1\n"
                         "C4 = 261.8 0.00035 1\nA4 = 440.3 0.00045 1\nC5 = 523.6 0.0007 1\n"
                         "C6 = 1047.8 0.0018 1\n";
const QByteArray PIANO_C7 = "C7 = 2096 0.006 1\n";
// The inharmonicity of orfe-jack-tones' stiff strings.
const double PLAYER_B = 1e-4;

bool noteHeld(const CustomInstrumentTunerForm& w)
{
    return w.m_quantizer->m_quantized_freq > 0.0;
}

} // namespace

class TestJack : public QObject
{
    Q_OBJECT

    std::unique_ptr<SettingsFolder> m_folder;
    TonePlayer m_tones;
    int m_players = 0;

    // A fresh client name for each player, so that a player still leaving the
    // server never clashes with the next one.
    QString nextName() { return QStringLiteral("orfe-src-%1").arg(++m_players); }

private slots:
    void initTestCase() { Q_INIT_RESOURCE(orfe); }

    void init()
    {
        resetPitchModel();
        m_folder = std::make_unique<SettingsFolder>();
        m_folder->write(JACK);
    }

    void cleanup() { m_tones.stop(); }

    // The reference tone routed by hand into the tuner's own input: the tuner reads
    // its own tone in tune, for notes from E1 to C7 (the range lowered for E1).
    void referenceToneLoopback()
    {
#if defined(__SANITIZE_THREAD__)
        QSKIP("under ThreadSanitizer the server drops periods: a hundredth of a cent cannot be read");
#endif
        m_folder->write(JACK + "Auto\\ui_spinMinHT=-48\n");
        CustomInstrumentTunerForm w;
        w.show();
        QTRY_VERIFY_WITH_TIMEOUT(w.m_capture_thread.isCapturing(), WAIT_MS);
        auto* control = w.findChild<ReferenceToneControl*>();
        QVERIFY(control);
        // No note: A4 at the reference.
        control->action()->trigger();
        QCOMPARE(w.statusBar()->currentMessage(), QStringLiteral("Reference tone: A4, 440.00 Hz"));
        QCOMPARE(QProcess::execute("jack_connect", {"orfe:reference", "orfe:input"}), 0);
        for (int ht : {-41, -29, -17, -9, -2, 0, 3, 10, 19, 27}) {
            control->playNote(ht);
            const double hz = Music::SemitoneToFreq(ht);
            QTRY_VERIFY_WITH_TIMEOUT(noteHeld(w) && std::fabs(w.m_compared_freq - hz) < 1e-6 * hz, WAIT_MS);
            QTest::qWait(600); // the quantizer's average settles on the note
            // The median of nine readings over half a second: a period the server
            // dropped on a busy machine upsets a reading or two, not the tone.
            std::vector<double> readings;
            for (int k = 0; k < 9; ++k) {
                QTest::qWait(60);
                readings.push_back(100.0 * w.m_error);
            }
            std::nth_element(readings.begin(), readings.begin() + 4, readings.end());
            QVERIFY2(std::fabs(readings[4]) < 0.05, qPrintable(QString("%1 Hz: %2 cents").arg(hz).arg(readings[4])));
        }
        control->action()->trigger();
        QVERIFY(!control->action()->isChecked());
        QTRY_VERIFY(!control->tone().playing()); // faded out
    }

    // A4 as a harmonic tone: note, frequency, target, green, needle upright;
    // then 10 cents sharp: the needle turns by 150 x 0.1 = 15 degrees.
    void harmonicA4ThenTenCentsSharp()
    {
        QVERIFY(m_tones.start(nextName(), {"--note", "440", "--kind", "harmonic"}));
        CustomInstrumentTunerForm w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        DialView& dial = *w.m_dialTune;

        QTRY_COMPARE_WITH_TIMEOUT(w.ui_txtNote->text(), QStringLiteral("A4"), WAIT_MS);
        QTRY_VERIFY_WITH_TIMEOUT(std::fabs(w.m_freq - 440.0) < 0.1 && statusColour(w) == GREEN, WAIT_MS);
        QCOMPARE(w.m_capture_thread.getCurrentTransport()->getName(), QStringLiteral("JACK"));
        QCOMPARE(Music::GetSamplingRate(), 44100);
        QVERIFY(std::fabs(w.ui_txtFreq->value() - 440.0) < 0.1);
        QCOMPARE(w.ui_txtNoteFreq->value(), 440.0);
        QCOMPARE(w.m_compared_freq, 440.0);
        // 0.1 Hz at 440 Hz is 12 log2(440.1/440) = 0.0039 semitone.
        QVERIFY2(std::fabs(w.m_error) < 0.004, qPrintable(QString::number(w.m_error)));
        QCOMPARE(dial.m_error, float(w.m_error));
        QVERIFY(needleDrawnAt(dial, dial.m_error));
        // The needle stands upright: none of it at +15 degrees.
        QVERIFY(!needleDrawnAt(dial, 0.1));
        // The volume bar moved, and the error history holds the note's errors.
        QVERIFY(w.ui_pgbVolume->value() > 0);
        QVERIFY(!w.m_glErrorHistory->m_notes.empty());
        QCOMPARE(w.m_glErrorHistory->m_notes.back().ht, 0);
        QVERIFY(!w.m_glErrorHistory->m_notes.back().errors.empty());
        // The dial's trace spans the note's smallest to largest error.
        QCOMPARE(dial.m_min_error, w.m_glErrorHistory->m_notes.back().min_err);
        QCOMPARE(dial.m_max_error, w.m_glErrorHistory->m_notes.back().max_err);

        // 440 x 2^(10/1200) = 442.549 Hz; error +0.1 semitone.
        QVERIFY(m_tones.start(nextName(), {"--note", "440:10", "--kind", "harmonic"}));
        QTRY_VERIFY_WITH_TIMEOUT(noteHeld(w) && std::fabs(w.m_error - 0.1) < 0.01, WAIT_MS);
        QTRY_VERIFY_WITH_TIMEOUT(std::fabs(w.m_freq - 442.549) < 0.15, WAIT_MS);
        QCOMPARE(w.ui_txtNote->text(), QStringLiteral("A4"));
        QCOMPARE(w.m_compared_freq, 440.0);
        QCOMPARE(statusColour(w), GREEN);
        QCOMPARE(dial.m_error, float(w.m_error));
        // Offset angle 150 k e with k = 50 / 50: 15 degrees, within 1.5 (1 cent).
        QVERIFY(std::fabs(150.0 * dial.m_error - 15.0) < 1.5);
        QVERIFY(needleDrawnAt(dial, dial.m_error));
        QVERIFY(!needleDrawnAt(dial, 0.0));
    }

    // The strobe view, shown, measures the note held: a guitar's low E string
    // (E2 = 440 x 2^(-29/12) = 82.4069 Hz) 0.3 cent sharp, every band moving.
    // Hidden (the factory state), the strobe does not run.
    void strobeReadsTheString()
    {
#if defined(__SANITIZE_THREAD__)
        QSKIP("under ThreadSanitizer the server drops periods: a hundredth of a cent cannot be read");
#endif
        QVERIFY(m_tones.start(nextName(), {"--note", "82.4069:0.3", "--kind", "harmonic"}));
        CustomInstrumentTunerForm w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTRY_COMPARE_WITH_TIMEOUT(w.ui_txtNote->text(), QStringLiteral("E2"), WAIT_MS);
        QVERIFY(!w.m_session.strobeOn());
        QVERIFY(!w.m_glStrobe->m_reading);
        w.m_glStrobe->m_show_action->setChecked(true);
        QVERIFY(w.m_session.strobeOn());
        QTRY_VERIFY_WITH_TIMEOUT(w.m_glStrobe->m_reading && std::fabs(*w.m_glStrobe->m_reading - 0.3) < 0.02,
                                 WAIT_MS);
        for (bool present : w.m_glStrobe->m_present)
            QVERIFY(present);
        QVERIFY(!w.m_glStrobe->m_in_tune);
        w.m_glStrobe->m_show_action->setChecked(false);
        QVERIFY(!w.m_session.strobeOn());
    }

    // The sign of the error: sharp is positive, flat negative.
    void errorSign_data()
    {
        QTest::addColumn<QString>("note");
        QTest::addColumn<QString>("name");
        QTest::addColumn<double>("target");
        QTest::addColumn<double>("error");
        // 12 log2(442/440) = +0.0785 semitone.
        QTest::newRow("442 Hz") << "442"
                                << "A4" << 440.0 << 0.0785;
        // 12 log2(438/440) = -0.0789.
        QTest::newRow("438 Hz") << "438"
                                << "A4" << 440.0 << -0.0789;
        // E4 = 440 x 2^(-5/12) = 329.628 Hz, 20 cents flat: -0.2.
        QTest::newRow("E4 -20 cents") << "329.628:-20"
                                      << "E4" << 329.6276 << -0.2;
    }
    void errorSign()
    {
        QFETCH(QString, note);
        QFETCH(QString, name);
        QFETCH(double, target);
        QFETCH(double, error);
        QVERIFY(m_tones.start(nextName(), {"--note", note, "--kind", "harmonic"}));
        CustomInstrumentTunerForm w;
        w.show();
        QTRY_VERIFY_WITH_TIMEOUT(noteHeld(w) && std::fabs(w.m_error - error) < 0.01, WAIT_MS);
        QCOMPARE(w.ui_txtNote->text(), name);
        QVERIFY(std::fabs(w.m_compared_freq - target) < 0.001);
        QCOMPARE(statusColour(w), GREEN);
    }

    // The tuner connects its input to the configured source port itself, and at
    // factory settings a low note passes the range filter (one period of A1)
    // without the configuration being applied a second time.
    void lowNoteFromTheSourcePort()
    {
        const QString name = nextName();
        QVERIFY(m_tones.start(name, {"--note", "55", "--kind", "sine"}, QString()));
        m_folder->write(JACK + "Auto\\ui_chkJACKAutoConnect=true\nAuto\\ui_txtJACKSourcePort=" +
                        name.toLatin1() + ":out\n");
        CustomInstrumentTunerForm w;
        w.show();
        QTRY_COMPARE_WITH_TIMEOUT(w.ui_txtNote->text(), QStringLiteral("A1"), WAIT_MS);
        QTRY_VERIFY_WITH_TIMEOUT(std::fabs(w.m_freq - 55.0) < 0.1, WAIT_MS);
        QCOMPARE(w.m_compared_freq, 55.0);
        // 44100 / 55 = 801.8 -> 801 samples.
        QCOMPARE(w.m_rect_range_filter.size(), 801);
        QCOMPARE(w.m_range_filter, static_cast<Music::RTFilter*>(&w.m_rect_range_filter));
        QVERIFY(w.statusBar()->currentMessage().isEmpty());
    }

    // A source port that does not exist is reported in the status bar.
    void missingSourcePort()
    {
        m_folder->write(JACK + "Auto\\ui_chkJACKAutoConnect=true\nAuto\\ui_txtJACKSourcePort=nobody:out\n");
        CustomInstrumentTunerForm w;
        w.show();
        QTRY_COMPARE_WITH_TIMEOUT(w.statusBar()->currentMessage(),
                                  QStringLiteral("ERROR: JACK: Invalid source 'nobody:out'"), WAIT_MS);
    }

    // Clipping (a square wave at full scale) turns a held note orange.
    void clippedSquareIsOrange()
    {
        QVERIFY(m_tones.start(nextName(), {"--note", "440", "--kind", "square", "--amplitude", "1"}));
        CustomInstrumentTunerForm w;
        w.show();
        QTRY_VERIFY_WITH_TIMEOUT(noteHeld(w) && statusColour(w) == ORANGE, WAIT_MS);
        QCOMPARE(w.ui_txtNote->text(), QStringLiteral("A4"));
        // The same square at half scale is not clipped.
        QVERIFY(m_tones.start(nextName(), {"--note", "440", "--kind", "square", "--amplitude", "0.5"}));
        QTRY_VERIFY_WITH_TIMEOUT(noteHeld(w) && statusColour(w) == GREEN, WAIT_MS);
    }

    // Silence is grey, a stopped capture red; the read-outs keep their values.
    void silenceThenStoppedCapture()
    {
        QVERIFY(m_tones.start(nextName(), {"--note", "440", "--kind", "harmonic"}));
        CustomInstrumentTunerForm w;
        w.show();
        QTRY_VERIFY_WITH_TIMEOUT(noteHeld(w) && statusColour(w) == GREEN, WAIT_MS);
        m_tones.stop(); // the server goes on delivering silence to the tuner
        QTRY_VERIFY_WITH_TIMEOUT(!noteHeld(w) && statusColour(w) == GREY, WAIT_MS);
        QCOMPARE(w.m_compared_freq, 0.0);
        QCOMPARE(w.ui_txtNote->text(), QStringLiteral("A4"));
        // The read-out keeps the last held measurement: the mean of the estimates
        // that voted for A4 in the quantizer's window, which may include the
        // cycles where the tone broke off. Each of those lies within half a
        // semitone of A4, so their mean does too.
        const double shown = w.ui_txtFreq->value();
        QVERIFY2(std::fabs(std::log2(shown / 440.0) * 1200.0) < 50.0, qPrintable(QString::number(shown)));

        w.m_capture_thread.stopCapture();
        QTRY_COMPARE_WITH_TIMEOUT(statusColour(w), RED, WAIT_MS);
        QTest::qWait(200);
        QCOMPARE(statusColour(w), RED);
        QCOMPARE(w.ui_txtFreq->value(), shown);
        QCOMPARE(w.ui_txtNote->text(), QStringLiteral("A4"));
    }

    // Opening the configuration stops the capture; OK and Cancel restart it
    // unless the pause action is checked.
    void configurationStopsTheCapture()
    {
        QVERIFY(m_tones.start(nextName(), {"--note", "440", "--kind", "harmonic"}));
        CustomInstrumentTunerForm w;
        w.show();
        CustomConfigForm& c = w.m_config_form;
        QTRY_VERIFY_WITH_TIMEOUT(w.m_capture_thread.isCapturing(), WAIT_MS);

        w.configAction->trigger();
        QVERIFY(c.isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(!w.m_capture_thread.isCapturing(), WAIT_MS);
        // The dialog shows the transport in use and its rate.
        QCOMPARE(c.ui_cbTransports->currentText(), QStringLiteral("JACK"));
        QVERIFY(!c.ui_grpJACK->isHidden());
        QVERIFY(c.ui_grpQt->isHidden());
        QCOMPARE(c.ui_lblJACKSamplingRate->text(), QStringLiteral("44100"));
        QTRY_COMPARE_WITH_TIMEOUT(statusColour(w), RED, WAIT_MS);
        c.reject();
        QVERIFY(!c.isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(w.m_capture_thread.isCapturing(), WAIT_MS);
        QTRY_VERIFY_WITH_TIMEOUT(noteHeld(w) && statusColour(w) == GREEN, WAIT_MS);

        w.configure();
        QTRY_VERIFY_WITH_TIMEOUT(!w.m_capture_thread.isCapturing(), WAIT_MS);
        c.accept();
        QTRY_VERIFY_WITH_TIMEOUT(w.m_capture_thread.isCapturing(), WAIT_MS);
        QTRY_COMPARE_WITH_TIMEOUT(w.ui_txtNote->text(), QStringLiteral("A4"), WAIT_MS);

        // Paused: neither OK nor Cancel restarts the capture.
        w.pauseAction->setChecked(true);
        w.configure();
        QTRY_VERIFY_WITH_TIMEOUT(!w.m_capture_thread.isCapturing(), WAIT_MS);
        c.accept();
        QTest::qWait(300);
        QVERIFY(!w.m_capture_thread.isCapturing());
        w.configure();
        c.reject();
        QTest::qWait(300);
        QVERIFY(!w.m_capture_thread.isCapturing());
        // Unpaused, the next OK restarts it.
        w.pauseAction->setChecked(false);
        w.configure();
        c.accept();
        QTRY_VERIFY_WITH_TIMEOUT(w.m_capture_thread.isCapturing(), WAIT_MS);
    }

    // A connection made by hand to "orfe:input" (as with a patchbay) survives the
    // dialog: Configure closes the client, Cancel opens it again with that connection.
    void handMadeConnectionSurvivesTheDialog()
    {
        const QString name = nextName();
        QVERIFY(m_tones.start(name, {"--note", "440", "--kind", "harmonic"}, QString()));
        CustomInstrumentTunerForm w;
        w.show();
        QTRY_VERIFY_WITH_TIMEOUT(w.m_capture_thread.isCapturing(), WAIT_MS);
        QCOMPARE(QProcess::execute("jack_connect", {name + ":out", "orfe:input"}), 0);
        QTRY_VERIFY_WITH_TIMEOUT(noteHeld(w) && w.ui_txtNote->text() == "A4", WAIT_MS);
        w.configure();
        QTRY_VERIFY_WITH_TIMEOUT(!w.m_capture_thread.isCapturing(), WAIT_MS);
        w.m_config_form.reject();
        QTRY_VERIFY_WITH_TIMEOUT(noteHeld(w) && w.ui_txtNote->text() == "A4" && statusColour(w) == GREEN,
                                 WAIT_MS);
    }

    // The JACK server dies and comes back (a server of this test's own): the error
    // shows, no note is shown while the capture is dead, and the tuner resumes by
    // itself; the error goes when the capture runs again.
    void serverRestartResumes()
    {
        const QByteArray own = qgetenv("ORFE_TEST_OWN_SERVER");
        QVERIFY2(!own.isEmpty(), "ORFE_TEST_OWN_SERVER is not set");
        // The window's client and the players' go to that server for this test only.
        struct ServerName
        {
            QByteArray fixture = qgetenv("JACK_DEFAULT_SERVER");
            ~ServerName() { qputenv("JACK_DEFAULT_SERVER", fixture); }
        } restore;
        qputenv("JACK_DEFAULT_SERVER", own);
        OwnJackServer server(own);
        QVERIFY2(server.start(), "jackd did not start");
        QVERIFY(m_tones.start(nextName(), {"--note", "440", "--kind", "harmonic"}));
        CustomInstrumentTunerForm w;
        w.show();
        QTRY_VERIFY_WITH_TIMEOUT(noteHeld(w) && w.ui_txtNote->text() == "A4", WAIT_MS);

        QVERIFY(server.kill());
        m_tones.stop();
        QTRY_COMPARE_WITH_TIMEOUT(w.statusBar()->currentMessage(),
                                  QStringLiteral("ERROR: JACK: server shutdown !"), WAIT_MS);
        QTRY_VERIFY_WITH_TIMEOUT(!w.m_capture_thread.isCapturing(), WAIT_MS);
        QTRY_VERIFY_WITH_TIMEOUT(w.ui_txtNote->text().isEmpty() && !noteHeld(w), WAIT_MS);
        QCOMPARE(w.ui_txtFreq->value(), 0.0);
        QCOMPARE(w.ui_txtNoteFreq->value(), 0.0);
        QCOMPARE(statusColour(w), RED);

        QVERIFY2(server.start(), "jackd did not restart");
        QVERIFY(m_tones.start(nextName(), {"--note", "440", "--kind", "harmonic"}));
        QTRY_VERIFY_WITH_TIMEOUT(noteHeld(w) && w.ui_txtNote->text() == "A4" && statusColour(w) == GREEN,
                                 WAIT_MS);
        QVERIFY(w.statusBar()->currentMessage().isEmpty());
        m_tones.stop();
        w.m_capture_thread.stopCapture();
        QVERIFY(server.stop());
    }

    // An offset of 50 cents moves the reference to 440 x 2^(0.5/12) = 452.893 Hz:
    // a tone there is an A4 in tune, and 440 Hz is no longer the target.
    void offsetMovesTheTarget()
    {
        QVERIFY(m_tones.start(nextName(), {"--note", "452.893", "--kind", "harmonic"}));
        m_folder->write(JACK + "Auto\\ui_chkShowA4Offset=true\nAuto\\ui_spinA3Offset=50\n");
        CustomInstrumentTunerForm w;
        w.show();
        QVERIFY(std::fabs(Music::GetAFreq() - 452.893) < 0.001);
        QTRY_VERIFY_WITH_TIMEOUT(noteHeld(w) && std::fabs(w.m_error) < 0.01, WAIT_MS);
        QCOMPARE(w.ui_txtNote->text(), QStringLiteral("A4"));
        QVERIFY(std::fabs(w.m_compared_freq - 452.893) < 0.001);
        QVERIFY(std::fabs(w.ui_txtNoteFreq->value() - 452.893) < 0.001);
    }

    // An instrument, chosen in the window or kept in the store: the string
    // played is found, or the string locked stays the target however far off
    // the tone is; the label names the string; the histories file the note
    // under the string's note; the choice is kept through a restart. An id
    // that names no instrument leaves the tuner chromatic and says so.
    void instrumentStrings_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QString>("choose");
        QTest::addColumn<int>("lock");
        QTest::addColumn<QString>("tone");
        QTest::addColumn<QString>("label"); // the string found (0 without one) and its note
        QTest::addColumn<double>("error");
        QTest::addColumn<QString>("kept");
        // D2 = 440 x 2^(-31/12) = 73.4162 Hz, 20 cents sharp: string 6 of drop D.
        QTest::newRow("drop D chosen, D2 +20 cents")
            << QByteArray() << "guitar-drop-d" << 0 << "73.4162:20" << "6 D2" << 0.20 << "guitar-drop-d";
        // E2 = 82.4069 Hz, a tone above string 6 locked: +2 semitones, still string 6.
        QTest::newRow("drop D stored, string 6 locked, E2")
            << QByteArray("instrument=guitar-drop-d\n") << QString() << 6 << "82.4069" << "6 D2" << 2.0
            << "guitar-drop-d";
        // F#2 = 92.4986 Hz lies nearer string 5 (A2, 300 cents) than string 6 (400
        // cents): locked, string 6 stays, +4 semitones.
        QTest::newRow("drop D stored, string 6 locked, F#2")
            << QByteArray("instrument=guitar-drop-d\n") << QString() << 6 << "92.4986" << "6 D2" << 4.0
            << "guitar-drop-d";
        QTest::newRow("unknown id stored, A4")
            << QByteArray("instrument=lute-9\n") << QString() << 0 << "440" << "A4" << 0.0 << QString();
    }
    void instrumentStrings()
    {
        QFETCH(QByteArray, stored);
        QFETCH(QString, choose);
        QFETCH(int, lock);
        QFETCH(QString, tone);
        QFETCH(QString, label);
        QFETCH(double, error);
        QFETCH(QString, kept);
        const int string = label.section(' ', 0, 0).toInt();
        int semitone = 0;
        QVERIFY(Music::ParseNoteName(label.section(' ', -1).toStdString(), semitone));
        InstrumentFolders folders;
        m_folder->write(JACK + stored);
        QVERIFY(m_tones.start(nextName(), {"--note", tone, "--kind", "harmonic"}));
        {
            CustomInstrumentTunerForm w;
            w.show();
            InstrumentChoice& choice = *w.m_instrument;
            if (kept.isEmpty() && !stored.isEmpty())
                QVERIFY2(w.statusBar()->currentMessage().contains("lute-9"),
                         qPrintable(w.statusBar()->currentMessage()));
            if (!choose.isEmpty()) {
                const int index = choice.m_box->findData(choose);
                QVERIFY(index > 0);
                choice.m_box->setCurrentIndex(index);
                emit choice.m_box->activated(index);
                // The dialog shows the instrument's range and threshold.
                QCOMPARE(w.m_config_form.ui_spinMinHT->value(), choice.current()->min_ht);
                QCOMPARE(w.m_config_form.ui_spinMaxHT->value(), choice.current()->max_ht);
                QCOMPARE(w.m_session.settings().min_ht, choice.current()->min_ht);
            }
            QCOMPARE(choice.currentId(), kept);
            QCOMPARE(int(choice.m_buttons.size()), choice.current() ? int(choice.current()->strings.size()) : 0);
            if (lock) {
                choice.m_buttons[size_t(lock - 1)]->click();
                QVERIFY(choice.m_buttons[size_t(lock - 1)]->isChecked());
                QCOMPARE(choice.strings().locked(), lock);
            }
            QTRY_VERIFY_WITH_TIMEOUT(noteHeld(w) && w.ui_txtNote->text() == label &&
                                         std::fabs(w.m_error - error) < 0.01,
                                     WAIT_MS);
            QCOMPARE(choice.found(), string);
            if (string) QCOMPARE(choice.m_buttons[size_t(string - 1)]->property("found").toBool(), true);
            QCOMPARE(w.m_glErrorHistory->m_notes.back().ht, semitone);
            QCOMPARE(w.m_glStatistics->m_current_ht, semitone);
            if (lock) { // a second click unlocks
                choice.m_buttons[size_t(lock - 1)]->click();
                QCOMPARE(choice.strings().locked(), 0);
            }
            w.saveSettings();
        }
        m_tones.stop();
        CustomInstrumentTunerForm again;
        QCOMPARE(again.m_instrument->currentId(), kept);
    }

    // The piano: its range, its profile read from the data folder, the keys'
    // targets on the curve (the temperament while an octave is unmeasured),
    // the view's points; a key struck while measuring joins the profile and
    // its file with its B; the choice is kept through a restart.
    void pianoCurve_data()
    {
        QTest::addColumn<QByteArray>("profile"); // empty: no file
        QTest::addColumn<QString>("tone");       // a stiff string struck while measuring; empty: none
        QTest::addColumn<int>("key");            // whose target is checked: the key struck, if any
        QTest::addColumn<bool>("curve");
        QTest::addColumn<int>("measured");
        QTest::newRow("every octave, A4") << PIANO + PIANO_C7 << QString() << 49 << true << 8;
        QTest::newRow("every octave, C1") << PIANO + PIANO_C7 << QString() << 4 << true << 8;
        QTest::newRow("C7's octave missing") << PIANO << QString() << 40 << false << 7;
        QTest::newRow("no profile, E5 struck") << QByteArray() << "659.255" << 56 << false << 1;
        QTest::newRow("C7's octave missing, C7 struck") << PIANO << "2093.005" << 76 << true << 8;
    }
    void pianoCurve()
    {
        QFETCH(QByteArray, profile);
        QFETCH(QString, tone);
        QFETCH(int, key);
        QFETCH(bool, curve);
        QFETCH(int, measured);
        InstrumentFolders folders;
        const QString path = QString::fromStdString(Music::PianoProfilePath("default"));
        if (!profile.isEmpty()) {
            QVERIFY(QDir().mkpath(QFileInfo(path).path()));
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(profile);
        }
        {
            CustomInstrumentTunerForm w;
            w.show();
            InstrumentChoice& choice = *w.m_instrument;
            QCOMPARE(choice.m_box->itemText(1), QStringLiteral("Piano"));
            choice.m_box->setCurrentIndex(1);
            emit choice.m_box->activated(1);
            PianoMode& piano = choice.piano();
            QCOMPARE(w.m_session.settings().min_ht, -48); // A0
            QCOMPARE(w.m_session.settings().max_ht, 39);  // C8
            QVERIFY(choice.m_buttons.empty());
            QVERIFY(piano.m_view->isVisible() && piano.m_measure->isVisible());
            if (!tone.isEmpty()) {
                piano.m_measure->click();
                // Struck anew after each silence, so that each note has its attack.
                QVERIFY(m_tones.start(nextName(), {"--note", tone, "--kind", "inharmonic", "--seconds", "2.5",
                                                   "--gap", "0.5"}));
                QTRY_VERIFY_WITH_TIMEOUT(piano.profile().keys.count(key), 2 * WAIT_MS);
                m_tones.stop();
                const double B = piano.profile().keys.at(key).B;
                QVERIFY2(std::fabs(B / PLAYER_B - 1.0) < 0.1, qPrintable(QString::number(B)));
                Music::PianoProfile saved;
                std::string error;
                QVERIFY2(Music::ReadPianoProfile(path.toStdString(), saved, error), error.c_str());
                QCOMPARE(int(saved.keys.size()), measured);
            }
            QCOMPARE(piano.m_count->text(), QStringLiteral("Keys measured: %1").arg(measured));
            QCOMPARE(int(piano.m_view->m_measured.size()), measured);
            for (const auto& point : piano.m_view->m_measured)
                QCOMPARE(point.second, piano.profile().keys.at(point.first).B);
            QCOMPARE(piano.m_view->m_has_curve, curve);
            Music::PianoCurve expected;
            std::string error;
            QCOMPARE(Music::StretchCurve(piano.profile(), Music::GetAFreq(), expected, error), curve);
            const double want =
                curve ? expected.target[size_t(key - 1)] : Music::EqualTemperedKey(key, Music::GetAFreq());
            Music::Target target;
            QVERIFY(choice.policy());
            choice.policy()->noteTarget(want * 1.001, target);
            QCOMPARE(target.key, curve ? key : 0); // no curve: the temperament's note
            QVERIFY2(std::fabs(target.freq / want - 1.0) < 1e-12, qPrintable(QString::number(target.freq)));
            w.saveSettings();
        }
        CustomInstrumentTunerForm again;
        QCOMPARE(again.m_instrument->currentId(), QStringLiteral("piano"));
        QCOMPARE(int(again.m_instrument->piano().profile().keys.size()), measured);
    }
};

QTEST_MAIN(TestJack)
#include "tst_jack.moc"
