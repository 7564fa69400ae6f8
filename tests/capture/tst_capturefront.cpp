// The capture front without any sound server: registry, selection, auto-detection,
// sources, the format declaration, the converters and the packet protocol.
// Environment: no JACK server under JACK_DEFAULT_SERVER, no Qt audio plugin (library
// paths emptied below), no /dev/dsp on this machine.

#include "CaptureTestUtil.h"
#include "CaptureThreadImpl.h"
#include "CaptureThreadImplOSS.h"

#include <QCoreApplication>
#include <QtTest>
#include <cstdint>
#include <cstring>

// Each slot builds its own CaptureThread named "orfe", so selections, sources, pause flags and
// queue contents never carry over from one slot to the next; the one setting they share is the
// emptied library path set by initTestCase.
class TestCaptureFront : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Without plugins Qt Multimedia lists no device, so the Qt transport is N/A.
        QCoreApplication::setLibraryPaths(QStringList());
        // The OSS expectations below ("No such file or directory", status N/A) hold only while
        // this device is absent, so the run stops here rather than failing confusingly later.
        QVERIFY(QFileInfo::exists("/dev/dsp") == false);
    }

    void registryListing()
    {
        // Output capture begins before the constructor because the transport listing is printed
        // while the CaptureThread is being built.
        StdoutCapture out;
        CaptureThread front("orfe");
        const QStringList lines = out.end();
        QVERIFY(lines.size() >= 4);
        const int first = lines.indexOf("CaptureThread: INFO: Built-in transports");
        QVERIFY(first >= 0);
        QCOMPARE(lines.mid(first + 1, 4),
                 QStringList({"CaptureThread: INFO:\tN/A\tPulseAudio\tPulseAudio sound server (also PipeWire's)",
                              QStringLiteral("CaptureThread: INFO:\tN/A\tQt\tQt (lib:") + qVersion() + ")",
                              "CaptureThread: INFO:\tN/A\tJACK\tJack Audio Connection Kit",
                              "CaptureThread: INFO:\tN/A (No such file or directory)\tOSS\tOpen Sound System "
                              "(lib:40000)"}));
        // The vector order must match the printed order: the index tests rely on 1 being Qt, 2
        // JACK and 3 OSS.
        QCOMPARE(int(front.getTransports().size()), 4);
        const QStringList order{"PulseAudio", "Qt", "JACK", "OSS"};
        for (int i = 0; i < order.size(); ++i)
            QCOMPARE(front.getTransports()[size_t(i)]->getName(), order[i]);
        QCOMPARE(front.getTransport("OSS"), front.getTransports()[3]);
        // Lookup by name is case-sensitive: "jack" matches nothing and returns null without
        // throwing.
        QCOMPARE(front.getTransport("jack"), static_cast<CaptureThreadImpl*>(nullptr));
        QCOMPARE(front.getTransport("Qt")->getSource(), QString("default"));
        QCOMPARE(front.getTransport("OSS")->getSource(), QString("/dev/dsp"));
        // JACK starts with an empty source, which the JACK tests treat as "no auto-connection",
        // while Qt and OSS start with a device name.
        QCOMPARE(front.getTransport("JACK")->getSource(), QString());
        // -1 means no rate is known yet; the front reports the same value when no transport is
        // selected.
        QCOMPARE(front.getTransport("OSS")->getSamplingRate(), -1);
    }

    void nothingSelected()
    {
        CaptureThread front("orfe");
        SignalRecorder rec(&front);
        QCOMPARE(front.getCurrentTransport(), static_cast<CaptureThreadImpl*>(nullptr));
        QCOMPARE(front.getCurrentTransportIndex(), -1);
        QCOMPARE(front.getSamplingRate(), -1);
        StdoutCapture out;
        // With no transport, start, toggle, reset, rate change and stop are silent no-ops; only
        // setSource prints an error.
        front.startCapture();
        front.toggleCapture(true);
        front.reset();
        front.setSamplingRate(44100);
        front.stopCapture();
        front.setSource("anything");
        const QStringList lines = out.end();
        QCOMPARE(lines, QStringList({"CaptureThread: setSource: ERROR: select a transport first"}));
        // Processing events first lets any queued signal arrive before the count is checked, so a
        // total of zero really means none was emitted.
        QCoreApplication::processEvents();
        QVERIFY(!front.isCapturing());
        QCOMPARE(rec.started + rec.stopped + rec.errors.size() + rec.sources.size(), 0);
    }

    void selectByName()
    {
        CaptureThread front("orfe");
        SignalRecorder rec(&front);
        StdoutCapture out;
        // Selecting the current transport by name again prints the info line a second time but
        // emits the transport signal only once.
        front.selectTransport(QString("JACK"));
        front.selectTransport(QString("JACK"));
        QCOMPARE(out.end(), QStringList({"CaptureThread: INFO: using JACK transport",
                                         "CaptureThread: INFO: using JACK transport"}));
        QCOMPARE(rec.transports, QStringList({"JACK"}));
        QCOMPARE(front.getCurrentTransportIndex(), 2);
        QCOMPARE(front.getCurrentTransport(), front.getTransport("JACK"));
    }

    void selectUnknownName()
    {
        CaptureThread front("orfe");
        front.selectTransport(QString("OSS"));
        SignalRecorder rec(&front);
        StdoutCapture out;
        QString raised;
        try {
            // An unknown name prints the "using" line before the error and throws a CaptureError
            // carrying the same text; OSS stays selected and no signal is emitted.
            front.selectTransport(QString("ALSA"));
        } catch (const CaptureError& e) {
            raised = e.message();
        }
        QCOMPARE(out.end(), QStringList({"CaptureThread: INFO: using ALSA transport",
                                         "CaptureThread: ERROR: unknown transport 'ALSA'"}));
        QCOMPARE(raised, QString("CaptureThread: ERROR: unknown transport 'ALSA'"));
        QCOMPARE(front.getCurrentTransport()->getName(), QString("OSS"));
        QVERIFY(rec.transports.isEmpty());
        QVERIFY(!front.isCapturing());
    }

    void selectByIndex()
    {
        CaptureThread front("orfe");
        SignalRecorder rec(&front);
        StdoutCapture out;
        // Selecting the current index again is fully silent (no line, no signal), unlike selecting
        // by name, and the message wording differs ("change transport to").
        front.selectTransport(3);
        front.selectTransport(3);
        front.selectTransport(1);
        QCOMPARE(out.end(), QStringList({"CaptureThread: INFO: change transport to OSS transport",
                                         "CaptureThread: INFO: change transport to Qt transport"}));
        QCOMPARE(rec.transports, QStringList({"OSS", "Qt"}));
        QCOMPARE(front.getCurrentTransportIndex(), 1);
    }

    void autoDetectNothing()
    {
        CaptureThread front("orfe");
        SignalRecorder rec(&front);
        StdoutCapture out;
        // Every transport is N/A here, so detection prints a single line and, with nothing
        // selected, emits nothing.
        front.autoDetectTransport();
        QCOMPARE(out.end(),
                 QStringList({"CaptureThread: INFO: Auto detecting a working transport ... no working "
                              "transport !"}));
        QVERIFY(rec.transports.isEmpty());
        QCOMPARE(front.getCurrentTransportIndex(), -1);

        // After a selection, finding nothing says so with an empty name and keeps the selection.
        front.selectTransport(QString("OSS"));
        rec.clear();
        // When a transport is already selected, failing detection emits the transport signal with
        // an empty name, so listeners must not treat that as a new selection.
        front.autoDetectTransport();
        QCOMPARE(rec.transports, QStringList({QString()}));
        QCOMPARE(front.getCurrentTransport()->getName(), QString("OSS"));
    }

    void sources()
    {
        CaptureThread front("orfe");
        front.selectTransport(QString("OSS"));
        SignalRecorder rec(&front);
        // Setting the value the source already has emits nothing; only a real change emits a
        // source signal.
        front.setSource("/dev/dsp");
        QVERIFY(rec.sources.isEmpty());
        front.setSource("/dev/dsp1");
        QCOMPARE(rec.sources, QStringList({"/dev/dsp1"}));
        QCOMPARE(front.getCurrentTransport()->getSource(), QString("/dev/dsp1"));
    }

    void deviceSourceName_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("expected");
        QTest::newRow("default") << "default"
                                 << "default";
        QTest::newRow("port") << "system:capture_1"
                              << "system:capture_1";
        // U+00E9 is Latin-1; U+263A is not and becomes '?'.
        QTest::newRow("latin1") << QString::fromUtf8("caf\xc3\xa9") << QString::fromUtf8("caf\xc3\xa9");
        QTest::newRow("not latin1") << QString::fromUtf8("a\xe2\x98\xba") << "a?";
        // The NUL ends the name as it would a C string, so only "ab" remains.
        QTest::newRow("embedded nul") << QString("ab") + QChar(0) + "cd"
                                      << "ab";
    }
    void deviceSourceName()
    {
        QFETCH(QString, source);
        QFETCH(QString, expected);
        CaptureThread front("orfe");
        CaptureThreadImpl* impl = front.getTransport("JACK");
        // The conversion is checked on the JACK transport without a server: it only needs a source
        // set, not an open capture.
        impl->setSource(source);
        QCOMPARE(impl->deviceSourceName(), expected);
    }

    void declareFormat_data()
    {
        QTest::addColumn<int>("bytes");
        QTest::addColumn<bool>("is_signed");
        QTest::addColumn<bool>("is_float");
        QTest::addColumn<int>("channels");
        QTest::addColumn<bool>("mix");
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("converter"); // 0 s16, 1 u16, 2 s8, 3 u8
        QTest::addColumn<int>("adder");     // 0 mono, 1 first channel, 2 mixing
        QTest::newRow("jack") << 4 << true << true << 1 << false
                              << "CaptureThread: INFO: format is signed float 32bits with 1 channel(s)" << 2
                              << 0;
        QTest::newRow("u16 stereo")
            << 2 << false << false << 2 << false
            << "CaptureThread: INFO: format is unsigned integer 16bits with 2 channel(s)" << 1 << 1;
        QTest::newRow("s16 stereo mixed")
            << 2 << true << false << 2 << true
            << "CaptureThread: INFO: format is signed integer 16bits with 2 channel(s)" << 0 << 2;
        // With one channel the mix flag has no effect: the mono adder is chosen even though mixing
        // is requested.
        QTest::newRow("u8 mono") << 1 << false << false << 1 << true
                                 << "CaptureThread: INFO: format is unsigned integer 8bits with 1 channel(s)"
                                 << 3 << 0;
    }
    void declareFormat()
    {
        QFETCH(int, bytes);
        QFETCH(bool, is_signed);
        QFETCH(bool, is_float);
        QFETCH(int, channels);
        QFETCH(bool, mix);
        QFETCH(QString, line);
        QFETCH(int, converter);
        QFETCH(int, adder);
        // These tables map each row's indices to member-function pointers, so the test compares
        // against the exact functions declareFormat stored.
        const CaptureThreadImpl::Converter converters[] = {
            &CaptureThreadImpl::fromSigned16, &CaptureThreadImpl::fromUnsigned16,
            &CaptureThreadImpl::fromSigned8, &CaptureThreadImpl::fromUnsigned8};
        const CaptureThreadImpl::Adder adders[] = {
            &CaptureThreadImpl::addMono, &CaptureThreadImpl::addFirstChannel, &CaptureThreadImpl::addMixed};
        CaptureThread front("orfe");
        // Mixing must be set before declareFormat because the adder is chosen at declaration time
        // (see mixFlagAppliesAtDeclaration).
        front.setMixMultipleChannels(mix);
        CaptureThreadImpl* impl = front.getTransport("OSS");
        StdoutCapture out;
        // The format is declared on OSS without opening any device; only the logged line and the
        // stored fields are checked.
        impl->declareFormat(bytes, is_signed, is_float, channels);
        QCOMPARE(out.end(), QStringList({line}));
        QCOMPARE(impl->bytesPerSample(), bytes);
        QCOMPARE(impl->channels(), channels);
        QVERIFY(impl->converter() == converters[converter]);
        QVERIFY(impl->adder() == adders[adder]);
    }

    void converters_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("raw");
        QTest::addColumn<double>("value");
        // s16: s / 32768
        QTest::newRow("s16 min") << 0 << -32768 << -1.0;
        QTest::newRow("s16 half") << 0 << 16384 << 0.5;
        QTest::newRow("s16 max") << 0 << 32767 << 32767.0 / 32768.0; // 0.999969482421875
        // u16: 2u / 65536 - 1
        QTest::newRow("u16 zero") << 1 << 0 << -1.0;
        QTest::newRow("u16 middle") << 1 << 32768 << 0.0;
        QTest::newRow("u16 max") << 1 << 65535 << 65534.0 / 65536.0; // 2*65535/65536 - 1 = 0.999969482421875
        // s8: s / 128
        QTest::newRow("s8 min") << 2 << -128 << -1.0;
        QTest::newRow("s8 quarter") << 2 << 32 << 0.25;
        // u8: 2u / 256 - 1
        QTest::newRow("u8 zero") << 3 << 0 << -1.0;
        QTest::newRow("u8 192") << 3 << 192 << 0.5; // 384/256 - 1
    }
    void converters()
    {
        QFETCH(int, kind);
        QFETCH(int, raw);
        QFETCH(double, value);
        // The sample sits at index 1 of a buffer with neighbours that must not leak in.
        unsigned char buffer[6] = {0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA};
        if (kind < 2) {
            // The converter takes a sample index, not a byte offset: 16-bit sample 1 occupies
            // bytes 2 and 3, stored in host byte order.
            const uint16_t bits = uint16_t(raw);
            std::memcpy(buffer + 2, &bits, 2);
        } else {
            // 8-bit sample 1 is byte 1; masking turns -128 into 0x80. The 0xAA bytes on either
            // side would change the result if the converter read past its own sample.
            buffer[1] = static_cast<unsigned char>(raw & 0xFF);
        }
        const CaptureThreadImpl::Converter f[] = {
            &CaptureThreadImpl::fromSigned16, &CaptureThreadImpl::fromUnsigned16,
            &CaptureThreadImpl::fromSigned8, &CaptureThreadImpl::fromUnsigned8};
        // Exact comparison is sound because every expected value is a dyadic fraction, for example
        // 16384/32768 = 0.5.
        QCOMPARE(f[kind](buffer, 1), value);
    }

    void stereoBlock_data()
    {
        QTest::addColumn<bool>("mix");
        QTest::addColumn<QVector<double>>("expected_oldest_first");
        // Six s16 samples 1000, 3000, -2000, -4000, 8192, 0 (/32768).
        QTest::newRow("first channel")
            << false << QVector<double>{1000 / 32768.0, -2000 / 32768.0, 8192 / 32768.0};
        // (s0+s1)/2 = 2000, (s2+s3)/2 = -3000, (s4+s5)/2 = 4096
        QTest::newRow("mixed") << true << QVector<double>{2000 / 32768.0, -3000 / 32768.0, 4096 / 32768.0};
    }
    void stereoBlock()
    {
        QFETCH(bool, mix);
        QFETCH(QVector<double>, expected_oldest_first);
        CaptureThread front("orfe");
        front.setMixMultipleChannels(mix);
        CaptureThreadImpl* impl = front.getTransport("OSS");
        impl->declareFormat(2, true, false, 2);
        // The count is in samples, not frames: 6 samples are three stereo frames, so three values
        // are queued and 12345 is never read.
        const int16_t raw[7] = {1000, 3000, -2000, -4000, 8192, 0, 12345}; // the last is past the block
        impl->pushRawBlock(raw, 6);
        const QueueSnapshot snap = TakeSnapshot(front);
        QCOMPARE(QVector<double>(snap.oldest_first.begin(), snap.oldest_first.end()), expected_oldest_first);
        // The counter grows by the 6 samples handed in, not by the three values queued.
        QCOMPARE(snap.pushed_since_drain, 6);
    }

    void mixFlagAppliesAtDeclaration()
    {
        CaptureThread front("orfe");
        CaptureThreadImpl* impl = front.getTransport("OSS");
        // The format is declared before mixing is enabled, so the first block still takes the
        // first channel (100); only after the second declaration does the mix apply: (100+300)/2 =
        // 200.
        impl->declareFormat(2, true, false, 2);
        front.setMixMultipleChannels(true);
        const int16_t raw[2] = {100, 300};
        impl->pushRawBlock(raw, 2);
        QCOMPARE(TakeSnapshot(front).oldest_first, std::vector<double>({100 / 32768.0}));
        impl->declareFormat(2, true, false, 2);
        impl->pushRawBlock(raw, 2);
        // Taking a snapshot does not drain the queue: the earlier 100 is still there, with the new
        // value appended after it.
        QCOMPARE(TakeSnapshot(front).oldest_first, std::vector<double>({100 / 32768.0, 200 / 32768.0}));
    }

    void pausedBlocksAreDropped()
    {
        CaptureThread front("orfe");
        CaptureThreadImpl* impl = front.getTransport("OSS");
        impl->declareFormat(2, true, false, 1);
        const int16_t raw[4] = {1, 2, 3, 4};
        impl->pushRawBlock(raw, 4);
        // While paused, raw and float blocks alike are dropped whole and the counter stays put,
        // leaving 4 values and a count of 4.
        front.togglePause(true);
        impl->pushRawBlock(raw, 4);
        const float f[2] = {0.5f, 0.25f};
        impl->pushFloatBlock(f, 2);
        QCOMPARE(TakeSnapshot(front).oldest_first.size(), size_t(4));
        QCOMPARE(TakeSnapshot(front).pushed_since_drain, 4);
        front.togglePause(false);
        // After resuming, float samples are queued unscaled: 0.5 and 0.25 follow the four
        // converted integers.
        impl->pushFloatBlock(f, 2);
        QCOMPARE(TakeSnapshot(front).oldest_first,
                 std::vector<double>({1 / 32768.0, 2 / 32768.0, 3 / 32768.0, 4 / 32768.0, 0.5, 0.25}));
    }

    void drainCounter()
    {
        CaptureThread front("orfe");
        CaptureThreadImpl* impl = front.getTransport("OSS");
        impl->declareFormat(2, true, false, 1);
        int16_t raw[10] = {0};
        impl->pushRawBlock(raw, 7);
        {
            // Setting the flag under the queue lock mimics a consumer that has begun draining. The
            // next push resets the counter to that block's size (10 instead of 17) and clears the
            // flag.
            std::lock_guard<std::mutex> lock(front.m_capture_queue.m_queue_lock);
            front.m_capture_queue.m_drain_started = true;
        }
        impl->pushRawBlock(raw, 10);
        QueueSnapshot snap = TakeSnapshot(front);
        QCOMPARE(snap.pushed_since_drain, 10);
        QVERIFY(!snap.drain_started);
        impl->pushRawBlock(raw, 5);
        snap = TakeSnapshot(front);
        // With the flag cleared, pushes accumulate again: 10 + 5 = 15.
        QCOMPARE(snap.pushed_since_drain, 15);
        QCOMPARE(snap.oldest_first.size(), size_t(22)); // 7 + 10 + 5: draining is the consumer's job
    }

    void pauseFlag()
    {
        CaptureThread front("orfe");
        QVERIFY(!front.isPaused());
        // Pause is a flag of its own: setting it does not start a capture.
        front.togglePause(true);
        QVERIFY(front.isPaused());
        QVERIFY(!front.isCapturing());
    }
};

// QTEST_GUILESS_MAIN runs the slots under a QCoreApplication, which the library-path call and
// processEvents above need.
QTEST_GUILESS_MAIN(TestCaptureFront)
#include "tst_capturefront.moc"
