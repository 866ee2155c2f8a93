#pragma once
// Showing and hiding through a handle that may be unset or gone: scene data leaves out many
// of a component's optional widgets, and a hidden widget that is not there is no fault.
#include <type_traits>
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/SceneObject.h"

namespace eng {

inline void setShown(SceneObject* o, bool shown) {
    if (o) o->setActive(shown);
}

inline void setShown(const Ref<SceneObject>& o, bool shown) {
    setShown(o.get(), shown);
}

// A component shows and hides with the object it sits on.
template <class C>
requires std::is_base_of_v<Component, C>
void setShown(const Ref<C>& c, bool shown) {
    if (C* live = c.get()) live->object().setActive(shown);
}

// Entry `index` of a list; an index outside it is left alone (levels past a list's end).
inline void setShown(const std::vector<Ref<SceneObject>>& list, int index, bool shown) {
    if (index >= 0 && index < static_cast<int>(list.size())) setShown(list[index], shown);
}

}  // namespace eng
