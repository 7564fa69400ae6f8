// The strobe view on real pixels (Xvfb, Mesa), fed by the real strobe measure
// on a sine 440 Hz x 2^(cents/1200): the pattern of the first band moves right
// when sharp and left when flat, by as much as the offset says, and stands
// still within the tolerance, where "in tune" shows after a moment. Bands of
// partials the tone does not have carry no pattern.

#include "GLStrobe.h"
#include "ViewTestUtil.h"

#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <deque>

namespace {

const int RATE = 44100;

struct StrobeFeed
{
    explicit StrobeFeed(GLStrobe& view, double cents)
        : view(view), freq(440.0 * std::pow(2.0, cents / 1200.0))
    {
        strobe.setUp(RATE);
        strobe.start(440.0);
        Music::Target target;
        target.freq = 440.0;
        view.startNote(target);
    }

    // `seconds` of the tone in 20 ms cycles, each measured and shown.
    void run(double seconds)
    {
        for (int c = 0; c < int(std::lround(seconds * 50)); ++c) {
            for (int i = 0; i < RATE / 50; ++i, ++n)
                buffer.push_front(0.5 * std::sin(2 * M_PI * freq * double(n) / RATE));
            strobe.processNewest(buffer, RATE / 50);
            strobe.update();
            time_ms += 20;
            view.feedCycle(CycleData{pipeline, RATE, freq, 440.0, 0.0, true, true, -6.0, time_ms, &strobe});
        }
    }

    GLStrobe& view;
    double freq;
    Music::StrobeMeasure strobe;
    Music::AnalysisPipeline pipeline;
    std::deque<double> buffer;
    long long n = 0;
    qint64 time_ms = 0;
};

bool dark(const QImage& img, int x, int y)
{
    return QColor(img.pixel(x, y)).red() < 128;
}

// The first column of the row, right of the partial numbers, where a dark
// stripe begins; -1 when there is none.
int stripeStart(const QImage& img, int y, int x0)
{
    for (int x = x0 + 1; x < img.width(); ++x)
        if (dark(img, x, y) && !dark(img, x - 1, y)) return x;
    return -1;
}

} // namespace

class TestStrobeView : public QObject
{
    Q_OBJECT

private slots:
    // Speed scale 2 (factory): 2 periods of the pattern per second for one
    // cent. In 0.1 s an offset of c cents moves the pattern 0.2 c periods of
    // 48 logical pixels: 9.6 pixels for one cent, 19.2 for two; the factory
    // tolerance, 0.2 cent, holds a 0.1 cent offset still.
    void patternMoves_data()
    {
        QTest::addColumn<double>("cents");
        QTest::addColumn<double>("periods");
        QTest::newRow("1 cent sharp") << 1.0 << 0.2;
        QTest::newRow("2 cents sharp") << 2.0 << 0.4;
        QTest::newRow("1 cent flat") << -1.0 << -0.2;
        QTest::newRow("2 cents flat") << -2.0 << -0.4;
        QTest::newRow("0.5 cent sharp") << 0.5 << 0.1;
        QTest::newRow("0.1 cent sharp, within the tolerance") << 0.1 << 0.0;
        QTest::newRow("0.15 cent flat, within the tolerance") << -0.15 << 0.0;
    }

    void patternMoves()
    {
        QFETCH(double, cents);
        QFETCH(double, periods);
        GLStrobe view;
        QCOMPARE(view.spinSpeed->value(), 2);
        QCOMPARE(view.tolerance(), 0.2);
        view.resize(400, 200);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        StrobeFeed feed(view, cents);
        feed.run(0.6);
        const QImage before = view.grabFramebuffer();
        feed.run(0.1);
        const QImage after = view.grabFramebuffer();

        const double ratio = view.devicePixelRatioF();
        // The first band's rows: under the reading (28) and a gap (4), 39 high.
        const int y = int(std::lround(50 * ratio));
        const int x0 = int(std::lround(18 * ratio));
        const int a = stripeStart(before, y, x0), b = stripeStart(after, y, x0);
        QVERIFY(a >= 0 && b >= 0);
        const double period = GLStrobe::PATTERN_PX * ratio;
        double shift = b - a;
        shift -= period * std::round(shift / period); // within half a period either way
        QVERIFY2(std::fabs(shift - periods * period) <= 1.5,
                 qPrintable(QString("moved %1 pixels, expected %2").arg(shift).arg(periods * period)));
        if (periods == 0.0)
            QCOMPARE(viewtest::differences(before, after, QRect(x0, 0, before.width() - x0, before.height())),
                     0);

        // The second band (partial 2, which a sine lacks) has no stripe.
        QCOMPARE(stripeStart(after, int(std::lround(93 * ratio)), x0), -1);
        QVERIFY(view.m_reading.has_value());
        QVERIFY(std::fabs(*view.m_reading - cents) < 0.01);
    }

    // "in tune" after the reading stayed within the tolerance for half a
    // second: the box at the top right turns green.
    void inTune_data()
    {
        QTest::addColumn<double>("cents");
        QTest::addColumn<bool>("in_tune");
        QTest::newRow("0.1 cent sharp") << 0.1 << true;
        QTest::newRow("0.3 cent sharp") << 0.3 << false;
        QTest::newRow("0.3 cent flat") << -0.3 << false;
    }

    void inTune()
    {
        QFETCH(double, cents);
        QFETCH(bool, in_tune);
        GLStrobe view;
        view.resize(400, 200);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const double ratio = view.devicePixelRatioF();
        const int x = int(std::lround(view.width() * ratio)) - int(std::lround(106 * ratio));
        const int y = int(std::lround(5 * ratio));
        StrobeFeed feed(view, cents);
        feed.run(0.3);
        QVERIFY(!view.m_in_tune); // not yet
        QVERIFY(viewtest::isColour(view.grabFramebuffer(), x, y, Qt::white));
        feed.run(0.5);
        QCOMPARE(view.m_in_tune, in_tune);
        QCOMPARE(viewtest::isColour(view.grabFramebuffer(), x, y, GLStrobe::s_in_tune_colour, 1), in_tune);
        view.noNote();
        QVERIFY(!view.m_in_tune);
    }

    // The settings are kept in the view's group, the show state off at first.
    void settingsPersist()
    {
        QTemporaryDir dir;
        QSettings settings(dir.filePath("strobe.conf"), QSettings::IniFormat);
        View::s_settings = &settings;
        {
            GLStrobe view;
            QVERIFY(!view.m_show_action->isChecked());
            QCOMPARE(view.spinBands->value(), 4);
            view.spinBands->setValue(2);
            view.spinTolerance->setValue(5);
            view.spinSpeed->setValue(7);
            View::saveAll();
        }
        GLStrobe view;
        View::loadAll();
        QCOMPARE(view.spinBands->value(), 2);
        QCOMPARE(view.tolerance(), 0.05);
        QCOMPARE(view.spinSpeed->value(), 7);
        QCOMPARE(settings.value("Strobe/spinTolerance").toInt(), 5);
        View::s_settings = nullptr;
    }
};

QTEST_MAIN(TestStrobeView)
#include "tst_strobe.moc"
