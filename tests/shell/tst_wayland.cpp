// The real program as a native Wayland client, on a headless weston (fixture
// weston) and a private JACK server (fixture jackd44100): it opens its window as
// a toplevel that bears the desktop entry's id, reads the sound of its JACK input
// and ends with status 0 on SIGTERM. What the window shows is taken from the
// compositor's own screenshots, so it is what a user of that desktop would see:
// the status label above the dial is grey while the input is silent and green
// while a note is measured.

#include "JackSinePlayer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <sys/types.h>

namespace {

// The status label's colours (the window's, as in tests/tuner/TunerTestUtil.h).
const QRgb GREY = qRgb(128, 128, 128);
const QRgb GREEN = qRgb(83, 165, 105);
// The label spans the dial's column, about 300 x 17 pixels at the factory window
// size: a few thousand pixels of its colour. Elsewhere in the window either colour
// is only a few pixels of the drawings' edges (15 grey ones beside a green label).
const int LABEL_PIXELS = 2000;
const int STRAY_PIXELS = 200;

// Pixels of exactly `colour` in `image`.
int CountColour(const QImage& image, QRgb colour)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    int n = 0;
    for (int y = 0; y < rgb.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x)
            n += (line[x] & 0xffffff) == (colour & 0xffffff);
    }
    return n;
}

} // namespace

class TestWayland : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // What the compositor shows now (weston-screenshooter writes it into the
    // current folder); a null image when it could not be taken.
    QImage screenshot()
    {
        const QString dir = m_dir.filePath("shots");
        QDir(dir).removeRecursively();
        QDir().mkpath(dir);
        QProcess shooter;
        shooter.setWorkingDirectory(dir);
        // The sanitizer's runtime that a sanitizer build preloads is for this
        // project's programs (the fixture's environment), not for weston's.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("LD_PRELOAD");
        shooter.setProcessEnvironment(env);
        shooter.start("weston-screenshooter", QStringList());
        if (!shooter.waitForFinished(30000) || shooter.exitCode() != 0) {
            qWarning("weston-screenshooter: %s", shooter.readAllStandardError().constData());
            return QImage();
        }
        const QStringList files = QDir(dir).entryList({"*.png"}, QDir::Files);
        return files.isEmpty() ? QImage() : QImage(QDir(dir).filePath(files.first()));
    }

    // Waits until the window shows `expected` in the status label and not `other`;
    // false if the program ends first. The limit is generous, for a loaded machine:
    // how soon the colour shows is not what is tested.
    bool waitForStatus(QRgb expected, QRgb other, QProcess& program)
    {
        QElapsedTimer waited;
        waited.start();
        while (program.state() == QProcess::Running && waited.elapsed() < 60000) {
            const QImage shot = screenshot();
            if (!shot.isNull() && CountColour(shot, expected) >= LABEL_PIXELS &&
                CountColour(shot, other) < STRAY_PIXELS)
                return true;
            QTest::qWait(200);
        }
        return false;
    }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void windowShowsTheInput_data()
    {
        QTest::addColumn<bool>("connect");
        QTest::addColumn<QRgb>("expected");
        QTest::addColumn<QRgb>("other");
        // The input connected to nothing: silence, "not enough sound".
        QTest::newRow("silent input") << false << GREY << GREEN;
        // The tuner connects itself to a 440 Hz sine at start: a note is measured.
        QTest::newRow("A4 from the source port") << true << GREEN << GREY;
    }
    void windowShowsTheInput()
    {
        QFETCH(bool, connect);
        QFETCH(QRgb, expected);
        QFETCH(QRgb, other);

        JackSinePlayer tone("orfe-wayland-tone", 440.0);
        QVERIFY2(tone.ok(), "no JACK client on the fixture's server");
        const QByteArray source = tone.portName().toLatin1();

        const QString config = m_dir.filePath(QTest::currentDataTag());
        QVERIFY(QDir().mkpath(config + "/orfe"));
        QFile settings(config + "/orfe/orfe.conf");
        QVERIFY(settings.open(QIODevice::WriteOnly | QIODevice::Truncate));
        settings.write("[orfe009801]\nui_cbTransports=JACK\nAuto\\ui_chkAutoDetect=false\n"
                       "Auto\\ui_chkJACKAutoConnect=" +
                       QByteArray(connect ? "true" : "false") + "\nAuto\\ui_txtJACKSourcePort=" + source +
                       "\n");
        settings.close();

        // The fixture's environment names the compositor (WAYLAND_DISPLAY,
        // XDG_RUNTIME_DIR, QT_QPA_PLATFORM=wayland) and the JACK server. No X
        // display is named: the window can only go to the compositor.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        QCOMPARE(env.value("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
        env.remove("DISPLAY");
        env.insert("XDG_CONFIG_HOME", config);
        env.insert("LANG", "C");
        env.insert("LC_ALL", "C");
        // The client's side of the protocol, on standard error.
        env.insert("WAYLAND_DEBUG", "client");
        QProcess program;
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(ORFE_EXECUTABLE), QStringList());
        QVERIFY(program.waitForStarted(30000));

        QVERIFY(waitForStatus(expected, other, program));
        QCOMPARE(tone.connected(source, "orfe:input"), connect);
        QCOMPARE(program.state(), QProcess::Running);

        QCOMPARE(::kill(pid_t(program.processId()), SIGTERM), 0);
        program.waitForFinished(-1);
        const QByteArray out = program.readAllStandardOutput();
        const QByteArray protocol = program.readAllStandardError();
        // Standard error less the protocol's lines, which start with a time stamp.
        QByteArray said;
        for (const QByteArray& line : protocol.split('\n'))
            if (!line.startsWith('[')) said += line + '\n';
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QVERIFY2(program.exitCode() == 0, said.right(6000).constData());
        QVERIFY2(out.contains("CaptureThread: INFO: using JACK transport"), out.constData());
        // A top-level window whose id is the desktop entry's, so that the
        // compositor shows the entry's name and icon for it.
        const QRegularExpression toplevel(R"(xdg_surface@\d+\.get_toplevel\(new id xdg_toplevel@(\d+)\))");
        const QRegularExpressionMatch match = toplevel.match(QString::fromLatin1(protocol));
        QVERIFY2(match.hasMatch(), "no xdg_toplevel was created");
        QVERIFY(protocol.contains(QStringLiteral("xdg_toplevel@%1.set_app_id(\"" ORFE_APP_ID "\")")
                                      .arg(match.captured(1))
                                      .toLatin1()));
    }
};

QTEST_GUILESS_MAIN(TestWayland)
#include "tst_wayland.moc"
