/*
 * Builds the intonation report as one HTML string with its styling inline and writes it to a file.
 * ReportSettings turns the command line and the analysis settings into text, and ReportHtml embeds
 * that text in every file's section. Each section holds the settings, SVG track pages of a fixed
 * span, a table of notes and a chart of mean error per note name. Small helpers escape text and
 * format numbers and m:ss times. The print rules put each track page on its own landscape page.
 */
#include "HtmlReport.h"

#include "Music/SettingsSchema.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <sstream>

namespace {

// The track's scale: cents from the target shown, either way; beyond it a
// point sits on the edge.
constexpr double RANGE_CENTS = 50.0;
// Seconds of sound per printed page of the track.
constexpr double PAGE_S = 60.0;
// The track's drawing, in SVG units.
constexpr double TRACK_W = 1000.0, TRACK_H = 320.0, MARGIN_L = 48.0, MARGIN_B = 24.0;

// Replaces the four characters that could end a text run or a double-quoted attribute, which is
// how every attribute here is quoted.
std::string Escape(const std::string& s)
{
    std::string out;
    for (char c : s) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

// Fixed decimals through printf: Number(3.14159, 2) gives "3.14".
std::string Number(double v, int decimals)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

// Whole seconds as minutes:seconds, rounded down, with no hour field: 125.7 gives "2:05" and 3725
// gives "62:05".
std::string Clock(double s)
{
    const int whole = int(std::floor(s));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d:%02d", whole / 60, whole % 60);
    return buf;
}

// The colour of an error: in tune, a little off, clearly off.
const char* ErrorClass(double cents)
{
    // The bounds are inclusive: 5.0 is good, 5.1 near, 15.0 near, 15.1 off.
    const double a = std::fabs(cents);
    return a <= 5 ? "good" : a <= 15 ? "near" : "off";
}

// A note's name without its octave ("B♭4" -> "B♭", "C4+3/2" -> "C+3/2").
std::string NoteClass(const std::string& name)
{
    // `i` stops at the first digit or minus sign, and `j` then skips an optional minus and the
    // digits of the octave. "A-1" gives i=1 and j=3, so the result is "A". A name with no octave
    // leaves j equal to i and comes back unchanged.
    size_t i = 0;
    while (i < name.size() && !(std::isdigit((unsigned char)name[i]) || name[i] == '-'))
        ++i;
    size_t j = i;
    if (j < name.size() && name[j] == '-') ++j;
    while (j < name.size() && std::isdigit((unsigned char)name[j]))
        ++j;
    return j > i ? name.substr(0, i) + name.substr(j) : name;
}

const char* const STYLE = R"(
body { font-family: sans-serif; margin: 1.5em; color: #222; }
h1 { font-size: 1.4em; margin: 0 0 0.3em; }
h2 { font-size: 1.1em; margin: 0.8em 0 0.3em; }
.facts { margin: 0 0 0.5em; font-size: 0.9em; }
.facts dt { float: left; clear: left; width: 8em; color: #666; }
.facts dd { margin: 0 0 0.1em 8em; }
.settings { font-family: monospace; font-size: 0.85em; }
svg { display: block; width: 100%; height: auto; }
svg text { font-size: 12px; fill: #333; }
svg .grid { stroke: #ddd; stroke-width: 1; }
svg .zero { stroke: #888; stroke-width: 1; }
svg .pitch { fill: none; stroke: #1f5fbf; stroke-width: 1.2; }
rect.good { fill: #2e9e4a; } rect.near { fill: #e0a020; } rect.off { fill: #d03b2f; }
rect.good, rect.near, rect.off { fill-opacity: 0.55; }
table.notes { border-collapse: collapse; font-size: 0.8em; margin-top: 0.5em; }
table.notes th, table.notes td { border-bottom: 1px solid #ddd; padding: 0.15em 0.6em; text-align: right; }
table.notes th { background: #f0f0f0; }
td.good { color: #1d7a35; } td.near { color: #a87000; } td.off { color: #b02a20; }
.page { break-inside: avoid; }
@page { size: A4 landscape; margin: 10mm; }
@media print {
  body { margin: 0; }
  .page { break-after: page; page-break-after: always; }
  table.notes tr { break-inside: avoid; }
}
)";

// One page of the track: `span_s` seconds across (a minute, or the whole of a
// shorter file), from `from_s`.
void TrackPage(std::ostringstream& h, const FileNotes& file, double from_s, double span_s)
{
    // The page's end, cut at the file's end but kept 1 ms past `from_s`, so a zero-length file
    // still gets a heading range. From 60 with a 60 s span in a 90 s file, the end is 90.
    const double to_s = std::min(from_s + span_s, std::max(file.duration_s, from_s + 1e-3));
    const double plot_w = TRACK_W - MARGIN_L, plot_h = TRACK_H - MARGIN_B;
    auto x = [&](double t) { return MARGIN_L + (t - from_s) / span_s * plot_w; };
    // Cents go up the page and are clamped to ±50. With plot_h 296, +50 maps to 6, 0 to 148 and
    // -50 to 290, so a point beyond the range sits on the edge.
    auto y = [&](double cents) {
        return plot_h / 2 - std::clamp(cents, -RANGE_CENTS, RANGE_CENTS) / RANGE_CENTS * (plot_h / 2 - 6);
    };
    h << "<div class=\"page\">\n<h2>" << Escape(file.path) << ", " << Clock(from_s) << " to " << Clock(to_s)
      << "</h2>\n";
    h << "<svg class=\"track\" viewBox=\"0 0 " << TRACK_W << " " << TRACK_H
      << "\" role=\"img\" aria-label=\"pitch track in cents from each note's target\">\n";
    // Grid lines every 25 cents, with the middle line styled as the zero line.
    for (int c = -50; c <= 50; c += 25) {
        h << "<line class=\"" << (c ? "grid" : "zero") << "\" x1=\"" << MARGIN_L << "\" x2=\"" << TRACK_W
          << "\" y1=\"" << Number(y(c), 1) << "\" y2=\"" << Number(y(c), 1) << "\"/>";
        h << "<text x=\"" << MARGIN_L - 4 << "\" y=\"" << Number(y(c) + 4, 1) << "\" text-anchor=\"end\">"
          << (c > 0 ? "+" : "") << c << "</text>\n";
    }
    // Time ticks every 1, 2 or 5 s depending on the span: a 60 s page gets 13 ticks, 0:00 to 1:00.
    const int tick = span_s <= 15 ? 1 : span_s <= 30 ? 2 : 5;
    for (int s = 0; s <= int(span_s); s += tick) {
        const double xs = x(from_s + s);
        h << "<line class=\"grid\" x1=\"" << Number(xs, 1) << "\" x2=\"" << Number(xs, 1) << "\" y1=\"0\" y2=\""
          << plot_h << "\"/><text x=\"" << Number(xs, 1) << "\" y=\"" << TRACK_H - 6
          << "\" text-anchor=\"middle\">" << Clock(from_s + s) << "</text>\n";
    }
    for (const PlayedNote& n : file.notes) {
        const double end = n.start_s + n.duration_s;
        // Skips notes outside the page. A note that crosses a page boundary is clipped on both
        // pages it touches.
        if (end < from_s || n.start_s >= to_s) continue;
        // The note: a bar over its length at its median error.
        const double x0 = x(std::max(n.start_s, from_s)), x1 = x(std::min(end, to_s));
        // A bar 10 units tall centred on the median error, at least 1 unit wide so a very short
        // note stays visible.
        h << "<rect class=\"" << ErrorClass(n.median_error_cents) << "\" x=\"" << Number(x0, 1) << "\" y=\""
          << Number(y(n.median_error_cents) - 5, 1) << "\" width=\"" << Number(std::max(x1 - x0, 1.0), 1)
          << "\" height=\"10\"><title>" << Escape(n.target.name) << ": " << Number(n.median_error_cents, 1)
          << " cents</title></rect>";
        h << "<text x=\"" << Number(x0, 1) << "\" y=\"" << Number(y(n.median_error_cents) - 8, 1) << "\">"
          << Escape(n.target.name) << "</text>\n";
        // Its pitch, cycle by cycle.
        std::string points;
        // Only the cycle errors that fall inside the page are joined into the note's line.
        for (const auto& [t, c] : n.errors)
            if (t >= from_s && t < to_s) points += Number(x(t), 1) + "," + Number(y(c), 1) + " ";
        if (!points.empty()) h << "<polyline class=\"pitch\" points=\"" << points << "\"/>\n";
    }
    h << "</svg>\n</div>\n";
}

void NotesTable(std::ostringstream& h, const FileNotes& file)
{
    h << "<h2>Notes</h2>\n<table class=\"notes\">\n<thead><tr><th>#</th><th>note</th><th>start</th>"
         "<th>duration s</th><th>median Hz</th><th>median error cents</th><th>spread cents</th>"
         "<th>mean error cents</th><th>vibrato cents</th><th>vibrato Hz</th><th>drift cents</th></tr></thead>\n"
         "<tbody>\n";
    int k = 0;
    for (const PlayedNote& n : file.notes) {
        h << "<tr class=\"note\"><td>" << ++k << "</td><td>" << Escape(n.target.name) << "</td><td>"
          << Clock(n.start_s) << Number(std::fmod(n.start_s, 1.0), 2).substr(1) << "</td><td>"
          << Number(n.duration_s, 2) << "</td><td>" << Number(n.median_hz, 2) << "</td><td class=\""
          << ErrorClass(n.median_error_cents) << "\">" << Number(n.median_error_cents, 1) << "</td><td>"
          << Number(n.spread_cents, 1) << "</td><td>" << Number(n.mean_error_cents, 1) << "</td><td>"
          << Number(n.vibrato_cents, 0) << "</td><td>" << (n.vibrato_hz > 0 ? Number(n.vibrato_hz, 1) : "")
          << "</td><td>" << Number(n.drift_cents, 1) << "</td></tr>\n";
    }
    h << "</tbody>\n</table>\n";
}

void ErrorByName(std::ostringstream& h, const FileNotes& file)
{
    // Each name's notes, in the order of the octave from its lowest name.
    struct Name
    {
        double place = 0; // position in the octave, 0 to 1
        double sum = 0;
        int count = 0;
    };
    std::map<std::string, Name> names;
    for (const PlayedNote& n : file.notes) {
        // Keyed by the name without its octave, so every octave of a name shares one entry.
        // `place` is overwritten by each note, so the last note's value stays.
        Name& name = names[NoteClass(n.target.name)];
        // Octaves above the frequency the code takes as C0, keeping only the fraction. 440 Hz
        // gives about 4.75, so its place is 0.75. The 1e-6 makes a value a hair under a whole
        // octave count as 0 rather than nearly 1.
        const double octaves = std::log2(n.target.freq_hz / 16.3516); // from C0
        name.place = octaves - std::floor(octaves + 1e-6);
        name.sum += n.mean_error_cents;
        ++name.count;
    }
    std::vector<std::pair<std::string, Name>> order(names.begin(), names.end());
    // Orders the names by their place in the octave, upward from the one nearest C.
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.second.place < b.second.place; });

    // Each row is 22 units tall, with labels 90 wide. 300 units stand for 50 cents, so the zero
    // line is at 390.
    const double row = 22, label_w = 90, half = 300, mid = label_w + half;
    const double height = row * double(order.size()) + 30;
    h << "<h2>Mean error per note name</h2>\n<svg class=\"by-name\" viewBox=\"0 0 " << mid + half + 60 << " "
      << height << "\" style=\"max-width: 50em\">\n";
    for (int c = -50; c <= 50; c += 25) {
        // -50 cents falls at x 90 and +50 at 690.
        const double xc = mid + c / RANGE_CENTS * half;
        h << "<line class=\"" << (c ? "grid" : "zero") << "\" x1=\"" << xc << "\" x2=\"" << xc
          << "\" y1=\"0\" y2=\"" << height - 20 << "\"/><text x=\"" << xc << "\" y=\"" << height - 6
          << "\" text-anchor=\"middle\">" << (c > 0 ? "+" : "") << c << "</text>\n";
    }
    double yy = 4;
    for (const auto& [label, name] : order) {
        // `count` is at least 1, since an entry exists only once a note has added to it.
        const double mean = name.sum / name.count;
        // The bar runs from the zero line to the clamped mean. It starts at the smaller x so
        // negative means extend left, and it is at least 1 unit wide so a zero mean still shows.
        const double x0 = mid, x1 = mid + std::clamp(mean, -RANGE_CENTS, RANGE_CENTS) / RANGE_CENTS * half;
        h << "<text x=\"" << label_w - 8 << "\" y=\"" << yy + 14 << "\" text-anchor=\"end\">" << Escape(label)
          << "</text><rect class=\"" << ErrorClass(mean) << "\" x=\"" << Number(std::min(x0, x1), 1)
          << "\" y=\"" << yy + 3 << "\" width=\"" << Number(std::max(std::fabs(x1 - x0), 1.0), 1)
          << "\" height=\"14\"/><text x=\"" << mid + half + 4 << "\" y=\"" << yy + 14 << "\">"
          << Number(mean, 1) << " (" << name.count << ")</text>\n";
        yy += row;
    }
    h << "</svg>\n";
}

} // namespace

// The command line with its arguments joined by spaces as given, then one line of settings. The
// choice names are looked up with `at`, so an index outside the schema's choices throws.
std::string ReportSettings(const AnalyzeOptions& options, int argc, char** argv)
{
    using Music::Row;
    using Music::Setting;
    const Music::AnalysisSettings& a = options.analysis;
    std::ostringstream s;
    s << "orfe-analyze";
    for (int i = 1; i < argc; ++i)
        s << ' ' << argv[i];
    s << "\nA4 " << Number(a.referenceFreq(), 2) << " Hz, tuning "
      << Row(Setting::Tuning).choices.at(size_t(a.tuning)) << ", detector "
      << Row(Setting::Detector).choices.at(size_t(a.detector)) << ", threshold "
      << (a.auto_threshold ? std::string("auto") : Number(a.volume_threshold_db, 1) + " dB") << ", refresh "
      << a.cycle.refresh_ms << " ms, window factor " << a.window_factor << ", notes " << a.min_ht << " to "
      << a.max_ht << " semitones from A4";
    return s.str();
}

std::string ReportHtml(const std::vector<FileNotes>& files, const std::string& settings)
{
    std::ostringstream h;
    // The title names the file when there is one, otherwise the number of files.
    h << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>Intonation: "
      << Escape(files.size() == 1 ? files[0].path : std::to_string(files.size()) + " files")
      << "</title>\n<style>" << STYLE << "</style>\n</head>\n<body>\n";
    for (const FileNotes& file : files) {
        h << "<section class=\"file\">\n<h1>" << Escape(file.path) << "</h1>\n<dl class=\"facts\">\n<dt>file</dt><dd>"
          << Escape(file.path) << "</dd>\n<dt>duration</dt><dd>" << Clock(file.duration_s) << " ("
          << Number(file.duration_s, 2) << " s)</dd>\n<dt>notes</dt><dd>" << file.notes.size()
          << "</dd>\n<dt>settings</dt><dd class=\"settings\">";
        // Each settings line is escaped and ended with a line break.
        std::string line;
        std::istringstream lines(settings);
        while (std::getline(lines, line))
            h << Escape(line) << "<br>";
        h << "</dd>\n</dl>\n";
        // A file of a minute or less fills the page's width.
        const double span = file.duration_s <= PAGE_S ? std::max(5.0, std::ceil(file.duration_s / 5) * 5) : PAGE_S;
        // The `from == 0` test draws one page even for a zero-length file. A 150 s file gets pages
        // at 0, 60 and 120.
        for (double from = 0; from == 0 || from < file.duration_s; from += span)
            TrackPage(h, file, from, span);
        NotesTable(h, file);
        // The table is always written, even with no rows. The per-name chart needs at least one
        // note.
        if (!file.notes.empty()) ErrorByName(h, file);
        h << "</section>\n";
    }
    h << "</body>\n</html>\n";
    return h.str();
}

bool WriteReport(const std::string& path, const std::vector<FileNotes>& files, const std::string& settings,
                 std::string& error)
{
    // Opening with "w" truncates an existing report before it is rewritten.
    std::FILE* f = std::fopen(path.c_str(), "w");
    if (!f) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    const std::string html = ReportHtml(files, settings);
    const bool written = std::fwrite(html.data(), 1, html.size(), f) == html.size();
    // The close is checked as well as the write, since buffered data may only fail to reach the
    // file when it is closed.
    if (std::fclose(f) != 0 || !written) {
        error = path + ": could not write the report";
        return false;
    }
    return true;
}
