#ifndef ORFE_ANALYZE_HTMLREPORT_H
#define ORFE_ANALYZE_HTMLREPORT_H

// The report a musician looks at after the analysis: one self-contained HTML
// page (no script, no font or picture from elsewhere, so it opens offline and
// stays readable in years). For each file: its name, length and the settings;
// the pitch track in cents from each note's target with the notes as bars, a
// printed page per minute of sound; a table with a row per note; and the mean
// error per note name, to see at a glance which notes are sharp or flat.

#include "NoteOutput.h"
#include "Options.h"

#include <string>
#include <vector>

// The settings of the analysis as the report states them: the command line,
// then the values that decide the notes and their errors.
std::string ReportSettings(const AnalyzeOptions& options, int argc, char** argv);

// The page's text.
std::string ReportHtml(const std::vector<FileNotes>& files, const std::string& settings);

// Writes the page to `path`; on failure returns false and a one-line `error`.
bool WriteReport(const std::string& path, const std::vector<FileNotes>& files, const std::string& settings,
                 std::string& error);

#endif
