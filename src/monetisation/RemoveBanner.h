#pragma once
// Shows its image and text label unless the preferences store has key "ads" (whatever its
// value). The game never writes that key; it only reads it here.
#include "platform/Component.h"
#include "platform/ui/Image.h"

namespace fd {

class RemoveBanner : public eng::Component {
  public:
    static constexpr const char* kPrefsKey = "ads";

    eng::Ref<eng::Image> image;
    eng::Ref<eng::Text> text;

    void fields(eng::FieldVisitor& v) override {
        v.field("image", image);
        v.field("text", text);
    }

  protected:
    void onFirstFrame() override;
};

}  // namespace fd
