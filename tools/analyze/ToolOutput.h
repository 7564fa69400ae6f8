#ifndef ORFE_ANALYZE_TOOLOUTPUT_H
#define ORFE_ANALYZE_TOOLOUTPUT_H

// What the command-line tools that run the analysis share around it.

#include <cstdio>
#include <string>

// Standard output carries nothing but the tool's results: the library's
// informational lines (re-planning and the like) are written to standard
// output, so that stream is pointed at standard error (or, with `discard`, at
// nothing) and the results go to a duplicate of the original, returned here.
FILE* TakeStandardOutput(bool discard = false);

// Measured FFTW plans are costly to make (a good part of a second) and the
// same for every run with the same sizes: they are kept between runs in
// orfe/fftw3.wisdom of the cache folder, read on construction.
class FftwWisdom
{
public:
    FftwWisdom();
    // Writes what the run planned, to a private name first, so that
    // concurrent runs never read a half-written file.
    void save() const;

private:
    std::string m_path;
};

#endif
