// The string target: the nearest string with hysteresis, the locked string
// however far off the sound, and the target's pitch and name.

#include <QtTest>

#include "Music/TargetPolicy.h"
#include "PitchModelReset.h"

#include <cmath>

using namespace Music;

namespace {

// Semitones from A4: D4 -7, A3 -12, G3 -14, D3 -19, A2 -24, D2 -31.
const std::vector<InstrumentString> k_dadgad = {{-7, 0}, {-12, 0}, {-14, 0}, {-19, 0}, {-24, 0}, {-31, 0}};
// E4 -5, B3 -10, G3 -14, D3 -19, A2 -24, E2 -29.
const std::vector<InstrumentString> k_guitar = {{-5, 0}, {-10, 0}, {-14, 0}, {-19, 0}, {-24, 0}, {-29, 0}};

double G3()
{
    return 440.0 * std::exp2(-14 / 12.0); // 195.998 Hz
}

double Cents(double freq, double cents)
{
    return freq * std::exp2(cents / 1200.0);
}

} // namespace

class TestStringPolicy : public QObject
{
    Q_OBJECT

private slots:
    void init() { resetPitchModel(); }

    // DADGAD's strings 3 (G3) and 2 (A3) lie 200 cents apart. A sound c cents
    // above G3 is c from string 3 and 200 - c from string 2; the current string
    // stays while it is no more than 40 cents farther than the other.
    void hysteresis_data()
    {
        QTest::addColumn<double>("cents");
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("expected");
        QTest::newRow("90 cents, no string yet: G3") << 90.0 << 0 << 3;
        QTest::newRow("110 cents, no string yet: A3") << 110.0 << 0 << 2;
        QTest::newRow("110 cents from G3: kept (110 <= 90 + 40)") << 110.0 << 3 << 3;
        QTest::newRow("119 cents from G3: kept (119 <= 81 + 40)") << 119.0 << 3 << 3;
        QTest::newRow("121 cents from G3: A3 (121 > 79 + 40)") << 121.0 << 3 << 2;
        QTest::newRow("81 cents from A3: kept (119 <= 81 + 40)") << 81.0 << 2 << 2;
        QTest::newRow("79 cents from A3: G3 (121 > 79 + 40)") << 79.0 << 2 << 3;
        QTest::newRow("in tune on G3 with A3 current") << 0.0 << 2 << 3;
        QTest::newRow("a current string that is not one") << 110.0 << 7 << 2;
    }
    void hysteresis()
    {
        QFETCH(double, cents);
        QFETCH(int, current);
        QFETCH(int, expected);
        const StringPolicy policy(k_dadgad);
        QCOMPARE(policy.stringFor(Cents(G3(), cents), current), expected);
    }

    // A sound wavering 15 cents either side of the point halfway between two
    // strings: the nearest string alone flips between them, the policy
    // followed from one of them keeps it.
    void noFlickerBetweenTwoStrings()
    {
        const StringPolicy policy(k_dadgad);
        Target target;
        policy.noteTarget(Cents(G3(), 95.0), target);
        QCOMPARE(target.string, 3);
        int flips = 0, nearest = 3;
        for (int k = 0; k < 100; ++k) {
            const double freq = Cents(G3(), 100.0 + 15.0 * std::sin(0.7 * k));
            const int n = policy.stringFor(freq, 0);
            flips += n != nearest;
            nearest = n;
            policy.followTarget(freq, target);
            QCOMPARE(target.string, 3);
        }
        QVERIFY(flips >= 10);
        // Once the sound is clearly on the other string, it is found.
        QVERIFY(policy.followTarget(Cents(G3(), 195.0), target));
        QCOMPARE(target.string, 2);
        QCOMPARE(target.name, std::string("2 A3"));
    }

    // The unisons of a 12-string guitar: the first of the pair, or the one
    // already found.
    void unisons()
    {
        const StringPolicy policy({{-5, 0}, {-5, 0}, {-10, 0}});
        QCOMPARE(policy.stringFor(329.63, 0), 1);
        QCOMPARE(policy.stringFor(329.63, 2), 2);
        QCOMPARE(policy.stringFor(0.0, 0), 0);
        QCOMPARE(policy.stringFor(NAN, 1), 0);
        QCOMPARE(StringPolicy().stringFor(329.63, 0), 0);
    }

    // A locked string is the target of any sound: string 6 (E2, 82.4069 Hz =
    // 440 * 2^(-29/12)) for a sound at A2, five semitones above it, and for one
    // three semitones below it; unlocked, A2 is string 5.
    void lock()
    {
        StringPolicy policy(k_guitar);
        const double e2 = 440.0 * std::exp2(-29 / 12.0);
        Target target;
        policy.noteTarget(110.0, target);
        QCOMPARE(target.string, 5);
        policy.lock(6);
        QCOMPARE(policy.locked(), 6);
        for (double freq : {110.0, Cents(e2, -300.0), e2}) {
            policy.noteTarget(freq, target);
            QCOMPARE(target.string, 6);
            QCOMPARE(target.name, std::string("6 E2"));
            QCOMPARE(target.semitone, -29);
            QVERIFY(std::fabs(target.freq - e2) < 1e-9);
        }
        // Locking during a note renames its target at the next cycle.
        policy.lock(0);
        policy.noteTarget(110.0, target);
        QCOMPARE(target.string, 5);
        policy.lock(1);
        QVERIFY(policy.followTarget(110.0, target));
        QCOMPARE(target.name, std::string("1 E4"));
        // No string 7 on this guitar; new strings unlock.
        policy.lock(7);
        QCOMPARE(policy.locked(), 0);
        policy.lock(2);
        policy.setStrings(k_dadgad);
        QCOMPARE(policy.locked(), 0);
    }

    // The target is the string's note in the temperament plus its offset:
    // E4 = 329.6276 Hz, 5 cents up: 329.6276 * 2^(5/1200) = 330.5804 Hz.
    void offsetAndReference()
    {
        const StringPolicy policy({{-5, 5.0}, {-10, -12.5}});
        Target target;
        policy.noteTarget(330.0, target);
        QCOMPARE(target.string, 1);
        QVERIFY(std::fabs(target.freq - 330.5804) < 1e-3);
        QCOMPARE(target.name, std::string("1 E4+5"));
        QCOMPARE(target.semitone, -5);
        policy.noteTarget(245.0, target);
        QCOMPARE(target.name, std::string("2 B3-12.5"));
        // A4 at 442 Hz moves every string with it: E4 = 442 * 2^(-5/12) = 331.126 Hz.
        SetAFreq(442.0);
        policy.noteTarget(330.0, target);
        QVERIFY(std::fabs(target.freq - 331.1262 * std::exp2(5.0 / 1200.0)) < 1e-3);
    }

    // Without strings the policy is the temperament's nearest note.
    void noStrings()
    {
        const StringPolicy policy;
        Target target;
        policy.noteTarget(440.0, target);
        QCOMPARE(target.name, std::string("A4"));
        QCOMPARE(target.string, 0);
        QVERIFY(!policy.followTarget(440.0, target));
    }
};

QTEST_APPLESS_MAIN(TestStringPolicy)
#include "tst_stringpolicy.moc"
