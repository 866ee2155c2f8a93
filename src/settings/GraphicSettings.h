#pragma once
// Picks the quality level and target frame rate from the device's memory, once.
#include "platform/Component.h"

namespace fd {

struct QualityTier {
    int level;
    int frameRate;
};
// The tier for a memory size in MB. 4200 MB sits between the published tiers; it gets the
// middle tier, since the top one starts above it.
QualityTier qualityTierFor(int memoryMB);

class GraphicSettings : public eng::Component {
  protected:
    void onFirstFrame() override;
};

}  // namespace fd
