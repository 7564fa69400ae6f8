#ifndef ORFE_ANALYZE_PROGRESS_H
#define ORFE_ANALYZE_PROGRESS_H

// How far the analysis of a long file has gone, on standard error, for someone
// watching a terminal. Files of a minute or less take a few seconds and show
// nothing; neither does anything when standard error is not a terminal, so a
// log or a pipe gets no carriage returns.

#include <cstdio>
#include <string>

class Progress
{
public:
    static constexpr double LONG_FILE_S = 60.0;

    // `shown`: whether to show anything at all (standard error is a terminal).
    Progress(std::FILE* err, bool shown) : m_err(err), m_shown(shown) {}
    ~Progress() { done(); }
    // The analysis of `path`, `total_s` long, has reached `now_s`.
    void update(const std::string& path, double now_s, double total_s);
    // Ends the line, if one was written.
    void done();

private:
    std::FILE* m_err;
    bool m_shown;
    bool m_line = false;
    int m_percent = -1;
};

#endif
