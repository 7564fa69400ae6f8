// orfe-piano as a user runs it: recordings of single keys in, the curve out.

#include <QtTest>

#include "RunProgram.h"
#include "ToneSynth.h"
#include "WavFile.h"

#include "Music/PianoProfile.h"

#include <cmath>

// Runs orfe-piano as a separate process on WAV files that initTestCase synthesises once into a
// temporary folder, then checks the exit status, the single stderr line and, on success, the CSV
// curve covering every key.
class TestPiano : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Filled by initTestCase, which QtTest runs before any data function, so run_data can copy it.
    // With 88 keys the loop gives eight files, for keys 4, 16, 28, 40, 52, 64, 76 and 88.
    QStringList m_octaves; // one recorded key in every octave: keys 4, 16, ... 88

    QString key(int k) const { return m_dir.filePath(QString("key%1.wav").arg(k)); }

private slots:
    void initTestCase()
    {
        // Saved profiles go to the temporary folder, never the user's.
        qputenv("XDG_DATA_HOME", m_dir.filePath("data").toLocal8Bit());
        // Key k is recorded exactly when k % 12 == 4, which is the test run applies to decide
        // which rows must carry measured columns.
        for (int k = 4; k <= Music::PIANO_KEYS; k += 12) {
            ToneSynth::Tone t;
            t.kind = ToneSynth::Kind::Inharmonic;
            t.f0 = Music::EqualTemperedKey(k, 440.0);
            // The inharmonicity given here is the value run expects the program to recover within
            // 5%.
            t.inharmonicity = Music::TypicalInharmonicity(k);
            t.harmonics = 30;
            t.snr_db = 30.0;
            // 0.3 s of lead-in before the note, so the program has to find the onset itself.
            t.onset_s = 0.3;
            QVERIFY(writeWav(key(k), ToneSynth::render(t, 44100, 3.0), 44100));
            m_octaves << key(k);
        }
        // One second of zeros at 44100 Hz, which must give "no note heard".
        QVERIFY(writeWav(m_dir.filePath("silence.wav"), std::vector<float>(44100, 0.0f), 44100));
        ToneSynth::Tone sine;
        sine.kind = ToneSynth::Kind::Sine;
        // A bare sine at A7 (eight times 440 Hz) has only one partial, so the program leaves the
        // key out but still prints the curve.
        sine.f0 = 3520.0;
        QVERIFY(writeWav(m_dir.filePath("a7-sine.wav"), ToneSynth::render(sine, 44100, 1.0), 44100));
        QFile text(m_dir.filePath("notes.txt"));
        QVERIFY(text.open(QIODevice::WriteOnly));
        // A plain text line with no audio header. It serves both as a file that is not audio and
        // as a profile whose first line lacks "key = value".
        text.write("not a sound\n");
    }

    void run_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("error"); // a prefix of the one line on stderr; empty: none
        QTest::addColumn<int>("status");
        QTest::addColumn<double>("a4");
        const QStringList all = m_octaves;
        QStringList six = m_octaves;
        // Drops the third recording, key 28, so no key is measured in the twelve-key range the
        // expected message names.
        six.removeAt(2);
        QTest::newRow("every octave") << (QStringList{"--csv"} + all) << "" << 0 << 440.0;
        QTest::newRow("a4 442") << (QStringList{"--csv", "--a4", "442"} + all) << "" << 0 << 442.0;
        // Saves under the name "Grand 1" in the XDG_DATA_HOME set above. The next row loads that
        // profile, so it depends on this row running first.
        QTest::newRow("saved") << (QStringList{"--csv", "--save", "Grand 1"} + all) << "" << 0 << 440.0;
        QTest::newRow("from profile") << QStringList{"--csv", "--profile", "Grand 1"} << "" << 0 << 440.0;
        QTest::newRow("octave missing") << (QStringList{"--csv"} + six)
                                        << "orfe-piano: no key measured in A2-G#3 (a curve needs" << 2 << 440.0;
        QTest::newRow("no file") << QStringList{m_dir.filePath("none.wav")}
                                 << "orfe-piano: " + m_dir.filePath("none.wav") + ": No such file" << 2 << 440.0;
        QTest::newRow("not audio") << QStringList{m_dir.filePath("notes.txt")}
                                   << "orfe-piano: " + m_dir.filePath("notes.txt") + ": not in an audio format" << 2
                                   << 440.0;
        QTest::newRow("silence") << QStringList{m_dir.filePath("silence.wav")}
                                 << "orfe-piano: " + m_dir.filePath("silence.wav") + ": no note heard" << 2 << 440.0;
        QTest::newRow("bad a4") << (QStringList{"--a4", "1000"} + all) << "orfe-piano: invalid value '1000'" << 2
                                << 440.0;
        QTest::newRow("unknown option") << QStringList{"--stretch"} << "orfe-piano: unknown option" << 2 << 440.0;
        QTest::newRow("nothing") << QStringList{} << "orfe-piano: no recording given" << 2 << 440.0;
        QTest::newRow("bad profile") << QStringList{"--profile", m_dir.filePath("notes.txt")}
                                     << "orfe-piano: " + m_dir.filePath("notes.txt") + ":1: expected 'key = value'" << 2
                                     << 440.0;
        // Exit status 0 even though one line goes to stderr: the skipped file does not stop the
        // others from making a full curve.
        QTest::newRow("left out") << (all + QStringList{"--csv", m_dir.filePath("a7-sine.wav")})
                                  << "orfe-piano: " + m_dir.filePath("a7-sine.wav") + ": A7 left out: too few partials"
                                  << 0 << 440.0;
    }
    void run()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, error);
        QFETCH(int, status);
        QFETCH(double, a4);
        const RunResult r = RunProgram(ORFE_PIANO, args);
        QCOMPARE(r.status, status);
        // When error is empty, left(0) is empty and always matches. The next line then requires
        // stderr to hold no newline at all.
        QVERIFY2(r.err.left(error.size()) == error, qPrintable(r.err));
        QCOMPARE(r.err.count('\n'), error.isEmpty() ? 0 : 1);
        if (status != 0) {
            QVERIFY(r.out.isEmpty());
            return;
        }
        // One header row plus one row for each key, whether the key was recorded or not.
        QCOMPARE(r.out.size(), 1 + Music::PIANO_KEYS);
        QCOMPARE(r.out[0], "key,note,measured_hz,inharmonicity,target_hz,target_cents");
        for (int k = 1; k <= Music::PIANO_KEYS; ++k) {
            const QStringList f = r.out[k].split(',');
            QCOMPARE(f.size(), 6);
            QCOMPARE(f[0].toInt(), k);
            QCOMPARE(f[1], QString::fromStdString(Music::PianoKeyName(k)));
            const bool recorded = k % 12 == 4;
            QCOMPARE(f[2].isEmpty(), !recorded);
            QCOMPARE(f[3].isEmpty(), !recorded);
            if (recorded) {
                // The synthesiser's first partial f0 sqrt(1 + B).
                const double B = Music::TypicalInharmonicity(k);
                // Example: B = 0.0004 raises the first partial by a factor of sqrt(1.0004), about
                // 1.0002, which is roughly 0.35 cents. That is within the 1-cent tolerance, but it
                // is not negligible.
                const double f1 = Music::EqualTemperedKey(k, 440.0) * std::sqrt(1.0 + B);
                QVERIFY2(std::fabs(1200.0 * std::log2(f[2].toDouble() / f1)) < 1.0, qPrintable(r.out[k]));
                QVERIFY2(std::fabs(f[3].toDouble() / B - 1.0) < 0.05, qPrintable(r.out[k]));
            }
            // Both columns as printed, to a thousandth of a hertz and a hundredth of a cent.
            const double cents = f[5].toDouble();
            // target_cents is target_hz measured against equal temperament at the requested a4.
            // The 0.05-cent slack covers the rounding of both printed columns.
            QVERIFY(std::fabs(1200.0 * std::log2(f[4].toDouble() / Music::EqualTemperedKey(k, a4)) - cents) < 0.05);
            if (k == Music::PIANO_A4_KEY) QCOMPARE(f[4].toDouble(), a4);
        }
        // The stretched curve falls below equal temperament at the lowest key and rises above it
        // at the highest.
        QVERIFY(r.out[1].split(',')[5].toDouble() < 0.0);
        QVERIFY(r.out[88].split(',')[5].toDouble() > 0.0);
    }
};

QTEST_GUILESS_MAIN(TestPiano)
#include "tst_piano.moc"
