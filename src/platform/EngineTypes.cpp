/*
 * Pairs each of the engine's component classes with a text name in the TypeRegistry it is handed;
 * here the name is the class's own spelling. The names are plain string literals, so renaming a
 * class in C++ leaves its registered name as it was until the text is changed too. The function
 * keeps no state of its own; Engine holds a registry, reached through types(). A new engine
 * component needs its header above and a line in this list.
 */
#include "platform/TypeRegistry.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/render/Effects.h"
#include "platform/render/Renderer.h"
#include "platform/render/SmoothFollow.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FadeOnShow.h"
#include "platform/ui/FocusGroup.h"
#include "platform/ui/GroupAlpha.h"
#include "platform/ui/HoldKey.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/KeyShortcut.h"
#include "platform/ui/PopOnChange.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/ShiftWhileShown.h"
#include "platform/ui/ShineEffect.h"
#include "platform/ui/ShowWith.h"
#include "platform/ui/Slider.h"
#include "platform/vehicle/DriveControls.h"
#include "platform/vehicle/FollowCamera.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/WheelVisual.h"

namespace eng {

// The engine's own component types; the game registers its own on top.
void registerEngineTypes(TypeRegistry& types) {
    // The class is a template argument and the name is separate text, so the compiler does not
    // notice a pair that disagrees.
    types.add<AudioSource>("AudioSource");
    types.add<Canvas>("Canvas");
    types.add<RectTransform>("RectTransform");
    types.add<Image>("Image");
    // Text and Mask have no header of their own name above, and neither do PointerEvents,
    // SteerButton, Pedal, SteeringWheel, AudioListener, ParticleObject and TrailEmitter. Their
    // definitions arrive through the other includes, so one that looks spare may still be needed.
    types.add<Text>("Text");
    types.add<Mask>("Mask");
    types.add<Button>("Button");
    types.add<PointerEvents>("PointerEvents");
    types.add<Slider>("Slider");
    types.add<ScrollRect>("ScrollRect");
    types.add<RigidBody>("RigidBody");
    types.add<BoxCollider>("BoxCollider");
    types.add<CircleCollider>("CircleCollider");
    types.add<VehicleController>("VehicleController");
    types.add<FollowCamera>("FollowCamera");
    types.add<WheelVisual>("WheelVisual");
    types.add<SteerButton>("SteerButton");
    types.add<Pedal>("Pedal");
    types.add<SteeringWheel>("SteeringWheel");
    types.add<Renderer>("Renderer");
    types.add<Camera>("Camera");
    types.add<AudioListener>("AudioListener");
    types.add<ParticleObject>("ParticleObject");
    types.add<TrailEmitter>("TrailEmitter");
    types.add<TweenAnimation>("TweenAnimation");
    types.add<FadeOnShow>("FadeOnShow");
    types.add<GroupAlpha>("GroupAlpha");
    types.add<FocusGroup>("FocusGroup");
    types.add<PopOnChange>("PopOnChange");
    types.add<ShiftWhileShown>("ShiftWhileShown");
    types.add<ShowWith>("ShowWith");
    types.add<Joystick>("Joystick");
    types.add<ShineEffect>("ShineEffect");
    types.add<Animator>("Animator");
    types.add<SmoothFollow>("SmoothFollow");
    types.add<HoldKey>("HoldKey");
    types.add<KeyShortcut>("KeyShortcut");
}

}  // namespace eng
