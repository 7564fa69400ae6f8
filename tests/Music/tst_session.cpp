// The tuning session: one report a cycle, with the target each policy gives a
// note and the error against it, for the tuner and the analyser alike. Fed as a
// capture would feed it: 20 ms of a synthetic tone before each cycle.

#include <QtTest>

#include "Music/AutoThreshold.h"
#include "Music/DetectorRegistry.h"
#include "Music/ReferenceFromNote.h"
#include "Music/ToneSynth.h"
#include "Music/TuningSession.h"
#include "PitchModelReset.h"

#include <cmath>
#include <memory>
#include <vector>

using namespace Music;

namespace {

const double k_pi = 3.14159265358979323846;
const int k_rate = 44100;
const int k_refresh_ms = 20;

// Cents from b to a.
double Cents(double a, double b)
{
    return 1200.0 * std::log2(a / b);
}

struct Session
{
    TuningSession session;
    CaptureQueue queue;
    double phase = 0.0;

    explicit Session(AnalysisSettings settings)
    {
        resetPitchModel();
        session.apply(settings);
        session.setSamplingRate(k_rate);
        session.setCaptureQueue(&queue);
    }

    // `seconds` of a sine of `freq` Hz (0: silence), in refresh periods; the
    // report of every cycle.
    std::vector<TuningReport> play(double freq, double seconds)
    {
        std::vector<TuningReport> reports;
        const int block = k_rate * k_refresh_ms / 1000;
        std::vector<double> samples(size_t(block), 0.0);
        for (int c = 0; c < int(std::lround(seconds * 1000 / k_refresh_ms)); ++c) {
            for (double& v : samples) {
                v = freq > 0 ? 0.3 * std::sin(phase) : 0.0;
                phase += 2 * k_pi * freq / k_rate;
            }
            queue.pushBlock(samples.data(), block);
            reports.push_back(session.cycle(k_refresh_ms, k_rate));
        }
        return reports;
    }
};

AnalysisSettings PassThrough()
{
    // Each estimate as it comes: a note starts at the first one.
    AnalysisSettings s;
    s.quantizer = false;
    return s;
}

} // namespace

class TestSession : public QObject
{
    Q_OBJECT

private slots:
    // One held tone against each policy: the target, its name and the error.
    void targets_data()
    {
        QTest::addColumn<QString>("policy");
        QTest::addColumn<double>("played");
        QTest::addColumn<double>("target");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("semitone");
        // 442 Hz against A4 = 440 Hz: +7.85 cents; 438 Hz: -7.89 cents.
        QTest::newRow("note, sharp") << "note" << 442.0 << 440.0 << "A4" << 0;
        QTest::newRow("note, flat") << "note" << 438.0 << 440.0 << "A4" << 0;
        // E2 = 440 x 2^(-29/12) = 82.407 Hz, played 3 cents flat.
        QTest::newRow("low E") << "note" << 82.407 * std::pow(2.0, -3.0 / 1200) << 82.4069 << "E2" << -29;
        // The fifth 3/2 above C3 (440 x 2^(-21/12) = 130.81 Hz) is 196.22 Hz,
        // 1.96 cents above the equal-tempered G3, whatever is played near it.
        QTest::newRow("degree") << "degree" << 197.0 << 130.8128 * 1.5 << "C3:3/2" << -14;
        // The nearest degree of {3/2} over C4 (261.63 Hz) in any octave: the
        // fifth G5 = 784.88 Hz, and the root's octave C5 = 523.25 Hz.
        QTest::newRow("nearest degree, fifth") << "nearest" << 786.0 << 261.6256 * 3.0 << "C5+3/2" << 10;
        QTest::newRow("nearest degree, root") << "nearest" << 522.0 << 523.2511 << "C5" << 3;
    }
    void targets()
    {
        QFETCH(QString, policy);
        QFETCH(double, played);
        QFETCH(double, target);
        Session s(PassThrough());
        DegreePolicy degree;
        NearestDegreePolicy nearest(-9, {701.955}, {"3/2"});
        if (policy == "degree") {
            Target fifth;
            fifth.freq = 440.0 * std::pow(2.0, -21.0 / 12.0) * 1.5;
            fifth.semitone = NearestSemitone(fifth.freq);
            fifth.name = "C3:3/2";
            fifth.is_degree = fifth.is_ratio = true;
            fifth.numerator = 3;
            fifth.denominator = 2;
            degree.setDegree(fifth);
            s.session.setTargetPolicy(&degree);
        } else if (policy == "nearest") {
            s.session.setTargetPolicy(&nearest);
        }

        const auto reports = s.play(played, 1.0);
        int starts = 0;
        for (const TuningReport& r : reports)
            starts += r.note_started;
        QCOMPARE(starts, 1);
        const TuningReport& r = reports.back();
        QVERIFY(!r.cycle.capture_failed);
        QVERIFY(r.cycle.note_held);
        QVERIFY2(std::fabs(r.target.freq - target) < 0.01, qPrintable(QString::number(r.target.freq)));
        QTEST(QString::fromStdString(r.target.name), "name");
        QTEST(r.target.semitone, "semitone");
        QCOMPARE(s.session.m_compared_freq, r.target.freq);
        // The error is 12 log2(shown / target) semitones, and within a tenth of
        // a cent of what was played (a sine, on which the factory refinement
        // is within hundredths).
        QVERIFY(std::fabs(r.error - 12.0 * std::log2(r.freq / r.target.freq)) < 1e-12);
        QVERIFY2(std::fabs(100.0 * r.error - Cents(played, r.target.freq)) < 0.1,
                 qPrintable(QString::number(100.0 * r.error)));
    }

    // Events: a note starts once, ends in silence, and a new one starts; with
    // nothing drained the cycle fails and has no error.
    void noteEvents()
    {
        Session s(PassThrough());
        const auto before = s.session.cycle(k_refresh_ms, k_rate); // nothing captured yet
        QVERIFY(before.cycle.capture_failed);
        QVERIFY(std::isnan(before.error));

        auto a = s.play(440.0, 0.5);
        auto silence = s.play(0.0, 0.5);
        auto c = s.play(523.2511, 0.5);
        int started = 0, finished = 0;
        for (const auto* run : {&a, &silence, &c})
            for (const TuningReport& r : *run) {
                started += r.note_started;
                finished += r.note_finished;
                // An error only while a note is held against a target.
                QCOMPARE(std::isfinite(r.error), r.cycle.note_held && r.target.freq > 0);
            }
        QCOMPARE(started, 2);
        QCOMPARE(finished, 1);
        QVERIFY(!silence.back().cycle.note_held);
        QCOMPARE(silence.back().target.freq, 0.0);
        QCOMPARE(s.session.m_compared_freq, c.back().target.freq);
        QCOMPARE(QString::fromStdString(c.back().target.name), QStringLiteral("C5"));

        // Ending the note from outside (a new target, a failed capture).
        s.session.endNote();
        QVERIFY(s.session.report().note_finished);
        QCOMPARE(s.session.m_compared_freq, 0.0);
    }

    // The latency quantizer starts the note after its latency, on the
    // session's clock, against the same target.
    void latencyQuantizer()
    {
        Session s{AnalysisSettings()};
        double now = 0.0;
        s.session.m_setup.m_latency_quantizer.setClock([&now] { return now; });
        int first_held = -1, cycle = 0;
        TuningReport last;
        const int block = k_rate * k_refresh_ms / 1000;
        std::vector<double> samples(static_cast<size_t>(block));
        for (; cycle < 50; ++cycle) {
            now += k_refresh_ms;
            for (int k = 0; k < block; ++k)
                samples[size_t(k)] = 0.3 * std::sin(2 * k_pi * 440.0 * (cycle * block + k) / k_rate);
            s.queue.pushBlock(samples.data(), block);
            last = s.session.cycle(k_refresh_ms, k_rate);
            if (last.note_started && first_held < 0) first_held = cycle;
        }
        QVERIFY(first_held > 0);
        QCOMPARE(last.target.freq, 440.0);
        QVERIFY(std::fabs(100.0 * last.error) < 0.5);
    }

    // The partials detector reports the stretch it fits; the combed one none.
    void inharmonicity_data()
    {
        QTest::addColumn<QString>("detector");
        QTest::addColumn<bool>("measured");
        QTest::newRow("combed") << "combed" << false;
        QTest::newRow("partials") << "partials" << true;
    }
    void inharmonicity()
    {
        QFETCH(QString, detector);
        AnalysisSettings settings = PassThrough();
        settings.detector = DetectorIndex(detector.toStdString());
        Session s(settings);
        const auto reports = s.play(220.0, 0.6);
        QVERIFY(reports.back().cycle.note_held);
        QTEST(reports.back().inharmonicity.has_value(), "measured");
        // A harmonic tone has no stretch to speak of.
        if (reports.back().inharmonicity) QVERIFY(std::fabs(*reports.back().inharmonicity) < 1e-4);
    }

    // The automatic threshold: 10 dB above the quietest level of the last 3 s
    // without a pitch, within -60 .. -40 dB. Cycles of 20 ms: a first stretch
    // of levels, then a second one, which is a note's or not.
    void autoThresholdRule_data()
    {
        QTest::addColumn<double>("first");
        QTest::addColumn<int>("first_cycles");
        QTest::addColumn<double>("second");
        QTest::addColumn<int>("second_cycles");
        QTest::addColumn<bool>("second_is_note");
        QTest::addColumn<double>("expected");
        QTest::addColumn<double>("held"); // the threshold a note held goes on above
        const double silence = -INFINITY;
        QTest::newRow("digital silence: the lowest") << silence << 10 << silence << 0 << false << -60.0 << -70.0;
        QTest::newRow("room at -55 dB: -45") << -55.0 << 10 << -55.0 << 0 << false << -45.0 << -45.0;
        QTest::newRow("room at -75 dB: -65 for a note held") << -75.0 << 10 << -75.0 << 0 << false << -60.0
                                                            << -65.0;
        QTest::newRow("very quiet room: the lowest") << -90.0 << 10 << -90.0 << 0 << false << -60.0 << -70.0;
        QTest::newRow("loud room: the highest") << -20.0 << 10 << -20.0 << 0 << false << -40.0 << -40.0;
        // The quietest of the window wins: -55 then -48 within 3 s.
        QTest::newRow("quietest of the window") << -55.0 << 10 << -48.0 << 100 << false << -45.0 << -45.0;
        // 160 cycles (3.2 s) later the -55 dB levels are forgotten: -48 + 10 = -38, bounded.
        QTest::newRow("older than 3 s forgotten") << -55.0 << 10 << -52.0 << 160 << false << -42.0 << -42.0;
        // A note held for 6 s never raises the threshold above itself.
        QTest::newRow("a note is no floor") << -55.0 << 10 << -30.0 << 300 << true << -45.0 << -45.0;
    }
    void autoThresholdRule()
    {
        QFETCH(double, first);
        QFETCH(int, first_cycles);
        QFETCH(double, second);
        QFETCH(int, second_cycles);
        QFETCH(bool, second_is_note);
        AutoThreshold a;
        QCOMPARE(a.threshold(), -40.0); // until a level comes
        for (int i = 0; i < first_cycles; ++i)
            a.update(first, k_refresh_ms);
        for (int i = 0; i < second_cycles; ++i)
            a.update(second, k_refresh_ms, second_is_note);
        QTEST(a.threshold(), "expected");
        QTEST(a.heldThreshold(), "held");
        a.reset();
        QCOMPARE(a.heldThreshold(), -40.0);
    }

    // A note fading out: A4 from a level of -40 dB down to -75 dB over 1.5 s
    // after silence; and again, but once it is under -60 dB a lone E6 (about
    // -65 dB) takes its place (an upper partial outlasting its note). The automatic threshold follows the
    // note held under the -60 dB a new note needs, but not into another note.
    void autoThresholdFollowsATail_data()
    {
        QTest::addColumn<bool>("automatic");
        QTest::addColumn<double>("fixed_db");
        QTest::addColumn<bool>("tail_held");
        QTest::addColumn<bool>("partial_shown");
        QTest::newRow("automatic") << true << 0.0 << true << false;
        QTest::newRow("fixed -60 dB") << false << -60.0 << false << false;
        // The lone partial would pass a plain threshold that low.
        QTest::newRow("fixed -70 dB") << false << -70.0 << true << true;
    }
    void autoThresholdFollowsATail()
    {
        QFETCH(bool, automatic);
        QFETCH(double, fixed_db);
        AnalysisSettings settings = PassThrough();
        settings.auto_threshold = automatic;
        if (!automatic) settings.volume_threshold_db = fixed_db;
        Session s(settings);
        s.play(0.0, 0.5);
        const int block = k_rate * k_refresh_ms / 1000;
        std::vector<double> samples(static_cast<size_t>(block));
        // A sine's level is 20 log10 of half its amplitude.
        auto amplitude = [](double level_db) { return 2.0 * std::pow(10.0, level_db / 20.0); };
        int held_cycles = 0, shown_cycles = 0;
        long n = 0;
        // 1 s at -40 dB, 1.5 s fading to -75 dB.
        for (int c = 0; c < 125; ++c) {
            for (int k = 0; k < block; ++k, ++n) {
                const double t = double(n) / k_rate;
                const double level = t < 1.0 ? -40.0 : -40.0 - 35.0 * (t - 1.0) / 1.5;
                samples[size_t(k)] = amplitude(level) * std::sin(2 * k_pi * 440.0 * t);
            }
            s.queue.pushBlock(samples.data(), block);
            const TuningReport& r = s.session.cycle(k_refresh_ms, k_rate);
            if (r.cycle.note_held && r.cycle.has_volume && r.cycle.volume_db < -65.0 && r.cycle.volume_db > -72.0)
                ++held_cycles;
        }
        // After a moment of silence, the same fade to -58 dB, then the partial
        // for 0.5 s.
        s.play(0.0, 0.5);
        n = 0;
        for (int c = 0; c < 100; ++c) {
            for (int k = 0; k < block; ++k, ++n) {
                const double t = double(n) / k_rate;
                samples[size_t(k)] = t < 1.5 ? amplitude(t < 1.0 ? -40.0 : -40.0 - 36.0 * (t - 1.0))
                                                   * std::sin(2 * k_pi * 440.0 * t)
                                             : amplitude(-64.0) * std::sin(2 * k_pi * 1318.51 * t);
            }
            s.queue.pushBlock(samples.data(), block);
            const TuningReport& r = s.session.cycle(k_refresh_ms, k_rate);
            if (r.cycle.note_held && std::fabs(Cents(r.freq, 1318.51)) < 50.0) ++shown_cycles;
        }
        QFETCH(bool, tail_held);
        QFETCH(bool, partial_shown);
        QCOMPARE(held_cycles > 0, tail_held);
        QCOMPARE(shown_cycles > 0, partial_shown);
    }

    // A chord held 4 s after silence: the tuner names no note, but the chord
    // is sound, not the room's floor, and leaves the automatic threshold
    // where silence put it.
    void autoThresholdIgnoresAChord()
    {
        AnalysisSettings settings;
        settings.auto_threshold = true;
        Session s(settings);
        s.play(0.0, 0.5);
        const int block = k_rate * k_refresh_ms / 1000;
        std::vector<double> samples(static_cast<size_t>(block));
        const double chord[] = {440.0, 554.37, 659.26};
        TuningReport last;
        int pitched = 0;
        long n = 0;
        for (int c = 0; c < 200; ++c) {
            for (int k = 0; k < block; ++k, ++n) {
                double v = 0.0;
                for (double f : chord)
                    v += 0.03 * ToneSynth::HarmonicWave(f * n / k_rate, 8, f / k_rate);
                samples[size_t(k)] = v;
            }
            s.queue.pushBlock(samples.data(), block);
            last = s.session.cycle(k_refresh_ms, k_rate);
            pitched += last.cycle.detected_freq > 0.0;
            QVERIFY2(!last.cycle.note_held, qPrintable(QString::number(last.cycle.freq)));
        }
        QVERIFY(pitched > 150); // the detector hears a pitch; the weighing refuses it
        QCOMPARE(last.threshold_db, AutoThreshold::LOWEST_DB);
    }

    // A quiet sine (peak -40 dBFS: its level is 20 log10(0.005) = -46 dB) after
    // half a second of silence: under the factory threshold (-28 dB) it is no
    // note; with the automatic one (-60 dB after silence, then 10 dB above the
    // quietest moment of the onset) it is held, for longer than the window too.
    void autoThresholdHearsAQuietNote_data()
    {
        QTest::addColumn<bool>("automatic");
        QTest::newRow("factory threshold") << false;
        QTest::newRow("automatic") << true;
    }
    void autoThresholdHearsAQuietNote()
    {
        QFETCH(bool, automatic);
        AnalysisSettings settings = PassThrough();
        settings.auto_threshold = automatic;
        Session s(settings);
        s.play(0.0, 0.5);
        const int block = k_rate * k_refresh_ms / 1000;
        std::vector<double> samples(static_cast<size_t>(block));
        TuningReport last;
        int held = 0;
        for (int c = 0; c < 250; ++c) { // 5 s
            for (int k = 0; k < block; ++k)
                samples[size_t(k)] = 0.01 * std::sin(2 * k_pi * 440.0 * (c * block + k) / k_rate);
            s.queue.pushBlock(samples.data(), block);
            last = s.session.cycle(k_refresh_ms, k_rate);
            held += last.cycle.note_held;
        }
        QCOMPARE(last.cycle.note_held, automatic);
        // The automatic threshold stays below the note's level.
        if (automatic)
            QVERIFY2(last.threshold_db < -46.0, qPrintable(QString::number(last.threshold_db)));
        else
            QCOMPARE(last.threshold_db, -28.0);
        if (automatic) QVERIFY(held > 240);
    }

    // "Set A from note": a note held a few seconds, measured by the real pipeline
    // on a tone `cents` off its place in a temperament and key (given by its
    // published ratio to A4), sets A4 so that the note is in tune: 440 Hz moved by
    // the same cents. A note played first for `prelude` s, a tone lower, is not
    // the one measured.
    void referenceFromNote_data()
    {
        QTest::addColumn<int>("tuning");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("ht");
        QTest::addColumn<double>("ratio");
        QTest::addColumn<double>("cents");
        QTest::addColumn<double>("prelude");
        QTest::newRow("A4 3.7 cents sharp") << int(CHROMATIC) << 0 << 0 << 1.0 << 3.7 << 0.0;
        QTest::newRow("after another note") << int(CHROMATIC) << 0 << 0 << 1.0 << 3.7 << 1.0;
        QTest::newRow("diatonic C5 flat") << int(DIATONIC) << 0 << 3 << 6.0 / 5.0 << -12.0 << 0.0;
        // In D, F# is a just third above D, and A a just fifth: F#/A = 5/6.
        QTest::newRow("diatonic in D, F#4") << int(DIATONIC) << 2 << -3 << 5.0 / 6.0 << 8.0 << 0.0;
        // In G, B is a pure third above G, and A the mean tone above G.
        QTest::newRow("meantone in G, B4") << int(MEANTONE) << 7 << 2 << std::sqrt(5.0) / 2.0 << -20.0 << 0.0;
        QTest::newRow("werckmeister E5") << int(WERCKMEISTER3) << 0 << 7 << 1.5 << 30.0 << 0.5;
    }

    void referenceFromNote()
    {
        QFETCH(int, tuning);
        QFETCH(int, key);
        QFETCH(int, ht);
        QFETCH(double, ratio);
        QFETCH(double, cents);
        QFETCH(double, prelude);
        Session s{AnalysisSettings()};
        ReferenceFromNote measure(440.0, Tuning(tuning), key);
        const double tone = 440.0 * ratio * std::pow(2.0, cents / 1200.0);
        std::vector<TuningReport> reports = s.play(tone * std::pow(2.0, -2.0 / 12.0), prelude);
        const std::vector<TuningReport> note = s.play(tone, 4.0);
        reports.insert(reports.end(), note.begin(), note.end());
        for (const TuningReport& r : reports)
            measure.feed(r.cycle.note_held ? r.cycle.freq : 0.0, k_refresh_ms);
        QVERIFY(measure.done());
        QCOMPARE(measure.note(), ht);
        const double expected = 440.0 * std::pow(2.0, cents / 1200.0);
        qInfo("A4 set to %.4f Hz, %.4f Hz from %.4f Hz", measure.referenceFreq(),
              measure.referenceFreq() - expected, expected);
        QVERIFY(std::fabs(measure.referenceFreq() - expected) < 0.05);
    }
};

QTEST_GUILESS_MAIN(TestSession)
#include "tst_session.moc"
