// Piano stretch tuning: the measurement of f1 and B on synthetic stiff-string
// tones, the profile reader and its interpolation, the curve and the key policy.

#include <QtTest>

#include "Music/Music.h"
#include "Music/PianoCurve.h"
#include "Music/PianoMeasure.h"
#include "Music/PianoProfile.h"
#include "Music/TargetPolicy.h"
#include "ToneSynth.h"

#include <cmath>

using namespace Music;

namespace {

double Cents(double f, double ref) { return 1200.0 * std::log2(f / ref); }

// A stiff string's tone of partials k f0 sqrt(1 + B k^2), white noise at 20 dB.
std::vector<float> StiffTone(double f0, double B, uint32_t seed)
{
    ToneSynth::Tone t;
    t.kind = ToneSynth::Kind::Inharmonic;
    t.f0 = f0;
    t.inharmonicity = B;
    t.harmonics = 40;
    t.snr_db = 20.0;
    t.seed = seed;
    return ToneSynth::render(t, 44100, PianoMeasure::ExcerptSeconds(f0) + 0.2);
}

// One measured key per octave of the keyboard, B along the typical curve.
PianoProfile OctaveProfile()
{
    PianoProfile p;
    p.name = "test";
    for (int key = 4; key <= PIANO_KEYS; key += 12) {
        PianoMeasurement m;
        m.f1 = EqualTemperedKey(key, 440.0);
        m.B = TypicalInharmonicity(key);
        m.confidence = 1.0;
        p.add(key, m);
    }
    return p;
}

} // namespace

class TestPiano : public QObject
{
    Q_OBJECT

private slots:
    void measure_data()
    {
        QTest::addColumn<QString>("note");
        QTest::addColumn<double>("B");
        const struct
        {
            const char* note;
            double B;
        } rows[] = {{"A0", 3e-4}, {"A1", 1e-4}, {"A1", 1e-3}, {"C3", 1e-4}, {"A4", 3e-4}, {"A4", 1e-2},
                    {"C6", 1e-3}, {"C7", 3e-3}, {"C7", 1e-2}, {"C8", 1e-2}};
        for (const auto& r : rows)
            QTest::newRow(qPrintable(QString("%1 B=%2").arg(r.note).arg(r.B))) << r.note << r.B;
    }
    void measure()
    {
        QFETCH(QString, note);
        QFETCH(double, B);
        const int key = PianoKeyOf(note.toStdString());
        const double f0 = EqualTemperedKey(key, 440.0);
        const double f1 = f0 * std::sqrt(1.0 + B);
        // A first guess a fifth of a semitone off, as a tuner's reading may be.
        PianoMeasurement m = PianoMeasure::Measure(StiffTone(f0, B, 3), 44100, f1 * std::exp2(0.2 / 12));
        QVERIFY(m.valid());
        QVERIFY2(std::fabs(m.B / B - 1.0) < 0.03, qPrintable(QString("B %1").arg(m.B)));
        QVERIFY2(std::fabs(Cents(m.f1, f1)) < 1.0, qPrintable(QString("f1 %1 Hz").arg(m.f1)));
        QVERIFY(m.confidence > 0.5 && m.confidence <= 1.0);
        QVERIFY(m.partials >= PianoMeasure::MIN_PARTIALS);
        QCOMPARE(NearestPianoKey(m.f1, 440.0), key);
        // A second strike averages in; the confidences add up.
        const PianoMeasurement again = PianoMeasure::Measure(StiffTone(f0, B, 4), 44100, f1);
        const PianoMeasurement first = m;
        m.merge(again);
        QCOMPARE(m.confidence, first.confidence + again.confidence);
        QVERIFY(m.B >= std::min(first.B, again.B) && m.B <= std::max(first.B, again.B));
        // A reading an octave high, as a bass key's weak fundamental may give, is put right.
        if (key < 52) {
            const PianoMeasurement octave = PianoMeasure::Measure(StiffTone(f0, B, 3), 44100, 2.0 * f1);
            QVERIFY2(std::fabs(Cents(octave.f1, f1)) < 1.0, qPrintable(QString("f1 %1 Hz").arg(octave.f1)));
            QVERIFY(std::fabs(octave.B / B - 1.0) < 0.03);
        }
        // A guess a tritone off finds no series of its own.
        QVERIFY(!PianoMeasure::Measure(StiffTone(f0, B, 5), 44100, f1 * std::exp2(6.0 / 12)).valid());
    }

    void profile_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("error"); // empty: read
        QTest::newRow("keys") << "# a piano\nname = Grand\nA0 = 27.4 0.0004 1\nC#4 = 277.3 1.2e-4 2.5\n" << "";
        QTest::newRow("flat") << "name = Grand\nDb4 = 277.3 1.2e-4 2.5\n" << "";
        QTest::newRow("no name") << "A0 = 27.4 0.0004 1\n" << "src: no 'name'";
        QTest::newRow("no key") << "name = G\nH2 = 27.4 0.0004 1\n"
                                << "src:2: 'H2' is neither 'name' nor a key of the piano, A0 to C8";
        QTest::newRow("beyond") << "name = G\nD8 = 4700 0.01 1\n"
                                << "src:2: 'D8' is neither 'name' nor a key of the piano, A0 to C8";
        QTest::newRow("again") << "name = G\nA0 = 27.4 0.0004 1\n\nA0 = 27.5 0.0004 1\n"
                               << "src:4: 'A0' again (first given on line 2)";
        QTest::newRow("spelt again") << "name = G\nA#0 = 29.1 0.0004 1\nBb0 = 29.1 0.0004 1\n"
                                     << "src:3: 'Bb0' is 'A#0' again (first given on line 2)";
        QTest::newRow("fields") << "name = G\nA0 = 27.4 0.0004\n"
                                << "src:2: expected three numbers after 'A0 =' (f1 in Hz, B, confidence), "
                                   "found '27.4 0.0004'";
        QTest::newRow("far") << "name = G\nA4 = 880 0.0004 1\n"
                             << "src:2: the first partial '880' is not within a tritone of A4";
        QTest::newRow("B") << "name = G\nA4 = 440 0 1\n"
                           << "src:2: the inharmonicity '0' is not a number above 0, at most 0.1";
        QTest::newRow("confidence") << "name = G\nA4 = 440 0.001 nan\n"
                                    << "src:2: the confidence 'nan' is not a number above 0, at most 1000";
        QTest::newRow("no equals") << "name = G\nA4 440\n" << "src:2: expected 'key = value', found 'A4 440'";
        QTest::newRow("control") << "name = G\n\x01\n" << "src:2: expected 'key = value', found '?'";
    }
    void profile()
    {
        QFETCH(QString, text);
        QFETCH(QString, error);
        PianoProfile p;
        std::string why;
        const bool read = ParsePianoProfile(text.toStdString(), "src", p, why);
        QCOMPARE(QString::fromStdString(why), error);
        QCOMPARE(read, error.isEmpty());
        if (!read) return;
        // What is written reads back the same.
        PianoProfile back;
        QVERIFY(ParsePianoProfile(FormatPianoProfile(p), "back", back, why));
        QCOMPARE(back.name, p.name);
        QCOMPARE(back.keys.size(), p.keys.size());
        for (const auto& [key, m] : p.keys)
            QVERIFY(std::fabs(back.keys.at(key).B / m.B - 1.0) < 1e-3);
    }

    void interpolation_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<double>("expected"); // B; 0: the profile gives no curve
        // Measured keys 4, 16, ... 88 at B = typical; key 10 lies halfway
        // between 4 and 16 on the log scale.
        const PianoProfile p = OctaveProfile();
        QTest::newRow("measured") << 40 << TypicalInharmonicity(40);
        QTest::newRow("between") << 10 << std::sqrt(TypicalInharmonicity(4) * TypicalInharmonicity(16));
        QTest::newRow("below") << 1 << TypicalInharmonicity(1);
        QTest::newRow("missing octave") << -1 << 0.0;
    }
    void interpolation()
    {
        QFETCH(int, key);
        QFETCH(double, expected);
        PianoProfile p = OctaveProfile();
        std::array<double, PIANO_KEYS> B;
        std::string error;
        if (key < 0) {
            p.keys.erase(28);
            p.keys.erase(40);
            QVERIFY(!p.inharmonicity(B, error));
            QCOMPARE(QString::fromStdString(error),
                     "no key measured in A2-G#3, A3-G#4 (a curve needs at least one key in every octave)");
            return;
        }
        QVERIFY(p.inharmonicity(B, error));
        QVERIFY(std::fabs(B[size_t(key - 1)] / expected - 1.0) < 1e-9);
        // The usual shape: lowest in the lower middle register.
        const auto lowest = std::min_element(B.begin(), B.end()) - B.begin() + 1;
        QVERIFY2(lowest >= 20 && lowest <= 40, qPrintable(QString::number(lowest)));
    }

    void curve_data()
    {
        QTest::addColumn<double>("a4");
        QTest::addColumn<double>("scale"); // of B
        QTest::newRow("440") << 440.0 << 1.0;
        QTest::newRow("442") << 442.0 << 1.0;
        QTest::newRow("stiffer") << 440.0 << 3.0;
        QTest::newRow("415 softer") << 415.0 << 0.5;
    }
    void curve()
    {
        QFETCH(double, a4);
        QFETCH(double, scale);
        PianoProfile p = OctaveProfile();
        for (auto& [key, m] : p.keys)
            m.B *= scale;
        PianoCurve c, again;
        std::string error;
        QVERIFY(StretchCurve(p, a4, c, error));
        QVERIFY(StretchCurve(p, a4, again, error));
        QVERIFY(c.target == again.target);
        QCOMPARE(c.target[PIANO_A4_KEY - 1], a4);
        QVERIFY(std::fabs(c.cents[PIANO_A4_KEY - 1]) < 1e-9);
        // Negative in the bass, positive in the treble, widening octave by octave.
        QVERIFY2(c.cents[0] < -5.0 * std::sqrt(scale), qPrintable(QString::number(c.cents[0])));
        QVERIFY2(c.cents[87] > 10.0 * std::sqrt(scale), qPrintable(QString::number(c.cents[87])));
        for (int key = 4; key + 12 <= PIANO_A4_KEY; key += 12)
            QVERIFY(c.cents[size_t(key - 1)] < c.cents[size_t(key + 11)]);
        for (int key = PIANO_A4_KEY; key + 12 <= PIANO_KEYS; key += 12)
            QVERIFY(c.cents[size_t(key - 1)] < c.cents[size_t(key + 11)]);
        // Every octave of a single match is beatless on its partials.
        for (int low = 1; low + 12 <= PIANO_KEYS; ++low) {
            const PianoCurve::Match m = PianoCurve::OctaveMatch(low);
            if (m.w > 0 || (low > PianoCurve::TEMPERAMENT_LOW && low < PIANO_A4_KEY)) continue;
            const double lower = PianoCurve::Partial(c.target[size_t(low - 1)], c.B[size_t(low - 1)], 2 * m.upper);
            const double upper = PianoCurve::Partial(c.target[size_t(low + 11)], c.B[size_t(low + 11)], m.upper);
            QVERIFY2(std::fabs(Cents(lower, upper)) < 1e-6, PianoKeyName(low).c_str());
        }
        // The key policy reads against the curve: a sound near C8's target is C8.
        PianoKeyPolicy policy;
        policy.setTargets(c.target);
        Target t;
        policy.noteTarget(c.target[87] * std::exp2(20.0 / 1200), t);
        QCOMPARE(t.key, 88);
        QCOMPARE(t.freq, c.target[87]);
        QCOMPARE(t.semitone, 39);
    }
};

QTEST_GUILESS_MAIN(TestPiano)
#include "tst_piano.moc"
