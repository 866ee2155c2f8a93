#pragma once
// Marks the terms accepted and passes straight on to the splash screen; the record is saved
// when this scene goes away.
#include "platform/Component.h"

namespace fd {

class PrivacyPolicy : public eng::Component {
  public:
    void LoadScene();
    static void describe(eng::TypeBuilder<PrivacyPolicy>& b) {
        b.op("LoadScene", &PrivacyPolicy::LoadScene);
    }

  protected:
    void onFirstFrame() override { LoadScene(); }
    void onDisable() override;
};

}  // namespace fd
