// The offline analyser as a user runs it: a real executable on real audio files.

#include <QtTest>

#include "RunProgram.h"
#include "WavFile.h"
#include "ToneSynth.h"

#include <fcntl.h>
#include <pty.h>
#include <sndfile.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>

namespace {

using Run = RunResult;

Run analyze(const QStringList& args)
{
    return RunProgram(ORFE_ANALYZE, args);
}

std::vector<float> harmonicTone(double f0, double seconds, int rate = 44100)
{
    ToneSynth::Tone t;
    t.kind = ToneSynth::Kind::Harmonic;
    t.f0 = f0;
    t.harmonics = 6;
    return ToneSynth::render(t, rate, seconds);
}

// What the analyser writes on standard error when that is a terminal (standard
// output goes nowhere).
QString stderrOnATerminal(const QStringList& args)
{
    int terminal = -1;
    const pid_t pid = forkpty(&terminal, nullptr, nullptr, nullptr);
    if (pid < 0) return "forkpty failed";
    if (pid == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        std::vector<QByteArray> keep;
        std::vector<char*> argv{const_cast<char*>(ORFE_ANALYZE)};
        for (const QString& a : args)
            keep.push_back(a.toLocal8Bit());
        for (QByteArray& a : keep)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(ORFE_ANALYZE, argv.data());
        _exit(127);
    }
    QByteArray said;
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(terminal, buffer, sizeof buffer);
        if (n <= 0) break; // EIO once the program has ended
        said.append(buffer, int(n));
    }
    close(terminal);
    int status = 0;
    waitpid(pid, &status, 0);
    return QString::fromUtf8(said);
}

// Rows of the CSV after the header, split into fields.
QList<QStringList> rows(const Run& r)
{
    QList<QStringList> result;
    for (int i = 1; i < r.out.size(); ++i)
        result << r.out[i].split(',');
    return result;
}

} // namespace

class TestAnalyze : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_a4;
    QString m_scale; // "Steps": 3/2 and 150.5 cents

    QString path(const QString& name) const { return m_dir.filePath(name); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_a4 = path("a4.wav");
        QVERIFY(writeWav(m_a4, harmonicTone(440.0, 1.5), 44100));
        m_scale = path("steps.scl");
        QFile scale(m_scale);
        QVERIFY(scale.open(QIODevice::WriteOnly));
        scale.write("Steps\n2\n3/2\n150.5\n");
        // The presets of the source tree, and no custom tuning of the user's.
        qputenv("ORFE_INSTRUMENTS_DIR", ORFE_INSTRUMENTS);
        qputenv("XDG_DATA_HOME", path("data").toUtf8());
    }

    // An open string, in tune (orfe-tone --note) or detuned (its frequency
    // times 2^(cents/1200)), is found as its string and measured against the
    // string's note: from 0.4 s on, every cycle with a note names the string
    // and its note, within a cent of the detune.
    void instrumentStrings_data()
    {
        QTest::addColumn<QString>("instrument");
        QTest::addColumn<QString>("note");
        QTest::addColumn<double>("cents");
        QTest::addColumn<int>("string");
        QTest::newRow("guitar E2") << "guitar-standard"
                                   << "E2" << 0.0 << 6;
        QTest::newRow("guitar A2 +40") << "guitar-standard"
                                       << "A2" << 40.0 << 5;
        QTest::newRow("guitar G3 -35") << "guitar-standard"
                                       << "G3" << -35.0 << 3;
        QTest::newRow("guitar E4") << "guitar-standard"
                                   << "E4" << 0.0 << 1;
        QTest::newRow("drop D, D2 -20") << "guitar-drop-d"
                                        << "D2" << -20.0 << 6;
        QTest::newRow("bass E1") << "bass-4"
                                 << "E1" << 0.0 << 4;
        QTest::newRow("5-string bass B0 +25") << "bass-5"
                                              << "B0" << 25.0 << 5;
        QTest::newRow("violin G3 +30") << "violin"
                                       << "G3" << 30.0 << 4;
        QTest::newRow("cello C2 -30") << "cello"
                                      << "C2" << -30.0 << 4;
        QTest::newRow("ukulele re-entrant G4") << "ukulele"
                                               << "G4" << 0.0 << 4;
        QTest::newRow("ukulele C4 -35") << "ukulele"
                                        << "C4" << -35.0 << 3;
        QTest::newRow("low-G ukulele G3") << "ukulele-low-g"
                                          << "G3" << 0.0 << 4;
    }
    void instrumentStrings()
    {
        QFETCH(QString, instrument);
        QFETCH(QString, note);
        QFETCH(double, cents);
        QFETCH(int, string);
        const QString file = path(instrument + "-" + note + "-" + QString::number(cents) + ".wav");
        QStringList tone{"--seconds", "1.2", "--kind", "harmonic"};
        if (cents == 0.0) {
            tone << "--note" << note;
        } else {
            // The notes' semitones from A4, for the detuned ones.
            const QMap<QString, int> ht{{"A2", -24}, {"G3", -14}, {"D2", -31},
                                        {"B0", -46}, {"C2", -33}, {"C4", -9}};
            QVERIFY(ht.contains(note));
            tone << "--freq" << QString::number(440.0 * std::exp2((ht[note] + cents / 100.0) / 12.0), 'f', 6);
        }
        QCOMPARE(QProcess::execute(ORFE_TONE, tone << file), 0);
        const Run r = analyze({"--instrument", instrument, file});
        QCOMPARE(r.status, 0);
        QCOMPARE(r.out.value(0), QString("time_s,frequency_hz,note,target_hz,error_cents,volume_db,string"));
        int held = 0;
        for (const QStringList& f : rows(r)) {
            QCOMPARE(f.size(), 7);
            if (f[2].isEmpty()) {
                QCOMPARE(f[6], QString());
                continue;
            }
            if (f[0].toDouble() < 0.4) continue;
            ++held;
            QCOMPARE(f[6].toInt(), string);
            QCOMPARE(f[2], note);
            QVERIFY2(std::fabs(f[4].toDouble() - cents) < 1.0, qPrintable(f.join(',')));
        }
        QVERIFY(held > 30);
    }

    // The six strings of a guitar one after the other: one summary row each,
    // string 6 first.
    void instrumentSummary()
    {
        const QString file = path("guitar-strings.wav");
        QCOMPARE(QProcess::execute(ORFE_TONE, {"--seconds", "0.8", "--note", "E2", "--note", "A2", "--note",
                                               "D3", "--note", "G3", "--note", "B3", "--note", "E4", file}),
                 0);
        const Run r = analyze({"--summary", "--instrument", "guitar-standard", file});
        QCOMPARE(r.status, 0);
        QVERIFY(r.out.value(0).endsWith(",drift_cents,string"));
        const auto notes = rows(r);
        QCOMPARE(notes.size(), 6);
        const QStringList names{"E2", "A2", "D3", "G3", "B3", "E4"};
        for (int i = 0; i < 6; ++i) {
            QCOMPARE(notes[i][1], names[i]);
            QCOMPARE(notes[i].last(), QString::number(6 - i));
            QVERIFY2(std::fabs(notes[i][5].toDouble()) < 0.5, qPrintable(notes[i].join(',')));
        }
    }

    void instrumentOptions()
    {
        const Run list = analyze({"--list-instruments"});
        QCOMPARE(list.status, 0);
        QCOMPARE(list.out.value(0), QString("id,name,strings"));
        QVERIFY(list.out.size() > 21);
        QVERIFY(list.out.contains("ukulele,Ukulele,A4 E4 C4 G4"));
        QVERIFY(list.out.contains("guitar-drop-d,\"Guitar, drop D\",E4 B3 G3 D3 A2 D2"));

        // A custom tuning by its path, with an offset: string 1 at A4 + 10 cents.
        const QString custom = path("sharp.conf");
        QFile f(custom);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("id = sharp\nname = Sharp\nlow = C3\nhigh = C6\nthreshold = -30\nstring 1 = A4 +10\n");
        f.close();
        const Run r = analyze({"--instrument", custom, m_a4});
        QCOMPARE(r.status, 0);
        int held = 0;
        for (const QStringList& row : rows(r)) {
            if (row[2].isEmpty() || row[0].toDouble() < 0.4) continue;
            ++held;
            QCOMPARE(row[2], QString("A4+10"));
            QVERIFY2(std::fabs(row[4].toDouble() + 10.0) < 0.5, qPrintable(row.join(',')));
        }
        QVERIFY(held > 30);

        // Faults: one line, status 2.
        const QString bad = path("bad.conf");
        QFile b(bad);
        QVERIFY(b.open(QIODevice::WriteOnly));
        b.write("id = bad\nname = Bad\nstring 1 = X4\n");
        b.close();
        const QList<QPair<QStringList, QString>> faults{
            {{"--instrument", "kazoo", m_a4}, "no instrument 'kazoo'"},
            {{"--instrument", bad, m_a4}, bad + ":3: 'X4' is not a note"},
            {{"--instrument", "cello", "--scale", m_scale, m_a4}, "exclude each other"},
        };
        for (const auto& fault : faults) {
            const Run e = analyze(fault.first);
            QCOMPARE(e.status, 2);
            QVERIFY2(e.err.contains(fault.second), qPrintable(e.err));
            QVERIFY(e.out.isEmpty());
        }
    }

    // A tone played at a degree of the scale is named after it and measured
    // against it. C4 = 440 x 2^(-9/12) = 261.6256 Hz; its just fifth 3/2 is
    // 392.4383 Hz (the tempered G4, 391.9954 Hz, is 1.96 cents lower); 150.5
    // cents above C4 is 261.6256 x 2^(150.5/1200) = 285.3816 Hz; the fifth an
    // octave lower, 196.2192 Hz, lies in the root's octave below. With the root
    // D4 = 440 x 2^(-7/12) = 293.6648 Hz the 392.4383 Hz tone lies
    // 1200 log2(392.4383 / 293.6648) = 502.0 cents above it: 200 cents from 3/2
    // (702), 351.5 from 150.5, 502 from the root; so D4+3/2, 440.4972 Hz.
    void scaleDegrees_data()
    {
        QTest::addColumn<double>("tone");
        QTest::addColumn<QString>("root");
        QTest::addColumn<QString>("note");
        QTest::addColumn<double>("target");
        QTest::newRow("just fifth") << 392.4383 << "C4"
                                    << "C4+3/2" << 392.4383;
        QTest::newRow("cents degree") << 285.3816 << "C4"
                                      << "C4+150.5" << 285.3816;
        QTest::newRow("octave below") << 196.2192 << "C4"
                                      << "C3+3/2" << 196.2192;
        QTest::newRow("the root") << 523.2511 << "C4"
                                  << "C5" << 523.2511;
        QTest::newRow("tempered fifth") << 391.9954 << "C4"
                                        << "C4+3/2" << 392.4383;
        QTest::newRow("other root") << 392.4383 << "D4"
                                    << "D4+3/2" << 440.4972;
    }

    void scaleDegrees()
    {
        QFETCH(double, tone);
        QFETCH(QString, root);
        QFETCH(QString, note);
        QFETCH(double, target);
        const QString file = path(QString("tone%1.wav").arg(tone));
        QVERIFY(writeWav(file, harmonicTone(tone, 1.0), 44100));
        const Run r = analyze({"--scale", m_scale, "--root", root, file});
        QCOMPARE(r.status, 0);
        int held = 0;
        for (const QStringList& f : rows(r)) {
            if (f.value(2).isEmpty()) continue;
            ++held;
            QCOMPARE(f.value(2), note);
            if (target > 0.0)
                QVERIFY2(std::fabs(f.value(3).toDouble() - target) < 0.01, qPrintable(f.join(',')));
            if (target == tone) QVERIFY2(std::fabs(f.value(4).toDouble()) < 0.5, qPrintable(f.join(',')));
        }
        QVERIFY(held > 10);
    }

    void namesA4WithinATenthOfACent()
    {
        const Run r = analyze({m_a4});
        QCOMPARE(r.status, 0);
        QCOMPARE(r.out.value(0), QString("time_s,frequency_hz,note,target_hz,error_cents,volume_db"));
        int held = 0;
        double last_time = 0;
        std::vector<double> errors;
        for (const QStringList& f : rows(r)) {
            QCOMPARE(f.size(), 6);
            const double t = f[0].toDouble();
            QVERIFY(t > last_time); // file time moves forward
            last_time = t;
            if (f[2].isEmpty()) continue;
            QCOMPARE(f[2], QString("A4"));
            QCOMPARE(f[3].toDouble(), 440.0);
            if (t > 0.3) {
                ++held;
                errors.push_back(std::fabs(f[4].toDouble()));
                QVERIFY2(errors.back() < 0.5, qPrintable(f.join(',')));
                QVERIFY(std::fabs(f[1].toDouble() - 440.0) < 440.0 * (std::pow(2.0, 0.5 / 1200) - 1));
            }
        }
        // 1.2 s of held note at one row every 20 ms
        QVERIFY2(held > 50, qPrintable(QString::number(held)));
        std::sort(errors.begin(), errors.end());
        QVERIFY2(errors[errors.size() / 2] < 0.1, qPrintable(QString::number(errors[errors.size() / 2])));
        // The sound lasts 1.5 s; the last row is the end of the drained sound.
        QVERIFY(std::fabs(last_time - 1.5) < 0.001);
        // The library's re-planning line goes to standard error, not into the CSV.
        QVERIFY(r.err.contains("CombedFT: INFO: window size="));
    }

    void options_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("note");
        QTest::addColumn<double>("target");
        QTest::newRow("latin") << QStringList{"--names", "latin"} << "La4" << 440.0;
        QTest::newRow("german transposed")
            << QStringList{"--names", "german", "--transposition", "2"} << "H4" << 440.0;
        // A reference of 442 Hz: 440 Hz is 7.85 cents flat of A4 = 442 Hz.
        QTest::newRow("a4 442") << QStringList{"--a4", "442"} << "A4" << 442.0;
        // 440 * 2^(-40/1200) = 429.95 Hz; 440 Hz is 40 cents sharp of that A.
        QTest::newRow("offset -40") << QStringList{"--offset-cents", "-40"} << "A4"
                                    << 440.0 * std::pow(2.0, -0.4 / 12);
        QTest::newRow("pass-through quantizer") << QStringList{"--latency-ms", "0"} << "A4" << 440.0;
        QTest::newRow("frequency refinement") << QStringList{"--refinement", "frequency"} << "A4" << 440.0;
        QTest::newRow("no refinement, no filter")
            << QStringList{"--refinement=none", "--range-filter=none"} << "A4" << 440.0;
        QTest::newRow("diatonic") << QStringList{"--tuning", "diatonic"} << "A4" << 440.0;
        // A4 keeps the reference in every key.
        QTest::newRow("werckmeister in Db")
            << QStringList{"--tuning", "werckmeister3", "--temperament-key", "Db"} << "A4" << 440.0;
        QTest::newRow("partials detector") << QStringList{"--detector", "partials"} << "A4" << 440.0;
    }

    // However long the refresh, the analysis goes on to the end of the sound.
    void endsAtTheEndOfTheFile_data()
    {
        QTest::addColumn<int>("refresh");
        QTest::newRow("20 ms") << 20;
        QTest::newRow("1000 ms") << 1000;
        QTest::newRow("2000 ms") << 2000;
    }

    void endsAtTheEndOfTheFile()
    {
        QFETCH(int, refresh);
        const Run r = analyze({"--refresh-ms", QString::number(refresh), m_a4});
        QCOMPARE(r.status, 0);
        QVERIFY(r.out.size() > 1);
        // The file holds 1.5 s: 66150 frames at 44100 Hz.
        QCOMPARE(r.out.last().split(',')[0].toDouble(), 1.5);
    }

    // An unequal temperament's note is the target with either quantizer:
    // Werckmeister III's C5 is 440 * 1.19729 = 526.81 Hz, 11.7 cents above the
    // equal-tempered 440 * 2^(3/12) = 523.25 Hz; played there it is in tune.
    void unequalTemperamentTarget_data()
    {
        QTest::addColumn<QString>("latency");
        QTest::newRow("latency quantizer") << "125";
        QTest::newRow("pass-through quantizer") << "0";
    }

    void unequalTemperamentTarget()
    {
        QFETCH(QString, latency);
        const QString file = path("c5-werckmeister.wav");
        QVERIFY(writeWav(file, harmonicTone(526.81, 1.0), 44100));
        const Run r = analyze({"--tuning", "werckmeister3", "--latency-ms", latency, file});
        QCOMPARE(r.status, 0);
        int held = 0;
        for (const QStringList& f : rows(r)) {
            if (f[2].isEmpty() || f[0].toDouble() < 0.4) continue;
            ++held;
            QCOMPARE(f[2], QString("C5"));
            QVERIFY2(std::fabs(f[4].toDouble()) < 0.5, qPrintable(f.join(',')));
        }
        QVERIFY(held > 20);
    }

    void options()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, note);
        QFETCH(double, target);
        const Run r = analyze(args << m_a4);
        QCOMPARE(r.status, 0);
        int held = 0;
        for (const QStringList& f : rows(r)) {
            if (f[2].isEmpty() || f[0].toDouble() < 0.4) continue;
            ++held;
            QCOMPARE(f[2], note);
            QVERIFY(std::fabs(f[3].toDouble() - target) < 1e-4);
            const double expected_cents = 1200 * std::log2(440.0 / target);
            // The frequency-domain refinement is the least precise of the three
            // (about a cent on this tone); the others stay well inside half a cent.
            QVERIFY2(std::fabs(f[4].toDouble() - expected_cents) < 2.0, qPrintable(f.join(',')));
        }
        QVERIFY(held > 40);
    }

    void summary()
    {
        // Two notes: A4 then E5 (659.26 Hz), each 1 s.
        std::vector<float> s = harmonicTone(440.0, 1.0, 48000);
        const std::vector<float> e = harmonicTone(440.0 * std::pow(2.0, 7.0 / 12), 1.0, 48000);
        s.insert(s.end(), e.begin(), e.end());
        const QString two = path("two.wav");
        QVERIFY(writeWav(two, s, 48000));
        const Run r = analyze({"--summary", two});
        QCOMPARE(r.status, 0);
        QCOMPARE(r.out.value(0),
                 QString("file,note,start_s,duration_s,median_hz,median_error_cents,spread_cents,"
                         "mean_error_cents,vibrato_cents,vibrato_hz,drift_cents"));
        const auto notes = rows(r);
        QCOMPARE(notes.size(), 2);
        QCOMPARE(notes[0][0], two);
        QCOMPARE(notes[0][1], QString("A4"));
        QCOMPARE(notes[1][1], QString("E5"));
        // The onsets as played, not when the quantizer made up its mind.
        QVERIFY2(std::fabs(notes[0][2].toDouble()) < 0.03, qPrintable(notes[0].join(',')));
        QVERIFY2(std::fabs(notes[1][2].toDouble() - 1.0) < 0.03, qPrintable(notes[1].join(',')));
        QVERIFY2(std::fabs(notes[0][3].toDouble() - 1.0) < 0.05, qPrintable(notes[0].join(',')));
        // Steady tones: no vibrato (its rate empty), no drift.
        QCOMPARE(notes[0][8].toDouble(), 0.0);
        QCOMPARE(notes[0][9], QString());
        QVERIFY(std::fabs(notes[0][10].toDouble()) < 0.5);
        QVERIFY(std::fabs(notes[0][4].toDouble() - 440.0) < 0.05);
        QVERIFY(std::fabs(notes[1][4].toDouble() - 659.255) < 0.05);
        QVERIFY(std::fabs(notes[0][5].toDouble()) < 0.1);
        QVERIFY(notes[0][6].toDouble() >= 0.0);
    }

    void stereoChannels()
    {
        // Second channel silent: mixing halves the level, -6.02 dB.
        const QString st = path("stereo.wav");
        QVERIFY(writeWav(st, harmonicTone(440.0, 1.0), 44100, 2, 0.0f));
        const Run first = analyze({st});
        const Run mixed = analyze({"--mix-channels", st});
        QCOMPARE(first.status, 0);
        QCOMPARE(mixed.status, 0);
        const auto a = rows(first), b = rows(mixed);
        QCOMPARE(a.size(), b.size());
        const QStringList& la = a.last();
        const QStringList& lb = b.last();
        QCOMPARE(la[2], QString("A4"));
        QCOMPARE(lb[2], QString("A4"));
        QVERIFY2(std::fabs(la[5].toDouble() - lb[5].toDouble() - 20 * std::log10(2.0)) < 0.02,
                 qPrintable(la[5] + " " + lb[5]));
    }

    // The strobe's column: empty in the silence before the tone, then the
    // tone's offset from its note. 440 x 2^(0.3/1200) = 440.0762 Hz is A4
    // 0.3 cent sharp.
    void strobeColumn()
    {
        std::vector<float> s(22050, 0.0f);
        const std::vector<float> tone = harmonicTone(440.0 * std::pow(2.0, 0.3 / 1200), 1.5);
        s.insert(s.end(), tone.begin(), tone.end());
        const QString sharp = path("sharp.wav");
        QVERIFY(writeWav(sharp, s, 44100));
        const Run r = analyze({"--strobe", sharp});
        QCOMPARE(r.status, 0);
        QCOMPARE(r.out.value(0),
                 QString("time_s,frequency_hz,note,target_hz,error_cents,volume_db,strobe_cents"));
        int read = 0;
        for (const QStringList& f : rows(r)) {
            QCOMPARE(f.size(), 7);
            QCOMPARE(f[6].isEmpty(), f[2].isEmpty()); // a reading exactly while a note is held
            if (f[0].toDouble() < 1.0 || f[6].isEmpty()) continue;
            ++read;
            QVERIFY2(std::fabs(f[6].toDouble() - 0.3) < 0.01, qPrintable(f.join(',')));
        }
        QVERIFY(read > 40);
    }

    void silenceHasNoNoteAndNoVolume()
    {
        const QString quiet = path("silence.wav");
        QVERIFY(writeWav(quiet, std::vector<float>(44100, 0.0f), 44100));
        const Run r = analyze({quiet});
        QCOMPARE(r.status, 0);
        QVERIFY(rows(r).size() > 40);
        for (const QStringList& f : rows(r))
            QCOMPARE(f.mid(1).join(','), QString(",,,,"));
    }

    void badInput_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing file") << QStringList{"/nonexistent/x.wav"} << "/nonexistent/x.wav";
        QTest::newRow("not audio") << QStringList{"@text"} << "notaudio.txt";
        QTest::newRow("empty audio") << QStringList{"@empty"} << "contains no audio frames";
        QTest::newRow("unknown option")
            << QStringList{"--colour", "red", "@a4"} << "unknown option '--colour'";
        QTest::newRow("a4 too high") << QStringList{"--a4", "881", "@a4"} << "--a4";
        QTest::newRow("refresh 0") << QStringList{"--refresh-ms", "0", "@a4"} << "--refresh-ms";
        QTest::newRow("latency not a number") << QStringList{"--latency-ms", "12x", "@a4"} << "--latency-ms";
        QTest::newRow("bad tuning") << QStringList{"--tuning", "pythagorean", "@a4"} << "--tuning";
        QTest::newRow("bad key") << QStringList{"--temperament-key", "H", "@a4"} << "--temperament-key";
        QTest::newRow("bad detector") << QStringList{"--detector", "yin", "@a4"} << "--detector";
        QTest::newRow("min-ht -97") << QStringList{"--min-ht", "-97", "@a4"} << "--min-ht";
        QTest::newRow("value missing") << QStringList{"@a4", "--periods"} << "needs a value";
        QTest::newRow("no file") << QStringList{} << "no input file";
        QTest::newRow("a directory") << QStringList{"@dir"} << "not a regular file";
        // Rates a file may declare but no tuner captures at; the analysis would
        // crawl (1 Hz) or plan million-point transforms (2^31 - 1 Hz).
        QTest::newRow("unreadable scale") << QStringList{"--scale", "/nonexistent/s.scl", "@a4"}
                                          << "cannot read the scale '/nonexistent/s.scl'";
        QTest::newRow("unknown root") << QStringList{"--scale", "@scale", "--root", "H4", "@a4"} << "--root";
        QTest::newRow("root without scale") << QStringList{"--root", "C4", "@a4"} << "needs '--scale'";
        QTest::newRow("rate 1 Hz") << QStringList{"@rate1"} << "outside the 8000 to 192000 Hz";
        QTest::newRow("rate 4 Hz") << QStringList{"@rate4"} << "outside the 8000 to 192000 Hz";
        QTest::newRow("rate 2^31-1 Hz") << QStringList{"@rate2147483647"} << "outside the 8000 to 192000 Hz";
    }

    void badInput()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        QFile text(path("notaudio.txt"));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("time,frequency\n1,2\n");
        text.close();
        QVERIFY(writeWav(path("empty.wav"), {}, 44100));
        for (QString& a : args) {
            if (a == "@text") a = path("notaudio.txt");
            if (a == "@empty") a = path("empty.wav");
            if (a == "@a4") a = m_a4;
            if (a == "@dir") a = m_dir.path();
            if (a == "@scale") a = m_scale;
            if (a.startsWith("@rate")) {
                const QString file = path(a.mid(1) + ".wav");
                QVERIFY(writeWav(file, std::vector<float>(2048, 0.25f), a.mid(5).toInt()));
                a = file;
            }
        }
        const Run r = analyze(args);
        QCOMPARE(r.status, 2);
        QVERIFY2(r.out.isEmpty(), qPrintable(r.out.join('\n')));
        const QStringList lines = r.err.split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines[0].startsWith("orfe-analyze: ") && lines[0].contains(message), qPrintable(lines[0]));
    }

    void severalFilesOneBad()
    {
        const Run r = analyze({m_a4, path("missing.wav"), m_a4});
        QCOMPARE(r.status, 2);
        QCOMPARE(r.out.value(0), QString("file,time_s,frequency_hz,note,target_hz,error_cents,volume_db"));
        int rows_a4 = 0;
        for (const QStringList& f : rows(r)) {
            QCOMPARE(f.size(), 7);
            QCOMPARE(f[0], m_a4); // nothing for the missing file
            ++rows_a4;
        }
        const Run single = analyze({m_a4});
        QCOMPARE(rows_a4, 2 * (single.out.size() - 1));
        QVERIFY(r.err.contains("missing.wav"));
    }

    // A quiet tone (peak -40 dBFS) after silence: no note under the factory
    // threshold, held with --threshold-db auto.
    void autoThreshold()
    {
        std::vector<float> sound(size_t(44100 / 2), 0.0f);
        for (int k = 0; k < 44100 * 2; ++k)
            sound.push_back(float(0.01 * std::sin(2 * M_PI * 440.0 * k / 44100)));
        const QString file = path("quiet.wav");
        QVERIFY(writeWav(file, sound, 44100));
        int held[2] = {0, 0};
        for (int automatic = 0; automatic < 2; ++automatic) {
            const Run r =
                analyze(automatic ? QStringList{"--threshold-db", "auto", file} : QStringList{file});
            QCOMPARE(r.status, 0);
            for (const QStringList& f : rows(r))
                held[automatic] += f[2] == QStringLiteral("A4");
        }
        QCOMPARE(held[0], 0);
        QVERIFY2(held[1] > 80, qPrintable(QString::number(held[1]))); // of the 100 cycles of the tone
    }

    void help()
    {
        const Run r = analyze({"--help"});
        QCOMPARE(r.status, 0);
        const QString text = r.out.join('\n');
        for (const char* opt : {"--refresh-ms", "--a4", "--offset-cents", "--min-ht", "--max-ht",
                                "--threshold-db", "--window-factor", "--audibility-db", "--refinement",
                                "--periods", "--harmonics", "--latency-ms", "--tuning", "--names",
                                "--transposition", "--range-filter", "--mix-channels", "--summary"})
            QVERIFY2(text.contains(opt), opt);
    }

    // A melody as a musician plays it: A4 held 1.5 s with a vibrato of 50 cents
    // peak to peak at 5.5 Hz, a gap, A4 again, then C5 slurred from it. The
    // vibrato keeps the first note one note; each row starts within 30 ms of
    // the onset.
    void summaryOfAMelody()
    {
        const int rate = 44100;
        std::vector<float> s(size_t(rate * 0.3), 0.0f);
        auto play = [&](double midi, double seconds, double vibrato_cents) {
            double phase = 0;
            const size_t n = size_t(seconds * rate);
            for (size_t i = 0; i < n; ++i) {
                const double t = double(i) / rate;
                const double cents = 100 * (midi - 69) + vibrato_cents / 2 * std::sin(2 * M_PI * 5.5 * t);
                phase += 2 * M_PI * 440.0 * std::pow(2.0, cents / 1200) / rate;
                double v = 0;
                for (int k = 1; k <= 4; ++k)
                    v += 0.2 / k * std::sin(k * phase);
                s.push_back(float(v));
            }
        };
        play(69, 1.5, 50);
        s.resize(s.size() + size_t(rate * 0.25), 0.0f);
        play(69, 0.6, 0);
        play(72, 0.8, 0);
        s.resize(s.size() + size_t(rate * 0.3), 0.0f);
        const QString file = path("melody.wav");
        QVERIFY(writeWav(file, s, rate));
        const Run r = analyze({"--summary", "--threshold-db", "auto", file});
        QCOMPARE(r.status, 0);
        const auto notes = rows(r);
        QString all;
        for (const QStringList& n : notes)
            all += n.mid(1).join(',') + "\n";
        QCOMPARE(notes.size(), 3);
        const double onsets[] = {0.3, 2.05, 2.65};
        const char* names[] = {"A4", "A4", "C5"};
        for (int k = 0; k < 3; ++k) {
            QCOMPARE(notes[k][1], QString(names[k]));
            QVERIFY2(std::fabs(notes[k][2].toDouble() - onsets[k]) < 0.03, qPrintable(all));
        }
        QVERIFY2(std::fabs(notes[0][3].toDouble() - 1.5) < 0.1, qPrintable(all));
        // The vibrato as the estimate follows it: its rate, and most of its extent.
        QVERIFY2(std::fabs(notes[0][9].toDouble() - 5.5) < 0.5, qPrintable(all));
        QVERIFY2(notes[0][8].toDouble() > 35 && notes[0][8].toDouble() < 60, qPrintable(all));
        QVERIFY2(std::fabs(notes[0][7].toDouble()) < 5, qPrintable(all));
        QCOMPARE(notes[1][9], QString()); // no vibrato, no rate
        QVERIFY2(std::fabs(notes[2][5].toDouble()) < 0.5, qPrintable(all));
    }

    // --json: the summary's notes, for a program, with the same names and values.
    void json()
    {
        std::vector<float> s = harmonicTone(440.0, 1.0);
        const std::vector<float> e = harmonicTone(440.0 * std::pow(2.0, 7.0 / 12), 1.0);
        s.insert(s.end(), e.begin(), e.end());
        const QString two = path("two-json.wav");
        QVERIFY(writeWav(two, s, 44100));
        const Run summary = analyze({"--summary", two});
        QProcess p;
        p.start(ORFE_ANALYZE, {"--json", two, m_a4, path("missing.wav")});
        QVERIFY(p.waitForFinished(120000));
        QCOMPARE(p.exitCode(), 2); // the missing file
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(p.readAllStandardOutput(), &error);
        QCOMPARE(error.error, QJsonParseError::NoError);
        QVERIFY(doc.isArray());
        const QJsonArray files = doc.array();
        QCOMPARE(files.size(), 2);
        QCOMPARE(files[0].toObject()["file"].toString(), two);
        QCOMPARE(files[1].toObject()["file"].toString(), m_a4);
        QVERIFY(std::fabs(files[1].toObject()["duration_s"].toDouble() - 1.5) < 1e-6);
        QCOMPARE(files[1].toObject()["notes"].toArray().size(), 1);

        const QStringList names = summary.out.value(0).split(',').mid(1);
        const QJsonArray notes = files[0].toObject()["notes"].toArray();
        QCOMPARE(notes.size(), summary.out.size() - 1);
        for (int k = 0; k < notes.size(); ++k) {
            const QJsonObject note = notes[k].toObject();
            const QStringList row = rows(summary)[k].mid(1);
            QCOMPARE(note.keys().size(), names.size());
            for (int c = 0; c < names.size(); ++c) {
                QVERIFY2(note.contains(names[c]), qPrintable(names[c]));
                const QJsonValue v = note[names[c]];
                if (names[c] == "note")
                    QCOMPARE(v.toString(), row[c]);
                else if (row[c].isEmpty())
                    QVERIFY2(v.isNull(), qPrintable(names[c])); // no vibrato
                else
                    QVERIFY2(std::fabs(v.toDouble() - row[c].toDouble()) < 1e-4, qPrintable(names[c]));
            }
        }
        QCOMPARE(notes[1].toObject()["note"].toString(), QString("E5"));
    }

    // The report: one page, self-contained, a track per minute, a table row per note.
    void report()
    {
        // 2.5 minutes: A4 and C5 in turn, 1 s each with 0.25 s of silence between.
        const int rate = 8000;
        std::vector<float> s;
        for (int k = 0; k < 120; ++k) {
            const std::vector<float> tone = harmonicTone(k % 2 ? 523.2511 : 440.0, 1.0, rate);
            s.insert(s.end(), tone.begin(), tone.end());
            s.resize(s.size() + size_t(rate / 4), 0.0f);
        }
        const QString file = path("long <&> take.wav");
        QVERIFY(writeWav(file, s, rate));
        const QString html = path("report.html");
        const Run r = analyze({"--summary", "--report", html, file});
        QCOMPARE(r.status, 0);
        QCOMPARE(rows(r).size(), 120);
        // Standard error is no terminal here: no progress on it.
        QVERIFY2(!r.err.contains('%') && !r.err.contains('\r'), qPrintable(r.err));

        QFile page(html);
        QVERIFY(page.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(page.readAll());
        QVERIFY(text.startsWith("<!DOCTYPE html>"));
        QVERIFY(text.trimmed().endsWith("</html>"));
        // Nothing fetched from elsewhere, nothing run.
        QVERIFY(!text.contains("<script", Qt::CaseInsensitive));
        QVERIFY(!text.contains("http:") && !text.contains("https:") && !text.contains("src="));
        // The file's name, escaped; its duration; the settings.
        QVERIFY(text.contains("long &lt;&amp;&gt; take.wav"));
        QVERIFY(!text.contains("long <&>"));
        QVERIFY(text.contains("2:30"));
        QVERIFY(text.contains("--report"));
        // 150 s of sound: three pages of track, each an SVG with the pitch.
        QCOMPARE(text.count("<svg class=\"track\""), 3);
        QCOMPARE(text.count("<div class=\"page\">"), 3);
        QVERIFY(text.count("<polyline class=\"pitch\"") >= 120);
        // One table row per note, as many as the summary's rows, and the
        // chart of the mean error per name: A and C.
        QCOMPARE(text.count("<tr class=\"note\">"), 120);
        QVERIFY(text.contains("<svg class=\"by-name\""));
        QCOMPARE(text.count(QRegularExpression(">[AC] ?</text><rect")), 2);

        // A report that cannot be written: one line, status 2.
        const Run bad = analyze({"--report", "/nonexistent/r.html", m_a4});
        QCOMPARE(bad.status, 2);
        QVERIFY2(bad.err.contains("orfe-analyze: /nonexistent/r.html"), qPrintable(bad.err));
    }

    // On a terminal, a long file shows how far the analysis has gone; a short one does not.
    void progressOnATerminal()
    {
        const int rate = 8000;
        std::vector<float> s;
        for (int k = 0; k < 62; ++k) {
            const std::vector<float> tone = harmonicTone(440.0, 1.0, rate);
            s.insert(s.end(), tone.begin(), tone.end());
        }
        const QString long_file = path("62s.wav");
        QVERIFY(writeWav(long_file, s, rate));
        const QString shown = stderrOnATerminal({"--summary", long_file});
        QVERIFY2(shown.contains("100 % of 62 s"), qPrintable(shown));
        QVERIFY2(shown.contains("\r"), qPrintable(shown));
        const QString short_file = stderrOnATerminal({"--summary", m_a4});
        QVERIFY2(!short_file.contains('%'), qPrintable(short_file));
    }

    void toneTool()
    {
        // The generator used by the run script writes a file the analyser names.
        const QString out = path("tone.wav");
        QCOMPARE(QProcess::execute(ORFE_TONE, {"--freq", "110", "--seconds", "1", "--kind", "sine", out}), 0);
        const Run r = analyze({"--summary", out});
        QCOMPARE(r.status, 0);
        const auto notes = rows(r);
        QCOMPARE(notes.size(), 1);
        QCOMPARE(notes[0][1], QString("A2"));
    }
};

QTEST_GUILESS_MAIN(TestAnalyze)
#include "tst_analyze.moc"
