#pragma once
// The gameplay scene's camera director: points the follow camera at the active vehicle and
// cuts to the crop's overhead view when a field task ends. It holds the chores' fixed views,
// which the chores switch on themselves.
#include <optional>
#include <vector>

#include "platform/Binding.h"
#include "platform/SceneObject.h"

namespace eng {
class Camera;
class AudioListener;
class FollowCamera;
}  // namespace eng

namespace fd {

class CropContent;
class SoundManager;

class CamManagement : public eng::Component {
  public:
    enum class ChoreView { CowMilking, TractorWash, PickEgg };

    void TractorCam(const eng::Ref<eng::SceneObject>& vehicle);
    void RoundCompleteCamera();

    // The fixed view of a chore; empty when the scene has none.
    eng::Ref<eng::SceneObject> choreView(ChoreView view) const;
    bool followCameraShown() const;
    // True once the view has cut to the field from above.
    bool fieldViewShown() const;

    void fields(eng::FieldVisitor& v) override;
    static void describe(eng::TypeBuilder<CamManagement>& b);

  private:
    void LevelDone();
    std::optional<glm::vec4> ownView_;  // the camera's own distance, height, look height, ahead

    eng::Ref<eng::Camera> mainCamera;
    eng::Ref<eng::FollowCamera> followCamera;
    eng::Ref<eng::SceneObject> fieldCam;
    eng::Ref<CropContent> crops;  // the view from above each crop's field
    eng::Ref<eng::SceneObject> cowMilkingCam, grainCollectCam, tractorWashCam, pickEggCam;
    eng::Ref<eng::AudioListener> audioListener;
    eng::Ref<SoundManager> soundManager;
    // Announced 3.5 s after the overhead view: the level is done (bound to LevelCompleted).
    std::vector<eng::Binding> onLevelDone;
    // Announced as the overhead view comes up (bound to the HUD going off).
    std::vector<eng::Binding> onOverheadView;
};

}  // namespace fd
