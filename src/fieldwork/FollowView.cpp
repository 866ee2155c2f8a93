/*
 * Passes camera requests on to the follow camera, and ignores them when none is set.
 */
#include "fieldwork/FollowView.h"

#include "platform/vehicle/FollowCamera.h"

namespace fd {

void FollowView::showFollowCamera(bool shown) {
    if (followCamera) followCamera->object().setActive(shown);
}

void FollowView::setFollowDistance(float metres) {
    if (followCamera) followCamera->followDistance = metres;
}

}  // namespace fd
