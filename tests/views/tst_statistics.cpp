// The statistics view: columns made as semitones are played, values refused,
// the running mean and deviation, and on real pixels the bars, the band, the
// texts and the scale labels. scaledPicture also runs at QT_SCALE_FACTOR 1.5
// and 2 (see CMakeLists.txt).
//
// Widget 229 x 166 unless said: w = 200, and h = 100 under the title's strip of
// 26 pixels. Cents mode at scale range 50 (k = 1): a value v sits at GL height
// y(v) = trunc((v + 0.5) 100) + 40, image row 166 - y (y up in GL); the plot's
// rows are 26 to 126, nothing of it reaches the title's.

#include "GLStatistics.h"
#include "ViewTestUtil.h"

#include "Music/Music.h"

#include <QAction>
#include <QSpinBox>
#include <QtTest>
#include <cmath>

using namespace viewtest;

class TestStatistics : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void firstValueMakesOneColumn();
    void twoBelowAddsTwoColumns();
    void hiddenViewRecordsNothing();
    void semitoneBounds_data();
    void semitoneBounds();
    void fedByTheCycle();
    void meanAndDeviation();
    void scaleLabels_data();
    void scaleLabels();
    void scaledPicture();

private:
    QImage paint(int w, int h)
    {
        m_view->resize(w, h);
        return m_view->grabFramebuffer();
    }
    GLStatistics* m_view = nullptr;
};

void TestStatistics::init()
{
    Music::s_notes_name = Music::LOCAL_ANGLO;
    Music::s_transposition = 0;
    m_view = new GLStatistics;
    QVERIFY(m_view->isHidden()); // unchecked show action at the factory
    m_view->m_show_action->setChecked(true);
    QVERIFY(QTest::qWaitForWindowExposed(m_view));
}

void TestStatistics::cleanup()
{
    delete m_view;
}

void TestStatistics::firstValueMakesOneColumn()
{
    m_view->addError(5, 0.25f);
    QCOMPARE(m_view->m_stats.size(), std::size_t(1));
    QCOMPARE(m_view->m_stats[0].ht, 5);
    QCOMPARE(m_view->setting_scale_min->value(), 5);
    QCOMPARE(m_view->setting_scale_max->value(), 5);
    // One column over x 29..229: its mean 0.25 at y = 75 + 40 = 115, row 51.
    QImage img = paint(229, 166);
    QVERIFY(near(img, 60, 166 - 115, Qt::black));
    QVERIFY(near(img, 200, 166 - 115, Qt::black));
    // A reset forgets it; the next value starts afresh.
    m_view->reset();
    QVERIFY(m_view->m_stats.empty());
    QCOMPARE(m_view->setting_scale_min->value(), 0);
    QCOMPARE(m_view->setting_scale_max->value(), 0);
}

void TestStatistics::twoBelowAddsTwoColumns()
{
    m_view->addError(5, 0.125f);
    m_view->addError(3, -0.25f);
    QCOMPARE(m_view->setting_scale_min->value(), 3);
    QCOMPARE(m_view->setting_scale_max->value(), 5);
    QCOMPARE(m_view->m_stats.size(), std::size_t(3));
    for (int i = 0; i < 3; ++i)
        QCOMPARE(m_view->m_stats[std::size_t(i)].ht, 3 + i);
    QCOMPARE(m_view->m_stats[1].errors.size(), std::size_t(0));
    QCOMPARE(m_view->m_stats[2].errors.size(), std::size_t(1));
    // Columns from trunc(200 i / 3) + 29: 29, 95, 162, 229; centres 62, 128, 195.
    // Means: -0.25 at y = 25 + 40 = 65 (row 101), 0.125 at y = 62 + 40 = 102 (row 64).
    QImage img = paint(229, 166);
    QVERIFY(near(img, 62, 101, Qt::black));
    QVERIFY(near(img, 195, 64, Qt::black));
    auto dark = [&](int x0, int x1, int y0, int y1) {
        int count = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                count += QColor(img.pixel(x, y)).lightness() < 128;
        return count;
    };
    // The empty column (ht 4): no bar, a name (baseline row 145), no count (row 162).
    QCOMPARE(dark(100, 157, 0, 125), 0);
    QVERIFY(dark(100, 157, 131, 147) > 0);
    QCOMPARE(dark(100, 157, 150, 165), 0);
    QVERIFY(dark(34, 90, 150, 165) > 0); // "1" under the first column
}

void TestStatistics::hiddenViewRecordsNothing()
{
    m_view->m_show_action->setChecked(false);
    m_view->addError(2, 0.1f);
    QVERIFY(m_view->m_stats.empty());
    QCOMPARE(m_view->m_current_ht, 2); // still highlighted when shown again
    m_view->setting_keep_hidden->setChecked(true);
    m_view->addError(4, 0.1f);
    QCOMPARE(m_view->m_stats.size(), std::size_t(1));
}

void TestStatistics::semitoneBounds_data()
{
    QTest::addColumn<int>("ht");
    QTest::addColumn<bool>("recorded");
    QTest::newRow("96") << 96 << true;
    QTest::newRow("97") << 97 << false;
    QTest::newRow("-96") << -96 << true;
    QTest::newRow("-97") << -97 << false;
    QTest::newRow("no semitone") << Music::NO_SEMITONE << false;
}

void TestStatistics::semitoneBounds()
{
    QFETCH(int, ht);
    QFETCH(bool, recorded);
    m_view->addError(ht, 0.1f);
    QCOMPARE(!m_view->m_stats.empty(), recorded);
}

void TestStatistics::fedByTheCycle()
{
    // A = 440 Hz: a target of 493.88 Hz is B4, semitone 2; a target of 0 (a note
    // whose start was not announced) has no semitone and is not recorded.
    Music::SetAFreq(440.0);
    Music::AnalysisPipeline pipeline;
    m_view->feedCycle(CycleData{pipeline, 44100, 495.0, 493.88, 0.0392, true, false, 0.0, 0});
    m_view->feedCycle(CycleData{pipeline, 44100, 495.0, 0.0, 0.0392, false, false, 0.0, 20});
    QCOMPARE(m_view->m_stats.size(), std::size_t(1));
    QCOMPARE(m_view->m_stats[0].ht, 2);
    QCOMPARE(m_view->m_stats[0].errors, std::deque<float>{0.0392f});
}

void TestStatistics::meanAndDeviation()
{
    m_view->addError(0, 0.1f);
    QCOMPARE(m_view->m_stats[0].std_err, 0.0f);
    m_view->addError(0, 0.3f);
    const GLStatistics::SemitoneStat& st = m_view->m_stats[0];
    // Mean (0.1 + 0.3) / 2 = 0.2; S = 0.01 + 0.01 = 0.02, deviation sqrt(0.02 / 1).
    QVERIFY(std::fabs(st.avg_err - 0.2f) < 1e-6f);
    QVERIFY(std::fabs(st.std_err - std::sqrt(0.02f)) < 1e-6f);
    // Band from y(0.2 + 0.1414) = 84 + 40 = 124 to y(0.0586) = 55 + 40 = 95:
    // image rows 42 to 70 in grey 0.85, outside white. Mean at y = 110.
    QImage img = paint(229, 166);
    for (int row : {42, 61, 70})
        QVERIFY2(isColour(img, 129, row, grey(0.85)), qPrintable(QString::number(row)));
    QVERIFY(isColour(img, 129, 40, Qt::white));
    QVERIFY(isColour(img, 129, 72, Qt::white));
    QVERIFY(near(img, 129, 56, Qt::black));

    // 1000 values 0.25 +- 0.0625 in turn: mean 0.25, S = 1000 * 0.0625^2,
    // deviation 0.0625 sqrt(1000 / 999) = 0.06253128.
    for (int i = 0; i < 1000; ++i)
        m_view->addError(-5, i % 2 ? 0.3125f : 0.1875f);
    QVERIFY(std::fabs(m_view->m_stats[0].avg_err - 0.25f) < 1e-6f);
    QVERIFY(std::fabs(m_view->m_stats[0].std_err - 0.06253128f) < 1e-6f);
}

void TestStatistics::scaleLabels_data()
{
    QTest::addColumn<bool>("cents");
    QTest::addColumn<int>("scale");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QList<int>>("baselines");
    // x-height 8: row 26 + h/2 + 4 - c = 80 - c, for c = -50 ... 40 (50 is not
    // labelled); under the title's strip, none gives way to the title.
    QStringList texts{"-50", "-40", "-30", "-20", "-10", "    0", "  10", "  20", "  30", "  40"};
    QList<int> rows;
    for (int c = -50; c < 50; c += 10)
        rows << 80 - c;
    QTest::newRow("cents 50") << true << 50 << texts << rows;
    // Fraction, the numbers of the bars (q = 50 div s): 1/(4q) at rows 26 + 75 + 4
    // and 26 + 25 + 4, 1/(8q) at rows 26 + 62 + 4 and 26 + 37 + 4.
    QTest::newRow("fraction 50") << false << 50 << QStringList{"-1/4", "+1/4", "-1/8", "+1/8"}
                                 << QList<int>{105, 55, 92, 67};
    QTest::newRow("fraction 25") << false << 25 << QStringList{"-1/8", "+1/8", "-1/16", "+1/16"}
                                 << QList<int>{105, 55, 92, 67};
}

void TestStatistics::scaleLabels()
{
    QFETCH(bool, cents);
    QFETCH(int, scale);
    QFETCH(QStringList, texts);
    QFETCH(QList<int>, baselines);
    m_view->useCents->setChecked(cents);
    m_view->spinScale->setValue(scale);
    QImage img = paint(229, 166);
    TextReference ref;
    ref.texts.push_back({20, QPoint(2, 20), "Statistics"});
    for (int i = 0; i < texts.size(); ++i)
        ref.texts.push_back({14, QPoint(2, baselines[i]), texts[i]});
    ref.resize(229, 166);
    ref.show();
    QVERIFY(QTest::qWaitForWindowExposed(&ref));
    // Left of the plot (x < 29) only texts are drawn.
    QCOMPARE(differences(img, ref.grabFramebuffer(), QRect(0, 0, 28, 166)), 0);
}

void TestStatistics::scaledPicture()
{
    // The picture of meanAndDeviation at r device pixels per logical pixel.
    const double r = m_view->devicePixelRatioF();
    m_view->addError(0, 0.1f);
    m_view->addError(0, 0.3f);
    QImage img = paint(229, 166);
    QCOMPARE(img.size(), QSize(qRound(229 * r), qRound(166 * r)));
    auto at = [&](double x, double row) { return QPoint(int(x * r), int(row * r)); };
    QPoint band = at(129, 61), above = at(129, 39), tolerance = at(129, 166 - 87.5);
    QVERIFY(isColour(img, band.x(), band.y(), grey(0.85)));
    QVERIFY(isColour(img, above.x(), above.y(), Qt::white));
    QVERIFY(isColour(img, tolerance.x(), tolerance.y(), QColor(167, 220, 181), 1));
    // The mean bar, 2 logical pixels thick, around row 56.
    int thick = 0;
    for (int y = int(51 * r); y < int(61 * r); ++y)
        thick += isColour(img, int(129 * r), y, Qt::black);
    QCOMPARE(thick, qRound(2 * r));
    // The texts under the column at 14 logical pixels: their ink spans the same
    // logical box. "A4" and "2" centred on x = 0.5 * 200 + 29 = 129, baselines
    // at rows 166 - 21 and 166 - 4.
    QRect ink;
    for (int y = int(127 * r); y < img.height(); ++y)
        for (int x = int(30 * r); x < int(228 * r); ++x)
            if (QColor(img.pixel(x, y)).lightness() < 128) ink |= QRect(x, y, 1, 1);
    QFont font("Helvetica");
    font.setPixelSize(14);
    const QFontMetrics fm(font);
    const QRect logical = fm.tightBoundingRect("A4").translated(129 - fm.horizontalAdvance("A4") / 2, 145) |
                          fm.tightBoundingRect("2").translated(129 - fm.horizontalAdvance("2") / 2, 162);
    for (auto edges :
         {qMakePair(ink.left() / r, logical.left()), qMakePair(ink.right() / r, logical.right()),
          qMakePair(ink.top() / r, logical.top()), qMakePair(ink.bottom() / r, logical.bottom())})
        QVERIFY2(std::abs(edges.first - edges.second) <= 1.5, qPrintable(QString::number(edges.first)));
}

QTEST_MAIN(TestStatistics)
#include "tst_statistics.moc"
