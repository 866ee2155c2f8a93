#pragma once
// The gameplay scene's camera director: points the follow camera at the active vehicle and
// cuts to the crop's overhead view when a field task ends.
#include <optional>
#include <vector>

#include "fieldwork/FollowView.h"

namespace eng {
class Camera;
class AudioListener;
class FollowCamera;
}  // namespace eng

namespace fd {

class SoundManager;

class CamManagement : public FollowView {
  public:
    eng::Ref<eng::Camera> mainCamera;
    eng::Ref<eng::SceneObject> fieldCam;
    eng::Ref<eng::SceneObject> wheatUpperCam, riceUpperCam, cornUpperCam, sunflowerUpperCam,
        cottonUpperCam;
    eng::Ref<eng::SceneObject> cowMilkingCam, grainCollectCam, tractorWashCam, pickEggCam;
    eng::Ref<eng::AudioListener> audioListener;
    eng::Ref<SoundManager> soundManager;
    // Announced 3.5 s after the overhead view: the level is done (bound to LevelCompleted).
    std::vector<eng::Binding> onLevelDone;

    void TractorCam(const eng::Ref<eng::SceneObject>& vehicle);
    void RoundCompleteCamera();

    void fields(eng::FieldVisitor& v) override;
    static void describe(eng::TypeBuilder<CamManagement>& b);

  private:
    void LevelDone();
    std::optional<glm::vec3> ownView_;  // the follow camera's distance, height, look height
};

}  // namespace fd
