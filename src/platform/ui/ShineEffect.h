#pragma once
// A band of light that sweeps across its object's image while enabled, drawing the eye to a
// button. The UI draws it over the image, clipped to the image's rectangle.
#include "platform/Component.h"

namespace eng {

class ShineEffect : public Component {
  public:
    float period = 1.6f;  // seconds per sweep, pause included
    float width = 0.22f;  // band width as a share of the image's width
    float angle = 20.0f;  // tilt of the band, degrees
    glm::vec4 color{1.0f, 1.0f, 1.0f, 0.45f};

    // Where the band's centre is, as a share of the width (below 0 or above 1 between sweeps).
    float position() const;

    void fields(FieldVisitor& v) override {
        v.field("period", period);
        v.field("width", width);
        v.field("angle", angle);
        v.field("color", color);
    }

  protected:
    void onEnable() override { started_ = -1; }

  private:
    mutable double started_ = -1;
};

}  // namespace eng
