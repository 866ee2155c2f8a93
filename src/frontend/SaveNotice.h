#pragma once
// A short notice over everything else on screen, for a problem the player must know about
// even mid-level: progress that could not be saved. It takes no touches and goes by itself.
#include <string>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace eng {
class Engine;
class Text;
}  // namespace eng

namespace fd {

class SaveNotice : public eng::Component {
  public:
    static constexpr const char* objectName = "Save Notice";
    static constexpr double shownSeconds = 6.0;
    static constexpr int sortOrder = 2000;  // above ads

    // Shows `headline` and `detail` for shownSeconds of real time, making the notice in the
    // persistent scene on first use; a later call replaces the text and restarts the time.
    static SaveNotice& Show(eng::Engine& engine, const std::string& headline,
                            const std::string& detail);
    // The notice of a save that failed, with its reason. The launch scene binds the store's
    // onSaveFailed to it on a SaveNotice of the persistent object.
    void SaveFailed(const std::string& reason);
    static void describe(eng::TypeBuilder<SaveNotice>& b) {
        b.op("SaveFailed", &SaveNotice::SaveFailed);
    }

    eng::Ref<eng::Text> headline, detail;
    double hideAt = 0;

  protected:
    void onFrame() override;
};

}  // namespace fd
