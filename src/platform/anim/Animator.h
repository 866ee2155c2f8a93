#pragma once
// An animator's parameters: named bools and floats that a figure's animation reads. The
// animator being disabled freezes the figure where it is; the parameters keep their values.
#include <map>
#include <string>

#include "platform/Component.h"

namespace eng {

class Animator : public Component {
  public:
    // Bool parameters that start true (scene data); all others start false.
    std::vector<std::string> initiallyTrue;

    void setBool(const std::string& name, bool value) { bools_[name] = value; }
    bool getBool(const std::string& name) const;
    void setFloat(const std::string& name, float value) { floats_[name] = value; }
    float getFloat(const std::string& name) const;

    void fields(FieldVisitor& v) override { v.field("initiallyTrue", initiallyTrue); }

  protected:
    void onCreate() override;

  private:
    std::map<std::string, bool> bools_;
    std::map<std::string, float> floats_;
};

}  // namespace eng
