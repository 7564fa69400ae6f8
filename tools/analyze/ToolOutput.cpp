/*
 * Moves the library's stdout chatter off the results stream, and keeps FFTW wisdom in a cache file
 * between runs.
 */
#include "ToolOutput.h"

#include <fftw3.h>

#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

FILE* TakeStandardOutput(bool discard)
{
    std::fflush(stdout);
    const int fd = dup(STDOUT_FILENO);
    // If dup or fdopen fails, nothing is redirected and stdout itself is returned.
    if (fd < 0) return stdout;
    FILE* out = fdopen(fd, "w");
    if (!out) return stdout;
    const int null = discard ? open("/dev/null", O_WRONLY) : -1;
    // With `discard` and /dev/null open, fd 1 goes nowhere; otherwise it becomes a copy of
    // standard error.
    dup2(null >= 0 ? null : STDERR_FILENO, STDOUT_FILENO);
    if (null >= 0) close(null);
    return out;
}

FftwWisdom::FftwWisdom()
{
    if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache && *cache)
        m_path = std::string(cache) + "/orfe";
    else if (const char* home = std::getenv("HOME"); home && *home)
        m_path = std::string(home) + "/.cache/orfe";
    if (m_path.empty()) return;
    // mkdir makes one level at a time, so the cache folder comes first. Failures, such as an
    // existing folder, are ignored.
    mkdir(m_path.substr(0, m_path.rfind('/')).c_str(), 0755);
    mkdir(m_path.c_str(), 0755);
    m_path += "/fftw3.wisdom";
    fftw_import_wisdom_from_filename(m_path.c_str());
}

void FftwWisdom::save() const
{
    if (m_path.empty()) return;
    // The pid keeps concurrent runs' temporary files apart, and the rename swaps the whole file in
    // at once.
    const std::string tmp = m_path + "." + std::to_string(getpid());
    if (fftw_export_wisdom_to_filename(tmp.c_str()))
        std::rename(tmp.c_str(), m_path.c_str());
    else
        std::remove(tmp.c_str());
}
