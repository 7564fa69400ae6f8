#ifndef ORFE_FUZZ_READERCHECKS_H
#define ORFE_FUZZ_READERCHECKS_H

// What every text reader's fuzz target checks: a broken rule is a finding.

#include <cstdlib>
#include <string>

inline void Check(bool condition)
{
    if (!condition) std::abort();
}

// A refusal is one printable line naming the source "fuzz" and, for a fault
// of one line ("fuzz:N: why"), a line N from 1 to the number of lines of the input.
inline void CheckRefusal(const std::string& input, const std::string& error)
{
    Check(error.compare(0, 5, "fuzz:") == 0);
    for (const char c : error)
        Check((unsigned char)c >= 0x20 && c != 0x7F);
    if (error[5] != ' ') {
        const long line = std::strtol(error.c_str() + 5, nullptr, 10);
        long lines = 1;
        for (const char c : input)
            lines += c == '\n';
        Check(line >= 1 && line <= lines);
    }
}

#endif
