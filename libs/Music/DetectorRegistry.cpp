/*
 * Holds the fixed table of pitch detectors, built on the first call to Detectors() and shared by
 * reference afterwards. DetectorIndex scans it in order and returns the row of the exact id match,
 * or -1.
 */
#include "DetectorRegistry.h"

#include "CombedFT.h"
#include "PartialFitDetector.h"

#include <QtCore/QtGlobal>

namespace Music {

const std::vector<DetectorInfo>& Detectors()
{
    static const std::vector<DetectorInfo> detectors = {
        {"combed", QT_TRANSLATE_NOOP("ConfigForm", "Combed spectrum"),
         [] { return std::unique_ptr<Transform>(new CombedFT()); }},
        {"partials", QT_TRANSLATE_NOOP("ConfigForm", "Partials"),
         [] { return std::unique_ptr<Transform>(new PartialFitDetector()); }},
    };
    return detectors;
}

int DetectorIndex(const std::string& id)
{
    const auto& all = Detectors();
    for (size_t i = 0; i < all.size(); ++i)
        if (id == all[i].id) return int(i);
    return -1;
}

} // namespace Music
