// The strobe measure on synthetic tones: the reading's sign and size, the
// partial it comes from, at the rates a capture gives; the phase a band shows;
// no allocation once set up.

#include "CountingAllocator.h"
#include "Music/StrobeMeasure.h"

#include <QtTest>

#include <cmath>
#include <deque>
#include <vector>

namespace {

// Sets the strobe up for `rate` and starts it on `target` Hz, then feeds it
// `seconds` of a tone at a time the way the tuning session does:
// 20 ms cycles pushed at the front of the buffer, the newest samples measured,
// then the reading updated. The tone: partials at `freqs` Hz of amplitude
// 0.5 / (their rank).
struct Feeder
{
    Feeder(Music::StrobeMeasure& strobe, int rate, double target, std::vector<double> freqs)
        : strobe(strobe), rate(rate), freqs(std::move(freqs))
    {
        strobe.setUp(rate);
        strobe.start(target);
    }

    Music::StrobeMeasure& strobe;
    int rate;
    std::vector<double> freqs;
    std::deque<double> buffer;
    long long n = 0;

    void run(double seconds)
    {
        const int cycle = rate / 50;
        for (int c = 0; c < int(std::lround(seconds * 50)); ++c) {
            for (int i = 0; i < cycle; ++i, ++n) {
                double x = 0.0;
                for (std::size_t k = 0; k < freqs.size(); ++k)
                    x += 0.5 / double(k + 1) *
                         std::sin(2 * M_PI * freqs[k] * double(n) / rate + 1.0 + double(k));
                buffer.push_front(x);
            }
            strobe.processNewest(buffer, std::size_t(cycle));
            strobe.update();
        }
    }
};

} // namespace

class TestStrobe : public QObject
{
    Q_OBJECT

private slots:
    // A tone made of partial `partial` alone, `cents` off that partial of the
    // target. Its beat against the reference is
    // partial x target x (2^(cents/1200) - 1) Hz: for A4 0.3 cent sharp,
    // 440 x 1.000173 - 440 = 0.0762 Hz, so the band turns 0.239 radians in
    // 0.5 s; for E2 (82.4069 Hz) on its second partial 5 cents flat,
    // 164.8138 x (0.997116 - 1) = -0.4756 Hz, -1.494 radians in 0.5 s.
    void reading_data()
    {
        QTest::addColumn<int>("rate");
        QTest::addColumn<double>("target");
        QTest::addColumn<int>("partial");
        QTest::addColumn<double>("cents");
        QTest::newRow("A4, first, 0.3 sharp, 44100") << 44100 << 440.0 << 1 << 0.3;
        QTest::newRow("A4, first, 0.3 flat, 44100") << 44100 << 440.0 << 1 << -0.3;
        QTest::newRow("E2, second, 5 sharp, 48000") << 48000 << 82.4069 << 2 << 5.0;
        QTest::newRow("E2, second, 5 flat, 48000") << 48000 << 82.4069 << 2 << -5.0;
        QTest::newRow("A0, third, 12 flat, 96000") << 96000 << 27.5 << 3 << -12.0;
        QTest::newRow("C8, first, 40 sharp, 44100") << 44100 << 4186.009 << 1 << 40.0;
        QTest::newRow("C8, fourth, 0.05 flat, 44100") << 44100 << 4186.009 << 4 << -0.05;
        QTest::newRow("C6, fourth, 1.5 sharp, 22050") << 22050 << 1046.502 << 4 << 1.5;
        QTest::newRow("A2, fourth, 45 flat, 8000") << 8000 << 110.0 << 4 << -45.0;
        QTest::newRow("A4, third, in tune, 192000") << 192000 << 440.0 << 3 << 0.0;
    }

    void reading()
    {
        QFETCH(int, rate);
        QFETCH(double, target);
        QFETCH(int, partial);
        QFETCH(double, cents);
        Music::StrobeMeasure strobe;
        Feeder feed(strobe, rate, target, {partial * target * std::pow(2.0, cents / 1200.0)});
        feed.run(1.0);
        const double phase_before = strobe.partial(partial - 1).phase;
        feed.run(0.5);

        QVERIFY(strobe.reading().has_value());
        QVERIFY2(std::fabs(*strobe.reading() - cents) < 0.002,
                 qPrintable(QString::number(*strobe.reading(), 'f', 5)));
        for (int k = 0; k < Music::StrobeMeasure::MAX_PARTIALS; ++k) {
            const Music::StrobeMeasure::Partial& p = strobe.partial(k);
            QCOMPARE(p.present, k == partial - 1);
        }
        const Music::StrobeMeasure::Partial& p = strobe.partial(partial - 1);
        QVERIFY(std::fabs(p.cents - cents) < 0.002);
        // Within 4 %: the windows of one or two periods weaken a fast beat a little.
        QVERIFY(std::fabs(p.amplitude - 0.5) < 0.02);
        const double beat = partial * target * (std::pow(2.0, cents / 1200.0) - 1.0);
        const double turned = p.phase - phase_before;
        // The phase is the newest block's: up to a block (one period of the
        // target, or 16 samples) older at one moment than at the other.
        const double block_s = 1.0 / target + 16.0 / rate;
        QVERIFY2(std::fabs(turned - 2 * M_PI * beat * 0.5) < 0.01 + 2 * M_PI * std::fabs(beat) * block_s,
                 qPrintable(QString("%1 radians, beat %2 Hz").arg(turned).arg(beat)));
    }

    // The note's offset is its fundamental's, also where the upper partials
    // lie above its multiples (a stiff string, f_k = k f sqrt(1 + B k^2)):
    // with B = 0.0004, partial k lies 1200 log2(sqrt(1 + B k^2)) =
    // 600 log2(1 + B k^2) cents above k times the target when f is the
    // target, that is 0.35, 1.38, 3.11 and 5.52 cents for k = 1 to 4. A
    // harmonic tone (B = 0) reads the same offset on every partial.
    void stiffString_data()
    {
        QTest::addColumn<double>("b");
        QTest::newRow("harmonic") << 0.0;
        QTest::newRow("stiff string") << 0.0004;
        QTest::newRow("very stiff string") << 0.002;
    }

    void stiffString()
    {
        QFETCH(double, b);
        std::vector<double> freqs;
        for (int k = 1; k <= 4; ++k)
            freqs.push_back(k * 220.0 * std::sqrt(1.0 + b * k * k));
        Music::StrobeMeasure strobe;
        Feeder feed(strobe, 44100, 220.0, freqs);
        feed.run(1.0);
        QVERIFY(strobe.reading().has_value());
        const double first = 600.0 * std::log2(1.0 + b);
        QVERIFY2(std::fabs(*strobe.reading() - first) < 0.002,
                 qPrintable(QString::number(*strobe.reading())));
        for (int k = 1; k <= 4; ++k) {
            QVERIFY(strobe.partial(k - 1).present);
            QVERIFY(std::fabs(strobe.partial(k - 1).cents - 600.0 * std::log2(1.0 + b * k * k)) < 0.005);
        }
    }

    // Partials at or above 0.45 times the rate are not measured: C8 at 8000 Hz
    // has none (4186 > 3600), A6 (1760 Hz) at 8000 Hz only its first two.
    void partialsBelowTheRate_data()
    {
        QTest::addColumn<double>("target");
        QTest::addColumn<int>("partials");
        QTest::newRow("C8") << 4186.009 << 0;
        QTest::newRow("A6") << 1760.0 << 2;
        QTest::newRow("A4") << 440.0 << 4;
    }

    void partialsBelowTheRate()
    {
        QFETCH(double, target);
        QFETCH(int, partials);
        Music::StrobeMeasure strobe;
        Feeder feed(strobe, 8000, target, {target});
        QCOMPARE(strobe.partials(), partials);
        QCOMPARE(strobe.active(), partials > 0);
        feed.run(0.5);
        QCOMPARE(strobe.reading().has_value(), partials > 0);
    }

    // Sound lost on its way leaves the reading as it was. Losing n samples of
    // A4 0.3 cent sharp (440.0762 Hz) makes the phase jump by
    // 2 pi x 440.0762 x n / 44100 radians: 37 samples, 0.3692 turn, 2.32
    // radians; 1024 samples (a JACK period), 10.2187 turns, 1.37 radians after
    // the whole turns.
    void lostSoundIsNoPitch_data()
    {
        QTest::addColumn<int>("lost");
        QTest::newRow("nothing lost") << 0;
        QTest::newRow("37 samples lost") << 37;
        QTest::newRow("1024 samples lost") << 1024;
    }

    void lostSoundIsNoPitch()
    {
        QFETCH(int, lost);
        Music::StrobeMeasure strobe;
        Feeder feed(strobe, 44100, 440.0, {440.0 * std::pow(2.0, 0.3 / 1200.0)});
        feed.run(0.5);
        feed.n += lost;
        feed.run(0.1);
        QVERIFY(strobe.reading().has_value());
        QVERIFY2(std::fabs(*strobe.reading() - 0.3) < 0.01, qPrintable(QString::number(*strobe.reading())));
    }

    // Silence gives no reading; stop() ends the measure.
    void silenceAndStop()
    {
        Music::StrobeMeasure strobe;
        strobe.setUp(44100);
        strobe.start(440.0);
        std::deque<double> silence(44100, 0.0);
        strobe.processNewest(silence, silence.size());
        strobe.update();
        QVERIFY(!strobe.reading().has_value());
        QVERIFY(!strobe.partial(0).present);
        strobe.stop();
        QVERIFY(!strobe.active());
        QCOMPARE(strobe.target(), 0.0);
    }

    // Only setUp() takes memory: a note's start, its cycles and the readings
    // take none, for the lowest and the highest notes.
    void allocatesOnlyAtSetUp()
    {
        Music::StrobeMeasure strobe;
        strobe.setUp(44100);
        std::deque<double> buffer(88200);
        for (std::size_t i = 0; i < buffer.size(); ++i)
            buffer[i] = std::sin(0.01 * double(i));
        startCountingAllocations();
        for (double target : {27.5, 440.0, 4186.009}) {
            strobe.start(target);
            for (int c = 0; c < 100; ++c) {
                strobe.processNewest(buffer, 882);
                strobe.update();
            }
        }
        QCOMPARE(stopCountingAllocations(), 0L);
    }
};

QTEST_APPLESS_MAIN(TestStrobe)
#include "tst_strobe.moc"
