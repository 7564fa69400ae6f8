/*
 * Shows a percentage on standard error for files over LONG_FILE_S, rewriting one line with '\r'.
 * done() ends that line and resets for the next file.
 */
#include "Progress.h"

#include <algorithm>

void Progress::update(const std::string& path, double now_s, double total_s)
{
    // A NaN total also fails the test.
    if (!m_shown || !(total_s > LONG_FILE_S)) return;
    const int percent = std::clamp(int(100.0 * now_s / total_s), 0, 100);
    // A line is written only when the whole percent changes.
    if (percent == m_percent) return;
    m_percent = percent;
    m_line = true;
    std::fprintf(m_err, "\rorfe-analyze: %s: %3d %% of %.0f s", path.c_str(), percent, total_s);
    std::fflush(m_err);
}

void Progress::done()
{
    if (m_line) std::fputc('\n', m_err);
    m_line = false;
    m_percent = -1;
}
