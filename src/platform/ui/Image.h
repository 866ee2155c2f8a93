/*
 * Plain data for what a widget shows: Image and Text list their fields to a FieldVisitor, and
 * components such as FadeOnShow and PopOnChange change them at run time.
 */
#pragma once
#include "platform/Backend.h"
#include "platform/Component.h"

namespace eng {

// A flat or sprite image, optionally filled part-way.
class Image : public Component {
  public:
    // A running FadeOnShow on the same object overwrites w, the alpha, each frame.
    glm::vec4 color{1.0f};
    Sprite sprite;
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1.0f;
    bool raycastTarget = true;
    float cornerRadius = 0;

    void fields(FieldVisitor& v) override {
        v.field("color", color);
        v.field("sprite", sprite);
        v.field("fillMethod", fillMethod);
        v.field("fillAmount", fillAmount);
        v.field("raycastTarget", raycastTarget);
        v.field("cornerRadius", cornerRadius);
    }
};

// A text label.
class Text : public Component {
  public:
    std::string text;
    glm::vec4 color{0.1f, 0.1f, 0.1f, 1.0f};
    // PopOnChange overwrites this during its jump and ends on the resting size, so a size set in
    // mid-jump is lost.
    float fontSize = 28;
    TextAlign alignment = TextAlign::Center;
    bool raycastTarget = false;

    void fields(FieldVisitor& v) override {
        v.field("text", text);
        v.field("color", color);
        v.field("fontSize", fontSize);
        v.field("alignment", alignment);
        v.field("raycastTarget", raycastTarget);
    }
};

// Clips the object's children to its rectangle.
class Mask : public Component {};

}  // namespace eng
