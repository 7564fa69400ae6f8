#ifndef MUSIC_DETECTORREGISTRY_H
#define MUSIC_DETECTORREGISTRY_H

// The pitch detectors a user can choose, in the order of the dialog's list (the
// list's index is what the settings store keeps): the command-line word, the
// label the dialog shows (translated in the "ConfigForm" context) and the
// factory that makes one. A new detector is one more row here.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Music {

class Transform;

struct DetectorInfo
{
    const char* id;    // command-line word: "combed", "partials"
    const char* label; // untranslated dialog label
    // Makes one at the pitch model's present settings (it registers itself as
    // a listener of the pitch model for as long as it lives).
    std::function<std::unique_ptr<Transform>()> make;
};

const std::vector<DetectorInfo>& Detectors();

// Index of the detector with this command-line word; -1 when none has it.
int DetectorIndex(const std::string& id);

} // namespace Music

#endif
