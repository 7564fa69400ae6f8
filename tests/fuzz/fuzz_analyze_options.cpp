// The analyser's options with an audio file, as orfe-analyze runs them: the
// input is command-line arguments, one a line, then a NUL byte, then the file's
// bytes. The report always goes to a memory file, so every run writes one.
// Arguments that name a path are left out, but for a scale and a tuning the
// target writes at its start: nothing is written but the report, and no file is
// read beyond the folder it runs in.
//
// Findings, besides crashes, sanitizer reports, hangs and oversized
// allocations: a refused option without its one-line message; with --json, a
// document that is not a JSON array of files; a summary, document or report
// with a number that is not finite; a report that is not one whole HTML page
// or that loads anything from elsewhere.

#include "AnalyzeFiles.h"
#include "Options.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace {

// A failed check names itself, so that a finding says which rule it broke.
#define Check(condition)                                                                                         \
    do {                                                                                                          \
        if (!(condition)) {                                                                                       \
            std::fprintf(stderr, "fuzz_analyze_options: check failed, line %d: %s\n", __LINE__, #condition);     \
            std::abort();                                                                                         \
        }                                                                                                         \
    } while (false)

int MemoryFile(const char* name)
{
    const int fd = memfd_create(name, 0);
    Check(fd >= 0);
    return fd;
}

std::string FdPath(int fd)
{
    return "/proc/self/fd/" + std::to_string(fd);
}

std::string ReadAll(int fd)
{
    std::string text;
    char buf[4096];
    off_t at = 0;
    for (ssize_t n; (n = pread(fd, buf, sizeof buf, at)) > 0; at += n)
        text.append(buf, std::size_t(n));
    return text;
}

// A printed number that is not one: "nan", "-nan", "inf" between the marks
// that surround numbers in CSV, JSON, SVG and HTML.
bool HasNonFinite(const std::string& text)
{
    auto mark = [](char c) { return std::string(",:\"<> ()\n-").find(c) != std::string::npos; };
    for (const char* word : {"nan", "inf"}) {
        for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
            const bool before = at == 0 || mark(text[at - 1]);
            const std::size_t end = at + 3;
            const bool after = end >= text.size() || mark(text[end]);
            if (before && after) return true;
        }
    }
    return false;
}

} // namespace

// A folder of its own with two files the arguments may name, "s.scl" (a scale
// of ratios and cents) and "i.conf" (a tuning).
std::string g_folder;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The detector's line at every re-plan, once per input.
    std::cout.rdbuf(nullptr);
    char folder[] = "/tmp/fuzz-analyze-options-XXXXXX";
    Check(mkdtemp(folder) != nullptr);
    g_folder = folder;
    auto write = [](const char* name, const char* text) {
        std::FILE* f = std::fopen((g_folder + "/" + name).c_str(), "w");
        Check(f != nullptr && std::fputs(text, f) >= 0 && std::fclose(f) == 0);
    };
    write("s.scl", "! s.scl\nA fuzzing scale\n5\n!\n9/8\n5/4\n701.955\n27/16\n2/1\n");
    write("i.conf", "id = fuzz\nname = Fuzz\nlow = E2\nhigh = E5\nthreshold = -40\nstring 1 = E4 -1.5\n"
                    "string 2 = A3\nstring 3 = D3 +2\n");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const int audio = MemoryFile("fuzz-analyze-audio");
    static const int report = MemoryFile("fuzz-analyze-report");
    static const int out_fd = MemoryFile("fuzz-analyze-out");
    static std::FILE* const err = std::fopen("/dev/null", "w");
    Check(err != nullptr);

    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t nul = input.find('\0');
    const std::string text = nul == std::string::npos ? std::string() : input.substr(0, nul);
    const std::string sound = nul == std::string::npos ? input : input.substr(nul + 1);

    // The report first: after a "--" it would be taken for a file.
    const std::string report_path = FdPath(report);
    std::vector<std::string> args{"orfe-analyze", "--report", report_path};
    std::size_t from = 0;
    while (from < text.size() && args.size() < 24) {
        std::size_t end = text.find('\n', from);
        if (end == std::string::npos) end = text.size();
        const std::string arg = text.substr(from, end - from);
        from = end + 1;
        // Paths stay out, but for the folder's two files; the report is always ours.
        if (arg.find('/') != std::string::npos || arg.rfind("--report", 0) == 0) continue;
        args.push_back(arg == "s.scl" || arg == "i.conf" ? g_folder + "/" + arg : arg);
    }
    // The output is written through a duplicate, which shares the offset.
    Check(ftruncate(audio, 0) == 0 && ftruncate(report, 0) == 0 && ftruncate(out_fd, 0) == 0 &&
          lseek(out_fd, 0, SEEK_SET) == 0);
    Check(pwrite(audio, sound.data(), sound.size(), 0) == ssize_t(sound.size()));
    args.push_back(FdPath(audio));

    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(&a[0]);
    argv.push_back(nullptr);
    AnalyzeOptions options;
    std::string error;
    if (!ParseOptions(int(args.size()), argv.data(), options, error)) {
        Check(!error.empty() && error.find('\n') == std::string::npos);
        return 0;
    }
    if (options.help || options.list_instruments) return 0;
    // Other arguments than options are files: in the empty folder none exists.
    options.files = {FdPath(audio)};

    std::FILE* out = fdopen(dup(out_fd), "w");
    Check(out != nullptr);
    const int status = AnalyzeFiles(options, "fuzzed options", out, err, false);
    std::fclose(out);
    Check(status == 0 || status == 2);
    const std::string written = ReadAll(out_fd);
    Check(!HasNonFinite(written));
    if (status != 0) return 0;

    if (options.json) {
        QJsonParseError parsed;
        const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(written), &parsed);
        Check(parsed.error == QJsonParseError::NoError && doc.isArray() && doc.array().size() == 1);
        Check(doc.array().at(0).toObject().value("notes").isArray());
    }
    const std::string page = ReadAll(report);
    Check(page.rfind("<!DOCTYPE html>", 0) == 0);
    Check(page.size() >= 8 && page.compare(page.size() - 8, 8, "</html>\n") == 0);
    Check(page.find("<script src") == std::string::npos && page.find("<link") == std::string::npos &&
          page.find("url(") == std::string::npos);
    Check(!HasNonFinite(page));
    return 0;
}
