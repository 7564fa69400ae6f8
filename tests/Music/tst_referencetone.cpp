// The reference tone as the sound thread renders it, in buffers of a sound server's
// sizes: its frequency from the phase it moves over seconds, its level, and the fades,
// whose steps must be no larger than the tone's own.

#include "Music/ReferenceTone.h"

#include <QtTest>
#include <cmath>
#include <vector>

namespace {
// `seconds` of the tone rendered in buffers of `period` samples.
std::vector<float> Render(Music::ReferenceTone& tone, int rate, double seconds, int period)
{
    std::vector<float> out(size_t(seconds * rate));
    for (size_t i = 0; i < out.size(); i += size_t(period))
        tone.render(out.data() + i, int(std::min(out.size() - i, size_t(period))), rate);
    return out;
}

// The phase of `x` at `hz` over [begin, begin + len), radians; Hann-weighted, so that
// the stretch holding no whole number of periods does not bias it.
double Phase(const std::vector<float>& x, size_t begin, size_t len, double hz, int rate)
{
    double i = 0, q = 0;
    for (size_t n = begin; n < begin + len; ++n) {
        const double a = 2.0 * M_PI * hz * double(n) / rate;
        const double w = 0.5 - 0.5 * std::cos(2.0 * M_PI * double(n - begin) / double(len));
        i += w * x[n] * std::cos(a);
        q += w * x[n] * std::sin(a);
    }
    return std::atan2(q, i);
}

double LargestStep(const std::vector<float>& x, size_t begin, size_t end)
{
    double step = 0;
    for (size_t n = begin + 1; n < end; ++n)
        step = std::max(step, double(std::fabs(x[n] - x[n - 1])));
    return step;
}
} // namespace

class TestReferenceTone : public QObject
{
    Q_OBJECT

private slots:
    void exactFadedAndAtItsLevel_data()
    {
        QTest::addColumn<double>("hz");
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("period");
        QTest::addColumn<int>("timbre");
        QTest::newRow("E1 sine, 44100, 256") << 41.2034 << 44100 << 256 << int(Music::ReferenceTone::Sine);
        QTest::newRow("A4 sine, 48000, 1024") << 440.0 << 48000 << 1024 << int(Music::ReferenceTone::Sine);
        QTest::newRow("A4 partials, 44100, 441") << 440.0 << 44100 << 441 << int(Music::ReferenceTone::Partials);
        QTest::newRow("C7 sine, 96000, 64") << 2093.005 << 96000 << 64 << int(Music::ReferenceTone::Sine);
        QTest::newRow("C8 partials, 22050, 100") << 4186.009 << 22050 << 100 << int(Music::ReferenceTone::Partials);
    }
    void exactFadedAndAtItsLevel()
    {
        QFETCH(double, hz);
        QFETCH(int, rate);
        QFETCH(int, period);
        QFETCH(int, timbre);
        Music::ReferenceTone tone;
        tone.setFrequency(hz);
        tone.setTimbre(Music::ReferenceTone::Timbre(timbre));
        QVERIFY(!tone.playing());
        QVERIFY(Render(tone, rate, 0.1, period) == std::vector<float>(size_t(0.1 * rate), 0.0f));
        tone.play(true);
        const std::vector<float> on = Render(tone, rate, 4.0, period);
        // The phase moved from the first second to the third is the frequency's.
        const size_t len = size_t(rate) / 2, gap = size_t(2 * rate);
        const double turns =
            std::remainder(Phase(on, rate + gap, len, hz, rate) - Phase(on, rate, len, hz, rate), 2.0 * M_PI) /
            (2.0 * M_PI);
        const double cents = 1200.0 * std::log2(1.0 + turns / (hz * double(gap) / rate));
        QVERIFY2(std::fabs(cents) < 0.001, qPrintable(QString::number(cents)));
        // The peak is the level (-12 dBFS) for a sine, under it with partials.
        const double peak = *std::max_element(on.begin() + rate, on.end());
        const double level = std::pow(10.0, Music::ReferenceTone::DEFAULT_LEVEL_DB / 20.0);
        QVERIFY2(timbre == Music::ReferenceTone::Sine ? std::fabs(peak - level) < 0.002 * level
                                                      : peak <= level && peak > 0.5 * level,
                 qPrintable(QString::number(peak)));
        // No click: the fade in steps no more than the steady tone.
        const double own = LargestStep(on, size_t(rate), on.size());
        QVERIFY(LargestStep(on, 0, size_t(0.1 * rate)) <= own * 1.0001);
        tone.play(false);
        QVERIFY(tone.playing()); // still fading out
        const std::vector<float> off = Render(tone, rate, 0.2, period);
        std::vector<float> joined(on.end() - 10, on.end());
        joined.insert(joined.end(), off.begin(), off.end());
        QVERIFY(LargestStep(joined, 0, joined.size()) <= own * 1.0001);
        QVERIFY(!tone.playing());
        QCOMPARE(off.back(), 0.0f);
    }

    // A new frequency joins the waveform without a step: the phase runs on.
    void frequencyChangeIsSmooth()
    {
        Music::ReferenceTone tone;
        tone.setFrequency(440.0);
        tone.play(true);
        std::vector<float> x = Render(tone, 44100, 0.5, 256);
        const double own = LargestStep(x, 22050 / 2, x.size());
        tone.setFrequency(466.1638);
        const std::vector<float> more = Render(tone, 44100, 0.5, 256);
        x.insert(x.end(), more.begin(), more.end());
        QVERIFY(LargestStep(x, 22050 / 2, x.size()) <= own * 466.1638 / 440.0 * 1.0001);
    }
};

QTEST_APPLESS_MAIN(TestReferenceTone)
#include "tst_referencetone.moc"
