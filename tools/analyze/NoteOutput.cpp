/*
 * Writes each analysed note as a CSV row or as part of one JSON array, with the same figures in
 * the same order in both. CsvField and JsonString make file paths and note names fit each format.
 * JsonNotesWriter keeps a flag across calls: the first file call opens the array, each later one
 * starts with a comma, and end closes the array only if some file was written.
 */
#include "NoteOutput.h"

const char* const SUMMARY_HEADER = "file,note,start_s,duration_s,median_hz,median_error_cents,spread_cents,"
                                   "mean_error_cents,vibrato_cents,vibrato_hz,drift_cents\n";

std::string CsvField(const std::string& s)
{
    // Plain text is returned as is; otherwise embedded quotes are doubled, so a"b becomes "a""b".
    if (s.find_first_of(",\"\n\r") == std::string::npos) return s;
    std::string q = "\"";
    for (char c : s)
        q += c == '"' ? std::string("\"\"") : std::string(1, c);
    return q + "\"";
}

std::string JsonString(const std::string& s)
{
    std::string q = "\"";
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            q += '\\';
            q += char(c);
        } else if (c < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            q += escaped;
        } else {
            q += char(c);
        }
    }
    return q + "\"";
}

void WriteSummaryHeader(std::FILE* out, bool string_column)
{
    const std::string header = SUMMARY_HEADER;
    // With the string column, the header's final newline is cut and ",string\n" is appended,
    // keeping both forms of the header in step with SUMMARY_HEADER.
    std::fputs(string_column ? (header.substr(0, header.size() - 1) + ",string\n").c_str() : SUMMARY_HEADER,
               out);
}

void WriteSummary(std::FILE* out, const FileNotes& file, bool string_column)
{
    for (const PlayedNote& n : file.notes) {
        std::fprintf(out, "%s,%s,%.6f,%.6f,%.6f,%.4f,%.4f,%.4f,%.4f,", CsvField(file.path).c_str(),
                     CsvField(n.target.name).c_str(), n.start_s, n.duration_s, n.median_hz, n.median_error_cents,
                     n.spread_cents, n.mean_error_cents, n.vibrato_cents);
        // Without vibrato the field stays empty, so the row keeps its column count.
        if (n.vibrato_hz > 0) std::fprintf(out, "%.3f", n.vibrato_hz);
        std::fprintf(out, ",%.4f", n.drift_cents);
        if (string_column) {
            std::fputc(',', out);
            // A target with no string number above zero leaves the column empty.
            if (n.target.string > 0) std::fprintf(out, "%d", n.target.string);
        }
        std::fputc('\n', out);
    }
}

void JsonNotesWriter::file(const FileNotes& file)
{
    std::fputs(m_started ? ",\n" : "[\n", m_out);
    m_started = true;
    std::fprintf(m_out, "{\"file\": %s, \"duration_s\": %.6f, \"notes\": [", JsonString(file.path).c_str(),
                 file.duration_s);
    const char* separator = "\n";
    for (const PlayedNote& n : file.notes) {
        std::fprintf(m_out,
                     "%s  {\"note\": %s, \"start_s\": %.6f, \"duration_s\": %.6f, \"median_hz\": %.6f, "
                     "\"median_error_cents\": %.4f, \"spread_cents\": %.4f, \"mean_error_cents\": %.4f, "
                     "\"vibrato_cents\": %.4f, \"vibrato_hz\": ",
                     separator, JsonString(n.target.name).c_str(), n.start_s, n.duration_s, n.median_hz,
                     n.median_error_cents, n.spread_cents, n.mean_error_cents, n.vibrato_cents);
        if (n.vibrato_hz > 0)
            std::fprintf(m_out, "%.3f", n.vibrato_hz);
        else
            std::fputs("null", m_out);
        std::fprintf(m_out, ", \"drift_cents\": %.4f}", n.drift_cents);
        separator = ",\n";
    }
    // A file with no notes closes as "notes": []}; otherwise the closing bracket goes on its own
    // line.
    std::fputs(file.notes.empty() ? "]}" : "\n]}", m_out);
}

void JsonNotesWriter::end()
{
    if (m_started) std::fputs("\n]\n", m_out);
}
