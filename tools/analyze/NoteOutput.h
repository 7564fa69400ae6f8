#ifndef ORFE_ANALYZE_NOTEOUTPUT_H
#define ORFE_ANALYZE_NOTEOUTPUT_H

// The analyser's per-note outputs for programs: the rows of --summary and the
// document of --json, with the same names for the same figures.

#include "NoteSegmenter.h"

#include <cstdio>
#include <string>
#include <vector>

// What the analyser keeps of one file for the per-note outputs and the report.
struct FileNotes
{
    std::string path;
    double duration_s = 0;
    std::vector<TrackFrame> track;
    std::vector<PlayedNote> notes;
};

// A CSV field: quoted when it holds a separator, a quote or a line end.
std::string CsvField(const std::string& s);
// A JSON string, quotes included.
std::string JsonString(const std::string& s);

// The summary's header line, and one row per note of the file; with an
// instrument both end in a column 'string'.
extern const char* const SUMMARY_HEADER;
void WriteSummaryHeader(std::FILE* out, bool string_column);
void WriteSummary(std::FILE* out, const FileNotes& file, bool string_column = false);

// The JSON document is an array with one object per file:
// {"file": ..., "duration_s": ..., "notes": [{"note": ..., "start_s": ...}, ...]};
// vibrato_hz is null without vibrato. Call begin once, file per file, end once.
class JsonNotesWriter
{
public:
    explicit JsonNotesWriter(std::FILE* out) : m_out(out) {}
    void file(const FileNotes& file);
    // Closes the array; writes nothing if no file was written.
    void end();

private:
    std::FILE* m_out;
    bool m_started = false;
};

#endif
