#pragma once
// A short notice over everything else on screen, for a problem the player must know about
// even mid-level: progress that could not be saved. It takes no touches and goes by itself.
// Scene data binds the store's onSaveFailed to its Show.
#include <string>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace eng {
class SceneObject;
class Text;
}  // namespace eng

namespace fd {

class SaveNotice : public eng::Component {
  public:
    static constexpr const char* objectName = "Save Notice";
    static constexpr const char* headlineText = "Progress could not be saved";
    static constexpr double shownSeconds = 6.0;
    static constexpr int sortOrder = 2000;  // above ads

    // Shows the headline and `reason` for shownSeconds of real time, making the notice in the
    // persistent scene on first use; a later call replaces the text and restarts the time.
    void Show(const std::string& reason);

    eng::Ref<eng::Text> headline, detail;
    double hideAt = 0;

    static void describe(eng::TypeBuilder<SaveNotice>& b) { b.op("Show", &SaveNotice::Show); }

  protected:
    void onFrame() override;

  private:
    eng::Ref<eng::SceneObject> notice_;
};

}  // namespace fd
