#ifndef ORFE_BENCH_REPORTSTATS_H
#define ORFE_BENCH_REPORTSTATS_H

// What the accuracy reports share: order statistics, spread, note names, and
// keeping the library's informational lines out of the table.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

namespace report {

// The q-quantile by nearest rank; NaN for no value.
inline double Quantile(std::vector<double> v, double q)
{
    if (v.empty()) return NAN;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(q * double(v.size() - 1) + 0.5))];
}

// Sample standard deviation; NaN for fewer than two values.
inline double StdDev(const std::vector<double>& v)
{
    if (v.size() < 2) return NAN;
    double m = 0;
    for (double x : v)
        m += x;
    m /= double(v.size());
    double s = 0;
    for (double x : v)
        s += (x - m) * (x - m);
    return std::sqrt(s / double(v.size() - 1));
}

// Anglo-Saxon name with octave of a semitone counted from A4.
inline std::string NoteName(int semitone)
{
    static const char* names[] = {"A", "A#", "B", "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#"};
    const int index = ((semitone % 12) + 12) % 12;
    const int octave = 4 + (semitone - index) / 12 + (index >= 3 ? 1 : 0);
    return names[index] + std::string(std::to_string(octave));
}

// The library's informational lines (re-planning) would drown the table:
// standard output goes to /dev/null and `stdout` to a copy of the original.
inline void QuietLibrary()
{
    std::fflush(stdout);
    const int saved = dup(STDOUT_FILENO);
    FILE* out = fdopen(saved, "w");
    if (out) {
        if (!std::freopen("/dev/null", "w", stdout)) return;
        stdout = out;
    }
}

} // namespace report

#endif
