// orfe-analyze: the tuner's analysis on audio files, as CSV.

#include "AnalyzeFiles.h"
#include "HtmlReport.h"
#include "NoteOutput.h"
#include "Options.h"
#include "ToolOutput.h"

#include "Music/Instrument.h"

#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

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
    FILE* out = TakeStandardOutput();
    const int status = AnalyzeFiles(options, ReportSettings(options, argc, argv), out, stderr, isatty(STDERR_FILENO));
    std::fflush(out);
    wisdom.save();
    return status;
}
