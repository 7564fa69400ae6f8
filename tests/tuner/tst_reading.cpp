// The window read from across the room, on a real X server: where its texts
// lie (the window's own account of them, CustomInstrumentTunerForm::texts),
// at the scale factor of the run (1, 1.5 and 2: three CTest entries).
//
// - No two texts print over each other, and a label's text fits its label, at
//   800 x 600 and 1600 x 1200 with several sets of views shown.
// - At 1600 x 1200 the note name's letters are at least 105 pixels tall and
//   the cents figure's at least 72 (the heights the README states).
// - A screenshot of the screen shows every view's title and the note name at
//   the places the window gives: the ink found there matches the text drawn
//   alone in the same font, and not another title.
#include "CustomInstrumentTunerForm.h"
#include "DialView.h"
#include "GLFT.h"
#include "TunerTestUtil.h"
#include "View.h"

#include <QAction>
#include <QGuiApplication>
#include <QOpenGLWidget>
#include <QPainter>
#include <QScreen>

using namespace tunertest;

namespace {

const QByteArray NO_DEVICE = "ui_cbTransports=OSS\nAuto\\ui_chkAutoDetect=false\n"
                             "Auto\\ui_txtOSSPCMName=/nonexistent/orfe-dsp\n";

const QStringList ALL_VIEWS{"Captured Sound", "Error history", "Volume history", "Waveform",
                            "Harmonics",      "Fourier Transform", "Microtonal",  "Statistics"};

// The settings lines that show `shown` and hide the other optional views.
QByteArray ViewLines(const QStringList& shown)
{
    QByteArray lines;
    for (const QString& view : ALL_VIEWS)
        lines += QString("%1\\show=%2\n").arg(QString(view).replace(' ', "%20"), shown.contains(view) ? "true" : "false").toUtf8();
    return lines;
}

// Dark pixels (ink) of `img`, row by row.
std::vector<bool> Ink(const QImage& img)
{
    std::vector<bool> ink;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            ink.push_back(qGray(img.pixel(x, y)) < 180); // the grey of a note no longer held too
    return ink;
}

// Shared ink over ink in either (intersection over union), 0 to 1.
double Match(const std::vector<bool>& a, const std::vector<bool>& b)
{
    long both = 0, either = 0;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        both += a[i] && b[i];
        either += a[i] || b[i];
    }
    return either ? double(both) / double(either) : 0.0;
}

} // namespace

class TestReading : public QObject
{
    Q_OBJECT

    std::unique_ptr<SettingsFolder> m_folder;

    // A window of `size` with `shown` views, a note held, every view painted.
    std::unique_ptr<CustomInstrumentTunerForm> open(const QSize& size, const QStringList& shown)
    {
        m_folder->write(NO_DEVICE + ViewLines(shown));
        auto w = std::make_unique<CustomInstrumentTunerForm>();
        w->resize(size);
        w->show();
        if (!QTest::qWaitForWindowExposed(w.get())) return nullptr;
        w->pauseAction->setChecked(true); // no cycle: the reading stays as set
        w->ui_txtNote->setText("A4");
        w->ui_txtCents->setText(QString::fromUtf8("+7\u00a2"));
        // A rate and a transform's worth of sound: the spectrum and its title.
        w->samplingRateChanged(44100);
        for (int i = 0; i < w->m_glFT->fftLength(); ++i)
            w->m_glFT->addSample(std::sin(0.0627 * i));
        QTest::qWait(300);
        for (QOpenGLWidget* view : w->centralwidget->findChildren<QOpenGLWidget*>())
            if (view->isVisible()) view->grabFramebuffer();
        w->m_dialTune->repaint();
        return w;
    }

private slots:
    void initTestCase() { Q_INIT_RESOURCE(orfe); }
    void init()
    {
        resetPitchModel();
        m_folder = std::make_unique<SettingsFolder>();
    }

    void textsApart_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QStringList>("shown");
        const QStringList sets[] = {{"Captured Sound", "Error history"}, // the factory set
                                    ALL_VIEWS,
                                    {},
                                    {"Error history", "Volume history", "Statistics"},
                                    {"Waveform", "Harmonics", "Fourier Transform"}};
        for (const QSize size : {QSize(800, 600), QSize(1600, 1200)})
            for (const QStringList& shown : sets)
                QTest::addRow("%dx%d %s", size.width(), size.height(),
                              shown.isEmpty() ? "dial only" : qPrintable(shown.join('+')))
                    << size << shown;
    }
    void textsApart()
    {
        QFETCH(QSize, size);
        QFETCH(QStringList, shown);
        auto w = open(size, shown);
        QVERIFY(w);
        const auto texts = w->texts();
        QVERIFY(texts.size() > 10);
        for (std::size_t i = 0; i < texts.size(); ++i) {
            const auto& a = texts[i];
            // A label's ink inside its label: no text is cut.
            if (a.owner.startsWith("ui_txt"))
                QVERIFY2(a.widget.contains(a.rect), qPrintable(a.owner + " " + a.text));
            for (std::size_t j = i + 1; j < texts.size(); ++j)
                QVERIFY2(!orfe::overprint(a.rect, texts[j].rect),
                         qPrintable(QString("%1 \"%2\" and %3 \"%4\"").arg(a.owner, a.text, texts[j].owner, texts[j].text)));
        }
        // Every view shown has its title where the window says.
        for (const QString& view : shown)
            if (view != "Microtonal")
                QVERIFY2(std::any_of(texts.begin(), texts.end(), [&](const auto& t) { return t.owner == view && t.rect.top() < t.widget.top() + 25; }),
                         qPrintable(view));
        if (size == QSize(1600, 1200)) {
            for (const auto& t : texts) {
                if (t.owner == "ui_txtNote") QVERIFY2(t.rect.height() >= 105, qPrintable(QString::number(t.rect.height())));
                if (t.owner == "ui_txtCents") QVERIFY2(t.rect.height() >= 72, qPrintable(QString::number(t.rect.height())));
            }
        }
        // The dial stays in sight however small the window is made.
        w->resize(100, 100);
        QTest::qWait(100);
        QVERIFY(w->m_dialTune->isVisible());
        QVERIFY(w->m_dialTune->width() >= 120 && w->m_dialTune->height() >= 80);
    }

    void screenshotShowsTitles()
    {
        if (QGuiApplication::platformName() == QLatin1String("offscreen"))
            QSKIP("the offscreen platform (used under ThreadSanitizer) has no screen to grab");
        auto w = open(QSize(1000, 800), ALL_VIEWS);
        QVERIFY(w);
        const qreal ratio = w->devicePixelRatioF();
        QImage screen;

        std::vector<CustomInstrumentTunerForm::WindowText> read;
        for (const auto& t : w->texts())
            if ((t.owner != "Dial" && t.rect.top() < t.widget.top() + 25 && t.font.pixelSize() == 20) ||
                t.owner == "ui_txtNote")
                read.push_back(t);
        // Seven titles (the microtonal view has none of its own) and the note.
        QCOMPARE(int(read.size()), 8);
        auto crop = [&](const QRect& r) {
            return screen.copy(QRect((r.topLeft() * ratio), r.size() * ratio)).convertToFormat(QImage::Format_RGB32);
        };
        auto render = [&](const CustomInstrumentTunerForm::WindowText& t, const QString& text, const QSize& size) {
            QImage img(size, QImage::Format_RGB32);
            img.fill(Qt::white);
            img.setDevicePixelRatio(ratio);
            QPainter p(&img);
            p.setFont(t.font);
            const QRectF ink = QFontMetricsF(t.font).tightBoundingRect(text);
            p.drawText(QPointF(-std::floor(ink.left()), -std::floor(ink.top())), text);
            return img;
        };
        // The window's paint of the views on the screen: paints are paced, and the
        // OpenGL views' first ones are slow on a loaded machine (or under a
        // sanitizer). The screen is grabbed again until every title that should
        // read does, 15 s at most; what it shows then is checked below.
        for (int attempt = 0; attempt < 30; ++attempt) {
            QTest::qWait(500);
            screen = w->screen()->grabWindow(w->winId()).toImage();
            bool all = !screen.isNull();
            for (const auto& t : read)
                if (all) {
                    const QImage seen = crop(t.rect);
                    all = Match(Ink(seen), Ink(render(t, t.text, seen.size()))) > 0.5;
                }
            if (all) break;
        }
        QVERIFY(!screen.isNull());
        for (const auto& t : read) {
            const QImage seen = crop(t.rect);
            const double same = Match(Ink(seen), Ink(render(t, t.text, seen.size())));
            QVERIFY2(same > 0.5, qPrintable(QString("%1 \"%2\": %3").arg(t.owner, t.text).arg(same)));
            // Another text in the same place does not pass for it.
            const QString other = t.text == "Statistics" ? "Waveform's period" : "Statistics";
            const double wrong = Match(Ink(seen), Ink(render(t, other, seen.size())));
            QVERIFY2(wrong < same - 0.2, qPrintable(QString("%1: %2 against %3").arg(t.text).arg(wrong).arg(same)));
        }
    }

    // Up and Down move the reference by 1 Hz, with Shift by 0.1 Hz, and show it.
    void referenceKeys()
    {
        m_folder->write(NO_DEVICE);
        CustomInstrumentTunerForm w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        struct Step
        {
            Qt::Key key;
            Qt::KeyboardModifiers mods;
            double hz;
        };
        // 440 + 1 = 441; + 0.1 + 0.1 = 441.2; - 1 = 440.2; - 0.1 x 3 = 439.9.
        const Step steps[] = {{Qt::Key_Up, Qt::NoModifier, 441.0},   {Qt::Key_Up, Qt::ShiftModifier, 441.1},
                              {Qt::Key_Up, Qt::ShiftModifier, 441.2}, {Qt::Key_Down, Qt::NoModifier, 440.2},
                              {Qt::Key_Down, Qt::ShiftModifier, 440.1}, {Qt::Key_Down, Qt::ShiftModifier, 440.0},
                              {Qt::Key_Down, Qt::ShiftModifier, 439.9}};
        for (const Step& s : steps) {
            QTest::keyClick(&w, s.key, s.mods);
            QVERIFY(qAbs(Music::GetAFreq() - s.hz) < 1e-9);
            QVERIFY(w.m_reference_flash->isVisible());
            QVERIFY(w.m_reference_flash->text().contains(QLocale().toString(s.hz, 'f', 1)));
        }
        QCOMPARE(w.ui_spinAFreq->value(), 439);
        QVERIFY(w.ui_spinAFreq->suffix().startsWith(QLocale().decimalPoint() + QString("9")));
        QTRY_VERIFY_WITH_TIMEOUT(!w.m_reference_flash->isVisible(), 3000);
    }
};

QTEST_MAIN(TestReading)
#include "tst_reading.moc"
