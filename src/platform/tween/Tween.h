#pragma once
// Tweens of a transform's local position, rotation and scale. A tween runs on scaled game
// time after the sequences (frame step 7) and ends by itself; a tween on a destroyed object
// is dropped. The default easing is OutQuad.
#include <glm/gtc/quaternion.hpp>
#include <memory>

#include "platform/Component.h"

namespace eng {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuint,
    OutQuint,
    InOutQuint,
    OutBack
};
constexpr Ease kDefaultEase = Ease::OutQuad;
float applyEase(Ease e, float t);  // t in 0..1

enum class LoopType { Restart, Yoyo, Incremental };

class Engine;
class Transform;

// A handle to a running tween; tests false once it ended or was killed.
class TweenHandle {
  public:
    TweenHandle() = default;
    explicit operator bool() const { return !state_.expired(); }
    void kill();
    void pause();
    void play();
    bool paused() const;

  private:
    friend class TweenSystem;
    std::weak_ptr<struct TweenState> state_;
};

struct TweenOptions {
    Ease ease = kDefaultEase;
    int loops = 1;  // -1 repeats for ever
    LoopType loopType = LoopType::Restart;
    bool relative = false;  // `to` is added to the start value
    bool forShow = false;   // only moves for show: stands while the engine's effects are paused
};

// Starting a tween reads the start value now.
TweenHandle tweenLocalPosition(Transform& t, const glm::vec3& to, float seconds,
                               TweenOptions o = {});
// Rotation to Euler angles (degrees), turning the short way. Relative angles are added to the
// start's and turned in full, so a relative 360 about y spins once.
TweenHandle tweenLocalRotation(Transform& t, const glm::vec3& eulerTo, float seconds,
                               TweenOptions o = {});
TweenHandle tweenLocalScale(Transform& t, const glm::vec3& to, float seconds, TweenOptions o = {});

// A tween set up in scene data on its own object, played and paused by the game.
class TweenAnimation : public Component {
  public:
    enum class Kind { LocalMove = 0, LocalRotate = 1, Scale = 2 };
    Kind animationType = Kind::LocalRotate;
    glm::vec3 endValue{0.0f};
    float duration = 1.0f;
    Ease ease = kDefaultEase;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    bool relative = false;
    bool autoPlay = false;
    bool forShow = false;  // a reel, a fan: stands under the game's pause

    void play();
    void pause();
    void restart();
    bool isPlaying() const;

    void fields(FieldVisitor& v) override;
    static void describe(TypeBuilder<TweenAnimation>& b);

  protected:
    void onFirstFrame() override;
    void onDestroy() override;

  private:
    TweenHandle handle_;
    // The pose before the first play, for restart().
    bool hasStart_ = false;
    glm::vec3 startPosition_{0.0f}, startScale_{1.0f};
    glm::quat startRotation_{1, 0, 0, 0};
};

}  // namespace eng
