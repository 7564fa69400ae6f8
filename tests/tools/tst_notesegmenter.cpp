// The analyser's note segmentation on synthetic pitch tracks whose notes,
// onsets, vibrato and glides are known. Each track is what an analysis window
// of 93 ms (a Hann window) sees every 20 ms: the level is the notes' amplitudes
// weighted by the share of the window each fills, and the pitch is that of the
// note filling most of it, read at the window's middle.

#include <QtTest>

#include "NoteSegmenter.h"

#include <array>
#include <cmath>

namespace {

constexpr double W = 0.093, PERIOD = 0.02;

struct Played
{
    double start = 0, end = 0;
    double midi = 69;
    double level_db = -20;
    double vibrato_cents = 0, vibrato_hz = 0; // peak to peak
    double glide_s = 0;                       // reached from the previous note's pitch over this time
    double drift_cents = 0;                   // from start to end, linearly
    // A dip of the level (a bow change, a breath): at, for how long, how deep;
    // again every dip_every seconds when that is set (a tone that beats).
    double dip_at = -1, dip_s = 0, dip_db = 0, dip_every = 0;
    // With the attacks measured: the attack at the note's onset, and the one
    // where the level comes back after each dip (a note played again brings a
    // burst of new partials, a swell none).
    double attack = 8, dip_attack = 0;
};

// The attack a track shows between the peaks of the sound (the wobble of the
// partials of a held note).
constexpr double BACKGROUND_ATTACK = 0.3;

// Share of a Hann window of W seconds held by its first x seconds.
double Cumulative(double x)
{
    x = std::clamp(x, 0.0, W);
    return x / W - std::sin(2 * M_PI * x / W) / (2 * M_PI);
}

double PitchAt(const std::vector<Played>& notes, size_t k, double t)
{
    const Played& n = notes[k];
    t = std::clamp(t, n.start, n.end);
    double p = n.midi + n.drift_cents / 100 * (t - n.start) / (n.end - n.start);
    if (n.vibrato_cents > 0) p += n.vibrato_cents / 200 * std::sin(2 * M_PI * n.vibrato_hz * (t - n.start));
    if (n.glide_s > 0 && k > 0 && t < n.start + n.glide_s) {
        const double from = notes[k - 1].midi;
        p = from + (n.midi - from) * (t - n.start) / n.glide_s;
    }
    return p;
}

// With `attacks`, each cycle also carries the strongest attack of the sound
// it drained (the cycle's last PERIOD seconds), dated where it came.
std::vector<TrackFrame> Track(const std::vector<Played>& notes, bool attacks = false)
{
    std::vector<std::pair<double, double>> cues; // (time, attack)
    for (const Played& n : notes) {
        cues.emplace_back(n.start, n.attack);
        for (double at = n.dip_at; at >= 0 && at < n.end && n.dip_attack > 0; at += n.dip_every) {
            cues.emplace_back(at + n.dip_s, n.dip_attack);
            if (n.dip_every <= 0) break;
        }
    }
    std::vector<TrackFrame> track;
    const double last = notes.back().end + 0.3;
    for (double t = PERIOD; t <= last; t += PERIOD) {
        double amplitude = 0, best = 0;
        size_t loudest = 0;
        for (size_t k = 0; k < notes.size(); ++k) {
            const Played& n = notes[k];
            const double from = t - W;
            // The note's sound in pieces of one level each: before, in and
            // after each dip.
            std::vector<std::array<double, 3>> pieces;
            double from_s = n.start;
            for (double at = n.dip_at; at >= 0 && at < n.end; at += n.dip_every) {
                pieces.push_back({from_s, at, n.level_db});
                pieces.push_back({at, std::min(at + n.dip_s, n.end), n.level_db - n.dip_db});
                from_s = std::min(at + n.dip_s, n.end);
                if (n.dip_every <= 0) break;
            }
            pieces.push_back({from_s, n.end, n.level_db});
            double a = 0;
            for (const auto& [p0, p1, db] : pieces) {
                const double share = Cumulative(std::min(p1, t) - from) - Cumulative(std::max(p0, from) - from);
                if (share > 0) a += std::pow(10.0, db / 20) * share;
            }
            if (a <= 0) continue;
            amplitude += a;
            if (a > best) {
                best = a;
                loudest = k;
            }
        }
        TrackFrame f;
        f.time_s = t;
        f.threshold_db = -60;
        f.has_level = amplitude > 0;
        f.level_db = f.has_level ? 20 * std::log10(amplitude) : 0;
        if (f.has_level && f.level_db > f.threshold_db && best > 0.6 * amplitude)
            f.freq_hz = f.detected_hz = 440.0 * std::pow(2.0, (PitchAt(notes, loudest, t - W / 2) - 69) / 12);
        if (attacks) {
            f.attack = f.has_level ? BACKGROUND_ATTACK : 0.0;
            f.attack_s = t - PERIOD / 2;
            for (const auto& [at, a] : cues)
                if (at > t - PERIOD && at <= t && a > f.attack) {
                    f.attack = a;
                    f.attack_s = at;
                }
        }
        track.push_back(f);
    }
    return track;
}

NoteTarget Nearest(double freq)
{
    const double midi = std::round(69 + 12 * std::log2(freq / 440.0));
    return {440.0 * std::pow(2.0, (midi - 69) / 12), "n" + std::to_string(int(midi))};
}

std::vector<PlayedNote> Notes(const std::vector<Played>& played)
{
    return NoteSegmenter({PERIOD, W}).notes(Track(played), Nearest);
}

Played Note(double start, double end, double midi)
{
    Played p;
    p.start = start;
    p.end = end;
    p.midi = midi;
    return p;
}

Played Dipped(Played p, double at, double seconds, double db, double every = 0)
{
    p.dip_at = at;
    p.dip_s = seconds;
    p.dip_db = db;
    p.dip_every = every;
    return p;
}

// The same dip with an attack where the level comes back.
Played Attacked(Played p, double at, double seconds, double db, double attack, double every = 0)
{
    p = Dipped(p, at, seconds, db, every);
    p.dip_attack = attack;
    return p;
}

} // namespace

Q_DECLARE_METATYPE(std::vector<Played>)

class TestNoteSegmenter : public QObject
{
    Q_OBJECT

private slots:
    // Notes found, and their onsets within 25 ms (the cycle is 20 ms).
    void onsets_data()
    {
        QTest::addColumn<std::vector<Played>>("played");
        QTest::addColumn<QVector<int>>("notes"); // MIDI numbers, in order
        QTest::addColumn<QVector<double>>("onsets");

        QTest::newRow("legato scale") << std::vector<Played>{Note(0.2, 0.7, 60), Note(0.7, 1.2, 62),
                                                             Note(1.2, 1.7, 64), Note(1.7, 2.4, 65)}
                                      << QVector<int>{60, 62, 64, 65} << QVector<double>{0.2, 0.7, 1.2, 1.7};
        QTest::newRow("detached") << std::vector<Played>{Note(0.3, 0.6, 69), Note(0.8, 1.1, 67),
                                                         Note(1.35, 2.0, 72)}
                                  << QVector<int>{69, 67, 72} << QVector<double>{0.3, 0.8, 1.35};
        QTest::newRow("semitone apart, legato")
            << std::vector<Played>{Note(0.1, 0.5, 69), Note(0.5, 0.9, 70), Note(0.9, 1.3, 69)}
            << QVector<int>{69, 70, 69} << QVector<double>{0.1, 0.5, 0.9};
        {
            // A quiet note after a loud one still starts where it starts.
            Played loud = Note(0.2, 1.0, 57), quiet = Note(1.0, 1.8, 59);
            loud.level_db = -10;
            quiet.level_db = -40;
            QTest::newRow("quiet after loud") << std::vector<Played>{loud, quiet} << QVector<int>{57, 59}
                                              << QVector<double>{0.2, 1.0};
        }
        {
            Played a = Note(0.2, 1.0, 69), b = Note(1.2, 2.0, 69);
            QTest::newRow("repeated after a gap") << std::vector<Played>{a, b} << QVector<int>{69, 69}
                                                  << QVector<double>{0.2, 1.2};
        }
        // Tongued again: the level falls 20 dB for 60 ms and comes back.
        QTest::newRow("repeated with a new attack")
            << std::vector<Played>{Dipped(Note(0.2, 2.0, 69), 1.0, 0.06, 20)} << QVector<int>{69, 69}
            << QVector<double>{0.2, 1.06};
        // A bow change: the level dips 6 dB for 80 ms; one note.
        QTest::newRow("bow change") << std::vector<Played>{Dipped(Note(0.2, 2.5, 69), 1.2, 0.08, 6)}
                                    << QVector<int>{69} << QVector<double>{0.2};
        // Tongued again more softly: 100 ms at 10 dB under the note (the
        // window, 93 ms, sees the whole dip); two notes.
        QTest::newRow("repeated with a softer attack")
            << std::vector<Played>{Dipped(Note(0.2, 2.0, 69), 1.0, 0.1, 10)} << QVector<int>{69, 69}
            << QVector<double>{0.2, 1.1};
        // A sampled tone that beats: the same dip every 0.4 s is its
        // envelope, not an attack; one note.
        QTest::newRow("beating tone") << std::vector<Played>{Dipped(Note(0.2, 3.0, 69), 0.6, 0.1, 12, 0.4)}
                                      << QVector<int>{69} << QVector<double>{0.2};
        {
            // Wide vibrato, 90 cents peak to peak: one note.
            Played a = Note(0.25, 3.25, 69);
            a.vibrato_cents = 90;
            a.vibrato_hz = 5.5;
            QTest::newRow("wide vibrato") << std::vector<Played>{a} << QVector<int>{69} << QVector<double>{0.25};
        }
        {
            // A glide of 120 ms up a major third: the new note is dated at
            // the glide's middle, within 60 ms (half the glide) either way.
            Played b = Note(0.8, 1.6, 64);
            b.glide_s = 0.12;
            QTest::newRow("glide") << std::vector<Played>{Note(0.2, 0.8, 60), b} << QVector<int>{60, 64}
                                   << QVector<double>{0.2, 0.86};
        }
    }

    void onsets()
    {
        QFETCH(std::vector<Played>, played);
        QFETCH(QVector<int>, notes);
        QFETCH(QVector<double>, onsets);
        const std::vector<PlayedNote> found = Notes(played);
        QString got;
        for (const PlayedNote& n : found)
            got += QString("%1@%2 ").arg(QString::fromStdString(n.target.name)).arg(n.start_s, 0, 'f', 3);
        QCOMPARE(int(found.size()), notes.size());
        const bool glide = QTest::currentDataTag() == QLatin1String("glide");
        for (int k = 0; k < notes.size(); ++k) {
            QCOMPARE(QString::fromStdString(found[size_t(k)].target.name), QString("n%1").arg(notes[k]));
            QVERIFY2(std::fabs(found[size_t(k)].start_s - onsets[k]) <= (glide && k ? 0.06 : 0.025),
                     qPrintable(got));
        }
        // Each note lasts until the next one starts, or stops before it.
        for (size_t k = 0; k + 1 < found.size(); ++k)
            QVERIFY2(found[k].start_s + found[k].duration_s <= found[k + 1].start_s + 1e-9, qPrintable(got));
    }

    // With the attacks measured, a new attack on the same pitch is told by
    // the attack with the level, not by the level alone: notes found and
    // their onsets within 10 ms (the attack is dated finer than the cycle).
    void attacks_data()
    {
        QTest::addColumn<std::vector<Played>>("played");
        QTest::addColumn<QVector<double>>("onsets");

        // A swell of 15 dB over 150 ms with no attack (a horn's sample):
        // one note, where the level alone would take a new attack.
        QTest::newRow("swell without attack")
            << std::vector<Played>{Attacked(Note(0.2, 2.4, 57), 1.0, 0.15, 15, 0.8)} << QVector<double>{0.2};
        // Tongued again with the old note's release filling the gap: the
        // level only dips 5 dB, the attack is clear.
        QTest::newRow("attack with a shallow dip")
            << std::vector<Played>{Attacked(Note(0.2, 2.0, 69), 1.0, 0.06, 5, 6)} << QVector<double>{0.2, 1.06};
        // A sampled horn's or violin's second burst a few tenths into the
        // note, out of a dip too shallow to be quick: the same note.
        QTest::newRow("second burst of a sample")
            << std::vector<Played>{Attacked(Note(0.2, 2.0, 68), 0.5, 0.06, 8, 3.3)} << QVector<double>{0.2};
        // A soft attack counts out of a quick deep dip...
        QTest::newRow("soft attack, quick dip")
            << std::vector<Played>{Attacked(Note(0.2, 2.0, 69), 1.0, 0.06, 12, 2)} << QVector<double>{0.2, 1.06};
        // ... not at the end of a slow one.
        QTest::newRow("soft attack, slow dip")
            << std::vector<Played>{Attacked(Note(0.2, 2.0, 69), 0.8, 0.3, 12, 2)} << QVector<double>{0.2};
        // A run of repeated notes played alike, each out of a quick dip:
        // each attack stands out of the note's own, not of the others'.
        QTest::newRow("four repeated notes")
            << std::vector<Played>{Attacked(Note(0.2, 2.2, 64), 0.7, 0.06, 12, 6, 0.5)}
            << QVector<double>{0.2, 0.76, 1.26, 1.76};
        // A beating tone whose dips each bring a small attack: its envelope.
        QTest::newRow("beating tone with small attacks")
            << std::vector<Played>{Attacked(Note(0.2, 3.0, 69), 0.6, 0.1, 12, 1, 0.4)} << QVector<double>{0.2};
        {
            // The pitch lost for 0.2 s in a dip of a note that keeps sounding
            // (a quiet horn under the threshold of the pitch), no attack: one note.
            Played a = Attacked(Note(0.2, 2.5, 55), 1.2, 0.2, 20, 0.5);
            a.level_db = -40;
            QTest::newRow("pitch lost in a dip") << std::vector<Played>{a} << QVector<double>{0.2};
        }
        {
            // A legato change whose attack comes 60 ms before the window
            // shows the new pitch: dated by the attack, and the old note is
            // not split by the new note's attack.
            Played b = Note(1.0, 1.8, 64);
            b.glide_s = 0.06;
            QTest::newRow("legato, dated by the attack")
                << std::vector<Played>{Note(0.2, 1.0, 60), b} << QVector<double>{0.2, 1.0};
        }
    }

    void attacks()
    {
        QFETCH(std::vector<Played>, played);
        QFETCH(QVector<double>, onsets);
        const std::vector<PlayedNote> found = NoteSegmenter({PERIOD, W}).notes(Track(played, true), Nearest);
        QString got;
        for (const PlayedNote& n : found)
            got += QString("%1@%2 ").arg(QString::fromStdString(n.target.name)).arg(n.start_s, 0, 'f', 3);
        QVERIFY2(int(found.size()) == onsets.size(), qPrintable(got));
        for (int k = 0; k < onsets.size(); ++k) {
            QVERIFY2(std::fabs(found[size_t(k)].start_s - onsets[k]) <= 0.01, qPrintable(got));
            // The note sounding at that onset.
            const Played& p = *std::find_if(played.rbegin(), played.rend(),
                                            [&](const Played& n) { return n.start <= onsets[k] + 1e-9; });
            QCOMPARE(found[size_t(k)].target.name, "n" + std::to_string(int(p.midi)));
        }
    }

    // Vibrato: extent peak to peak and rate, or none.
    void vibrato_data()
    {
        QTest::addColumn<double>("cents");
        QTest::addColumn<double>("hz");
        QTest::newRow("none") << 0.0 << 0.0;
        QTest::newRow("narrow, 5 Hz") << 20.0 << 5.0;
        QTest::newRow("violin, 6 Hz") << 50.0 << 6.0;
        QTest::newRow("slow and wide") << 80.0 << 4.0;
    }

    void vibrato()
    {
        QFETCH(double, cents);
        QFETCH(double, hz);
        Played a = Note(0.2, 2.7, 69);
        a.vibrato_cents = cents;
        a.vibrato_hz = hz;
        const std::vector<PlayedNote> found = Notes({a});
        QCOMPARE(int(found.size()), 1);
        const PlayedNote& n = found[0];
        if (cents == 0) {
            QCOMPARE(n.vibrato_cents, 0.0);
            QCOMPARE(n.vibrato_hz, 0.0);
            QVERIFY(std::fabs(n.median_error_cents) < 0.01);
            return;
        }
        QVERIFY2(std::fabs(n.vibrato_hz - hz) < 0.1 * hz, qPrintable(QString::number(n.vibrato_hz)));
        // The track samples the pitch every 20 ms: the peaks fall between two
        // samples, a little short of the extent.
        QVERIFY2(n.vibrato_cents > 0.8 * cents && n.vibrato_cents <= cents * 1.01,
                 qPrintable(QString::number(n.vibrato_cents)));
        QVERIFY2(std::fabs(n.mean_error_cents) < 0.1 * cents,
                 qPrintable(QString::number(n.mean_error_cents)));
    }

    // A note that goes from 12 cents flat to 12 cents sharp: the last third
    // against the first is 2/3 of the way, 16 cents; a slide is no vibrato.
    void drift()
    {
        Played a = Note(0.2, 2.0, 69);
        a.midi = 69 - 0.12;
        a.drift_cents = 24;
        const std::vector<PlayedNote> found = Notes({a});
        QCOMPARE(int(found.size()), 1);
        QVERIFY2(std::fabs(found[0].drift_cents - 16) < 1.5,
                 qPrintable(QString::number(found[0].drift_cents)));
        QCOMPARE(found[0].vibrato_hz, 0.0);
        QVERIFY(std::fabs(found[0].median_error_cents) < 1.5);
    }

    // Two notes an octave and a half apart, joined legato, whose mixture reads
    // for a few cycles as a note far under both (their common subharmonic).
    void mixtureIsNoNote()
    {
        std::vector<TrackFrame> track = Track({Note(0.2, 1.0, 62), Note(1.0, 1.8, 64)});
        for (TrackFrame& f : track)
            if (f.time_s > 1.03 && f.time_s < 1.11)
                f.freq_hz = f.detected_hz = 440.0 * std::pow(2.0, (45 - 69) / 12.0);
        const std::vector<PlayedNote> found = NoteSegmenter({PERIOD, W}).notes(track, Nearest);
        QCOMPARE(int(found.size()), 2);
        QCOMPARE(found[1].target.name, std::string("n64"));
    }

    // The first 0.12 s of a legato note read one octave (then two) low, as
    // the detector may at an attack: still two notes, the second from its onset.
    void attackReadLow_data()
    {
        QTest::addColumn<int>("octaves");
        QTest::newRow("one octave") << 1;
        QTest::newRow("two octaves") << 2;
    }

    void attackReadLow()
    {
        QFETCH(int, octaves);
        std::vector<TrackFrame> track = Track({Note(0.2, 1.0, 60), Note(1.0, 1.8, 67)});
        for (TrackFrame& f : track)
            if (f.time_s > 1.04 && f.time_s < 1.17) f.freq_hz = f.detected_hz /= std::pow(2.0, octaves);
        const std::vector<PlayedNote> found = NoteSegmenter({PERIOD, W}).notes(track, Nearest);
        QCOMPARE(int(found.size()), 2);
        QCOMPARE(found[1].target.name, std::string("n67"));
        QVERIFY2(std::fabs(found[1].start_s - 1.0) <= 0.025, qPrintable(QString::number(found[1].start_s)));
    }

    // An octave slip of two cycles inside a held note changes nothing.
    void strayEstimates()
    {
        std::vector<TrackFrame> track = Track({Note(0.2, 1.5, 69)});
        track[40].freq_hz = track[41].freq_hz = 220.0;
        const std::vector<PlayedNote> found = NoteSegmenter({PERIOD, W}).notes(track, Nearest);
        QCOMPARE(int(found.size()), 1);
        QVERIFY(std::fabs(found[0].median_hz - 440.0) < 1e-6);
        QCOMPARE(found[0].spread_cents, 0.0);
    }

    void silenceHasNoNote()
    {
        std::vector<TrackFrame> track(100);
        for (size_t i = 0; i < track.size(); ++i)
            track[i].time_s = PERIOD * double(i + 1);
        QVERIFY(NoteSegmenter({PERIOD, W}).notes(track, Nearest).empty());
        QVERIFY(NoteSegmenter({PERIOD, W}).notes({}, Nearest).empty());
    }
};

QTEST_GUILESS_MAIN(TestNoteSegmenter)
#include "tst_notesegmenter.moc"
