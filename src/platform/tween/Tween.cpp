#include "platform/tween/Tween.h"

#include <cmath>

#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/Transform.h"
#include "platform/tween/TweenSystem.h"

namespace eng {

float applyEase(Ease e, float t) {
    const float u = 1.0f - t;
    switch (e) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1.0f - u * u;
        case Ease::InOutQuad:
            return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * u * u;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return 1.0f - u * u * u;
        case Ease::InOutCubic:
            return t < 0.5f ? 4.0f * t * t * t : 1.0f - 4.0f * u * u * u;
        case Ease::InQuint:
            return t * t * t * t * t;
        case Ease::OutQuint:
            return 1.0f - u * u * u * u * u;
        case Ease::InOutQuint:
            // 1 - (-2t + 2)^5 / 2 on the second half, which is 1 - 16 u^5.
            return t < 0.5f ? 16.0f * t * t * t * t * t : 1.0f - 16.0f * u * u * u * u * u;
        case Ease::OutBack: {
            constexpr float c1 = 1.70158f, c3 = c1 + 1.0f;
            return 1.0f - c3 * u * u * u + c1 * u * u;
        }
    }
    return t;
}

void TweenHandle::kill() {
    if (auto s = state_.lock()) s->system->kill(*s);
    state_.reset();
}

void TweenHandle::pause() {
    if (auto s = state_.lock()) s->paused = true;
}

void TweenHandle::play() {
    if (auto s = state_.lock()) s->paused = false;
}

bool TweenHandle::paused() const {
    auto s = state_.lock();
    return s && s->paused;
}

namespace {

TweenHandle startTween(Transform& t, TweenState::Property property, const glm::vec3& to,
                       float seconds, const TweenOptions& o) {
    Engine& engine = t.object().engine();
    auto* sys = engine.system<TweenSystem>();
    if (!sys) {
        engine.log().error("tween on {} not started: the engine runs no tweens", t.object().path());
        return {};
    }
    auto s = std::make_shared<TweenState>();
    s->property = property;
    s->object = Ref<SceneObject>(&t.object());
    s->transform = &t;
    s->options = o;
    s->duration = std::isfinite(seconds) && seconds > 0 ? seconds : 0.0f;
    switch (property) {
        case TweenState::Property::Position:
            s->from = t.localPosition;
            s->to = o.relative ? s->from + to : to;
            break;
        case TweenState::Property::Scale:
            s->from = t.localScale;
            s->to = o.relative ? s->from + to : to;
            break;
        case TweenState::Property::Rotation:
            if (o.relative) {
                // Relative turns keep their size: a full turn of 360 degrees spins once.
                s->from = t.localEulerAngles();
                s->to = to;
            } else {
                s->qFrom = glm::normalize(t.localRotation);
                s->qTo = quatFromEulerDegrees(to);
                if (glm::dot(s->qFrom, s->qTo) < 0) s->qTo = -s->qTo;  // the short way round
            }
            break;
    }
    return sys->start(std::move(s));
}

}  // namespace

TweenHandle tweenLocalPosition(Transform& t, const glm::vec3& to, float seconds, TweenOptions o) {
    return startTween(t, TweenState::Property::Position, to, seconds, o);
}
TweenHandle tweenLocalRotation(Transform& t, const glm::vec3& eulerTo, float seconds,
                               TweenOptions o) {
    return startTween(t, TweenState::Property::Rotation, eulerTo, seconds, o);
}
TweenHandle tweenLocalScale(Transform& t, const glm::vec3& to, float seconds, TweenOptions o) {
    return startTween(t, TweenState::Property::Scale, to, seconds, o);
}

// ---- TweenAnimation -------------------------------------------------------------------------

void TweenAnimation::fields(FieldVisitor& v) {
    v.field("animationType", animationType);
    v.field("endValue", endValue);
    v.field("duration", duration);
    v.field("ease", ease);
    v.field("loops", loops);
    v.field("loopType", loopType);
    v.field("relative", relative);
    v.field("autoPlay", autoPlay);
    v.field("forShow", forShow);
}

void TweenAnimation::describe(TypeBuilder<TweenAnimation>& b) {
    b.op("DOPlay", &TweenAnimation::play)
        .op("DOPause", &TweenAnimation::pause)
        .op("DORestart", &TweenAnimation::restart);
}

void TweenAnimation::onFirstFrame() {
    if (autoPlay) play();
}

void TweenAnimation::onDestroy() {
    handle_.kill();
}

bool TweenAnimation::isPlaying() const {
    return handle_ && !handle_.paused();
}

void TweenAnimation::play() {
    if (handle_) {
        handle_.play();
        return;
    }
    Transform& t = transform();
    if (!hasStart_) {
        hasStart_ = true;
        startPosition_ = t.localPosition;
        startRotation_ = t.localRotation;
        startScale_ = t.localScale;
    }
    TweenOptions o;
    o.ease = ease;
    o.loops = loops;
    o.loopType = loopType;
    o.relative = relative;
    o.forShow = forShow;
    switch (animationType) {
        case Kind::LocalMove:
            handle_ = tweenLocalPosition(t, endValue, duration, o);
            break;
        case Kind::LocalRotate:
            handle_ = tweenLocalRotation(t, endValue, duration, o);
            break;
        case Kind::Scale:
            handle_ = tweenLocalScale(t, endValue, duration, o);
            break;
    }
}

void TweenAnimation::pause() {
    handle_.pause();
}

void TweenAnimation::restart() {
    handle_.kill();
    if (hasStart_) {
        Transform& t = transform();
        t.localPosition = startPosition_;
        t.localRotation = startRotation_;
        t.localScale = startScale_;
    }
    play();
}

}  // namespace eng
