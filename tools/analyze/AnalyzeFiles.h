#ifndef ORFE_ANALYZE_ANALYZEFILES_H
#define ORFE_ANALYZE_ANALYZEFILES_H

// What orfe-analyze does once its options are read: analyses each file and
// writes its rows, or its notes (--summary, --json), to `out`, and the report
// (--report) to its file. A file that cannot be read is told on `err` in one
// line and the others go on. Progress shows on `err` when `progress` is set
// (a terminal). Returns the exit status: 0, or 2 if a file or the report failed.

#include "Options.h"

#include <cstdio>
#include <string>

// `report_settings`: the report's account of the settings and command line.
int AnalyzeFiles(const AnalyzeOptions& options, const std::string& report_settings, std::FILE* out,
                 std::FILE* err, bool progress);

#endif
