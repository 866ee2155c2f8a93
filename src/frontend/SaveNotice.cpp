/*
 * Builds the notice in code the first time it is needed and reuses it from then on. Show finds it
 * by name in the persistent scene, fills in the texts, sets a deadline and switches it on; onFrame
 * switches it off once the deadline passes. The same class also serves as a bare listener, whose
 * SaveFailed hands the reason on to Show.
 */
#include "frontend/SaveNotice.h"

#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace fd {
namespace {

// The anchor doubles as the pivot, so `position` runs between matching points of parent and
// widget: {0.5, 1} with {0, -24} hangs the panel's top edge 24 units below the parent's top.
eng::SceneObject& widget(eng::Scene& scene, const char* name, eng::Transform* parent,
                         glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
    eng::SceneObject& o = scene.createObject(name, parent);
    auto& rt = o.addComponent<eng::RectTransform>();
    rt.anchorMin = rt.anchorMax = anchor;
    rt.pivot = anchor;
    rt.anchoredPosition = position;
    rt.sizeDelta = size;
    return o;
}

eng::Text& label(eng::Scene& scene, const char* name, eng::Transform* parent, glm::vec2 position,
                 float fontSize, glm::vec4 color) {
    eng::SceneObject& o = widget(scene, name, parent, {0.5f, 0.5f}, position, {700, 40});
    auto& t = o.addComponent<eng::Text>();
    t.fontSize = fontSize;
    t.color = color;
    return t;
}

// The root must carry objectName, or Show would not find it and would build another on each call.
SaveNotice& build(eng::Engine& engine) {
    eng::Scene& scene = engine.persistentScene();
    eng::SceneObject& root = scene.createObject(SaveNotice::objectName);
    root.addComponent<eng::Canvas>().sortOrder = SaveNotice::sortOrder;
    auto& notice = root.addComponent<SaveNotice>();

    eng::SceneObject& panel =
        widget(scene, "Panel", &root.transform(), {0.5f, 1.0f}, {0, -24}, {760, 100});
    auto& back = panel.addComponent<eng::Image>();
    back.color = {0.55f, 0.12f, 0.08f, 0.92f};
    back.cornerRadius = 18;
    back.raycastTarget = false;
    notice.headline = eng::Ref<eng::Text>(
        &label(scene, "Headline", &panel.transform(), {0, 20}, 30, {1, 0.98f, 0.92f, 1}));
    notice.detail = eng::Ref<eng::Text>(
        &label(scene, "Detail", &panel.transform(), {0, -22}, 24, {1, 0.88f, 0.8f, 1}));
    return notice;
}

}  // namespace

SaveNotice& SaveNotice::Show(eng::Engine& engine, const std::string& headline,
                             const std::string& detail) {
    eng::SceneObject* o = engine.persistentScene().findByName(objectName);
    SaveNotice* notice = o ? o->getComponent<SaveNotice>() : nullptr;
    // An object already due for destruction would take the message with it, so a new notice is
    // built in its place.
    if (!notice || o->destroyRequested()) notice = &build(engine);
    if (notice->headline) notice->headline->text = headline;
    if (notice->detail) notice->detail->text = detail;
    // A call at 100 s hides at 106 s; another at 104 s moves that to 110 s.
    notice->hideAt = engine.time().unscaledTime() + shownSeconds;
    notice->object().setActive(true);
    return *notice;
}

void SaveNotice::SaveFailed(const std::string& reason) {
    Show(engine(), "Progress could not be saved", reason);
}

void SaveNotice::onFrame() {
    // A listener's hideAt stays 0, so without this check it would switch its own object off on its
    // first frame.
    if (!headline) return;  // the listener, not the notice on screen
    // Real time: the yard's pause stops game time, and the notice must still go.
    if (engine().time().unscaledTime() >= hideAt) object().setActive(false);
}

}  // namespace fd
