// The OSS transport: format, channel and rate negotiation, reads, pauses and failures on
// a scripted device (this machine has no OSS device), and the real system calls on a
// missing "/dev/dsp" and on a FIFO.

#include "CaptureTestUtil.h"
#include "CaptureThreadImplOSS.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QtTest>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/soundcard.h>
#include <sys/stat.h>
#include <thread>

namespace {

/// What the scripted device does; shared between the test and the capture thread.
struct DeviceScript
{
    // Guards every field below: the device methods run on the capture thread while the test reads
    // counters or appends chunks, so both sides take this lock.
    std::mutex lock;
    // Each *_errno field makes the matching call fail with that errno, and the transport reports
    // it through its text; for example, EACCES gives "Permission denied".
    int open_errno = 0;   // non-zero: open fails with it
    int setfmt_errno = 0; // non-zero: SNDCTL_DSP_SETFMT fails with it
    // SETFMT writes this value back; anything other than AFMT_S16_LE makes the transport report
    // "cannot set format to signed 16bits".
    int format_answer = AFMT_S16_LE;
    int channels_errno = 0;
    // SNDCTL_DSP_CHANNELS writes this channel count back; the transport asks for 1 and treats any
    // other answer, such as 2, as no mono support.
    int channels_answer = 1;
    QList<int> accepted_rates; // SNDCTL_DSP_SPEED fails with EINVAL for others
    int rate_offset = 0;       // the device writes back rate + offset
    // One scripted read result: either bytes handed to the caller, or an errno with no data.
    struct Chunk
    {
        QByteArray bytes;
        int error = 0; // non-zero: the read fails with it
    };
    QList<Chunk> reads; // consumed in order; when empty, reads return 0
    // Counts consumed chunks only, failing ones included; a read on an empty script returns 0
    // without counting, so tests poll this to know the capture thread got through the script.
    int reads_done = 0;
    // Compared with closes to check that each successful open is matched by one close, also after
    // a failed setup.
    int opens = 0;
    int closes = 0;
    // Every rate asked of SNDCTL_DSP_SPEED, accepted or not, in the order it was asked.
    QList<int> speed_requests;

    // Locked reads for the test's thread.
    int readsDone()
    {
        std::lock_guard<std::mutex> l(lock);
        return reads_done;
    }
    // True when each successful open has had its close; a failed open is not counted, so it needs
    // no close.
    bool balanced()
    {
        std::lock_guard<std::mutex> l(lock);
        return opens == closes;
    }
    int openCount()
    {
        std::lock_guard<std::mutex> l(lock);
        return opens;
    }
    int closeCount()
    {
        std::lock_guard<std::mutex> l(lock);
        return closes;
    }
};

// Replaces the OSS system calls: open hands out descriptor 42, and the ioctls and reads answer
// from the DeviceScript, setting errno as a real call would.
class ScriptedDevice : public OSSDevice
{
public:
    explicit ScriptedDevice(DeviceScript* script) : m_script(script) {}
    int open(const QByteArray&, int flags) override
    {
        std::lock_guard<std::mutex> l(m_script->lock);
        // Only a read-only open succeeds; any other flags fail with EACCES.
        if (flags != O_RDONLY) return fail(EACCES);
        if (m_script->open_errno) return fail(m_script->open_errno);
        ++m_script->opens;
        // 42 is the only descriptor the other methods accept; any other fd gets EBADF.
        return 42;
    }
    int ioctl(int fd, unsigned long request, int* arg) override
    {
        std::lock_guard<std::mutex> l(m_script->lock);
        if (fd != 42) return fail(EBADF);
        if (request == SNDCTL_DSP_SETFMT) {
            if (m_script->setfmt_errno) return fail(m_script->setfmt_errno);
            *arg = m_script->format_answer;
            return 0;
        }
        if (request == SNDCTL_DSP_CHANNELS) {
            if (m_script->channels_errno) return fail(m_script->channels_errno);
            *arg = m_script->channels_answer;
            return 0;
        }
        if (request == SNDCTL_DSP_SPEED) {
            m_script->speed_requests.append(*arg);
            // The request is logged before it is judged. A rejected rate leaves *arg untouched; an
            // accepted one is written back plus rate_offset, so 22050 with offset 2 gives 22052.
            if (!m_script->accepted_rates.contains(*arg)) return fail(EINVAL);
            *arg += m_script->rate_offset;
            return 0;
        }
        // Any other request fails with ENOTTY, as an ioctl the driver does not know would.
        return fail(ENOTTY);
    }
    long read(int fd, void* buffer, size_t bytes) override
    {
        std::unique_lock<std::mutex> l(m_script->lock);
        if (fd != 42) return fail(EBADF);
        // An empty script reads as 0 bytes, with no errno and reads_done unchanged, so the capture
        // loop simply reads again.
        if (m_script->reads.isEmpty()) return 0;
        // The chunk is consumed even when it fails, so a failing chunk happens once and the next
        // read gets the chunk after it.
        DeviceScript::Chunk chunk = m_script->reads.takeFirst();
        ++m_script->reads_done;
        if (chunk.error) return fail(chunk.error);
        // A chunk longer than the caller's buffer is cut to the buffer size; the rest is dropped,
        // not kept for the next read.
        const size_t n = std::min(bytes, size_t(chunk.bytes.size()));
        std::memcpy(buffer, chunk.bytes.constData(), n);
        return long(n);
    }
    int close(int fd) override
    {
        std::lock_guard<std::mutex> l(m_script->lock);
        if (fd != 42) return fail(EBADF);
        ++m_script->closes;
        return 0;
    }

private:
    // Follows the system call convention the transport checks: -1 with errno set.
    static int fail(int err)
    {
        errno = err;
        return -1;
    }
    DeviceScript* m_script;
};

// Packs each value as two bytes in host byte order, which matches AFMT_S16_LE on a little-endian
// machine; for example, {256} gives the bytes 00 01.
QByteArray S16(std::initializer_list<int16_t> values)
{
    QByteArray bytes;
    for (int16_t v : values)
        bytes.append(reinterpret_cast<const char*>(&v), 2);
    return bytes;
}

// Keeps the lines that begin with prefix, in their original order.
QStringList Filter(const QStringList& lines, const QString& prefix)
{
    QStringList out;
    for (const QString& l : lines)
        if (l.startsWith(prefix)) out.append(l);
    return out;
}

} // namespace

class TestOSS : public QObject
{
    Q_OBJECT

    struct Setup
    {
        CaptureThread front{"orfe", CaptureThread::transportsOpeningNoClient()};
        CaptureThreadImplOSS* oss = nullptr;
        DeviceScript script;
        Setup()
        {
            oss = static_cast<CaptureThreadImplOSS*>(front.getTransport("OSS"));
            // The scripted device is installed before the transport is selected and before any
            // capture, so the capture's open, ioctls, reads and closes go to the script.
            oss->setDevice(std::unique_ptr<OSSDevice>(new ScriptedDevice(&script)));
            front.selectTransport(QString("OSS"));
        }
    };

private slots:
    // An empty library path list means no directories are searched for Qt plugins.
    void initTestCase() { QCoreApplication::setLibraryPaths(QStringList()); }

    void rateSearch_data()
    {
        QTest::addColumn<QList<int>>("accepted");
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("failed_lines");
        QTest::addColumn<int>("rate");
        // Candidates 44100, 32000, 24000, 22050, 16000, 11025, 8000.
        QTest::newRow("first") << QList<int>{44100, 8000} << 0 << 0 << 44100;
        // Only the last candidate is accepted, so the six before it each print a "... failed"
        // line.
        QTest::newRow("only 8000") << QList<int>{8000} << 0 << 6 << 8000;
        // 44100, 32000 and 24000 fail, then 22050 succeeds; the device writes back 22052, which
        // both the transport and the front report.
        QTest::newRow("22050 written back as 22052") << QList<int>{22050} << 2 << 3 << 22052;
    }
    void rateSearch()
    {
        QFETCH(QList<int>, accepted);
        QFETCH(int, offset);
        QFETCH(int, failed_lines);
        QFETCH(int, rate);
        Setup s;
        s.script.accepted_rates = accepted;
        s.script.rate_offset = offset;
        SignalRecorder rec(&s.front);
        StdoutCapture out;
        s.front.startCapture();
        QVERIFY(s.front.isCapturing());
        s.front.stopCapture();
        const QStringList lines = out.end();
        QVERIFY(lines.contains("CaptureThread: INFO: OSS: sampling rate set to max or undefined, try to "
                               "determinate it."));
        QVERIFY(lines.contains("CaptureThread: INFO: format is signed integer 16bits with 1 channel(s)"));
        const QStringList tries = Filter(lines, "CaptureThread: INFO: OSS: try sampling rate ");
        // One "try" line is printed per candidate, up to and including the accepted one.
        QCOMPARE(tries.size(), failed_lines + 1);
        for (int i = 0; i < failed_lines; ++i)
            QVERIFY2(tries[i].endsWith(" ... failed"), qPrintable(tries[i]));
        QVERIFY(tries.last().endsWith(" ... success"));
        QCOMPARE(s.oss->getSamplingRate(), rate);
        QCOMPARE(s.front.getSamplingRate(), rate);
        QCOMPARE(s.oss->sampleFormat(), AFMT_S16_LE);
        // Only the final rate is announced, and only once, even when the device wrote back a
        // different value than was asked for.
        QTRY_COMPARE(rec.rates, QList<int>({rate}));
        QTRY_COMPARE(rec.started, 1);
        QTRY_COMPARE(rec.stopped, 1);
        QCOMPARE(rec.toggles, QList<bool>({true, false}));
        QVERIFY(s.script.balanced());
    }

    // With accepted_rates left empty, every one of the seven candidates is refused with EINVAL,
    // and that text ends the error message.
    void noRateAccepted()
    {
        Setup s;
        SignalRecorder rec(&s.front);
        StdoutCapture out;
        s.front.startCapture();
        const QStringList lines = out.end();
        QVERIFY(!s.front.isCapturing());
        QCOMPARE(Filter(lines, "CaptureThread: INFO: OSS: try").size(), 7);
        QVERIFY(lines.contains("CaptureThread: ERROR: OSS: cannot set any sample rate (Invalid argument)"));
        QTRY_COMPARE(rec.errors, QStringList({"OSS: cannot set any sample rate (Invalid argument)"}));
        s.front.stopCapture(); // returns once the failed thread has closed the device
        QCOMPARE(rec.started, 0);
        QCOMPARE(s.front.getSamplingRate(), -1);
        QVERIFY(s.script.balanced());
    }

    void setupFailures_data()
    {
        // "what" picks the step of the setup made to fail in the switch below: open, format
        // request or answer, channels request or answer, explicit rate, or an empty source.
        QTest::addColumn<int>("what");
        QTest::addColumn<QString>("message");
        QTest::newRow("open") << 0 << "OSS: Permission denied";
        QTest::newRow("format request") << 1 << "OSS: cannot set format (Invalid argument)";
        QTest::newRow("format answer") << 2 << "OSS: cannot set format to signed 16bits";
        QTest::newRow("channels request")
            << 3 << "OSS: cannot set channel count to 1 (Device or resource busy)";
        QTest::newRow("channels answer") << 4 << "OSS: the device doesn't support mono mode";
        QTest::newRow("explicit rate") << 5 << "OSS: cannot set sampling rate (Invalid argument)";
        QTest::newRow("empty source") << 6 << "OSS: set the source first";
    }
    void setupFailures()
    {
        QFETCH(int, what);
        QFETCH(QString, message);
        Setup s;
        // 44100 is accepted, so the rate search passes unless a case makes another step fail.
        s.script.accepted_rates = {44100};
        switch (what) {
        case 0:
            s.script.open_errno = EACCES;
            break;
        case 1:
            s.script.setfmt_errno = EINVAL;
            break;
        case 2:
            s.script.format_answer = AFMT_U8;
            break;
        case 3:
            s.script.channels_errno = EBUSY;
            break;
        case 4:
            s.script.channels_answer = 2;
            break;
        case 5:
            // An explicit rate skips the search: 48000 is refused and no other candidate is tried.
            s.front.setSamplingRate(48000);
            break;
        case 6:
            s.front.setSource(QString());
            break;
        }
        SignalRecorder rec(&s.front);
        StdoutCapture out;
        s.front.startCapture();
        const QStringList lines = out.end();
        QVERIFY(!s.front.isCapturing());
        // Exactly one error line is printed, and the same text without the prefix reaches the
        // error signal.
        QCOMPARE(Filter(lines, "CaptureThread: ERROR: "), QStringList({"CaptureThread: ERROR: " + message}));
        QTRY_COMPARE(rec.errors, QStringList({message}));
        QCOMPARE(rec.started, 0);
        s.front.stopCapture(); // returns once the failed thread has closed the device
        // After a failure at a later step, the device has been closed once per open; in the open
        // case nothing was opened.
        QVERIFY(s.script.balanced());
    }

    void explicitRateWrittenBack()
    {
        Setup s;
        s.script.accepted_rates = {48000};
        // The device answers 48000 - 10 = 47990.
        s.script.rate_offset = -10;
        SignalRecorder rec(&s.front);
        s.front.setSamplingRate(48000);
        QCOMPARE(rec.rates, QList<int>({48000})); // announced at once, while idle
        QCOMPARE(s.script.openCount(), 0);
        s.front.startCapture();
        QVERIFY(s.front.isCapturing());
        // The front reports the rate the device wrote back, not the rate asked for.
        QCOMPARE(s.front.getSamplingRate(), 47990);
        s.front.stopCapture();
        // Lets queued signals arrive before the check that no second rate was announced.
        QCoreApplication::processEvents();
        QCOMPARE(rec.rates, QList<int>({48000})); // the written-back rate is not announced
        s.front.setSamplingRate(47990);           // equal to the current rate: nothing
        QCOMPARE(rec.rates, QList<int>({48000}));
    }

    void oddByteCount()
    {
        Setup s;
        s.script.accepted_rates = {44100};
        // 7 bytes: samples 0x0100 = 256, 0xFF00 = -256, 0x4000 = 16384, then one odd byte.
        QByteArray bytes = S16({256, -256, 16384});
        // The odd trailing byte cannot form a sample and is dropped.
        bytes.append('\x7f');
        s.script.reads = {{bytes, 0}};
        s.front.startCapture();
        QTRY_COMPARE(s.script.readsDone(), 1);
        s.front.stopCapture();
        const QueueSnapshot snap = TakeSnapshot(s.front);
        // 256/32768 = 0.0078125, -256/32768, 16384/32768 = 0.5; (7 - 1) / 2 = 3 samples
        QCOMPARE(snap.oldest_first, std::vector<double>({0.0078125, -0.0078125, 0.5}));
        QCOMPARE(snap.pushed_since_drain, 3);
    }

    void readFailureGoesOn()
    {
        Setup s;
        s.script.accepted_rates = {44100};
        // A read that fails with EIO sits between two good chunks, so 1 + 2 = 3 samples arrive and
        // one warning is printed.
        s.script.reads = {{S16({100}), 0}, {QByteArray(), EIO}, {S16({200, 300}), 0}};
        StdoutCapture out;
        s.front.startCapture();
        QTRY_COMPARE_WITH_TIMEOUT(s.script.readsDone(), 3, 5000);
        QTRY_COMPARE(QueueSize(s.front), size_t(3));
        // A failed read does not end the capture.
        QVERIFY(s.front.isCapturing());
        s.front.stopCapture();
        const QStringList lines = out.end();
        QCOMPARE(Filter(lines, "CaptureThread: WARNING: "),
                 QStringList({"CaptureThread: WARNING: OSS: Input/output error"}));
        QCOMPARE(TakeSnapshot(s.front).oldest_first,
                 std::vector<double>({100 / 32768.0, 200 / 32768.0, 300 / 32768.0}));
    }

    void pausedReadsAreDropped()
    {
        Setup s;
        s.script.accepted_rates = {44100};
        // Pausing before the start means both scripted chunks are read and then discarded.
        s.front.togglePause(true);
        s.script.reads = {{S16({1, 2, 3, 4}), 0}, {S16({5, 6}), 0}};
        s.front.startCapture();
        // Waiting for both reads makes sure they happened while paused, before the pause is
        // lifted.
        QTRY_COMPARE(s.script.readsDone(), 2);
        s.front.togglePause(false);
        {
            // The capture thread reads the script at the same time, so the append takes the lock.
            std::lock_guard<std::mutex> l(s.script.lock);
            s.script.reads.append(DeviceScript::Chunk{S16({7}), 0});
        }
        // Only the one sample read after the pause is queued; the six samples read while paused
        // never reach the queue.
        QTRY_COMPARE(QueueSize(s.front), size_t(1));
        s.front.stopCapture();
        const QueueSnapshot snap = TakeSnapshot(s.front);
        QCOMPARE(snap.oldest_first, std::vector<double>({7 / 32768.0}));
        QCOMPARE(snap.pushed_since_drain, 1);
    }

    void probeWhileCapturing()
    {
        Setup s;
        s.script.accepted_rates = {32000};
        s.front.setSamplingRate(32000);
        s.front.startCapture();
        QVERIFY(s.front.isCapturing());
        SignalRecorder rec(&s.front);
        // Changed after the start, so the running capture keeps 32000 while the probe that follows
        // must fall back to 24000.
        s.script.accepted_rates = {24000};
        StdoutCapture out;
        s.front.setSamplingRate(CaptureThread::SAMPLING_RATE_MAX);
        const QStringList lines = out.end();
        QVERIFY(s.front.isCapturing());
        // The probe: 44100, 32000 fail, 24000 succeeds. The restart uses 24000 directly.
        QCOMPARE(Filter(lines, "CaptureThread: INFO: OSS: try").size(), 3);
        QCOMPARE(s.front.getSamplingRate(), 24000);
        // One stop and one start: the running capture restarts with the probed rate.
        QTRY_COMPARE(rec.started, 1);
        QCOMPARE(rec.stopped, 1);
        QCOMPARE(rec.rates, QList<int>({24000}));
        s.front.stopCapture();
        QVERIFY(s.script.balanced());
    }

    void restartManyTimes()
    {
        Setup s;
        s.script.accepted_rates = {44100};
        SignalRecorder rec(&s.front);
        // Each round opens and closes the device once, so 20 rounds give 20 opens, 20 closes and
        // 20 start and stop signals.
        for (int i = 0; i < 20; ++i) {
            s.front.startCapture();
            QVERIFY(s.front.isCapturing());
            s.front.stopCapture();
            QVERIFY(!s.front.isCapturing());
        }
        QTRY_COMPARE(rec.stopped, 20);
        QCOMPARE(rec.started, 20);
        QCOMPARE(s.script.openCount(), 20);
        QCOMPARE(s.script.closeCount(), 20);
    }

    void missingDevice()
    {
        // No scripted device here: the transport uses the real system calls on its default source.
        CaptureThread front("orfe", CaptureThread::transportsOpeningNoClient());
        front.selectTransport(QString("OSS"));
        CaptureThreadImpl* oss = front.getTransport("OSS");
        QCOMPARE(oss->getSource(), QString("/dev/dsp"));
        // /dev/dsp does not exist here, so availability fails and the status carries the text of
        // ENOENT.
        QVERIFY(!oss->is_available());
        QCOMPARE(oss->getStatus(), QString("N/A (No such file or directory)"));
        SignalRecorder rec(&front);
        StdoutCapture out;
        front.startCapture();
        const QStringList lines = out.end();
        QVERIFY(!front.isCapturing());
        QVERIFY(lines.contains("CaptureThread: ERROR: OSS: No such file or directory"));
        QTRY_COMPARE(rec.errors, QStringList({"OSS: No such file or directory"}));
    }

    void fifoIsNoSoundDevice()
    {
        QTemporaryDir dir;
        const QString fifo = dir.filePath("dsp");
        // A FIFO opens like a file but is no sound device, so SNDCTL_DSP_SETFMT fails with ENOTTY.
        QCOMPARE(mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
        // Keep a writer open, otherwise opening the FIFO read-only would wait for one.
        const int writer = ::open(fifo.toLocal8Bit().constData(), O_RDWR);
        QVERIFY(writer >= 0);
        CaptureThread front("orfe", CaptureThread::transportsOpeningNoClient());
        front.selectTransport(QString("OSS"));
        front.setSource(fifo);
        // Opening succeeds, so the availability check passes; the failure comes only at the format
        // request.
        QVERIFY(front.getCurrentTransport()->is_available());
        QCOMPARE(front.getCurrentTransport()->getStatus(), QString("OK"));
        SignalRecorder rec(&front);
        StdoutCapture out;
        front.startCapture();
        const QStringList lines = out.end();
        ::close(writer);
        QVERIFY(!front.isCapturing());
        QVERIFY(
            lines.contains("CaptureThread: ERROR: OSS: cannot set format (Inappropriate ioctl for device)"));
        QTRY_COMPARE(rec.errors, QStringList({"OSS: cannot set format (Inappropriate ioctl for device)"}));
    }
};

QTEST_GUILESS_MAIN(TestOSS)
#include "tst_oss.moc"
