/*
 * For each input file, runs the analyzer and takes its per-cycle rows through the row callback,
 * which either prints them as CSV lines or only records the file's track. After a file is read, a
 * kept track is cut into notes and written as JSON or as a summary, and the file is held back for
 * the report, which is written once every file is done. The header is shared state across files
 * and comes out at most once, just before the first output that needs it. A file that fails gets
 * one error line on `err`, sets the status to 2, and the loop goes on to the next file.
 */
#include "AnalyzeFiles.h"

#include "Analyzer.h"
#include "HtmlReport.h"
#include "NoteOutput.h"
#include "Progress.h"

#include <vector>

int AnalyzeFiles(const AnalyzeOptions& options, const std::string& report_settings, std::FILE* out,
                 std::FILE* err, bool progress_shown)
{
    // The file column appears with a summary or with more than one file: a single file without a
    // summary gets none.
    const bool file_column = options.summary || options.files.size() > 1;
    bool header_done = false;
    int status = 0;
    std::string error;
    Analyzer analyzer(options);
    // Refresh period in seconds for the segmenter: 20 ms gives 0.02.
    const double period_s = options.analysis.cycle.refresh_ms / 1000.0;
    // The per-note outputs and the report need the whole track of a file.
    const bool per_note = options.summary || options.json;
    const bool keep_track = per_note || !options.report.empty();
    JsonNotesWriter json(out);
    std::vector<FileNotes> reported;
    Progress progress(err, progress_shown);

    for (const std::string& path : options.files) {
        auto header = [&] {
            if (header_done) return;
            header_done = true;
            if (options.summary)
                WriteSummaryHeader(out, options.use_instrument);
            else
                std::fprintf(out, "%stime_s,frequency_hz,note,target_hz,error_cents,volume_db%s%s\n",
                             file_column ? "file," : "", options.strobe ? ",strobe_cents" : "",
                             options.use_instrument ? ",string" : "");
        };
        FileNotes file;
        file.path = path;
        auto row = [&](const AnalysisRow& r) {
            progress.update(path, r.time_s, analyzer.fileSeconds());
            if (keep_track)
                file.track.push_back(
                    {r.time_s, r.estimate_hz, r.detected_hz, r.has_volume, r.volume_db, r.threshold_db,
                     r.attack, r.attack_s});
            // The per-note modes print nothing per cycle; their output comes after the whole file.
            if (per_note) return;
            header();
            if (file_column) std::fprintf(out, "%s,", CsvField(path).c_str());
            std::fprintf(out, "%.6f,", r.time_s);
            // Without a held note, four empty fields (frequency, note, target, error) keep the
            // later columns in place.
            if (r.note_held)
                std::fprintf(out, "%.6f,%s,%.6f,%.4f,", r.frequency_hz, CsvField(r.note).c_str(), r.target_hz,
                             r.error_cents);
            else
                std::fputs(",,,,", out);
            if (r.has_volume) std::fprintf(out, "%.2f", r.volume_db);
            if (options.strobe) {
                std::fputc(',', out);
                if (r.has_strobe) std::fprintf(out, "%.4f", r.strobe_cents);
            }
            if (options.use_instrument) {
                std::fputc(',', out);
                if (r.note_held && r.string > 0) std::fprintf(out, "%d", r.string);
            }
            std::fputc('\n', out);
        };
        const bool read = analyzer.run(path, row, error);
        progress.done();
        if (!read) {
            // Flushes the rows already written so they come out before the error line when both
            // streams go to one terminal.
            std::fflush(out);
            std::fprintf(err, "orfe-analyze: %s\n", error.c_str());
            status = 2;
            continue;
        }
        // Plain CSV output has already been written row by row.
        if (!keep_track) continue;
        file.duration_s = analyzer.fileSeconds();
        // The notes are named by the analyzer's own target policy, which is valid only after
        // `run`, so this must come after it.
        file.notes = NoteSegmenter({period_s, analyzer.windowSeconds(), analyzer.filterDelaySeconds()})
                         .notes(file.track, [&](double freq) { return analyzer.target(freq); });
        // JSON takes precedence when both JSON and a summary are asked for.
        if (options.json) {
            json.file(file);
        } else if (options.summary) {
            header();
            WriteSummary(out, file, options.use_instrument);
        }
        // `file` is moved out here and is not used again in this iteration.
        if (!options.report.empty()) reported.push_back(std::move(file));
    }
    json.end();
    // With no file read, no report is written, and the status is already 2 from those files.
    if (!options.report.empty() && !reported.empty() &&
        !WriteReport(options.report, reported, report_settings, error)) {
        std::fprintf(err, "orfe-analyze: %s\n", error.c_str());
        status = 2;
    }
    std::fflush(out);
    return status;
}
