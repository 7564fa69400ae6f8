#include "NoteSegmenter.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

double Semitones(double hz)
{
    return hz > 0 ? 12.0 * std::log2(hz / 440.0) : NaN;
}

double Median(std::vector<double> v)
{
    return NoteQuantile(std::move(v), 0.5);
}

} // namespace

double NoteQuantile(std::vector<double> v, double q)
{
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    const double pos = q * double(v.size() - 1);
    const size_t i = size_t(pos);
    const double frac = pos - double(i);
    return i + 1 < v.size() ? v[i] * (1 - frac) + v[i + 1] * frac : v[i];
}

double NoteSegmenter::windowShare(double x) const
{
    const double w = m_s.window_s;
    if (w <= 0 || x >= w) return 1.0;
    if (x <= 0) return 0.0;
    // The integral of sin^2(pi u / w) from 0 to x, over its whole, w / 2.
    return x / w - std::sin(2.0 * M_PI * x / w) / (2.0 * M_PI);
}

double NoteSegmenter::windowSpan(double share) const
{
    // windowShare increases from 0 to 1 over the window: bisection.
    double lo = 0, hi = std::max(m_s.window_s, 0.0);
    for (int k = 0; k < 40; ++k) {
        const double mid = (lo + hi) / 2;
        (windowShare(mid) < share ? lo : hi) = mid;
    }
    return (lo + hi) / 2;
}

double NoteSegmenter::levelOnset(const std::vector<TrackFrame>& track, int from, int first) const
{
    // The note's level: the loudest of its first fifth of a second.
    const int n = int(track.size());
    double peak = -std::numeric_limits<double>::infinity();
    for (int i = first; i < n && track[size_t(i)].time_s <= track[size_t(first)].time_s + 0.2; ++i)
        if (track[size_t(i)].has_level) peak = std::max(peak, track[size_t(i)].level_db);
    // The quietest point before it, back to `from`: where the note came in.
    int dip = first;
    double low = std::numeric_limits<double>::infinity();
    for (int i = first; i >= from; --i) {
        const double l = track[size_t(i)].has_level ? track[size_t(i)].level_db : -HUGE_VAL;
        if (l < low) {
            low = l;
            dip = i;
        }
    }
    // The first frame after it that is within ONSET_DB of the note's level (or
    // clearly above the dip when the dip was shallower): the share of the
    // window the note fills there says how long ago it began.
    const double mark = std::max(peak - ONSET_DB, low + 3.0);
    for (int i = dip; i < n; ++i) {
        const TrackFrame& f = track[size_t(i)];
        if (!f.has_level || f.level_db < mark) continue;
        const double share = std::pow(10.0, (std::min(f.level_db, peak) - peak) / 20.0);
        return f.time_s - windowSpan(share);
    }
    return track[size_t(first)].time_s - m_s.window_s / 2;
}

double NoteSegmenter::levelEnd(const std::vector<TrackFrame>& track, int first, int last) const
{
    auto level = [&](int i) { return track[size_t(i)].has_level ? track[size_t(i)].level_db : -HUGE_VAL; };
    double peak = -HUGE_VAL;
    for (int i = first; i <= last; ++i)
        peak = std::max(peak, level(i));
    int loud = last;
    while (loud > first && level(loud) < peak - ONSET_DB)
        --loud;
    // The share of the window the note still filled in its last loud cycle.
    const double share = std::pow(10.0, (std::min(level(loud), peak) - peak) / 20.0);
    const double end = track[size_t(loud)].time_s - m_s.window_s + windowSpan(share);
    return std::min(end, track[size_t(last)].time_s);
}

std::vector<NoteSegmenter::Segment> NoteSegmenter::segments(const std::vector<TrackFrame>& track) const
{
    const int n = int(track.size());
    std::vector<double> pitch(track.size());
    for (int i = 0; i < n; ++i) {
        const TrackFrame& f = track[size_t(i)];
        pitch[size_t(i)] = Semitones(f.freq_hz > 0 ? f.freq_hz : f.detected_hz);
    }
    auto pitched = [&](int i) { return std::isfinite(pitch[size_t(i)]); };
    auto time = [&](int i) { return track[size_t(i)].time_s; };
    auto level = [&](int i) { return track[size_t(i)].has_level ? track[size_t(i)].level_db : -HUGE_VAL; };

    // Whether STEADY_CYCLES pitched cycles from i agree on one pitch; which.
    auto steadyFrom = [&](int i, double& centre) {
        std::vector<double> p;
        for (int k = i; k < n && int(p.size()) < STEADY_CYCLES; ++k) {
            if (!pitched(k)) return false;
            p.push_back(pitch[size_t(k)]);
        }
        if (int(p.size()) < STEADY_CYCLES) return false;
        centre = Median(p);
        for (double v : p)
            if (std::fabs(v - centre) > NEW_PITCH_ST / 2) return false;
        return true;
    };

    // Pass 1: stretches of one pitch. How each began: after silence or a gap,
    // or at a change of pitch from the stretch before.
    struct Stretch
    {
        int first = 0, last = 0;
        bool after_change = false;
        std::vector<double> pitches;
        double centre() const { return Median(pitches); }
    };
    std::vector<Stretch> stretches;
    bool open = false;
    for (int i = 0; i < n; ++i) {
        if (!pitched(i)) {
            if (open && time(i) - time(stretches.back().last) >= GAP_S) open = false;
            continue;
        }
        double centre = 0;
        if (!open) {
            if (!steadyFrom(i, centre)) continue;
            stretches.push_back({i, i, false, {pitch[size_t(i)]}});
            open = true;
            continue;
        }
        Stretch& s = stretches.back();
        const double c = s.centre();
        if (std::fabs(pitch[size_t(i)] - c) < NEW_PITCH_ST) {
            s.last = i;
            s.pitches.push_back(pitch[size_t(i)]);
        } else if (steadyFrom(i, centre) && std::fabs(centre - c) >= NEW_PITCH_ST) {
            stretches.push_back({i, i, true, {pitch[size_t(i)]}});
        }
        // Otherwise a stray estimate (an octave slip, two notes mixed at a
        // change): it belongs to no note.
    }

    // Two notes sounding together at a legato change can pass for a short
    // note far under both (their common subharmonic): no note was played there.
    for (size_t k = 1; k + 1 < stretches.size();) {
        const Stretch& s = stretches[k];
        const double c = s.centre();
        if (s.after_change && stretches[k + 1].after_change && time(s.last) - time(s.first) < MIXTURE_S &&
            stretches[k - 1].centre() - c >= 11.5 && stretches[k + 1].centre() - c >= 11.5) {
            stretches[k + 1].after_change = true;
            stretches.erase(stretches.begin() + long(k));
        } else {
            ++k;
        }
    }

    // The detector may read the first moment of a note one or two octaves
    // low (its attack holds a subharmonic): a short stretch a whole number of
    // octaves under the note that follows it without a gap is that note.
    for (size_t k = 0; k + 1 < stretches.size();) {
        Stretch& s = stretches[k];
        Stretch& next = stretches[k + 1];
        const double under = next.centre() - s.centre();
        const double octaves = std::round(under / 12.0);
        if (next.after_change && time(s.last) - time(s.first) < OCTAVE_SLIP_S && octaves >= 1 &&
            octaves <= 2 && std::fabs(under - 12.0 * octaves) < NEW_PITCH_ST) {
            next.first = s.first;
            next.after_change = s.after_change;
            stretches.erase(stretches.begin() + long(k));
        } else {
            ++k;
        }
    }

    // With the attacks measured, a gap in the pitch on a note that keeps
    // sounding (a quiet horn whose level swells and dips under the threshold
    // of the pitch) is no new note by itself: the stretches on either side are
    // joined, and pass 2 splits them again where a new attack came.
    const bool has_attacks =
        std::any_of(track.begin(), track.end(), [](const TrackFrame& f) { return f.attack >= 0; });
    auto attack = [&](int i) { return std::max(0.0, track[size_t(i)].attack); };
    if (has_attacks) {
        for (size_t k = 0; k + 1 < stretches.size();) {
            Stretch& s = stretches[k];
            const Stretch& next = stretches[k + 1];
            double peak = -HUGE_VAL, low = HUGE_VAL;
            for (int i = s.first; i <= next.last; ++i)
                peak = std::max(peak, level(i));
            for (int i = s.last + 1; i < next.first; ++i)
                low = std::min(low, level(i));
            if (!next.after_change && std::fabs(next.centre() - s.centre()) < NEW_PITCH_ST / 2 &&
                time(next.first) - time(s.last) <= BRIDGE_S && low >= peak - BRIDGE_DB) {
                for (int i = s.last + 1; i <= next.last; ++i)
                    if (pitched(i)) s.pitches.push_back(pitch[size_t(i)]);
                s.last = next.last;
                stretches.erase(stretches.begin() + long(k + 1));
            } else {
                ++k;
            }
        }
    }

    // Pass 2: a stretch with a clear new attack inside is two notes: the
    // level falls well under what it was a moment before, then climbs again.
    // (A slow diminuendo never falls that far within the moment; a bow change
    // or a breath only dents the level.)
    std::vector<Stretch> split;
    auto keep = [&](int first, int last, bool after_change) {
        Stretch part{first, last, after_change, {}};
        for (int k = first; k <= last; ++k)
            if (pitched(k)) part.pitches.push_back(pitch[size_t(k)]);
        if (!part.pitches.empty()) split.push_back(part);
    };
    // How far the level at cycle i has fallen under its highest of the
    // moment before, counting from cycle `from`.
    auto fall = [&](int from, int i) {
        double before = -HUGE_VAL;
        for (int k = i - 1; k >= from && time(k) >= time(i) - ATTACK_S; --k)
            before = std::max(before, level(k));
        return before - level(i);
    };
    // With the attacks measured: a new attack on the same pitch is a burst of
    // new partials well above the note's own (its swells, its vibrato, the
    // loop of a sample) in the moment around, where the level dips first or
    // climbs after. A swell or a dip of the level without one is the same note.
    auto splitByAttacks = [&](int from, int last, bool after_change) {
        // The local peaks of the attack inside the stretch, past its own onset
        // and short of the next note's (whose pitch shows only once it fills
        // half the window).
        std::vector<int> peaks;
        for (int i = from + 1; i < last; ++i)
            if (attack(i) >= ATTACK_FLOOR && attack(i) >= attack(i - 1) && attack(i) > attack(i + 1) &&
                time(i) > time(from) + OWN_DIP_APART_S && time(i) < time(last) - m_s.window_s / 2)
                peaks.push_back(i);
        // A softer attack counts where the level falls and climbs again
        // within a moment, as a note tongued or bowed again does.
        auto quickDip = [&](int dip) {
            double before = -HUGE_VAL, after = -HUGE_VAL;
            for (int k = dip - 1; k >= from && time(k) >= time(dip) - QUICK_S; --k)
                before = std::max(before, level(k));
            for (int k = dip + 1; k <= last && time(k) <= time(dip) + QUICK_S; ++k)
                after = std::max(after, level(k));
            return before - level(dip) >= QUICK_FALL_DB && after - level(dip) >= QUICK_RISE_DB;
        };
        // Where the level dips around a peak: where a new note came in; -1
        // when it does not dip.
        auto dipAt = [&](int i) {
            int dip = i;
            for (int k = std::max(from + 1, i - 3); k <= std::min(last, i + 2); ++k)
                if (level(k) < level(dip)) dip = k;
            double before = -HUGE_VAL, after = -HUGE_VAL;
            for (int k = dip - 1; k >= from && time(k) >= time(dip) - ATTACK_S; --k)
                before = std::max(before, level(k));
            for (int k = dip + 1; k <= last && time(k) <= time(dip) + ATTACK_S; ++k)
                after = std::max(after, level(k));
            return before - level(dip) >= SOFT_DIP_DB || after - level(dip) >= SOFT_DIP_DB ? dip : -1;
        };
        // The strongest first: a new attack stands out of the note's own
        // peaks, not of the other new attacks of a run of repeated notes.
        std::vector<int> order = peaks;
        std::sort(order.begin(), order.end(), [&](int a, int b) { return attack(a) > attack(b); });
        std::vector<int> taken, dips;
        auto isTaken = [&](int k) { return std::find(taken.begin(), taken.end(), k) != taken.end(); };
        for (int i : order) {
            if (attack(i) < SOFT_ATTACK) break;
            const int dip = dipAt(i);
            if (dip < 0 || (attack(i) < ATTACK_MIN && !quickDip(dip))) continue;
            // The part after the split holds the note's pitch for a while: an
            // attack near the end of the stretch is the next note's, whose pitch
            // shows only once it fills half the window.
            if (dip < 0 || time(dip) - time(from) < MIN_NOTE_S || time(last) - time(dip) < MIN_NOTE_S + m_s.window_s / 2)
                continue;
            if (std::any_of(dips.begin(), dips.end(), [&](int d) { return std::fabs(time(d) - time(dip)) < MIN_NOTE_S; }))
                continue;
            std::vector<double> own;
            for (int k : peaks) {
                const double apart = std::fabs(time(k) - time(i));
                if (apart <= OWN_DIP_APART_S || apart > OWN_DIP_SPAN_S || isTaken(k)) continue;
                // A clear attack out of a quick dip is another note's, not this one's own.
                const int d = dipAt(k);
                if (attack(k) >= ATTACK_MIN && d >= 0 && quickDip(d)) continue;
                own.push_back(attack(k));
            }
            const double ownAttack = own.empty() ? 0.0 : NoteQuantile(own, 0.75);
            if (attack(i) < ATTACK_RATIO * ownAttack) continue;
            taken.push_back(i);
            dips.push_back(dip);
        }
        std::sort(dips.begin(), dips.end());
        int first = from;
        for (int dip : dips) {
            keep(first, dip - 1, after_change);
            first = dip;
            after_change = false;
        }
        keep(first, last, after_change);
    };
    for (const Stretch& s : stretches) {
        if (has_attacks) {
            splitByAttacks(s.first, s.last, s.after_change);
            continue;
        }
        // The note's own swells and dips (a sampled tone that beats or
        // breathes, a vibrato moving the partials through the body's
        // resonances): each local low of its level and how far it fell. A dip
        // no deeper than those is the note's envelope, not a new attack.
        std::vector<std::pair<int, double>> lows;
        for (int i = s.first + 1; i < s.last; ++i)
            if (level(i) <= level(i - 1) && level(i) < level(i + 1)) {
                const double d = fall(s.first, i);
                if (d >= OWN_DIP_MIN_DB) lows.emplace_back(i, d);
            }
        auto ownDips = [&](int i) {
            std::vector<double> d;
            for (const auto& [k, dk] : lows) {
                const double apart = std::fabs(time(k) - time(i));
                if (apart > OWN_DIP_APART_S && apart <= OWN_DIP_SPAN_S) d.push_back(dk);
            }
            return Median(d);
        };
        int first = s.first;
        bool after_change = s.after_change;
        for (int i = s.first + 1; i <= s.last; ++i) {
            const double d = fall(first, i);
            if (d < DIP_DB || d < OWN_DIP_RATIO * ownDips(i)) continue;
            int dip = i;
            for (int k = i; k <= s.last && time(k) <= time(i) + ATTACK_S / 2; ++k)
                if (level(k) < level(dip)) dip = k;
            int back = -1;
            for (int k = dip; k <= s.last && time(k) <= time(dip) + ATTACK_S; ++k)
                if (level(k) >= level(dip) + RISE_DB) {
                    back = k;
                    break;
                }
            if (back < 0) {
                i = dip;
                continue;
            }
            keep(first, std::max(first, dip - 1), after_change);
            first = dip;
            after_change = false;
            i = back;
        }
        keep(first, s.last, after_change);
    }

    // Pass 3: onsets and ends.
    std::vector<Segment> out;
    for (size_t k = 0; k < split.size(); ++k) {
        const Stretch& s = split[k];
        Segment seg;
        seg.first = s.first;
        seg.last = s.last;
        const int from = k ? split[k - 1].last + 1 : 0;
        if (s.after_change && k) {
            // A change of pitch: the new pitch shows once it fills about half
            // the window. The estimates between the last one of the old note's
            // pitch and the first of the new are the change itself.
            const Stretch& before = split[k - 1];
            const double lo = NoteQuantile(before.pitches, 0.1) - 0.1;
            const double hi = NoteQuantile(before.pitches, 0.9) + 0.1;
            int last_old = before.last;
            while (last_old > before.first &&
                   !(pitched(last_old) && pitch[size_t(last_old)] >= lo && pitch[size_t(last_old)] <= hi))
                --last_old;
            seg.start_s = (time(last_old) + time(s.first)) / 2 - m_s.window_s / 2;
            // A clear attack out of a trough at the change dates it better
            // than the pitch.
            double low = HUGE_VAL;
            for (int i = last_old; i <= s.first; ++i)
                low = std::min(low, level(i));
            double after = -HUGE_VAL;
            for (int i = s.first; i <= s.last && time(i) <= time(s.first) + ATTACK_S; ++i)
                after = std::max(after, level(i));
            if (after >= low + CHANGE_TROUGH_DB) {
                // The trough may be the two notes crossing rather than a
                // silence between them: the new note began no later than
                // where the pitch left the old one (half a window before the
                // first estimate that is no longer the old pitch).
                seg.start_s = std::min(levelOnset(track, last_old, s.first),
                                       time(std::min(last_old + 1, s.first)) - m_s.window_s / 2);
            } else {
                // A slow attack may leave the new pitch unseen for a while
                // after the old note began to fade: the fade dates the change.
                seg.start_s = std::min(seg.start_s, levelEnd(track, before.first, last_old));
            }
        } else {
            seg.start_s = levelOnset(track, from, s.first);
        }
        if (has_attacks) {
            // The strongest attack near the onset found dates it better:
            // the level and the pitch see the sound through a long window.
            const double lo = std::max(seg.start_s - ONSET_BACK_S, k ? out.back().start_s + MIN_NOTE_S : -HUGE_VAL);
            const double hi = seg.start_s + ONSET_AHEAD_S;
            double best = ONSET_ATTACK, at = NaN;
            for (int i = std::max(0, from - 10); i <= s.last; ++i) {
                const double a = track[size_t(i)].attack, t = track[size_t(i)].attack_s + m_s.delay_s;
                if (a >= best && t >= lo && t <= hi) {
                    best = a;
                    at = t;
                }
            }
            if (std::isfinite(at)) seg.start_s = at;
        }
        if (k && seg.start_s < out.back().start_s + m_s.period_s) seg.start_s = out.back().start_s + m_s.period_s;
        out.push_back(seg);
    }
    for (size_t k = 0; k < out.size(); ++k) {
        Segment& seg = out[k];
        // Where the note stopped: the level of its last loud cycle says how
        // much of the window still held it.
        double end = levelEnd(track, seg.first, seg.last);
        const bool joined = k + 1 < out.size() && split[k + 1].first <= seg.last + 1 + int(GAP_S / m_s.period_s) &&
                            (split[k + 1].after_change || out[k + 1].start_s < end);
        if (k + 1 < out.size() && (joined || end > out[k + 1].start_s)) end = out[k + 1].start_s;
        seg.end_s = std::max(end, seg.start_s + m_s.period_s);
    }
    for (Segment& seg : out) {
        seg.start_s = std::max(0.0, seg.start_s - m_s.delay_s);
        seg.end_s -= m_s.delay_s;
    }
    return out;
}

PlayedNote NoteSegmenter::measure(const std::vector<TrackFrame>& track, const Segment& seg,
                                  const TargetOf& target_of) const
{
    PlayedNote note;
    note.first = seg.first;
    note.last = seg.last;
    note.start_s = seg.start_s;
    note.duration_s = seg.end_s - seg.start_s;

    // The note's cycles: those of its pitch (not a stray estimate), and if
    // there are enough of them, only those whose window lies after the onset.
    std::vector<double> pitches;
    for (int i = seg.first; i <= seg.last; ++i)
        if (track[size_t(i)].freq_hz > 0) pitches.push_back(Semitones(track[size_t(i)].freq_hz));
    const double centre = Median(pitches);
    std::vector<int> used, clear;
    for (int i = seg.first; i <= seg.last; ++i) {
        const TrackFrame& f = track[size_t(i)];
        if (!(f.freq_hz > 0) || std::fabs(Semitones(f.freq_hz) - centre) > 1.0) continue;
        used.push_back(i);
        if (f.time_s - m_s.window_s >= seg.start_s) clear.push_back(i);
    }
    if (clear.size() >= 3) used = clear;
    if (used.empty()) return note;

    std::vector<double> freqs;
    for (int i : used)
        freqs.push_back(track[size_t(i)].freq_hz);
    note.median_hz = Median(freqs);
    note.target = target_of(note.median_hz);
    if (!(note.target.freq_hz > 0)) return note;

    std::vector<double> cents;
    for (int i : used) {
        cents.push_back(1200.0 * std::log2(track[size_t(i)].freq_hz / note.target.freq_hz));
        note.errors.emplace_back(track[size_t(i)].time_s, cents.back());
    }
    note.median_error_cents = Median(cents);
    note.spread_cents = NoteQuantile(cents, 0.75) - NoteQuantile(cents, 0.25);
    double sum = 0;
    for (double c : cents)
        sum += c;
    note.mean_error_cents = sum / double(cents.size());

    // Drift: the last third against the first.
    const double t0 = note.errors.front().first, t1 = note.errors.back().first;
    double first_sum = 0, last_sum = 0;
    int first_n = 0, last_n = 0;
    for (const auto& [t, c] : note.errors) {
        if (t <= t0 + (t1 - t0) / 3) {
            first_sum += c;
            ++first_n;
        } else if (t >= t1 - (t1 - t0) / 3) {
            last_sum += c;
            ++last_n;
        }
    }
    if (first_n && last_n) note.drift_cents = last_sum / last_n - first_sum / first_n;

    measureVibrato(note);
    return note;
}

void NoteSegmenter::measureVibrato(PlayedNote& note) const
{
    const auto& e = note.errors;
    if (e.size() < 6) return;
    // Around the straight line through the errors, so that a drift is not
    // taken for half a cycle of vibrato.
    double st = 0, sc = 0, stt = 0, stc = 0;
    for (const auto& [t, c] : e) {
        st += t;
        sc += c;
        stt += t * t;
        stc += t * c;
    }
    const double m = double(e.size());
    const double den = m * stt - st * st;
    const double slope = den != 0 ? (m * stc - st * sc) / den : 0.0;
    const double offset = (sc - slope * st) / m;

    // The turning points, each at least VIBRATO_MIN_CENTS / 2 from the last.
    struct Turn
    {
        double t, c;
    };
    std::vector<Turn> turns;
    // Turns smaller than a third of the swing are the estimate's own wobble.
    std::vector<double> residuals;
    for (const auto& [t, c] : e)
        residuals.push_back(c - (offset + slope * t));
    const double swing = NoteQuantile(residuals, 0.95) - NoteQuantile(residuals, 0.05);
    const double h = std::max(VIBRATO_MIN_CENTS / 2, swing / 3);
    int direction = 0; // 1 rising, -1 falling, 0 not known yet
    Turn extreme{e[0].first, e[0].second - (offset + slope * e[0].first)};
    Turn low = extreme, high = extreme;
    for (const auto& [t, c0] : e) {
        const double c = c0 - (offset + slope * t);
        if (direction == 0) {
            if (c > high.c) high = {t, c};
            if (c < low.c) low = {t, c};
            if (high.c - low.c >= h) {
                direction = high.t > low.t ? 1 : -1;
                turns.push_back(direction > 0 ? low : high);
                extreme = direction > 0 ? high : low;
            }
        } else if (direction > 0) {
            if (c > extreme.c)
                extreme = {t, c};
            else if (extreme.c - c >= h) {
                turns.push_back(extreme);
                extreme = {t, c};
                direction = -1;
            }
        } else {
            if (c < extreme.c)
                extreme = {t, c};
            else if (c - extreme.c >= h) {
                turns.push_back(extreme);
                extreme = {t, c};
                direction = 1;
            }
        }
    }
    // Two whole cycles at least.
    if (turns.size() < 5) return;
    // The rate over all the turns: a half cycle of 5.5 Hz is 4.5 cycles of
    // the track, so single half cycles would read 5 or 6.25 Hz.
    std::vector<double> swings;
    for (size_t k = 1; k < turns.size(); ++k)
        swings.push_back(std::fabs(turns[k].c - turns[k - 1].c));
    const double rate = double(turns.size() - 1) / (2.0 * (turns.back().t - turns.front().t));
    const double extent = Median(swings);
    if (rate < VIBRATO_MIN_HZ || rate > VIBRATO_MAX_HZ || extent < VIBRATO_MIN_CENTS) return;
    note.vibrato_hz = rate;
    note.vibrato_cents = extent;
}

std::vector<PlayedNote> NoteSegmenter::notes(const std::vector<TrackFrame>& track, const TargetOf& target_of) const
{
    std::vector<PlayedNote> out;
    for (const Segment& s : segments(track)) {
        PlayedNote note = measure(track, s, target_of);
        if (note.target.freq_hz > 0) out.push_back(std::move(note));
    }
    return out;
}
