/*
 * Keeps the current quality and v-sync within range and passes the resulting values to the
 * backend, starting with the defaults at construction.
 */
#include "platform/PlatformServices.h"

#include <algorithm>

#include "platform/Backend.h"

namespace eng {

PlatformServices::PlatformServices(Backend& backend) : backend_(backend) {
    backend_.setQualityLevel(quality_);
    backend_.setVsync(vsync_);
}

void PlatformServices::setQualityLevel(int level, bool) {
    // With a ceiling of 1, asking for 2 gives 1; with 2 forced, any request gives 2, as the
    // ceiling is not consulted.
    quality_ = std::clamp(forcedQuality_ >= 0 ? forcedQuality_ : std::min(level, ceiling_), 0, 2);
    backend_.setQualityLevel(quality_);
}

void PlatformServices::setQualityCeiling(int level) {
    ceiling_ = std::clamp(level, 0, 2);
    // Only ever lowers the level: raising the ceiling again takes effect at the next
    // setQualityLevel.
    if (forcedQuality_ < 0 && quality_ > ceiling_) {
        quality_ = ceiling_;
        backend_.setQualityLevel(quality_);
    }
}

void PlatformServices::forceQualityLevel(int level) {
    forcedQuality_ = std::clamp(level, 0, 2);
    quality_ = forcedQuality_;
    backend_.setQualityLevel(quality_);
}

void PlatformServices::setVSyncCount(int count) {
    vsync_ = std::max(0, count);
    backend_.setVsync(vsync_);
}

int PlatformServices::systemMemorySize() const {
    return memoryOverride_ > 0 ? memoryOverride_ : backend_.systemMemoryMB();
}

}  // namespace eng
