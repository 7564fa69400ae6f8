// The PulseAudio transport on a sound server the test owns: a PulseAudio server, or the
// PulseAudio server of a PipeWire session (the fixture script and its folder come in
// ORFE_OWN_SERVER_SCRIPT and ORFE_OWN_SERVER_DIR, which the environment's PULSE_SERVER
// points into), so that killing it disturbs no other test. The outage lasts
// ORFE_TEST_OUTAGE_S seconds (8 by default): long enough that Qt's own back end would
// never record again.

#include "CaptureTestUtil.h"
#include "CaptureThreadImplPulse.h"
#include "PlayTone.h"

#include <QDir>
#include <QProcess>
#include <QtTest>
#include <csignal>

namespace {
// The transport under test alone: Qt's own PulseAudio back end, which the killed server
// would disturb too, is left out.
std::vector<CaptureThread::TransportFactory> PulseOnly()
{
    return {[](CaptureThread* f) -> CaptureThreadImpl* { return new CaptureThreadImplPulse(f); }};
}
} // namespace

class TestPulse : public QObject
{
    Q_OBJECT

    QString m_dir;
    QString m_script;

    bool server(const QString& action) { return QProcess::execute("sh", {m_script, action, m_dir}) == 0; }
    // SIGKILL to every daemon of the server, as a crash would: nobody tells the clients.
    bool killServer()
    {
        int killed = 0;
        for (const QFileInfo& f : QDir(m_dir).entryInfoList({"*.pid"}, QDir::Files)) {
            QFile pidfile(f.filePath());
            if (!pidfile.open(QIODevice::ReadOnly)) continue;
            const int pid = pidfile.readAll().trimmed().toInt();
            if (pid > 0 && ::kill(pid, SIGKILL) == 0) ++killed;
        }
        return killed > 0;
    }
    static int outageMs() { return qEnvironmentVariableIntValue("ORFE_TEST_OUTAGE_S") * 1000; }

    // Plays the tone until the capture holds it: sound from the server, not silence.
    static bool hearsTone(CaptureThread& front)
    {
        for (int attempt = 0; attempt < 3; ++attempt) {
            ClearQueue(front);
            if (!PlayTone(0.5)) return false;
            QTest::qWait(300);
            const QueueSnapshot snap = TakeSnapshot(front);
            if (Onset(snap.oldest_first) < snap.oldest_first.size()) return true;
        }
        return false;
    }

    static QString pactl(const QStringList& arguments)
    {
        QProcess p;
        p.start("pactl", arguments);
        p.waitForFinished(10000);
        return p.exitCode() == 0 ? QString::fromUtf8(p.readAllStandardOutput()) : QString();
    }
    // The index of a source by name, and the source the one recording stream reads.
    static QString sourceIndex(const QString& name)
    {
        for (const QString& line : pactl({"list", "short", "sources"}).split('\n'))
            if (line.section('\t', 1, 1) == name) return line.section('\t', 0, 0);
        return QString();
    }
    static QString recordedSource()
    {
        return pactl({"list", "short", "source-outputs"}).section('\t', 1, 1);
    }

private slots:
    void initTestCase()
    {
        m_dir = qEnvironmentVariable("ORFE_OWN_SERVER_DIR");
        m_script = qEnvironmentVariable("ORFE_OWN_SERVER_SCRIPT");
        QVERIFY2(!m_dir.isEmpty() && !m_script.isEmpty(),
                 "ORFE_OWN_SERVER_DIR or ORFE_OWN_SERVER_SCRIPT is not set");
        if (outageMs() <= 0) qputenv("ORFE_TEST_OUTAGE_S", "8");
        QVERIFY2(server("start"), "the sound server did not start");
    }
    void cleanupTestCase() { server("stop"); }

    void listsSourcesAndRecordsTheDefault()
    {
        const QStringList sources = CaptureThreadImplPulse::Sources("orfe");
        QVERIFY2(sources.contains("null.monitor"), qPrintable(sources.join(',')));
        CaptureThread front("orfe", PulseOnly());
        front.selectTransport(QString("PulseAudio"));
        front.setSource("default");
        SignalRecorder rec(&front);
        front.startCapture();
        QVERIFY(front.isCapturing());
        QVERIFY(front.getSamplingRate() > 0);
        QTRY_COMPARE(rec.rates, QList<int>({front.getSamplingRate()}));
        QVERIFY(hearsTone(front));
        QVERIFY(rec.errors.isEmpty());
    }

    // "default" records from the server's default source, and moves with it when the
    // user picks another one on the desktop.
    void followsTheDefaultSource()
    {
        QVERIFY(pactl({"load-module", "module-null-sink", "sink_name=other"}).size() > 0);
        CaptureThread front("orfe", PulseOnly());
        front.selectTransport(QString("PulseAudio"));
        front.setSource("default");
        front.startCapture();
        QVERIFY(front.isCapturing());
        QTRY_COMPARE(recordedSource(), sourceIndex("null.monitor"));
        pactl({"set-default-source", "other.monitor"});
        QTRY_COMPARE_WITH_TIMEOUT(recordedSource(), sourceIndex("other.monitor"), 10000);
        pactl({"set-default-source", "null.monitor"});
        QTRY_COMPARE_WITH_TIMEOUT(recordedSource(), sourceIndex("null.monitor"), 10000);
    }

    // Killed: the error is raised once. Away for longer than Qt's input survives, then
    // back: the capture starts again by itself, sound flows, and nothing more is said.
    void longOutage()
    {
        CaptureThread front("orfe", PulseOnly());
        front.selectTransport(QString("PulseAudio"));
        SignalRecorder rec(&front);
        front.startCapture();
        QVERIFY(front.isCapturing());
        QTRY_VERIFY_WITH_TIMEOUT(QueueSize(front) > 0, 10000);

        QVERIFY(killServer());
        QTRY_COMPARE_WITH_TIMEOUT(rec.errors.size(), 1, 10000);
        QVERIFY2(rec.errors[0].contains("waiting for it to come back"), qPrintable(rec.errors[0]));
        QVERIFY(!front.isCapturing());
        QTest::qWait(outageMs());
        QCOMPARE(rec.errors.size(), 1);
        QCOMPARE(rec.started, 1);

        QVERIFY2(server("start"), "the sound server did not start again");
        QTRY_VERIFY_WITH_TIMEOUT(front.isCapturing(), 20000);
        QTRY_COMPARE(rec.started, 2);
        QVERIFY(hearsTone(front));
        QCOMPARE(rec.errors.size(), 1);
    }

    // No server when the capture starts: it says so once and waits; a server that
    // starts later is used without anybody touching the tuner. A stop while waiting
    // ends the waiting for good.
    void serverStartedLater()
    {
        QVERIFY(server("stop"));
        CaptureThread front("orfe", PulseOnly());
        front.selectTransport(QString("PulseAudio"));
        SignalRecorder rec(&front);
        front.startCapture();
        QVERIFY(!front.isCapturing());
        QTRY_COMPARE(rec.errors.size(), 1);
        QVERIFY2(rec.errors[0].contains("waiting"), qPrintable(rec.errors[0]));
        QVERIFY(server("start"));
        QTRY_VERIFY_WITH_TIMEOUT(front.isCapturing(), 20000);
        QVERIFY(hearsTone(front));
        QCOMPARE(rec.errors.size(), 1);

        QVERIFY(killServer());
        QTRY_VERIFY_WITH_TIMEOUT(!front.isCapturing(), 10000);
        front.stopCapture();
        QVERIFY(server("start"));
        QTest::qWait(2000);
        QVERIFY(!front.isCapturing());
        QCOMPARE(rec.started, 1);
    }

    // Following the default with no source at all (a server just started, whose
    // devices its session manager has not made yet): the capture says it waits,
    // and records from the first source that comes, by itself.
    void waitsForASource()
    {
        for (const QString& line : pactl({"list", "short", "modules"}).split('\n'))
            if (line.contains("module-null-sink") || line.contains("module-pipe-source"))
                pactl({"unload-module", line.section('\t', 0, 0)});
        auto restore = [] {
            pactl({"load-module", "module-null-sink", "sink_name=null"});
            pactl({"set-default-source", "null.monitor"});
        };
        // PipeWire's session manager makes a dummy sink, and so a source, when none is
        // left: there the state lasts only between the server's start and its devices.
        if (!QTest::qWaitFor([] { return pactl({"list", "short", "sources"}).trimmed().isEmpty(); }, 3000)) {
            restore();
            QSKIP("this server keeps a source of its own when every other one is gone");
        }
        CaptureThread front("orfe", PulseOnly());
        front.selectTransport(QString("PulseAudio"));
        front.setSource("default");
        SignalRecorder rec(&front);
        front.startCapture();
        QTRY_COMPARE(rec.errors.size(), 1);
        QVERIFY2(rec.errors[0].contains("no source to record from yet"), qPrintable(rec.errors[0]));
        QTest::qWait(1500);
        QCOMPARE(rec.errors.size(), 1);

        QVERIFY(!front.isCapturing());
        restore();
        QTRY_VERIFY_WITH_TIMEOUT(front.isCapturing(), 20000);
        QVERIFY(hearsTone(front));
        QCOMPARE(rec.errors.size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestPulse)
#include "tst_pulse.moc"
