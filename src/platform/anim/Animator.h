#pragma once
// An animator: named float and bool parameters, and one blend of standing and walking driven
// by a float parameter. The walk swings the `limbs` about their own x axis, alternately, by up
// to `swingDegrees` at full blend; a negative blend walks the cycle backwards. At 0 the limbs
// come back to rest. Bool parameters named in `initiallyTrue` start true, all others false.
#include <map>
#include <string>
#include <vector>

#include "platform/SceneObject.h"

namespace eng {

class Animator : public Component {
  public:
    std::string blendParameter;  // the float that blends standing (0) and walking (+-1)
    std::vector<Ref<SceneObject>> limbs;
    float swingDegrees = 30.0f;
    float stepsPerSecond = 1.6f;  // full strides per second at full blend
    std::vector<std::string> initiallyTrue;

    void setFloat(const std::string& name, float v) { floats_[name] = v; }
    float getFloat(const std::string& name) const;
    void setBool(const std::string& name, bool v) { bools_[name] = v; }
    bool getBool(const std::string& name) const;
    // The swing of limb i now, in degrees (what is drawn).
    float limbAngle(size_t i) const;

    void fields(FieldVisitor& v) override;

  protected:
    void onCreate() override;
    void onFrame() override;

  private:
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, bool, std::less<>> bools_;
    float phase_ = 0;  // radians
};

}  // namespace eng
