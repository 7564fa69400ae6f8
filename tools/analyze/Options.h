#ifndef ORFE_ANALYZE_OPTIONS_H
#define ORFE_ANALYZE_OPTIONS_H

// Command-line options of orfe-analyze. The analysis options are the rows of
// the settings table that have a flag: the tuner's factory values are their
// defaults and its ranges their limits.

#include "Music/Instrument.h"
#include "Music/TunerSetup.h"

#include <string>
#include <vector>

struct AnalyzeOptions
{
    // The analysis settings: the tuner's factory values, then what the options
    // set. The offset from the reference always applies here.
    Music::AnalysisSettings analysis;
    bool mix_channels = false;
    bool summary = false;
    // --strobe: the column strobe_cents, the strobe's reading.
    bool strobe = false;
    bool help = false;
    std::vector<std::string> files;
    // --json: the notes of --summary as a JSON document instead of CSV.
    bool json = false;
    // --report FILE: an HTML page of the notes and the pitch track.
    std::string report;

    // --scale FILE, --root NOTE: targets are the degrees of a Scala scale in
    // any octave of the root (semitones from A4) instead of the temperament's
    // notes. Filled from the file while parsing, so the analysis needs no reader.
    bool use_scale = false;
    int root_ht = -9;                      // C4
    std::vector<double> scale_cents;       // each degree's size above the root
    std::vector<std::string> scale_labels; // each degree as written: "3/2", "150.5"

    // --instrument ID|FILE: targets are the instrument's strings; its note
    // range and threshold apply unless given as options. Read while parsing.
    bool use_instrument = false;
    Music::Instrument instrument;
    // --list-instruments: id,name,strings of each instrument, then exit.
    bool list_instruments = false;

    AnalyzeOptions() { analysis.a_offset_enabled = true; }
};

// Parses argv. On a bad argument returns false and sets `error` to one line
// naming the problem.
bool ParseOptions(int argc, char** argv, AnalyzeOptions& options, std::string& error);

std::string UsageText();

#endif
