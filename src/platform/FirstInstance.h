#pragma once
// A component that lives across scenes as its kind's one instance: the first one made keeps
// the role and its object is moved to the persistent scene; a copy made when a scene that
// holds one loads again takes its own object away.
#include "platform/Ref.h"
#include "platform/SceneObject.h"

namespace eng {

// Call from onCreate. False for a copy, whose object is on its way out.
template <class T>
bool keepFirstInstance(T& self, Ref<T>& instance) {
    if (instance && instance.get() != &self) {
        self.object().destroy();
        return false;
    }
    instance = Ref<T>(&self);
    self.object().markPersistent();
    return true;
}

}  // namespace eng
