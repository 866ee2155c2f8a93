/*
 * Turns canvases into rectangles on screen, and pointer or key input into calls on widgets. One
 * recursive walk does the layout for both uses: it fills either a render list or a list of placed
 * objects in the same order, so hit tests read that list backwards to find what is on top. Layout
 * is done in canvas units with y up and becomes pixels with y down at the end. Presses are kept
 * per pointer id from down to up. Callbacks can change the scene, so widgets are held by reference
 * and tested again before use.
 */
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "platform/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FocusGroup.h"
#include "platform/ui/GroupAlpha.h"
#include "platform/ui/Image.h"
#include "platform/ui/KeyShortcut.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/ShineEffect.h"
#include "platform/ui/Slider.h"

namespace eng {

namespace {
constexpr float kDragThreshold = 8.0f;  // pixels before a press turns into a drag

// Rectangles that do not meet give a size of zero, not a negative one: spans 0 to 10 and 20 to 30
// give x 20 and width 0.
ScreenRect intersect(const ScreenRect& a, const ScreenRect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Widgets derive from Component and from PointerHandler separately, so they are stored as
// components and converted here for each call. handlerFor counts on null for a component that
// handles no pointers.
PointerHandler* asHandler(Component* c) {
    return componentAs<PointerHandler>(c);
}
}  // namespace

// Blends the two ratios by their logarithms, so doubling and halving cancel out: a screen twice
// the reference width and half its height, at match 0.5, gives exponents 1 and -1 and a scale of
// 1. A match of 0 follows the width alone, 1 the height. The floor of one pixel keeps the
// logarithm finite for a screen of size zero.
float Canvas::scaleFor(int w, int h) const {
    float lw = std::log2(std::max(1.0f, static_cast<float>(w)) / referenceWidth);
    float lh = std::log2(std::max(1.0f, static_cast<float>(h)) / referenceHeight);
    return std::exp2(lw + (lh - lw) * match);
}

// The anchors mark out a part of the parent, sizeDelta is added to its size, and the pivot is the
// point of the result that is placed. In a parent 100 wide with pivot 0.5, anchors 0 and 1 with
// sizeDelta -20 and no offset give width 80 at x 10; both anchors at 0.5 with sizeDelta 40 and
// offset 10 give width 40 at x 40.
UiRect RectTransform::layout(const UiRect& p) const {
    float ax0 = p.x + anchorMin.x * p.w, ay0 = p.y + anchorMin.y * p.h;
    float ax1 = p.x + anchorMax.x * p.w, ay1 = p.y + anchorMax.y * p.h;
    float w = (ax1 - ax0) + sizeDelta.x, h = (ay1 - ay0) + sizeDelta.y;
    float px = ax0 + (ax1 - ax0) * pivot.x + anchoredPosition.x;
    float py = ay0 + (ay1 - ay0) * pivot.y + anchoredPosition.y;
    return {px - w * pivot.x, py - h * pivot.y, w, h};
}

int UiSystem::screenWidth() const {
    return engine_.backend().screenWidth();
}
int UiSystem::screenHeight() const {
    return engine_.backend().screenHeight();
}

// Gives the outermost active canvases from back to front. The stable sort leaves canvases of equal
// sortOrder in the order componentsOf lists them.
std::vector<Canvas*> UiSystem::canvases() const {
    std::vector<Canvas*> out;
    for (Canvas* c : const_cast<Engine&>(engine_).componentsOf<Canvas>()) {
        SceneObject& o = c->object();
        // An object's first canvas speaks for it.
        if (!o.activeInHierarchy() || o.getComponent<Canvas>() != c || !c->enabled()) continue;
        // A canvas inside another canvas is laid out as part of it.
        bool nested = false;
        for (Transform* p = o.transform().parent(); p && !nested; p = p->parent())
            nested = p->object().getComponent<Canvas>() != nullptr;
        if (!nested) out.push_back(c);
    }
    std::stable_sort(out.begin(), out.end(),
                     [](Canvas* a, Canvas* b) { return a->sortOrder < b->sortOrder; });
    return out;
}

// The answer holds as of the last call. Just the outermost canvases count: the modal flag of a
// nested one is not looked at.
void UiSystem::updateModal() {
    modal_ = false;
    for (Canvas* c : canvases())
        if (c->modal) modal_ = true;
}

// The top edge in canvas units, y plus height, becomes the pixel y. On a screen 600 high at scale
// 2, y 10 and height 20 become pixel y 540 and height 40.
ScreenRect UiSystem::toScreen(const UiRect& r, float s) const {
    float h = static_cast<float>(screenHeight());
    return {r.x * s, h - (r.y + r.h) * s, r.w * s, r.h * s};
}

// Visits an object and then its children, so later siblings land on top of earlier ones. Clip,
// alpha and mapping are changed on copies, which keeps one branch's changes from its siblings.
// parentLocal is the unscaled layout rectangle; scaling is held apart in the mapping, so scaling a
// panel does not lay its children out anew. Callers pass one of placed and out, and null for the
// other.
void UiSystem::walk(SceneObject& o, const UiRect& parentLocal, const Mapping& map, float cs,
                    ScreenRect clip, bool clipped, float alpha, std::vector<Placed>* placed,
                    RenderList* out) const {
    if (!o.activeInHierarchy()) return;
    // Group alphas multiply down the tree: 0.5 inside 0.5 draws at 0.25. Hit tests do not look at
    // alpha, so a faded widget still takes presses.
    if (auto* g = o.getComponent<GroupAlpha>(); g && g->enabled())
        alpha *= std::clamp(g->alpha, 0.0f, 1.0f);
    // An object without a RectTransform hands its parent's rectangle and mapping on unchanged.
    UiRect local = parentLocal;
    Mapping childMap = map;
    if (auto* rt = o.getComponent<RectTransform>()) {
        local = rt->layout(parentLocal);
        glm::vec2 s{o.transform().localScale.x, o.transform().localScale.y};
        // With the pivot at 100 and a scale of 0.5 the offset is 50: the pivot maps to 50 + 50 =
        // 100 and stays put, while a point at 120 moves to 110.
        glm::vec2 pivot{local.x + local.w * rt->pivot.x, local.y + local.h * rt->pivot.y};
        // Scale about the pivot, then the parent's mapping.
        childMap.offset = map.offset + map.scale * (pivot - pivot * s);
        childMap.scale = map.scale * s;
    }
    UiRect world = childMap.apply(local);
    ScreenRect screen = toScreen(world, cs);
    auto* canvas = o.getComponent<Canvas>();
    // A disabled canvas hides its whole subtree, since the children are not visited either.
    if (canvas && !canvas->enabled()) return;

    glm::vec4 tint{1.0f};
    // The tint comes from a button on this same object; child images and text keep their own
    // colours.
    if (auto* b = o.getComponent<Button>()) tint = b->tint();
    if (auto* img = o.getComponent<Image>(); img && img->enabled()) {
        // Images that are no raycast target are listed too, with the flag off: hitObject passes
        // over them, but pressShortcut and focusable look for buttons on them.
        if (placed) placed->push_back({&o, screen, clip, clipped, img->raycastTarget});
        if (out && keyboard_ && &o == focusDrawn_) {
            // A white ring with a dark edge round the button in focus: rounded plates a
            // little larger, drawn under it. Not gold: the mode list frames its chosen card
            // in gold already.
            float r0 = img->cornerRadius > 0 ? img->cornerRadius * cs
                                             : std::min(screen.w, screen.h) * 0.18f;
            // The larger dark plate goes in first, so the white one covers all but its outer 4
            // canvas units.
            for (auto [pad, colour] : {std::pair{10.0f, glm::vec4{0.1f, 0.14f, 0.07f, 0.7f}},
                                       std::pair{6.0f, glm::vec4{1.0f, 1.0f, 1.0f, 1.0f}}}) {
                float p = pad * cs;
                DrawUiItem ring;
                ring.kind = DrawUiItem::Kind::Image;
                ring.rect = {screen.x - p, screen.y - p, screen.w + 2 * p, screen.h + 2 * p};
                ring.clip = clip;
                ring.clipped = clipped;
                ring.color = colour;
                ring.color.w *= alpha;
                ring.cornerRadius = r0 + p;
                ring.rotationDeg = o.transform().localEulerAngles().z;
                out->ui.push_back(std::move(ring));
            }
        }
        if (out) {
            DrawUiItem item;
            item.kind = DrawUiItem::Kind::Image;
            item.rect = screen;
            item.clip = clip;
            item.clipped = clipped;
            item.color = img->color * tint;
            item.color.w *= alpha;
            item.sprite = img->sprite.name;
            item.fill = img->fillMethod;
            item.fillAmount = std::clamp(img->fillAmount, 0.0f, 1.0f);
            item.cornerRadius = img->cornerRadius * cs;
            item.rotationDeg = o.transform().localEulerAngles().z;
            item.source = &o;
            out->ui.push_back(std::move(item));
            if (auto* shine = o.getComponent<ShineEffect>(); shine && shine->enabled()) {
                float at = shine->position();
                // The band reaches half its width to each side of its centre, and its tilted ends
                // reach further, so the test allows a whole width: at 0.22 it is drawn from -0.22
                // to 1.22.
                if (at > -shine->width && at < 1.0f + shine->width) {
                    DrawUiItem band;
                    band.kind = DrawUiItem::Kind::Image;
                    // On an image 200 pixels wide, with at 0.5 and width 0.22, the band starts 78
                    // from the left and is 44 wide. Tilting pulls its ends inwards, hence the
                    // extra quarter of height above and below, which the clip cuts off.
                    band.rect = {screen.x + screen.w * (at - shine->width / 2),
                                 screen.y - screen.h * 0.25f, screen.w * shine->width,
                                 screen.h * 1.5f};
                    // Kept between the rounded corners: the full height is inside the
                    // shape there, so no pale sliver shows past a corner.
                    float r = std::min(img->cornerRadius * cs, screen.w / 2);
                    // With r capped at half the width, the narrowest face is 0 wide and not
                    // negative.
                    ScreenRect face{screen.x + r, screen.y, screen.w - 2 * r, screen.h};
                    band.clip = clipped ? intersect(clip, face) : face;
                    band.clipped = true;
                    band.color = shine->color;
                    band.color.w *= alpha;
                    band.rotationDeg = shine->angle;
                    out->ui.push_back(std::move(band));
                }
            }
        }
    }
    if (auto* txt = o.getComponent<Text>(); txt && txt->enabled()) {
        // Text is listed only as a raycast target. An object with both an image and such text is
        // listed twice, which focusable has to allow for.
        if (placed && txt->raycastTarget) placed->push_back({&o, screen, clip, clipped, true});
        if (out && !txt->text.empty()) {
            DrawUiItem item;
            item.kind = DrawUiItem::Kind::Text;
            item.rect = screen;
            item.clip = clip;
            item.clipped = clipped;
            item.color = txt->color;
            item.color.w *= alpha;
            item.text = txt->text;
            // The font follows the scale gathered down the tree, as the rectangle does; the
            // absolute value keeps the size positive when a parent is flipped.
            item.fontSize = txt->fontSize * cs * std::abs(childMap.scale.y);
            item.align = txt->alignment;
            item.source = &o;
            out->ui.push_back(std::move(item));
        }
    }
    // Set after the object's own image and text were added, so a mask cuts its children and not
    // itself. A mask inside another can only shrink the visible area.
    if (auto* m = o.getComponent<Mask>(); m && m->enabled()) {
        clip = clipped ? intersect(clip, screen) : screen;
        clipped = true;
    }
    for (Transform* c : o.transform().children())
        walk(c->object(), local, childMap, cs, clip, clipped, alpha, placed, out);
}

// The raw object pointers in the list hold only until the scene changes, so callers use it at once
// and do not keep it. The root rectangle is the screen in canvas units: 1200 pixels at scale 2 are
// 600 units.
std::vector<UiSystem::Placed> UiSystem::placeAll() const {
    std::vector<Placed> placed;
    for (Canvas* c : canvases()) {
        float s = c->scaleFor(screenWidth(), screenHeight());
        UiRect root{0, 0, screenWidth() / s, screenHeight() / s};
        walk(c->object(), root, Mapping{}, s, {}, false, 1.0f, &placed, nullptr);
    }
    return placed;
}

void UiSystem::collectRender(RenderList& out) {
    // Worked out once, before the walks, because focused() lays everything out itself; walk then
    // only compares pointers.
    focusDrawn_ = keyboard_ ? focused() : nullptr;
    for (Canvas* c : canvases()) {
        float s = c->scaleFor(screenWidth(), screenHeight());
        UiRect root{0, 0, screenWidth() / s, screenHeight() / s};
        walk(c->object(), root, Mapping{}, s, {}, false, 1.0f, nullptr, &out);
    }
}

// Follows the steps of walk for one chain of parents, without its tests for active objects, so a
// hidden widget can be measured. A change to the layout in one belongs in the other too. Climbing
// from the object, the last canvas met is the outermost; the chain is then read from the top down,
// because each rectangle needs its parent's.
std::optional<ScreenRect> UiSystem::screenRect(const SceneObject& o) const {
    std::vector<const SceneObject*> chain;
    const Canvas* canvas = nullptr;
    for (const Transform* t = &o.transform(); t; t = t->parent()) {
        chain.push_back(&t->object());
        if (auto* c = t->object().getComponent<Canvas>()) canvas = c;
    }
    if (!canvas || !o.getComponent<RectTransform>()) return std::nullopt;
    float s = canvas->scaleFor(screenWidth(), screenHeight());
    UiRect local{0, 0, screenWidth() / s, screenHeight() / s};
    Mapping map;
    bool below = false;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const SceneObject* x = *it;
        if (x == &canvas->object()) {
            below = true;
            continue;
        }
        if (!below) continue;
        if (auto* rt = x->getComponent<RectTransform>()) {
            UiRect r = rt->layout(local);
            glm::vec2 sc{x->transform().localScale.x, x->transform().localScale.y};
            glm::vec2 pivot{r.x + r.w * rt->pivot.x, r.y + r.h * rt->pivot.y};
            // Ancestors add their scale to the mapping and become the next parent rectangle; the
            // object itself ends the loop.
            if (x != &o) {
                map.offset = map.offset + map.scale * (pivot - pivot * sc);
                map.scale = map.scale * sc;
                local = r;
            } else {
                Mapping m2{map.offset + map.scale * (pivot - pivot * sc), map.scale * sc};
                return toScreen(m2.apply(r), s);
            }
        }
    }
    return std::nullopt;
}

// Checks each canvas on the way up, so a disabled outer one hides what lies in an enabled inner
// one.
bool UiSystem::shown(const SceneObject& o) const {
    if (!o.activeInHierarchy()) return false;
    for (const Transform* t = &o.transform(); t; t = t->parent())
        if (auto* c = t->object().getComponent<Canvas>(); c && !c->enabled()) return false;
    return true;
}

float UiSystem::scaleOf(const SceneObject& o) const {
    for (const Transform* t = &o.transform(); t; t = t->parent())
        if (auto* c = t->object().getComponent<Canvas>())
            return c->scaleFor(screenWidth(), screenHeight());
    return 1.0f;
}

// The object returned may have no handler at all. It still blocks what lies under it, which is how
// a plain panel image covers the buttons behind it.
SceneObject* UiSystem::hitObject(float x, float y) const {
    auto placed = placeAll();
    for (auto it = placed.rbegin(); it != placed.rend(); ++it) {
        if (!it->target || !it->rect.contains(x, y)) continue;
        if (it->clipped && !it->clip.contains(x, y)) continue;
        return it->object;
    }
    return nullptr;
}

// The nearest active handler, on the object or above it, decides. If it refuses the pointer the
// search ends with null, so a press on a slider that is not interactable does not reach a scroll
// view around it.
Component* UiSystem::handlerFor(SceneObject* hit) const {
    for (Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent()) {
        for (auto& c : t->object().components()) {
            auto* h = asHandler(c.get());
            if (h && c->isActiveAndEnabled()) return h->acceptsPointer() ? c.get() : nullptr;
        }
    }
    return nullptr;
}

// Other handlers on the way up, such as the pressed button itself, do not stop this search.
Component* UiSystem::dragHandlerFor(SceneObject* hit) const {
    for (Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent()) {
        for (auto& c : t->object().components()) {
            if (!c->isActiveAndEnabled()) continue;
            if (componentAs<ScrollRect>(c.get())) return c.get();
        }
    }
    return nullptr;
}

bool UiSystem::pressShortcut(int key) {
    Button* best = nullptr;
    int bestPriority = 0;
    for (const Placed& p : placeAll()) {
        const KeyShortcut* shortcut = nullptr;
        for (auto& c : p.object->components())
            if (auto* k = componentAs<KeyShortcut>(c.get());
                k && k->isActiveAndEnabled() && static_cast<int>(k->key) == key)
                shortcut = k;
        auto* button = p.object->getComponent<Button>();
        if (!shortcut || !button || !button->acceptsPointer()) continue;
        // A covered button cannot be pressed by a finger, nor by the back key.
        SceneObject* hit = hitObject(p.rect.x + p.rect.w / 2, p.rect.y + p.rect.h / 2);
        // What is hit may be a label inside the button, so the test is whether the climb from it
        // ends at this button.
        if (handlerFor(hit) != button) continue;
        // At equal priority the later one wins, and as the list runs from back to front, that is
        // the one drawn on top. defaultFocus settles ties the other way.
        if (!best || shortcut->priority >= bestPriority) {
            best = button;
            bestPriority = shortcut->priority;
        }
    }
    if (!best) return false;
    // Clicked only after the loop, because the bindings may change the scene that the placed list
    // points into.
    best->pointerClick({});
    return true;
}

// Works in two passes: the first collects the reachable buttons of every focus group in draw
// order, the second keeps those in the group of the last one collected. Buttons outside a group
// are left out. When none is found, the result is empty and the group is null.
std::vector<std::pair<SceneObject*, ScreenRect>> UiSystem::focusable(
    const Component** group) const {
    if (group) *group = nullptr;
    auto placed = placeAll();
    // Each reachable button under a focus group, with its group; the last drawn is topmost.
    std::vector<std::tuple<SceneObject*, ScreenRect, const Component*>> all;
    for (const Placed& p : placed) {
        auto* button = p.object->getComponent<Button>();
        if (!button || !button->isActiveAndEnabled() || !button->acceptsPointer()) continue;
        const Component* panel = groupOf(*p.object);
        if (!panel) continue;
        // What a finger cannot press (under another panel, clipped away) the keys cannot.
        float cx = p.rect.x + p.rect.w / 2, cy = p.rect.y + p.rect.h / 2;
        if (p.clipped && !p.clip.contains(cx, cy)) continue;
        if (handlerFor(hitObject(cx, cy)) != button) continue;
        if (std::any_of(all.begin(), all.end(),
                        [&](const auto& a) { return std::get<0>(a) == p.object; }))
            continue;
        all.emplace_back(p.object, p.rect, panel);
    }
    std::vector<std::pair<SceneObject*, ScreenRect>> out;
    if (all.empty()) return out;
    const Component* top = std::get<2>(all.back());
    if (group) *group = top;
    for (auto& [o, r, g] : all)
        if (g == top) out.emplace_back(o, r);
    // In the panel's own order (the scene's), not by where the buttons are drawn: a panel
    // that grows in from its middle has them all in one spot for its first frames, and the
    // focus it starts on must not depend on the frame it was looked at.
    return out;
}

// Prefers the button whose active Confirm shortcut has the highest priority; the strict comparison
// leaves a tie to the first in scene order. Without such a shortcut it is the first button of the
// list.
SceneObject* UiSystem::defaultFocus(
    const std::vector<std::pair<SceneObject*, ScreenRect>>& c) const {
    if (c.empty()) return nullptr;
    SceneObject* best = nullptr;
    int bestPriority = 0;
    for (auto& [o, r] : c)
        for (auto& comp : o->components())
            if (auto* k = componentAs<KeyShortcut>(comp.get());
                k && k->isActiveAndEnabled() && k->key == KeyShortcut::Key::Confirm &&
                (!best || k->priority > bestPriority)) {
                best = o;
                bestPriority = k->priority;
            }
    return best ? best : c.front().first;
}

// Checks the stored focus against the panel on top and replaces it if need be, so this const call
// may write focus_. When no button is reachable it returns null but leaves the stored one for
// later. A button kept while covered is missing from focusable's list, so callers look it up there
// before using it.
SceneObject* UiSystem::focused() const {
    const Component* group = nullptr;
    auto c = focusable(&group);
    if (c.empty()) return nullptr;
    SceneObject* f = focus_.get();
    // The focus stays while its button is on the panel with the keys, even when something
    // passes over it for a moment (a panel sliding in under the banner): only a button that
    // went, or a panel that took over, starts it again on the default.
    bool keep = f && shown(*f) && groupOf(*f) == group;
    if (keep && std::none_of(c.begin(), c.end(), [&](const auto& x) { return x.first == f; })) {
        // Out of reach: kept only if what covers it is not part of the same panels (the
        // objective's OK under the loading screen is done with).
        auto r = screenRect(*f);
        // Null means that no raycast target lies at the centre, as when a mask has cut it away;
        // the focus is then kept.
        SceneObject* over = r ? hitObject(r->x + r->w / 2, r->y + r->h / 2) : nullptr;
        keep = !over || groupOf(*over) != group;
    }
    if (!keep) focus_ = Ref<SceneObject>(defaultFocus(c));
    return focus_.get();
}

// The nearest enabled group wins, so a group inside another has its own set of buttons.
const Component* UiSystem::groupOf(const SceneObject& o) const {
    for (const Transform* t = &o.transform(); t; t = t->parent())
        if (auto* g = t->object().getComponent<FocusGroup>(); g && g->enabled()) return g;
    return nullptr;
}

// The frame's keys are applied in turn to one index: up and left together move twice, the second
// step starting where the first ended.
void UiSystem::moveFocus(const InputFrame& in) {
    auto c = focusable();
    SceneObject* f = focused();
    if (!f) return;
    auto at = std::find_if(c.begin(), c.end(), [&](const auto& x) { return x.first == f; });
    if (at == c.end()) return;  // covered this moment: no way to measure from it
    const long n = static_cast<long>(c.size());
    long i = at - c.begin();
    if (in.focusNext) i = (i + 1) % n;
    // Adding n first keeps the remainder from going negative: from 0 of 3 buttons, (0 + 3 - 1) % 3
    // gives 2.
    if (in.focusPrevious) i = (i + n - 1) % n;
    auto dir = [&](float dx, float dy) {
        // The nearest button that way, a step off the line counting double.
        const ScreenRect& from = c[static_cast<size_t>(i)].second;
        float fx = from.x + from.w / 2, fy = from.y + from.h / 2;
        long best = -1;
        float bestScore = 0;
        for (long j = 0; j < n; ++j) {
            const ScreenRect& r = c[static_cast<size_t>(j)].second;
            float ox = r.x + r.w / 2 - fx, oy = r.y + r.h / 2 - fy;
            // With along as the distance that way and across as the distance off the line, a
            // button 100 ahead and in line scores 100; one 60 ahead and 30 off scores 60 + 2 * 30
            // = 120 and loses.
            float along = ox * dx + oy * dy, across = std::abs(ox * dy - oy * dx);
            // Buttons behind or level with the current one do not count. When none is left the
            // focus stays where it is, with no wrap-around.
            if (j == i || along <= 1.0f) continue;
            float score = along + 2 * across;
            if (best < 0 || score < bestScore) best = j, bestScore = score;
        }
        if (best >= 0) i = best;
    };
    if (in.focusUp) dir(0, -1);
    if (in.focusDown) dir(0, 1);
    if (in.focusLeft) dir(-1, 0);
    if (in.focusRight) dir(1, 0);
    focus_ = Ref<SceneObject>(c[static_cast<size_t>(i)].first);
}

// Moves come before the confirm, so an arrow key and confirm in one frame press the button just
// reached.
bool UiSystem::handleKeys(const InputFrame& in) {
    // A panel that closed forgets its focus: opened again, it starts on its default.
    if (SceneObject* f = focus_.get(); f && !shown(*f)) focus_.reset();
    bool moves = in.focusUp || in.focusDown || in.focusLeft || in.focusRight || in.focusNext ||
                 in.focusPrevious;
    // Driving input counts as keyboard use as well. The pointers are looked at afterwards, so a
    // press in the same frame still puts the ring away.
    if (moves || in.confirm || in.back || in.throttle != 0 || in.brake != 0 || in.steer != 0)
        keyboard_ = true;
    for (const PointerEvent& e : in.pointers)
        if (e.type == PointerEvent::Type::Down) keyboard_ = false;
    if (moves) moveFocus(in);
    if (!in.confirm) return false;
    SceneObject* f = focused();
    auto* button = f ? f->getComponent<Button>() : nullptr;
    if (!button) return false;
    // What a finger cannot reach this moment, Enter does not press either.
    auto c = focusable();
    if (std::none_of(c.begin(), c.end(), [&](const auto& x) { return x.first == f; })) return false;
    button->pointerClick({});
    return true;
}

// If either the pressed or the dragged widget has gone, both are let go. A touch that holds no
// widget is left alone, since p and d must be set before gone is asked.
void UiSystem::releaseHiddenPresses() {
    for (auto it = pointers_.begin(); it != pointers_.end();) {
        PointerState& st = it->second;
        auto gone = [&](const Ref<Component>& c) {
            return !c || !c->isActiveAndEnabled() || !shown(c->object());
        };
        Component* p = st.pressed.get();
        Component* d = st.dragging.get();
        bool pressGone = p && gone(st.pressed);
        bool dragGone = d && gone(st.dragging);
        if (!pressGone && !dragGone) {
            ++it;
            continue;
        }
        // The finger is still down, but on nothing: the widget is let go without a click,
        // and the rest of this touch reaches nobody.
        PointerInfo info{it->first, st.lastX, st.lastY, st.pressX, st.pressY, 0, 0};
        std::vector<Ref<Component>> release;
        // In an ordinary drag both are the same widget, which must get one pointerUp, not two.
        if (d && d != p) release.emplace_back(d);
        if (p) release.emplace_back(p);
        // Erased before the callbacks, so later moves and the up of this finger find no state, and
        // the loop already holds its next position when widget code runs.
        it = pointers_.erase(it);
        // The first pointerUp may destroy the second widget, so each reference is tested just
        // before its call.
        for (auto& c : release)
            if (c) engine_.guarded(*c, "pointerUp", [&] { asHandler(c.get())->pointerUp(info); });
    }
}

void UiSystem::handlePointers(const std::vector<PointerEvent>& events) {
    // A widget hidden since the last events (its panel closed, the HUD put away by a pause)
    // loses its press before anything else happens this frame.
    releaseHiddenPresses();
    for (const PointerEvent& e : events) {
        switch (e.type) {
            case PointerEvent::Type::Down: {
                PointerState st;
                st.pressX = st.lastX = e.x;
                st.pressY = st.lastY = e.y;
                SceneObject* hit = hitObject(e.x, e.y);
                Component* h = handlerFor(hit);
                st.pressed = Ref<Component>(h);
                // Stored before pointerDown runs, and even when nothing was hit: a touch keeps the
                // widget it began on, and one that began on nothing picks up none on its way.
                pointers_[e.id] = st;
                if (h) {
                    PointerInfo info{e.id, e.x, e.y, e.x, e.y, 0, 0};
                    engine_.guarded(*h, "pointerDown", [&] { asHandler(h)->pointerDown(info); });
                }
                break;
            }
            case PointerEvent::Type::Move: {
                auto it = pointers_.find(e.id);
                // Moves with no press behind them, such as a hovering mouse or a touch already let
                // go, are ignored.
                if (it == pointers_.end()) break;
                PointerState& st = it->second;
                // Built before lastX and lastY are overwritten, as its last two values are the
                // step since the previous event.
                PointerInfo info{e.id,           e.x,           e.y, st.pressX, st.pressY,
                                 e.x - st.lastX, e.y - st.lastY};
                st.lastX = e.x;
                st.lastY = e.y;
                // Measured from the press point, and passed once per press: 5 by 6 pixels is about
                // 7.8 and still a press, 6 by 6 is about 8.5 and starts a drag.
                if (!st.dragStarted &&
                    std::hypot(e.x - st.pressX, e.y - st.pressY) >= kDragThreshold) {
                    st.dragStarted = true;
                    // A press on a button inside a scroll view becomes a scroll.
                    Component* p = st.pressed.get();
                    if (p && componentAs<Button>(p)) {
                        // The button gets a pointerUp without a click, and clearing pressed keeps
                        // the later up from clicking it. The scroll view gets a pointerDown as if
                        // pressed itself, then the drag for this event's step. With no scroll view
                        // above, the button stays pressed and can still be clicked.
                        if (Component* d = dragHandlerFor(&p->object())) {
                            PointerInfo up = info;
                            asHandler(p)->pointerUp(up);
                            st.pressed.reset();
                            st.dragging = Ref<Component>(d);
                            asHandler(d)->pointerDown(info);
                        }
                    } else if (p) {
                        // A slider or scroll view pressed directly goes on getting the drag even
                        // when the pointer leaves its rectangle.
                        st.dragging = st.pressed;
                    }
                }
                if (Component* d = st.dragging.get())
                    engine_.guarded(*d, "pointerDrag", [&] { asHandler(d)->pointerDrag(info); });
                break;
            }
            case PointerEvent::Type::Up: {
                auto it = pointers_.find(e.id);
                if (it == pointers_.end()) break;
                // Copied and then erased, so the callbacks below run with no state left for this
                // pointer.
                PointerState st = it->second;
                pointers_.erase(it);
                PointerInfo info{e.id,           e.x,           e.y, st.pressX, st.pressY,
                                 e.x - st.lastX, e.y - st.lastY};
                // Meant for a scroll view that took over from a button; otherwise the pointerUp
                // below serves both.
                if (Component* d = st.dragging.get(); d && d != st.pressed.get())
                    engine_.guarded(*d, "pointerUp", [&] { asHandler(d)->pointerUp(info); });
                if (Component* p = st.pressed.get()) {
                    engine_.guarded(*p, "pointerUp", [&] { asHandler(p)->pointerUp(info); });
                    // Hit-tested after pointerUp, so what that call changed counts: a release
                    // elsewhere, or over something now covering the widget, is no click. The
                    // reference is tested again because pointerUp may have destroyed the widget.
                    bool over = handlerFor(hitObject(e.x, e.y)) == p;
                    if (st.pressed && over)
                        engine_.guarded(*p, "pointerClick",
                                        [&] { asHandler(p)->pointerClick(info); });
                }
                break;
            }
        }
    }
    // And one hidden by these events (the pause button's click puts the HUD away).
    releaseHiddenPresses();
}

}  // namespace eng
