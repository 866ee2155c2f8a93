#pragma once
#include "platform/Backend.h"
#include "platform/SceneObject.h"

namespace fd {

// Marks a volume in the debug overlay; nothing at run time.
class GizmosTrig : public eng::Component {
  public:
    eng::GizmoBox gizmo() const;
};

}  // namespace fd
