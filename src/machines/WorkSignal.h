#pragma once
// What says a machine is at work, read from the parts the game already switches: the
// plough's furrow trail while it is laid, the seeder's and tanker's sprays while shown, the
// harvester's reel while it turns. Every signal given must hold; none given means always.
#include "platform/Component.h"

namespace eng {
class SceneObject;
class TrailEmitter;
class TweenAnimation;
}  // namespace eng

namespace fd {

struct WorkSignal {
    eng::Ref<eng::TrailEmitter> whileEmitting;
    eng::Ref<eng::SceneObject> whileShown;
    eng::Ref<eng::TweenAnimation> whilePlaying;

    bool on() const;
    void fields(eng::FieldVisitor& v);
};

}  // namespace fd
