#pragma once
// A widget event binding: call a named operation on a component (with an optional argument),
// or one of the engine's own actions: show or hide an object, enable or disable a component.
#include <string>
#include <vector>

#include "platform/Ref.h"
#include "platform/Value.h"

namespace eng {

class SceneObject;
class Component;

struct Binding {
    enum class Action { Call, SetActive, SetEnabled };
    Action action = Action::Call;
    Ref<SceneObject> object;  // SetActive
    Ref<Component> target;    // Call, SetEnabled
    std::string operation;    // Call
    Value arg;                // Call: empty passes the event's own value
    bool flag = false;        // SetActive, SetEnabled
    std::string targetPath;   // as written, for messages
};

// Runs each binding whose target still exists. `eventValue` is what the widget passes
// (a slider's value) when the binding has no argument of its own.
void invokeBindings(const std::vector<Binding>& list, const Value& eventValue = {});

}  // namespace eng
