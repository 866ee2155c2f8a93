/*
 * Runs a widget's bindings in list order, switching objects and components directly and sending
 * named operations through the engine's guard. Each reference is tested just before its use.
 */
#include "platform/Binding.h"

#include "platform/Engine.h"
#include "platform/SceneObject.h"

namespace eng {

void invokeBindings(const std::vector<Binding>& list, const Value& eventValue) {
    // Copy: a bound operation may change the list's owner.
    std::vector<Binding> run = list;
    for (const Binding& b : run) {
        switch (b.action) {
            case Binding::Action::SetActive:
                if (b.object) b.object->setActive(b.flag);
                break;
            case Binding::Action::SetEnabled:
                if (b.target) b.target->setEnabled(b.flag);
                break;
            case Binding::Action::Call:
                if (!b.target) break;
                {
                    Component& c = *b.target;
                    // A slider at 0.4 hands 0.4 to a binding without an argument; a binding with
                    // the argument 2 passes 2 wherever the slider stands.
                    const Value& arg =
                        std::holds_alternative<std::monostate>(b.arg) ? eventValue : b.arg;
                    c.engine().guarded(c, b.operation.c_str(),
                                       [&] { c.callOperation(b.operation, arg); });
                }
                break;
        }
    }
}

}  // namespace eng
