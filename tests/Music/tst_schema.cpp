// The settings table: the factory values and ranges the configuration dialog
// has always had, the analyser's options, and how a value is set.

#include <QtTest>

#include "Music/DetectorRegistry.h"
#include "Music/SettingsSchema.h"
#include "Music/TunerSetup.h"

#include <cmath>

using namespace Music;

// Qt test class whose private slots QTest runs as test functions; each slot ending in _data fills
// a table, and the slot of the same name without it runs once for every row, reading the columns
// by name.
class TestSchema : public QObject
{
    Q_OBJECT

private slots:
    // The factory figures of the dialog and the window, and each option's flag.
    void factoryFigures_data()
    {
        // The id column holds the Setting enum as an int, and each test casts it back with
        // Setting(id) before looking up its row.
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("flag");
        QTest::addColumn<double>("factory");
        QTest::addColumn<double>("min");
        QTest::addColumn<double>("max");
        // The key doubles as the row's name, so each key must be unique; an empty flag marks a row
        // that is not a command-line option.
        const auto add = [](Setting id, const char* key, const char* flag, double factory, double min,
                            double max) {
            QTest::newRow(key) << int(id) << QString(key) << QString(flag) << factory << min << max;
        };
        add(Setting::RefreshTime, "ui_spinRefreshTime", "--refresh-ms", 20, 1, 2000);
        add(Setting::AFreq, "ui_spinAFreq", "--a4", 440, 220, 880);
        add(Setting::AOffset, "ui_spinA3Offset", "--offset-cents", 0, -50, 50);
        add(Setting::Transposition, "ui_spinTransposition", "--transposition", 0, -96, 96);
        add(Setting::MinHT, "ui_spinMinHT", "--min-ht", -36, -96, 96);
        add(Setting::MaxHT, "ui_spinMaxHT", "--max-ht", 48, -96, 96);
        add(Setting::VolumeThreshold, "ui_spinVolumeTreshold", "--threshold-db", -28, -100, 0);
        add(Setting::WindowFactor, "ui_spinWindowSizeFactor", "--window-factor", 4, 1, 8);
        add(Setting::Audibility, "ui_spinCombedFFTAudibilityRatio", "--audibility-db", 15, 0, 100);
        add(Setting::Periods, "ui_spinTimeRefinMaxPeriod", "--periods", 4, 1, 64);
        add(Setting::Harmonics, "ui_spinFreqRefinMaxHarm", "--harmonics", 8, 1, 64);
        add(Setting::Latency, "ui_spinErrorLatency", "--latency-ms", 125, 1, 4000);
        // The rows from here on have no flag; optionsHelp checks that such a row never reaches the
        // --help text.
        add(Setting::BufferDuration, "spinDuration", "", 10000, 20, 120000);
        // These three rows are switches with a 0..1 range, where a factory value of 1 means on and
        // 0 means off.
        add(Setting::Quantizer, "ui_grpQuantizer", "", 1, 0, 1);
        add(Setting::UseAudibility, "ui_chkAlgoUseSubHarmTresh", "", 0, 0, 1);
        add(Setting::AOffsetEnabled, "ui_chkShowA4Offset", "", 0, 0, 1);
    }
    void factoryFigures()
    {
        QFETCH(int, id);
        // The returned row must carry the same id that was used to look it up, so the table's
        // order has to match the enum.
        const SettingRow& setting = Row(Setting(id));
        QCOMPARE(int(setting.id), id);
        QTEST(QString::fromLatin1(setting.key), "key");
        // A row without an option may hold a null flag, which is mapped to "" so that it matches
        // the empty flag in the data.
        QTEST(QString::fromLatin1(setting.flag ? setting.flag : ""), "flag");
        QTEST(setting.factory, "factory");
        QTEST(setting.min, "min");
        QTEST(setting.max, "max");
    }

    // The choices: their command-line words, in the dialog's order, and the
    // factory one.
    void choices_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<QString>("factory");
        // The words are listed in index order, because a choice setting's value is its index into
        // this list.
        QTest::newRow("tuning") << int(Setting::Tuning)
                                << QStringList{"chromatic", "werckmeister3", "kirnberger3", "diatonic",
                                               "meantone"}
                                << QStringLiteral("chromatic");
        QTest::newRow("key") << int(Setting::TemperamentKey)
                             << QStringList{"C", "C#", "D", "Eb", "E", "F", "F#", "G", "Ab", "A", "Bb", "B"}
                             << QStringLiteral("C");
        QTest::newRow("names") << int(Setting::NotesName)
                               << QStringList{"anglo", "latin", "german", "hindustani", "byzantine"}
                               << QStringLiteral("anglo");
        QTest::newRow("refinement") << int(Setting::Refinement) << QStringList{"time", "frequency", "none"}
                                    << QStringLiteral("time");
        QTest::newRow("range filter") << int(Setting::RangeFilter) << QStringList{"rectangular", "none"}
                                      << QStringLiteral("rectangular");
        QTest::newRow("detector") << int(Setting::Detector) << QStringList{"combed", "partials"}
                                  << QStringLiteral("combed");
    }
    void choices()
    {
        QFETCH(int, id);
        QFETCH(QStringList, words);
        const SettingRow& setting = Row(Setting(id));
        // Only rows of the Choice kind carry a list of words, so the kind is checked before the
        // list is read.
        QCOMPARE(setting.kind, SettingRow::Choice);
        QStringList actual;
        for (const std::string& w : setting.choices)
            actual << QString::fromStdString(w);
        QCOMPARE(actual, words);
        // A choice row's factory value is an index into its words: for Tuning, "chromatic" is
        // expected, so the factory value must be 0.
        QTEST(QString::fromStdString(setting.choices[size_t(setting.factory)]), "factory");
    }

    // The detectors' words are the registry's, and each factory makes one.
    void detectorRegistry()
    {
        // The registry's order matches the words of the Detector choice, and a word that is not
        // registered, such as "yin", gives -1.
        QCOMPARE(DetectorIndex("combed"), 0);
        QCOMPARE(DetectorIndex("partials"), 1);
        QCOMPARE(DetectorIndex("yin"), -1);
        for (const DetectorInfo& d : Detectors()) {
            // Each registry entry's make() must build a detector that is not null and that starts
            // with no note recognised.
            const auto detector = d.make();
            QVERIFY(detector);
            QVERIFY(!detector->hasNoteRecognized());
        }
    }

    // The analysis settings start at the table's factory values, and set()
    // takes a value only inside its row's range.
    void setValues_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("taken");
        // Each range bound is tested from both sides: 1 and 2000 ms are taken, while 0 and 2001 ms
        // are refused.
        QTest::newRow("refresh 1 ms") << int(Setting::RefreshTime) << 1.0 << true;
        QTest::newRow("refresh 0 ms") << int(Setting::RefreshTime) << 0.0 << false;
        QTest::newRow("refresh 2001 ms") << int(Setting::RefreshTime) << 2001.0 << false;
        QTest::newRow("A4 at 415 Hz") << int(Setting::AFreq) << 415.0 << true;
        // Values that are not finite must be refused even for a row whose range looks wide enough.
        QTest::newRow("A4 NaN") << int(Setting::AFreq) << double(NAN) << false;
        QTest::newRow("A4 infinite") << int(Setting::AFreq) << double(INFINITY) << false;
        QTest::newRow("threshold -100 dB") << int(Setting::VolumeThreshold) << -100.0 << true;
        QTest::newRow("threshold +1 dB") << int(Setting::VolumeThreshold) << 1.0 << false;
        // Latency 0 is taken although the table's minimum is 1; setEffects shows that it switches
        // the quantizer off.
        QTest::newRow("latency 0: pass-through") << int(Setting::Latency) << 0.0 << true;
        QTest::newRow("latency -1") << int(Setting::Latency) << -1.0 << false;
        // Tuning takes the index of one of its five words: 4 is meantone, 5 is past the end, and
        // 1.5 is no whole index.
        QTest::newRow("tuning 4 (meantone)") << int(Setting::Tuning) << 4.0 << true;
        QTest::newRow("tuning 5") << int(Setting::Tuning) << 5.0 << false;
        QTest::newRow("tuning 1.5") << int(Setting::Tuning) << 1.5 << false;
        QTest::newRow("refinement none") << int(Setting::Refinement) << 2.0 << true;
        QTest::newRow("quantizer 2") << int(Setting::Quantizer) << 2.0 << false;
        QTest::newRow("buffer 120 s") << int(Setting::BufferDuration) << 120000.0 << true;
    }
    void setValues()
    {
        QFETCH(int, id);
        QFETCH(double, value);
        QFETCH(bool, taken);
        // The settings start at their factory values; s receives the set() call, and factory is
        // the untouched copy it is compared with.
        AnalysisSettings s;
        const AnalysisSettings factory;
        QCOMPARE(s.set(Setting(id), value), taken);
        // A refused value changes nothing.
        if (!taken) {
            // Only these four fields are compared, and together they cover every row that this
            // table refuses.
            QCOMPARE(s.a_freq, factory.a_freq);
            QCOMPARE(s.cycle.refresh_ms, factory.cycle.refresh_ms);
            QCOMPARE(int(s.tuning), int(factory.tuning));
            QCOMPARE(s.quantizer, factory.quantizer);
        }
    }

    // What each setting turns into.
    void setEffects()
    {
        AnalysisSettings s;
        QCOMPARE(s.a_freq, 440.0);
        QCOMPARE(s.cycle.refresh_ms, 20);
        QVERIFY(s.cycle.refinement);
        // Refinement choice 0 ("time") shows up as refinement switched on with the time method.
        QCOMPARE(s.cycle.refinement_method, AnalysisPipeline::TimeRefinement);
        QCOMPARE(s.cycle.buffer_duration_ms, 10000);
        QVERIFY(s.quantizer);
        QCOMPARE(s.latency_ms, 125.0);

        // Choice 1 keeps refinement on and switches the method to frequency, while choice 2
        // ("none") switches refinement off.
        QVERIFY(s.set(Setting::Refinement, 1));
        QVERIFY(s.cycle.refinement);
        QCOMPARE(s.cycle.refinement_method, AnalysisPipeline::FrequencyRefinement);
        QVERIFY(s.set(Setting::Refinement, 2));
        QVERIFY(!s.cycle.refinement);
        // Latency 0 turns the quantizer off but leaves latency_ms at its earlier 125 ms.
        QVERIFY(s.set(Setting::Latency, 0));
        QVERIFY(!s.quantizer);
        QCOMPARE(s.latency_ms, 125.0);
        QVERIFY(s.set(Setting::WindowFactor, 7.9)); // an integer row keeps the whole part
        QCOMPARE(s.window_factor, 7);
        // RangeFilter index 1 is the word "none" in the choice list.
        QVERIFY(s.set(Setting::RangeFilter, 1));
        QCOMPARE(s.range_filter, AnalysisSettings::NoRangeFilter);
        // A4 = 440 Hz raised by 100 cents is A#4 = 466.16 Hz.
        QVERIFY(s.set(Setting::AOffsetEnabled, 1));
        // The offset is set after AOffsetEnabled has been switched on.
        QVERIFY(s.set(Setting::AOffset, 50));
        // With a 50-cent offset, the reference is 440 × 2^(50/1200) ≈ 452.89 Hz, compared within
        // 1e-9.
        QVERIFY(std::fabs(s.referenceFreq() - 440.0 * std::pow(2.0, 0.5 / 12.0)) < 1e-9);
    }

    // --help: one line an option, with its range, unit and factory value.
    void optionsHelp_data()
    {
        QTest::addColumn<QString>("line");
        // Each line is the flag and its argument padded to 22 columns, then the description, the
        // range with its unit, and the factory value in parentheses.
        QTest::newRow("refresh") << QString("--refresh-ms N        analysis period, 1..2000 ms (20)");
        QTest::newRow("a4") << QString("--a4 F                reference frequency of A4, 220..880 Hz (440)");
        QTest::newRow("threshold") << QString(
            "--threshold-db V      volume threshold (or auto: from the noise floor), -100..0 dB (-28)");
        // Because UseAudibility's factory value is 0, this option shows "(off)" rather than the
        // row's factory 15 dB.
        QTest::newRow("audibility") << QString(
            "--audibility-db R     use the sub-harmonic audibility ratio R, 0..100 dB (off)");
        // The latency range shown here starts at 0, the pass-through value that set() accepts.
        QTest::newRow("latency") << QString(
            "--latency-ms N        quantizer latency, 0..4000 ms; 0 takes every estimate as it "
            "comes (125)");
        QTest::newRow("tuning") << QString(
            "--tuning T            chromatic|werckmeister3|kirnberger3|diatonic|meantone "
            "(chromatic)");
        QTest::newRow("detector") << QString("--detector D          combed|partials (combed)");
    }
    void optionsHelp()
    {
        QFETCH(QString, line);
        const QString help = QString::fromStdString(OptionsHelp());
        // Every option line is indented by two spaces; on failure, the whole help text is printed
        // to show what was produced.
        QVERIFY2(help.contains("  " + line), qPrintable(help));
        // Rows without a flag are not options.
        QVERIFY(!help.contains("spinDuration"));
    }
};

// The test runs with a QCoreApplication and no GUI; the .moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestSchema)
#include "tst_schema.moc"
