#include "platform/anim/Animator.h"

namespace eng {

bool Animator::getBool(const std::string& name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}

float Animator::getFloat(const std::string& name) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? 0.0f : it->second;
}

void Animator::onCreate() {
    for (const auto& name : initiallyTrue) bools_[name] = true;
}

}  // namespace eng
