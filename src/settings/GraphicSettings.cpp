/*
 * Chooses a quality level and frame rate from the device's memory and applies both on the first
 * frame.
 */
#include "settings/GraphicSettings.h"

#include "platform/Engine.h"

namespace fd {

// Both bounds are inclusive: 2200 MB gives level 0, 2201 gives level 1 and 4201 gives level 2 at
// 45 frames.
QualityTier qualityTierFor(int mb) {
    if (mb <= 2200) return {0, 30};
    if (mb <= 4200) return {1, 30};
    return {2, 45};
}

void GraphicSettings::onFirstFrame() {
    auto& p = engine().platform();
    p.setVSyncCount(0);
    QualityTier t = qualityTierFor(p.systemMemorySize());
    p.setQualityLevel(t.level, true);
    p.setTargetFrameRate(t.frameRate);
}

}  // namespace fd
