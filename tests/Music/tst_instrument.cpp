// The instrument presets as shipped, and the reader of instrument files on
// good and bad files written to a temporary folder.

#include <QtTest>

#include "Music/Instrument.h"
#include "Music/Music.h"
#include "PitchModelReset.h"

#include <QTemporaryDir>
#include <algorithm>

using namespace Music;

namespace {

// Path of a shipped preset: the instruments folder given by ORFE_INSTRUMENTS, then the id with
// ".conf", e.g. ".../bass-4.conf".
std::string Preset(const char* id)
{
    return std::string(ORFE_INSTRUMENTS) + "/" + id + ".conf";
}

// Whether the file text written for `in` reads back as `in`.
bool ReadsBack(const Instrument& in)
{
    // Parses the text that InstrumentFileText writes for `in`, so one call covers both the writer
    // and the reader; a parse error is printed before failing.
    Instrument back;
    std::string error;
    if (!ParseInstrument(InstrumentFileText(in), "written", back, error)) {
        qWarning("%s", error.c_str());
        return false;
    }
    // Strings count as the same by note and cent offset only.
    auto same = [](const InstrumentString& a, const InstrumentString& b) {
        return a.semitone == b.semitone && a.cents == b.cents;
    };
    // std::equal with both ranges given also fails when the string counts differ; threshold_db and
    // cents are compared exactly, so the writer must not round them.
    return back.id == in.id && back.name == in.name && back.min_ht == in.min_ht && back.max_ht == in.max_ht &&
           back.threshold_db == in.threshold_db &&
           std::equal(back.strings.begin(), back.strings.end(), in.strings.begin(), in.strings.end(), same);
}

// QVERIFY inside a void helper returns from the helper only, so a file that cannot be opened fails
// the test and writes nothing.
void Write(const QString& path, const QByteArray& text)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(text);
}

const QByteArray k_good = "id = test\nname = Test\nlow = C2\nhigh = C6\nthreshold = -30\nstring 1 = E4\n";

} // namespace

class TestInstrument : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test function, so no test sees pitch settings left by another.
    void init() { resetPitchModel(); }

    // Every preset against the notes of its open strings written out here, from
    // string 1, as semitones from A4: E4 = -5, B3 = -10, G3 = -14, D3 = -19,
    // A2 = -24, E2 = -29, and so on by octaves of 12.
    void presets_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("notes");
        QTest::newRow("guitar-standard") << "guitar-standard"
                                         << "E4 B3 G3 D3 A2 E2";
        QTest::newRow("guitar-drop-d") << "guitar-drop-d"
                                       << "E4 B3 G3 D3 A2 D2";
        QTest::newRow("guitar-dadgad") << "guitar-dadgad"
                                       << "D4 A3 G3 D3 A2 D2";
        QTest::newRow("guitar-open-g") << "guitar-open-g"
                                       << "D4 B3 G3 D3 G2 D2";
        QTest::newRow("guitar-open-d") << "guitar-open-d"
                                       << "D4 A3 F#3 D3 A2 D2";
        QTest::newRow("guitar-half-step-down") << "guitar-half-step-down"
                                               << "D#4 A#3 F#3 C#3 G#2 D#2";
        QTest::newRow("guitar-7-string") << "guitar-7-string"
                                         << "E4 B3 G3 D3 A2 E2 B1";
        QTest::newRow("guitar-12-string") << "guitar-12-string"
                                          << "E4 E4 B3 B3 G3 G4 D3 D4 A2 A3 E2 E3";
        QTest::newRow("bass-4") << "bass-4"
                                << "G2 D2 A1 E1";
        QTest::newRow("bass-5") << "bass-5"
                                << "G2 D2 A1 E1 B0";
        QTest::newRow("bass-6") << "bass-6"
                                << "C3 G2 D2 A1 E1 B0";
        QTest::newRow("violin") << "violin"
                                << "E5 A4 D4 G3";
        QTest::newRow("viola") << "viola"
                               << "A4 D4 G3 C3";
        QTest::newRow("cello") << "cello"
                               << "A3 D3 G2 C2";
        QTest::newRow("double-bass") << "double-bass"
                                     << "G2 D2 A1 E1";
        QTest::newRow("ukulele") << "ukulele"
                                 << "A4 E4 C4 G4";
        QTest::newRow("ukulele-low-g") << "ukulele-low-g"
                                       << "A4 E4 C4 G3";
        QTest::newRow("ukulele-baritone") << "ukulele-baritone"
                                          << "E4 B3 G3 D3";
        QTest::newRow("mandolin") << "mandolin"
                                  << "E5 A4 D4 G3";
        QTest::newRow("banjo-5-open-g") << "banjo-5-open-g"
                                        << "D4 B3 G3 D3 G4";
        QTest::newRow("guitalele") << "guitalele"
                                   << "A4 E4 C4 G3 D3 A2";
    }
    // Each preset must read, keep the id of its file name, and list exactly the expected open
    // strings, in file order and with no cent offsets.
    void presets()
    {
        QFETCH(QString, id);
        QFETCH(QString, notes);
        Instrument in;
        std::string error;
        QVERIFY2(ReadInstrument(Preset(id.toUtf8().constData()), in, error), error.c_str());
        QCOMPARE(QString::fromStdString(in.id), id);
        QVERIFY(!in.name.empty());
        const QStringList expected = notes.split(' ');
        QCOMPARE(int(in.strings.size()), expected.size());
        // Start beyond any note, so the first string sets both bounds.
        int lowest = 1000, highest = -1000;
        for (int i = 0; i < expected.size(); ++i) {
            int ht = 0;
            QVERIFY(ParseNoteName(expected[i].toStdString(), ht));
            QCOMPARE(in.strings[size_t(i)].semitone, ht);
            QCOMPARE(in.strings[size_t(i)].cents, 0.0);
            lowest = std::min(lowest, ht);
            highest = std::max(highest, ht);
        }
        // Room below the lowest string for one tuned a few semitones flat, and
        // at least an octave of fretted or stopped notes above the highest;
        // not so low that the analysis window grows for nothing.
        QVERIFY(in.min_ht <= lowest - 2);
        // With guitar-standard's lowest E2 at -29, min_ht must lie from -35 to -31.
        QVERIFY(in.min_ht >= lowest - 6);
        // E4 at -5 as highest string needs max_ht of at least 7.
        QVERIFY(in.max_ht >= highest + 12);
        QVERIFY(in.threshold_db < 0.0 && in.threshold_db >= -40.0);
        // Every preset must also survive being written out and read back.
        QVERIFY(ReadsBack(in));
    }

    // The tunings whose order is not from low to high: string 4 of a ukulele
    // and string 5 of a banjo sound above the string before them, and on a
    // 12-string guitar every even string of the four lowest courses is an
    // octave above its odd partner.
    void reentrant_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("string");
        QTest::addColumn<int>("above");
        QTest::addColumn<int>("semitones");
        QTest::newRow("ukulele G4 over C4") << "ukulele" << 4 << 3 << 7;
        QTest::newRow("low-G ukulele G3 under C4") << "ukulele-low-g" << 4 << 3 << -5;
        QTest::newRow("banjo G4 over D3") << "banjo-5-open-g" << 5 << 4 << 17;
        QTest::newRow("banjo G4 over D4") << "banjo-5-open-g" << 5 << 1 << 5;
        QTest::newRow("12-string G") << "guitar-12-string" << 6 << 5 << 12;
        QTest::newRow("12-string D") << "guitar-12-string" << 8 << 7 << 12;
        QTest::newRow("12-string A") << "guitar-12-string" << 10 << 9 << 12;
        QTest::newRow("12-string E") << "guitar-12-string" << 12 << 11 << 12;
        QTest::newRow("12-string B unison") << "guitar-12-string" << 4 << 3 << 0;
    }
    void reentrant()
    {
        QFETCH(QString, id);
        QFETCH(int, string);
        QFETCH(int, above);
        QFETCH(int, semitones);
        Instrument in;
        std::string error;
        QVERIFY2(ReadInstrument(Preset(id.toUtf8().constData()), in, error), error.c_str());
        // Strings are numbered from 1 and stored from index 0. Ukulele: G4 (-2) minus C4 (-9)
        // gives 7; banjo string 5 G4 minus string 4 D3 (-19) gives 17.
        QCOMPARE(in.strings[size_t(string - 1)].semitone - in.strings[size_t(above - 1)].semitone, semitones);
    }

    // The folder as installed: every file read, none refused, sorted by id.
    void presetFolder()
    {
        std::vector<std::string> errors;
        const std::vector<Instrument> all = InstrumentsIn(ORFE_INSTRUMENTS, errors);
        // The first error, if any, becomes the failure message.
        QVERIFY2(errors.empty(), errors.empty() ? "" : errors.front().c_str());
        // As many instruments as .conf files in the folder: none was skipped.
        QCOMPARE(int(all.size()), QDir(ORFE_INSTRUMENTS).entryList({"*.conf"}, QDir::Files).size());
        // 21 is the number of presets listed in presets_data.
        QVERIFY(all.size() >= 21);
        // A strict < proves both the sort by id and that no id appears twice.
        for (size_t i = 1; i < all.size(); ++i)
            QVERIFY(all[i - 1].id < all[i].id);
        // The file name is the id, so that a preset is found by its name on disk too.
        for (const Instrument& in : all)
            QCOMPARE(QFileInfo(QString::fromStdString(in.path)).completeBaseName().toStdString(), in.id);
    }

    void offsetsAndComments()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("sweet.conf");
        // Exercises a comment line, a blank line, spaces around a value, a fractional threshold,
        // signed offsets with a fraction, and a CRLF line end on string 2.
        Write(path,
              "# a comment\n\n  id = sweet  \nname = Sweetened\nlow = C2\nhigh = C6\nthreshold = -30.5\n"
              "string 1 = E4 -2\nstring 2 = B3 +1.5\r\nstring 3 = G3\n");
        Instrument in;
        std::string error;
        QVERIFY2(ReadInstrument(path.toStdString(), in, error), error.c_str());
        QCOMPARE(in.id, std::string("sweet"));
        QCOMPARE(in.threshold_db, -30.5);
        QCOMPARE(int(in.strings.size()), 3);
        QCOMPARE(in.strings[0].cents, -2.0);
        QCOMPARE(in.strings[1].cents, 1.5);
        // The note name carries the offset with its sign and no space; a string without an offset
        // shows the plain note.
        QCOMPARE(StringNoteName(in.strings[0]), std::string("E4-2"));
        QCOMPARE(StringNoteName(in.strings[1]), std::string("B3+1.5"));
        QCOMPARE(StringNoteName(in.strings[2]), std::string("G3"));
        // The reader records the path it read from.
        QCOMPARE(in.path, path.toStdString());
        QVERIFY(ReadsBack(in));
    }

    // Each fault, with the line the message names (0: the whole file) and a
    // piece of the message.
    void malformed_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("says");
        QTest::newRow("no equals sign") << QByteArray("id = x\nname Test\n") << 2 << "expected 'key = value'";
        QTest::newRow("unknown key") << k_good + "colour = red\n" << 7 << "unknown key 'colour'";
        QTest::newRow("repeated key") << k_good + "name = Again\n" << 7 << "first given on line 2";
        QTest::newRow("empty value") << QByteArray("id =\n") << 1 << "has no value";
        QTest::newRow("bad id") << QByteArray("id = My Guitar\n") << 1 << "lower-case letters";
        QTest::newRow("bad note") << k_good + "string 2 = H3\n" << 7 << "'H3' is not a note";
        // The literal is split so that the hex escape ends after \x01; otherwise the 4, a hex
        // digit, would be read into the escape.
        QTest::newRow("control character shown as ?") << k_good + "string 2 = E\x01"
                                                                  "4\n"
                                                      << 7 << "'E?4' is not";
        QTest::newRow("string skipped") << k_good + "string 3 = E3\n" << 7 << "expected 'string 2'";
        QTest::newRow("offset not a number") << k_good + "string 2 = B3 sharp\n" << 7 << "offset 'sharp'";
        QTest::newRow("offset too large") << k_good + "string 2 = B3 +150\n" << 7 << "offset '+150'";
        QTest::newRow("threshold above 0") << QByteArray("threshold = 3\n") << 1 << "threshold '3'";
        // C-5 is a valid note spelling that lies below the tuner's range.
        QTest::newRow("range past the tuner's") << QByteArray("low = C-5\n") << 1 << "outside the range";
        // The length 9 is given so that the NUL byte stays in the array rather than ending the
        // text.
        QTest::newRow("binary") << QByteArray("id = a\0b\n", 9) << 1 << "not a text line";
        QTest::newRow("no strings") << QByteArray("id = t\nname = T\nlow = C2\nhigh = C6\nthreshold = -30\n")
                                    << 0 << "no strings";
        QTest::newRow("no name") << QByteArray(
                                        "id = t\nlow = C2\nhigh = C6\nthreshold = -30\nstring 1 = E4\n")
                                 << 0 << "no 'name' line";
        QTest::newRow("low above high")
            << QByteArray("id = t\nname = T\nlow = C6\nhigh = C2\nthreshold = -30\nstring 1 = E4\n") << 0
            << "'low' is not below 'high'";
        QTest::newRow("string out of range")
            << QByteArray("id = t\nname = T\nlow = C2\nhigh = C6\nthreshold = -30\nstring 1 = E7\n") << 0
            << "string 1 lies outside";
        QByteArray many = k_good;
        for (int i = 2; i <= MAX_STRINGS + 1; ++i)
            many += "string " + QByteArray::number(i) + " = E3\n";
        QTest::newRow("too many strings") << many << 6 + MAX_STRINGS << "more than 24 strings";
    }
    void malformed()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, line);
        QFETCH(QString, says);
        QTemporaryDir dir;
        const QString path = dir.filePath("bad.conf");
        Write(path, text);
        Instrument in;
        // A failed read must leave the output instrument as it was.
        in.id = "untouched";
        std::string error;
        QVERIFY(!ReadInstrument(path.toStdString(), in, error));
        QCOMPARE(in.id, std::string("untouched"));
        // Every message starts with the path, then ":line: " for a line fault or ": " alone for a
        // file fault.
        const std::string where = path.toStdString() + (line ? ":" + std::to_string(line) + ": " : ": ");
        // compare at 0 over the prefix length checks that the message starts with the prefix.
        QVERIFY2(error.compare(0, where.size(), where) == 0, error.c_str());
        QVERIFY2(QString::fromStdString(error).contains(says), error.c_str());
    }

    void unreadableAndHugeFiles()
    {
        QTemporaryDir dir;
        Instrument in;
        std::string error;
        // A file that does not exist is still reported under its path.
        QVERIFY(!ReadInstrument(dir.filePath("missing.conf").toStdString(), in, error));
        QVERIFY2(QString::fromStdString(error).startsWith(dir.filePath("missing.conf") + ": "),
                 error.c_str());
        const QString huge = dir.filePath("huge.conf");
        // About 70 KiB of comment characters after a good file: it is refused for its size, not
        // for its content.
        Write(huge, k_good + QByteArray(70 * 1024, '#'));
        QVERIFY(!ReadInstrument(huge.toStdString(), in, error));
        QVERIFY2(QString::fromStdString(error).contains("64 KiB"), error.c_str());
    }

    // A folder with a bad file and a repeated id: the good ones load, each
    // fault is reported once, other files are not read.
    void folderSkipsBadFiles()
    {
        QTemporaryDir dir;
        // a.conf and d.conf both carry id "test"; c.conf, as "other", sorts before it.
        Write(dir.filePath("a.conf"), k_good);
        // "Q2" is not a note, so b.conf fails on its third line and loads nothing.
        Write(dir.filePath("b.conf"), "id = broken\nname = Broken\nlow = Q2\n");
        Write(dir.filePath("c.conf"), QByteArray(k_good).replace("id = test", "id = other"));
        Write(dir.filePath("d.conf"), QByteArray(k_good).replace("name = Test", "name = Copy"));
        // Not a .conf file: the two errors counted below show it is not read.
        Write(dir.filePath("notes.txt"), "not an instrument");
        std::vector<std::string> errors;
        const std::vector<Instrument> found = InstrumentsIn(dir.path().toStdString(), errors);
        QCOMPARE(int(found.size()), 2);
        QCOMPARE(found[0].id, std::string("other"));
        QCOMPARE(found[1].id, std::string("test"));
        // The name "Test" shows that a.conf, met first in file-name order, keeps the id, and
        // d.conf is the one refused.
        QCOMPARE(found[1].name, std::string("Test"));
        QCOMPARE(int(errors.size()), 2);
        QVERIFY2(QString::fromStdString(errors[0]).startsWith(dir.filePath("b.conf") + ":3: "),
                 errors[0].c_str());
        // The second error names d.conf's id as already taken.
        QVERIFY2(QString::fromStdString(errors[1]).contains("taken by"), errors[1].c_str());
    }

    // An id is looked up among the custom tunings first, then the presets; a
    // path is read as it is.
    void findById()
    {
        QTemporaryDir data;
        // An empty data folder, so at first no custom tunings exist and the presets answer.
        qputenv("XDG_DATA_HOME", data.path().toUtf8());
        qputenv("ORFE_INSTRUMENTS_DIR", ORFE_INSTRUMENTS);
        Instrument in;
        std::string error;
        QVERIFY2(FindInstrument("bass-4", in, error), error.c_str());
        QCOMPARE(in.name, std::string("Bass, 4 strings"));
        // The custom folder is orfe/instruments under the data folder; mine.conf carries the id
        // bass-4 under another file name, so a custom tuning is matched by its id.
        QVERIFY(QDir().mkpath(data.filePath("orfe/instruments")));
        Write(data.filePath("orfe/instruments/mine.conf"),
              QByteArray(k_good).replace("id = test", "id = bass-4"));
        QVERIFY2(FindInstrument("bass-4", in, error), error.c_str());
        // The custom file now wins over the preset of the same id.
        QCOMPARE(in.name, std::string("Test"));
        QVERIFY(!FindInstrument("kazoo", in, error));
        // The exact text of the message for an id found in neither folder.
        QCOMPARE(error, std::string("no instrument 'kazoo' (see --list-instruments)"));
        // A full path to a file is read directly instead of being looked up as an id.
        QVERIFY2(FindInstrument(Preset("cello"), in, error), error.c_str());
        QCOMPARE(in.id, std::string("cello"));
    }
};

// QTEST_APPLESS_MAIN creates no application object; none of these tests needs one.
QTEST_APPLESS_MAIN(TestInstrument)
#include "tst_instrument.moc"
