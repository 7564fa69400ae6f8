// The instrument file reader on arbitrary bytes: it must end with an instrument
// that keeps the reader's rules, or a one-line message naming the source and,
// for a fault of one line, a line of the input. Any crash, sanitizer report,
// abort below, hang or oversized allocation is a finding.

#include "Music/Instrument.h"
#include "ReaderChecks.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    Music::Instrument in;
    std::string error;
    if (!Music::ParseInstrument(input, "fuzz", in, error)) {
        CheckRefusal(input, error);
        Check(in.id.empty() && in.strings.empty());
        return 0;
    }
    Check(!in.id.empty() && in.id.size() <= 64 &&
          in.id.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789-") == std::string::npos);
    Check(!in.name.empty());
    Check(in.min_ht < in.max_ht && in.min_ht >= -96 && in.max_ht <= 96);
    Check(std::isfinite(in.threshold_db) && in.threshold_db >= -100.0 && in.threshold_db <= 0.0);
    Check(!in.strings.empty() && in.strings.size() <= std::size_t(Music::MAX_STRINGS));
    for (const Music::InstrumentString& s : in.strings) {
        Check(s.semitone >= in.min_ht && s.semitone <= in.max_ht);
        Check(std::isfinite(s.cents) && std::fabs(s.cents) <= Music::MAX_STRING_OFFSET_CENTS);
        Check(!Music::StringNoteName(s).empty());
    }
    return 0;
}
