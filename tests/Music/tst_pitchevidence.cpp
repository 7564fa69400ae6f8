// What the spectrum says of an estimate: a note below the range, several notes
// at once, an octave error, or a note that stands. Spectra of sums of
// harmonic tones, as the factory detector transforms them (44100 Hz, range
// A1..A8, window factor 4: a 3207-sample window in a 4096-point transform).

#include <QtTest>

#include "Music/CombedFT.h"
#include "Music/PitchEvidence.h"
#include "Music/ToneSynth.h"
#include "PitchModelReset.h"

#include <cmath>
#include <deque>
#include <vector>

using namespace Music;

namespace {

const double k_pi = 3.14159265358979323846;

// A tone: fundamental, number of partials, level of the fundamental relative
// to the others (1: all equal, the partials falling as 1/k otherwise).
struct Tone
{
    double f0;
    int partials;
    double fundamental = 1.0;
};

} // namespace

class TestPitchEvidence : public QObject
{
    Q_OBJECT

private slots:
    void verdicts_data()
    {
        QTest::addColumn<QVector<double>>("tones"); // f0, partials, fundamental's level; repeated
        QTest::addColumn<double>("estimate");
        QTest::addColumn<int>("verdict");
        QTest::addColumn<double>("lower");
        // A2 = 110 Hz with 8 partials: it stands.
        QTest::newRow("harmonic tone")
            << QVector<double>{110, 8, 1} << 110.0 << int(PitchEvidence::Backed) << 0.0;
        // Its fundamental 20 dB under the rest: the octave still sounds.
        QTest::newRow("weak fundamental")
            << QVector<double>{220, 8, 0.1} << 220.0 << int(PitchEvidence::Backed) << 0.0;
        // A0 (27.5 Hz) read as its third partial E2 (82.5 Hz): partials of 27.5
        // between those of 82.5, below A1 (55 Hz).
        QTest::newRow("A0 read as E2")
            << QVector<double>{27.5, 16, 1} << 82.5 << int(PitchEvidence::BelowRange) << 0.0;
        // A1 (55 Hz) read as A2: the odd partials of 55 Hz lie between A2's.
        QTest::newRow("A1 read as A2")
            << QVector<double>{55, 12, 1} << 110.0 << int(PitchEvidence::LowerOctave) << 55.0;
        // A4, C#5, E5 (440, 554.37, 659.26 Hz) are the 4th, 5th and 6th
        // partials of A2 (110 Hz) within 1 %: nothing at 110 or 220 Hz.
        QTest::newRow("A major chord as A2") << QVector<double>{440, 4, 1, 554.37, 4, 1, 659.26, 4, 1}
                                             << 110.0 << int(PitchEvidence::SeveralNotes) << 0.0;
        // C4 and G4 are C3's 2nd and 3rd partials; E4 (329.63 Hz) lies at 2.52.
        QTest::newRow("C major chord as C3") << QVector<double>{261.63, 4, 1, 329.63, 4, 1, 392.0, 4, 1}
                                             << 130.81 << int(PitchEvidence::SeveralNotes) << 0.0;
        // Bb3, D4, F4 as near-pure tones (an electric piano's), read as D4: a
        // third below it and one above are other notes.
        QTest::newRow("Bb major chord of pure tones as D4")
            << QVector<double>{233.08, 1, 1, 293.66, 1, 1, 349.23, 1, 1} << 293.66
            << int(PitchEvidence::SeveralNotes) << 0.0;
        // A fundamental nobody plays: partials 2 to 8 of A3 (220 Hz) all sound.
        QTest::newRow("missing fundamental")
            << QVector<double>{220, 8, 0} << 220.0 << int(PitchEvidence::Backed) << 0.0;
        // G3 and D4 are G2's 2nd and 3rd partials and G2's octave sounds, but
        // nothing sounds at its 5th and 7th (490, 686 Hz).
        QTest::newRow("fifth G3 D4 as G2") << QVector<double>{196.0, 6, 1, 293.66, 6, 1}
                                           << 98.0 << int(PitchEvidence::SeveralNotes) << 0.0;
        // An organ's A major chord with a stop an octave down: A3, C#4, E4 and
        // A4, C#5, E5. Read as A3, E4 and C#5 stand at A2's 3rd and 5th
        // partials; A2 is no note either (C#4 lies between its partials).
        QTest::newRow("organ chord as A3")
            << QVector<double>{220, 6, 1, 277.18, 6, 1, 329.63, 6, 1, 440, 6, 1, 554.37, 6, 1, 659.26, 6, 1}
            << 220.0 << int(PitchEvidence::SeveralNotes) << 0.0;
    }
    void verdicts()
    {
        QFETCH(QVector<double>, tones);
        QFETCH(double, estimate);
        resetPitchModel(44100);
        CombedFT detector;
        detector.setWindowFactor(4);
        std::deque<double> buffer;
        for (int i = 0; i < detector.size(); ++i) {
            double v = 0.0;
            for (int t = 0; t + 2 < tones.size(); t += 3)
                for (int k = 1; k <= int(tones[t + 1]); ++k)
                    v += (k == 1 ? tones[t + 2] : 1.0) * 0.05 / k *
                         std::sin(2 * k_pi * k * tones[t] * i / 44100.0);
            buffer.push_front(v);
        }
        detector.apply(buffer);
        QVERIFY(detector.m_components_max > 0.0);
        const PitchEvidence e = WeighEstimate(detector.spectrum(), detector.transformSize(), 44100, estimate,
                                              detector.m_components_max, 55.0 * std::pow(2.0, -0.5 / 12));
        QTEST(int(e.verdict), "verdict");
        QFETCH(double, lower);
        if (lower > 0) QVERIFY(std::fabs(e.freq - lower) < 1e-9);
    }

    // Whatever the detector makes of a chord, the weighing leaves no note or
    // one of the chord's (or of its octave stop): never a root an octave or two below it, which the
    // chord's notes back as its partials. A single note keeps its name.
    void detectorChords_data()
    {
        QTest::addColumn<QVector<int>>("notes"); // semitones from A4
        QTest::addColumn<int>("partials");
        QTest::addColumn<bool>("sub_octave"); // each note doubled an octave down (an organ stop)
        const struct
        {
            const char* name;
            QVector<int> notes;
        } chords[] = {
            {"A major", {0, 4, 7}},      {"C major", {-9, -5, -2}}, {"E minor", {-5, -2, 2}},
            {"G major", {-14, -10, -7}}, {"D major", {-7, -3, 0}},  {"F major", {-16, -12, -9}},
            {"A minor", {-12, -9, -5}},  {"fifth", {-12, -5}},     {"A major 2nd inversion", {-5, 0, 4}},
            {"Bb major", {-11, -7, -4}},
        };
        for (const auto& c : chords)
            for (int partials : {1, 4, 8})
                for (bool sub : {false, true})
                    QTest::addRow("%s, %d partials%s", c.name, partials, sub ? ", octave stop" : "")
                        << c.notes << partials << sub;
        for (int n : {-24, -10, 0, 15, 27})
            for (int partials : {1, 4, 8})
                QTest::addRow("single note %d, %d partials", n, partials) << QVector<int>{n} << partials << false;
    }
    void detectorChords()
    {
        QFETCH(QVector<int>, notes);
        QFETCH(int, partials);
        QFETCH(bool, sub_octave);
        resetPitchModel(44100);
        CombedFT detector;
        detector.setWindowFactor(4);
        QVector<double> f0s;
        for (int n : notes) {
            f0s << 440.0 * std::pow(2.0, n / 12.0);
            if (sub_octave) f0s << 220.0 * std::pow(2.0, n / 12.0);
        }
        std::deque<double> buffer;
        for (int i = 0; i < detector.size(); ++i) {
            double v = 0.0;
            for (int t = 0; t < f0s.size(); ++t)
                v += 0.05 * ToneSynth::HarmonicWave(f0s[t] * i / 44100.0, partials, f0s[t] / 44100.0);
            buffer.push_front(v);
        }
        detector.apply(buffer);
        QVERIFY(detector.hasNoteRecognized());
        const double estimate = detector.getFundamentalFreq();
        const double lowest = 55.0 * std::pow(2.0, -0.5 / 12);
        const PitchEvidence e = WeighEstimate(detector.spectrum(), detector.transformSize(), 44100, estimate,
                                              detector.m_components_max, lowest);
        if (notes.size() == 1) {
            // The detector finds the note and the weighing lets it stand.
            QCOMPARE(int(e.verdict), int(PitchEvidence::Backed));
            QCOMPARE(int(std::lround(12.0 * std::log2(estimate / 440.0))), notes[0]);
            return;
        }
        if (e.verdict != PitchEvidence::Backed && e.verdict != PitchEvidence::LowerOctave) return;
        const double shown = e.verdict == PitchEvidence::LowerOctave ? e.freq : estimate;
        // Below the note range the tuner shows nothing (the pipeline drops it).
        if (shown < lowest) return;
        const int semitone = int(std::lround(12.0 * std::log2(shown / 440.0)));
        if (!notes.contains(semitone) && !(sub_octave && notes.contains(semitone + 12)))
            QFAIL(qPrintable(QStringLiteral("%1 Hz (semitone %2) shown, not in the chord").arg(shown).arg(semitone)));
    }

    // Where the spectrum cannot judge (too near either end, no level), the
    // estimate stands.
    void unjudged()
    {
        const std::vector<std::complex<double>> spectrum(4096, std::complex<double>(0.1, 0));
        QCOMPARE(WeighEstimate(spectrum, 4096, 44100, 40.0, 1.0, 50.0).verdict, PitchEvidence::Backed);
        QCOMPARE(WeighEstimate(spectrum, 4096, 44100, 15000.0, 1.0, 50.0).verdict, PitchEvidence::Backed);
        QCOMPARE(WeighEstimate(spectrum, 4096, 44100, 440.0, 0.0, 50.0).verdict, PitchEvidence::Backed);
        QCOMPARE(WeighEstimate(spectrum, 4096, 0, 440.0, 1.0, 50.0).verdict, PitchEvidence::Backed);
    }
};

QTEST_GUILESS_MAIN(TestPitchEvidence)
#include "tst_pitchevidence.moc"
