// The attacks of the analyser on synthetic sound: a note played again or
// starting out of silence shows a clear attack where it came in; a held note
// whose level swells, or whose pitch moves with a vibrato, shows none.

#include <QtTest>

#include "AttackTrack.h"
#include "NoteSegmenter.h"

#include <cmath>

namespace {

constexpr int RATE = 44100;

// A tone of four harmonics at `hz`, `seconds` long; gain(t) shapes its level
// and cents(t) its pitch, t from the tone's start.
void Tone(std::vector<double>& s, double hz, double seconds, const std::function<double(double)>& gain,
          const std::function<double(double)>& cents = [](double) { return 0.0; })
{
    double phase = 0;
    for (int i = 0; i < int(seconds * RATE); ++i) {
        const double t = double(i) / RATE;
        phase += 2 * M_PI * hz * std::pow(2.0, cents(t) / 1200) / RATE;
        double v = 0;
        for (int k = 1; k <= 4; ++k)
            v += 0.25 / k * std::sin(k * phase);
        s.push_back(0.3 * gain(t) * v);
    }
}

// A note's envelope: 15 ms to speak, then steady.
double Speak(double t)
{
    return std::min(1.0, t / 0.015);
}

struct Peak
{
    double attack = 0, at_s = 0;
};

// The strongest attack between from_s and to_s, and where it was dated.
Peak Strongest(const std::vector<double>& s, double from_s, double to_s)
{
    AttackTrack track(RATE);
    Peak best;
    for (size_t i = 0; i < s.size(); ++i) {
        track.push(s[i]);
        long long at = 0;
        const double a = track.take((long long)i + 1, at);
        const double t = (double(at) - track.frame() / 2.0) / RATE;
        if (at > 0 && t >= from_s && t <= to_s && a > best.attack) best = {a, t};
    }
    return best;
}

} // namespace

Q_DECLARE_METATYPE(std::vector<double>)

class TestAttackTrack : public QObject
{
    Q_OBJECT

private slots:
    void attacks_data()
    {
        QTest::addColumn<std::vector<double>>("sound");
        QTest::addColumn<double>("from_s"); // where to look
        QTest::addColumn<double>("to_s");
        QTest::addColumn<double>("onset_s"); // < 0: no attack there
        {
            std::vector<double> s(size_t(0.5 * RATE), 0.0);
            Tone(s, 440, 1.0, Speak);
            QTest::newRow("out of silence") << s << 0.3 << 1.2 << 0.5;
        }
        {
            // Played again: the old note's release (-20 dB in 40 ms) under the
            // new one, which starts at 1.0 s.
            std::vector<double> s;
            Tone(s, 440, 0.96, Speak);
            std::vector<double> release;
            Tone(release, 440, 0.3, [](double t) { return std::pow(10.0, -t / 0.04); });
            std::vector<double> again;
            Tone(again, 440, 1.0, Speak);
            const size_t at = s.size() + size_t(0.04 * RATE);
            s.resize(at + again.size(), 0.0);
            for (size_t i = 0; i < release.size(); ++i)
                s[at - size_t(0.04 * RATE) + i] += release[i];
            for (size_t i = 0; i < again.size(); ++i)
                s[at + i] += again[i];
            QTest::newRow("played again") << s << 0.5 << 1.5 << 1.0;
        }
        {
            // A swell: 15 dB down and back over 300 ms.
            std::vector<double> s;
            Tone(s, 220, 2.0, [](double t) {
                const double x = std::clamp((t - 0.8) / 0.3, 0.0, 1.0);
                return std::pow(10.0, -15.0 * std::sin(M_PI * x) / 20);
            });
            QTest::newRow("swell") << s << 0.3 << 1.7 << -1.0;
        }
        {
            std::vector<double> s;
            Tone(s, 660, 2.0, Speak, [](double t) { return 35 * std::sin(2 * M_PI * 5.5 * t); });
            QTest::newRow("vibrato") << s << 0.3 << 1.7 << -1.0;
        }
    }

    void attacks()
    {
        QFETCH(std::vector<double>, sound);
        QFETCH(double, from_s);
        QFETCH(double, to_s);
        QFETCH(double, onset_s);
        const Peak p = Strongest(sound, from_s, to_s);
        const QString got = QString("%1 at %2 s").arg(p.attack).arg(p.at_s);
        if (onset_s < 0) {
            QVERIFY2(p.attack < NoteSegmenter::SOFT_ATTACK, qPrintable(got));
            return;
        }
        QVERIFY2(p.attack >= NoteSegmenter::ATTACK_MIN, qPrintable(got));
        QVERIFY2(std::fabs(p.at_s - onset_s) <= 0.025, qPrintable(got));
    }
};

QTEST_GUILESS_MAIN(TestAttackTrack)
#include "tst_attacktrack.moc"
