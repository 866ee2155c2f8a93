#pragma once
// Shows a new player where to go: a marker hangs over the first of `targets` that is shown,
// not yet reached and not hitched to the driven vehicle (the follow camera's target), and a
// HUD label beside it on screen gives its distance. A machine (a target also listed in
// `machines`) is reached once it is hitched to the vehicle, any other target, a place, once
// the vehicle comes within arriveDistance of it (or stands in its ArrivalArea, when it has
// one; at a level with field work, places are passed once the field has been entered from
// any side); with nothing left to reach, both are hidden. With every target reached (the field
// entered), the marker hangs over the nearest piece of `workAreas` still to do, a little
// ahead of the vehicle first, until the work is done: over the piece itself (its part
// nearest the vehicle when it was picked), just above what stands on it, so that it never
// seems to hang over the grass past a piece close by.
//
// One cue, always in sight: over a close target the marker comes down so that it is in view
// whenever the target is, and it stays below the banner's strip (`topInset`); right by the
// camera it shrinks, to cover no more than `maxPictureHeight` of the view, and it never
// stands over a button of `stayOff` (it rises clear of them, or gives way). A shown widget
// of `keepClearOf` that the marker is behind fades to `seeThroughAlpha` while it is. The
// label sits beside the marker, off every shown widget of `keepClearOf`, the banner's strip,
// the cone, the marker itself and the picture of every vehicle and machine (`keepOff`,
// `machines`); while the marker is out of view, at the screen's edge on the target's side.
#include <optional>
#include <string>
#include <vector>

#include "gameplay/ScreenSpace.h"
#include "platform/SceneObject.h"

namespace eng {
class FollowCamera;
class Text;
}  // namespace eng

namespace fd {

class LevelTask;
class PathArrow;

class GuidanceMarker : public eng::Component {
  public:
    eng::Ref<eng::FollowCamera> followCamera;
    std::vector<eng::Ref<eng::SceneObject>> targets;
    std::vector<eng::Ref<eng::SceneObject>> machines;     // the targets reached by hitching
    eng::Ref<eng::SceneObject> marker;                    // a world object, moved over the target
    eng::Ref<eng::Text> distanceLabel;                    // a HUD label under a full-screen rect
    std::vector<eng::Ref<eng::SceneObject>> keepClearOf;  // HUD widgets the label must not hide
    std::vector<eng::Ref<eng::SceneObject>> keepOff;      // vehicles: the label is not drawn over them
    std::vector<eng::Ref<eng::SceneObject>> stayOff;  // HUD buttons the marker itself never covers
    std::vector<eng::Ref<eng::SceneObject>> workAreas;    // parents of a level's field pieces
    // Of workAreas, those whose pieces are strips worked in passes along them (ploughing): the
    // marker stands on a strip's middle line, where a pass down it starts, not at its near side.
    std::vector<eng::Ref<eng::SceneObject>> passAreas;
    eng::Ref<LevelTask> levelTask;                        // says when the work is done
    float lookAhead = 6.0f;       // metres ahead of the vehicle the nearest piece is measured from
    float topInset = 0;           // canvas units at the top the label keeps out of (the ad banner)
    float height = 6.0f;          // metres over the target
    float lowestHeight = 1.5f;    // metres: as low as it comes to stay in view of a close one
    float markerSize = 2.4f;      // metres from the marker's tip, where it hangs, to its top
    float arriveDistance = 8.0f;  // metres
    float seeThroughAlpha = 0.3f; // a widget's opacity while the marker is behind it
    float fadeSeconds = 0.15f;    // from one opacity to the other
    float maxPictureHeight = 0.2f; // of the screen's height, the most the marker covers

    // The target the marker hangs over now, or null.
    eng::SceneObject* current() const { return current_.get(); }
    // The same, worked out first if this frame's has not been yet, so that whatever reads it
    // (the cone over the hood) agrees with the marker in the same frame.
    eng::SceneObject* target();
    // Where on the ground the marker leads: the target's place, or the spot on a piece of work.
    glm::vec3 destination();
    // The vehicle the player drives (the follow camera's target), or null.
    eng::SceneObject* vehicle() const;
    void fields(eng::FieldVisitor& v) override;

  protected:
    void onFrame() override;
    void onDisable() override;

  private:
    eng::SceneObject* pick(eng::SceneObject& vehicle);
    void show(bool markerOn, bool labelOn);
    bool placeLabel(const glm::vec3& world, const glm::vec3& at,
                    const std::optional<ScreenBox>& markerBox);
    // The follow camera as the projection needs it, worked out once a frame: the boxes round
    // vehicles and machines project hundreds of corners.
    struct View {
        glm::quat toCamera;
        glm::vec3 eye;
        float tanHalf, aspect, width, height;
    };
    std::optional<View> cameraView() const;
    std::optional<glm::vec2> viewPoint(const glm::vec3& world) const;  // -1..1, y up
    std::optional<glm::vec2> pixel(const glm::vec3& world) const;      // pixels, y down
    float hangHeight(const glm::vec3& at, float high) const;
    glm::vec2 clearOf(glm::vec2 centre, glm::vec2 half,
                      const std::optional<ScreenBox>& markerBox) const;
    void fadeWidgets(const std::vector<ScreenBox>& seen);
    PathArrow* coneOf(const eng::SceneObject& vehicle) const;  // its cone over the hood, if shown
    std::optional<ScreenBox> fitPicture();
    bool overControl(const ScreenBox& box) const;  // reaches into a shown widget of stayOff
    bool arrived(const eng::SceneObject& place, const glm::vec3& at) const;
    bool workShown() const;  // a field's work is part of this level
    eng::SceneObject* nearestLeft(const eng::SceneObject& vehicle) const;
    glm::vec3 aheadOf(const eng::SceneObject& vehicle) const;
    void pickSpot(eng::SceneObject& piece, const glm::vec3& from);

    eng::Ref<eng::SceneObject> current_;
    std::optional<View> frameView_;  // set for the length of onFrame only
    // The vehicles and machines mostly stand still or keep their shapes: their corners in the
    // world are kept from frame to frame.
    mutable PictureBoxes boxes_;
    // The spot on the piece of work the marker leads to, kept while that piece is the target
    // (it would wander with the vehicle otherwise), and how high what stands on it reaches.
    eng::Ref<eng::SceneObject> spotOf_;
    glm::vec3 spot_{0.0f};
    float spotTop_ = 0;
    std::vector<eng::Ref<eng::SceneObject>> reached_;
    static constexpr float kBob = 0.4f;         // metres up and down
    static constexpr float kSmallest = 0.05f;   // of its own size, the least the marker shrinks to
    static constexpr float kConeClear = 45.0f;  // canvas units round the cone the label keeps off
    static constexpr float kGap = 10.0f;        // canvas units between the label and what it avoids
    static constexpr float kGraze = 8.0f;       // canvas units a widget may overlap what it leaves in sight
    static constexpr float kOverWork = 0.7f;      // metres over what stands on a close piece
    static constexpr float kRisePerMetre = 0.12f; // and higher by this per metre away
    std::optional<glm::vec3> fullScale_;  // the marker's own scale, before any shrinking
    float bob_ = 0;
    long long pickedFrame_ = -1;
};

}  // namespace fd
