/*
 * Hands the camera's settings to a field visitor by name; RenderSystem reads them when collecting
 * cameras.
 */
#include "platform/render/Camera.h"

namespace eng {

void Camera::fields(FieldVisitor& v) {
    v.field("fieldOfView", fieldOfView);
    v.field("nearClip", nearClip);
    v.field("farClip", farClip);
    v.field("depth", depth);
    v.field("clearColor", clearColor);
    v.field("viewport", viewport);
}

}  // namespace eng
