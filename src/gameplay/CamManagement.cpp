/*
 * Frames the follow camera for each vehicle handed to it, and at the end of a round swaps it for
 * the field camera placed at the current crop's overhead view. The swap fires onOverheadView at
 * once and onLevelDone after a delay. Other code can ask which of the two views is up through
 * followCameraShown and fieldViewShown.
 */
#include "gameplay/CamManagement.h"

#include "fieldwork/CropContent.h"
#include "platform/Engine.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/vehicle/FollowCamera.h"
#include "settings/SoundManager.h"
#include "vehicles/DriverView.h"

namespace fd {

void CamManagement::fields(eng::FieldVisitor& v) {
    v.field("mainCamera", mainCamera);
    v.field("followCamera", followCamera);
    v.field("fieldCam", fieldCam);
    v.field("crops", crops);
    v.field("cowMilkingCam", cowMilkingCam);
    v.field("grainCollectCam", grainCollectCam);
    v.field("tractorWashCam", tractorWashCam);
    v.field("pickEggCam", pickEggCam);
    v.field("audioListener", audioListener);
    v.field("soundManager", soundManager);
    v.field("onOverheadView", onOverheadView);
    v.field("onLevelDone", onLevelDone);
}

// RoundCompleteCamera invokes LevelDone by this name, so the two strings must stay the same.
void CamManagement::describe(eng::TypeBuilder<CamManagement>& b) {
    b.op("RoundCompleteCamera", &CamManagement::RoundCompleteCamera)
        .op("LevelDone", &CamManagement::LevelDone)
        .later("LevelDone");
}

void CamManagement::TractorCam(const eng::Ref<eng::SceneObject>& vehicle) {
    if (!followCamera) return;
    // Kept once, before the first overwrite. Taken later, it could pick up a vehicle's view: if
    // the camera's own distance is 8 and the first vehicle sets 12, the next one without a
    // DriverView must get 8 back.
    if (!ownView_)
        ownView_ = {followCamera->followDistance, followCamera->height, followCamera->lookHeight,
                    followCamera->lookAhead};
    // A vehicle with a view of its own gets it; any other the camera's own.
    auto* view = vehicle ? vehicle->getComponent<DriverView>() : nullptr;
    // The order is distance, height, look height, look ahead, as in ownView_.
    glm::vec4 want =
        view ? glm::vec4{view->followDistance, view->height, view->lookHeight, view->lookAhead}
             : *ownView_;
    followCamera->followDistance = want.x;
    followCamera->height = want.y;
    followCamera->lookHeight = want.z;
    followCamera->lookAhead = want.w;
    followCamera->target = vehicle;
    // Last, so that the snap works from the new target and framing.
    followCamera->snap();
}

eng::Ref<eng::SceneObject> CamManagement::choreView(ChoreView view) const {
    switch (view) {
        case ChoreView::CowMilking:
            return cowMilkingCam;
        case ChoreView::TractorWash:
            return tractorWashCam;
        case ChoreView::PickEgg:
            return pickEggCam;
    }
    return {};
}

// False also without a camera; FarmFieldTrig::ToField relies on it to hold back its marker.
bool CamManagement::followCameraShown() const {
    return followCamera && followCamera->object().activeInHierarchy();
}

bool CamManagement::fieldViewShown() const {
    return fieldCam && fieldCam->activeInHierarchy();
}

// Once the follow camera's object is off, followCameraShown turns false, so a ToField still
// pending from the field's edge shows no marker over the overhead view.
void CamManagement::RoundCompleteCamera() {
    if (mainCamera) mainCamera->setEnabled(true);
    if (audioListener) audioListener->setEnabled(true);
    if (followCamera) followCamera->object().setActive(false);
    if (fieldCam) fieldCam->setActive(true);
    const CropRecord* crop = crops ? crops->current() : nullptr;
    eng::Ref<eng::SceneObject> view = crop ? crop->upperCam : nullptr;
    // The field camera takes over the pose of the crop's view; without a current crop or a view it
    // stays where it was.
    if (view) {
        view->setActive(true);
        if (fieldCam) {
            fieldCam->transform().setPosition(view->transform().position());
            fieldCam->transform().setRotation(view->transform().rotation());
        }
    }
    eng::invokeBindings(onOverheadView);
    if (soundManager) {
        soundManager->StopMusic();
        soundManager->CropDone();
    }
    // Returns at once; the level is announced as done only when the delay has run out.
    invoke("LevelDone", 3.5f);
}

void CamManagement::LevelDone() {
    eng::invokeBindings(onLevelDone);
}

}  // namespace fd
