#pragma once
// The ads platform's start-up step, on an object of the launch scene. When created it has
// the SDK raise its events on the main thread, turns on the iOS pause-on-background setting,
// names the simulator as the only test device and initialises the SDK once; when that
// completes it logs each adapter's state. Ad requests do not wait for it.
#include "platform/Component.h"

namespace eng {

class AdsSdk;

class AdsStartup : public Component {
  public:
    explicit AdsStartup(AdsSdk& ads) : ads_(ads) {}

  protected:
    void onCreate() override;

  private:
    AdsSdk& ads_;
};

}  // namespace eng
