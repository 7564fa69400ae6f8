// The piano profile reader on arbitrary bytes: it must end with a profile that
// keeps the reader's rules, or a one-line message naming the source and, for a
// fault of one line, a line of the input. A profile read gives B for every key
// or says which octaves it lacks. Any crash, sanitizer report, abort below,
// hang or oversized allocation is a finding.

#include "Music/PianoCurve.h"
#include "Music/PianoProfile.h"
#include "ReaderChecks.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    Music::PianoProfile p;
    std::string error;
    if (!Music::ParsePianoProfile(input, "fuzz", p, error)) {
        CheckRefusal(input, error);
        Check(p.name.empty() && p.keys.empty());
        return 0;
    }
    Check(!p.name.empty() && p.name.size() <= 200);
    for (const auto& [key, m] : p.keys) {
        Check(key >= 1 && key <= Music::PIANO_KEYS);
        Check(m.valid() && m.B <= 0.1 && m.confidence <= 1000.0);
    }
    // What is written reads back.
    Music::PianoProfile back;
    Check(Music::ParsePianoProfile(Music::FormatPianoProfile(p), "back", back, error));
    Check(back.keys.size() == p.keys.size());
    Music::PianoCurve curve;
    if (Music::StretchCurve(p, 440.0, curve, error)) {
        for (int k = 0; k < Music::PIANO_KEYS; ++k)
            Check(curve.B[size_t(k)] > 0 && std::isfinite(curve.target[size_t(k)]) &&
                  std::fabs(curve.cents[size_t(k)]) < 1200.0);
    } else {
        Check(error.compare(0, 16, "no key measured ") == 0);
    }
    return 0;
}
