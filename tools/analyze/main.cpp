// orfe-analyze: the tuner's analysis on audio files, as CSV.

#include "Analyzer.h"
#include "HtmlReport.h"
#include "NoteOutput.h"
#include "Options.h"
#include "Progress.h"
#include "ToolOutput.h"

#include "Music/Instrument.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

// Exits with 0, or with 2 when the options are bad, a file cannot be read or the report cannot be
// written. A failing file does not stop the others.
int main(int argc, char** argv)
{
    AnalyzeOptions options;
    std::string error;
    if (!ParseOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "orfe-analyze: %s\n", error.c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(UsageText().c_str(), stdout);
        return 0;
    }
    if (options.list_instruments) {
        // The strings from string 1, separated by blanks, in one field.
        std::vector<std::string> faults;
        const std::vector<Music::Instrument> all = Music::AllInstruments(faults);
        for (const std::string& fault : faults)
            std::fprintf(stderr, "orfe-analyze: skipped %s\n", fault.c_str());
        std::fputs("id,name,strings\n", stdout);
        for (const Music::Instrument& in : all) {
            std::string strings;
            for (const Music::InstrumentString& s : in.strings)
                strings += (strings.empty() ? "" : " ") + Music::StringNoteName(s);
            std::printf("%s,%s,%s\n", CsvField(in.id).c_str(), CsvField(in.name).c_str(),
                        CsvField(strings).c_str());
        }
        return 0;
    }

    FftwWisdom wisdom;
    // Redirected before the Analyzer is built, so anything the library prints to stdout from here
    // on lands on standard error, away from the rows.
    FILE* out = TakeStandardOutput();
    // A summary always names its file. Per-cycle rows name it only when there are several files.
    const bool file_column = options.summary || options.files.size() > 1;
    bool header_done = false;
    int status = 0;
    Analyzer analyzer(options);
    const double period_s = options.analysis.cycle.refresh_ms / 1000.0;
    // The per-note outputs and the report need the whole track of a file.
    const bool per_note = options.summary || options.json;
    const bool keep_track = per_note || !options.report.empty();
    JsonNotesWriter json(out);
    std::vector<FileNotes> reported;
    Progress progress(stderr, isatty(STDERR_FILENO));

    for (const std::string& path : options.files) {
        // The header is written at most once per run, just before the first row or summary, so
        // several files share one header. JSON never writes it.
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
            // The per-note modes print nothing per cycle. They only keep the track.
            if (per_note) return;
            header();
            if (file_column) std::fprintf(out, "%s,", CsvField(path).c_str());
            std::fprintf(out, "%.6f,", r.time_s);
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
        // The progress line is ended first, so an error message starts on a line of its own.
        progress.done();
        if (!read) {
            // Earlier results are flushed before the message, so they come first where both
            // streams reach the same terminal.
            std::fflush(out);
            std::fprintf(stderr, "orfe-analyze: %s\n", error.c_str());
            status = 2;
            continue;
        }
        if (!keep_track) continue;
        file.duration_s = analyzer.fileSeconds();
        // The cycle period comes from refresh_ms: 20 ms gives 0.02 s.
        file.notes = NoteSegmenter({period_s, analyzer.windowSeconds(), analyzer.filterDelaySeconds()})
                         .notes(file.track, [&](double freq) { return analyzer.target(freq); });
        if (options.json) {
            json.file(file);
        } else if (options.summary) {
            header();
            WriteSummary(out, file, options.use_instrument);
        }
        // Moved only after the CSV or JSON output no longer needs it.
        if (!options.report.empty()) reported.push_back(std::move(file));
    }
    // The JSON is closed after every file, including those that failed.
    json.end();
    if (!options.report.empty() && !reported.empty() &&
        !WriteReport(options.report, reported, ReportSettings(options, argc, argv), error)) {
        std::fprintf(stderr, "orfe-analyze: %s\n", error.c_str());
        status = 2;
    }
    std::fflush(out);
    wisdom.save();
    return status;
}
