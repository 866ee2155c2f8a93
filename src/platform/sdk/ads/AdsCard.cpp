/*
 * Builds the two house ads as widget trees in the persistent scene: a full-screen card and a
 * banner strip. Each root carries an AdsCard, and the buttons below it are bound by operation name
 * to close() and click(), which hand the press to the `closed` and `clicked` callbacks. The
 * builders leave those callbacks empty, so the caller must set them on the returned card, and
 * taking the tree down is also left to the caller. For a countdown the builder hides the close
 * button and sets closeAt; onFrame() then updates the text and reveals the button. Whether that
 * button is active is the one record of whether the card may be closed.
 */
#include "platform/sdk/ads/AdsCard.h"

#include <fmt/format.h>
#include <cmath>

#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FocusGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/KeyShortcut.h"
#include "platform/ui/RectTransform.h"

namespace eng {

namespace {

// The defaults give a 100x100 box centred on its parent, so callers name only what differs.
// Anchors run from 0 to 1 with y upwards: {0, 1} is the top left corner.
struct Place {
    glm::vec2 anchorMin{0.5f}, anchorMax{0.5f}, pivot{0.5f};
    glm::vec2 position{0.0f}, size{100.0f};
};

SceneObject& widget(Scene& scene, std::string name, Transform* parent, const Place& p) {
    SceneObject& o = scene.createObject(std::move(name), parent);
    auto& rt = o.addComponent<RectTransform>();
    rt.anchorMin = p.anchorMin;
    rt.anchorMax = p.anchorMax;
    rt.pivot = p.pivot;
    rt.anchoredPosition = p.position;
    rt.sizeDelta = p.size;
    return o;
}

// Pass `target` = false for decoration lying on a button, such as the badges, so that a press
// there goes to the button behind.
Image& image(SceneObject& o, glm::vec4 color, float corner = 0, bool target = true) {
    auto& img = o.addComponent<Image>();
    img.color = color;
    img.cornerRadius = corner;
    img.raycastTarget = target;
    return img;
}

Text& label(Scene& scene, std::string name, Transform* parent, const Place& p, std::string text,
            float size, glm::vec4 color) {
    SceneObject& o = widget(scene, std::move(name), parent, p);
    auto& t = o.addComponent<Text>();
    t.text = std::move(text);
    t.fontSize = size;
    t.color = color;
    return t;
}

// `operation` has to match a name registered in AdsCard::describe ("Close" or "Click"). It is a
// plain string, so the compiler does not notice a misspelling.
void bind(Button& button, AdsCard& card, const char* operation) {
    Binding b;
    b.action = Binding::Action::Call;
    b.target = Ref<Component>(&card);
    b.operation = operation;
    b.targetPath = card.object().path();
    button.onClick.push_back(std::move(b));
}

// Anchors at opposite corners with a zero size delta make the widget follow its parent's
// rectangle, whatever size that has.
Place fill() {
    return {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}};
}

// How a card of each kind looks. An app-open card greets a returning player with a sunrise
// of its own, so it is not mistaken for the interstitial.
struct CardLook {
    glm::vec4 backdrop{0.04f, 0.06f, 0.05f, 0.94f};
    glm::vec4 panel{0.96f, 0.95f, 0.9f, 1.0f};
    glm::vec4 ink{0.12f, 0.14f, 0.12f, 1.0f};
    const char* headline = "Field Day";
    const char* body = "New fields are waiting for your tractor.";
};

// Starts from the defaults, which are the interstitial's look. A rewarded card swaps only the body
// text, while an app-open card replaces the colours and both texts.
CardLook lookOf(AdKind kind) {
    CardLook look;
    if (kind == AdKind::Rewarded) look.body = "Watch to the end to earn your reward.";
    if (kind == AdKind::AppOpen) {
        look.backdrop = {0.98f, 0.62f, 0.32f, 0.97f};
        look.panel = {1.0f, 0.93f, 0.74f, 1.0f};
        look.ink = {0.36f, 0.18f, 0.08f, 1.0f};
        look.headline = "Good morning, farmer!";
        look.body = "Welcome back to the farm!";
    }
    return look;
}

// The badge text uses this fixed ink and not the ink of the look, so the badge reads the same on a
// card of every kind.
constexpr glm::vec4 kInk{0.12f, 0.14f, 0.12f, 1.0f};
constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kBadge{0.98f, 0.78f, 0.2f, 1.0f};

}  // namespace

void AdsCard::close() {
    // Pressing where the hidden button would be never gets here; the check covers a
    // binding wired to this operation by hand.
    if (closeButton && !closable()) return;
    // The card stays up until the callback removes it, so a second press can call it again.
    // Core::closeCard allows for that by returning when no ad is on screen.
    if (closed) closed();
}

void AdsCard::click() {
    if (clicked) clicked();
}

bool AdsCard::closable() const {
    return closeButton && closeButton->activeSelf();
}

// Returns at once for a strip, which has no close button, and for a card whose button already
// shows. Rounding up keeps "Reward in 0" off the screen: with closeAt = 15, a time of 10.2 leaves
// 4.8 and shows 5, and 14.3 leaves 0.7 and shows 1.
void AdsCard::onFrame() {
    if (!closeButton || closable()) return;
    double left = closeAt - engine().time().unscaledTime();
    if (left <= 0) {
        closeButton->setActive(true);
        if (countdown) countdown->text = "Reward ready";
        return;
    }
    if (countdown) countdown->text = fmt::format("Reward in {}", static_cast<int>(std::ceil(left)));
}

AdsCard& buildAdsCard(Engine& engine, AdKind kind, double countdownSeconds) {
    Scene& scene = engine.persistentScene();
    SceneObject& root = scene.createObject("AdsCard");
    auto& canvas = root.addComponent<Canvas>();
    canvas.sortOrder = kAdsCardSortOrder;
    canvas.modal = true;
    auto& card = root.addComponent<AdsCard>();

    const CardLook look = lookOf(kind);
    // The backdrop takes every touch that misses the card, so nothing below is pressed.
    image(widget(scene, "Backdrop", &root.transform(), fill()), look.backdrop);

    SceneObject& panel = widget(scene, "Panel", &root.transform(), {.size = {760, 420}});
    image(panel, look.panel, 28);
    bind(panel.addComponent<Button>(), card, "Click");
    Transform* p = &panel.transform();

    SceneObject& badge = widget(scene, "Badge", p, {{0, 1}, {0, 1}, {0, 1}, {24, -24}, {72, 40}});
    image(badge, kBadge, 8, false);
    label(scene, "Label", &badge.transform(), fill(), "Ad", 26, kInk);

    label(scene, "Headline", p, {.position = {0, 70}, .size = {680, 90}}, look.headline, 56,
          look.ink);
    label(scene, "Body", p, {.position = {0, -20}, .size = {680, 60}}, look.body, 30, look.ink);

    // A child of the root and not of the panel, so it sits in the corner of the screen and its
    // press is separate from the panel's "Click". The corner radius of 38 is half of 76, which
    // makes it a circle.
    SceneObject& close = widget(scene, "AdsCloseButton", &root.transform(),
                                {{1, 1}, {1, 1}, {1, 1}, {-24, -24}, {76, 76}});
    image(close, {0.15f, 0.15f, 0.15f, 0.9f}, 38);
    bind(close.addComponent<Button>(), card, "Close");
    // Esc and the confirm key close it too, once the button shows (a rewarded card's close
    // button waits for its countdown, so the keys cannot skip it).
    close.addComponent<KeyShortcut>().key = KeyShortcut::Key::Back;
    close.addComponent<KeyShortcut>().key = KeyShortcut::Key::Confirm;
    // The keys reach the close button alone: Enter must never open the ad itself.
    close.addComponent<FocusGroup>();
    label(scene, "Label", &close.transform(), fill(), "X", 36, kWhite);
    // onFrame(), closable() and the guard in close() all work through this reference; without it a
    // countdown would never reveal the button.
    card.closeButton = Ref<SceneObject>(&close);

    // closeAt must come from the same unscaled clock that onFrame() reads. The label gets its
    // first text here, so it is right before the first onFrame(). With a countdown of zero or less
    // the button simply stays active and `countdown` stays empty.
    if (countdownSeconds > 0) {
        card.closeAt = engine.time().unscaledTime() + countdownSeconds;
        card.countdown = Ref<Text>(
            &label(scene, "Countdown", p, {.position = {0, -130}, .size = {680, 50}},
                   fmt::format("Reward in {}", static_cast<int>(std::ceil(countdownSeconds))), 28,
                   {0.35f, 0.4f, 0.35f, 1.0f}));
        close.setActive(false);
    }
    return card;
}

// The root holds the canvas, and the child that is placed and pressed must keep the name "Strip",
// because BannerView::strip() looks it up by that name.
AdsCard& buildAdsBanner(Engine& engine, AdSize size, AdPosition position) {
    Scene& scene = engine.persistentScene();
    SceneObject& root = scene.createObject("AdsBanner");
    root.addComponent<Canvas>().sortOrder = kAdsBannerSortOrder;
    auto& card = root.addComponent<AdsCard>();

    Place at;
    at.size = {static_cast<float>(size.width), static_cast<float>(size.height)};
    // Giving the anchors and the pivot the same value pins an edge or corner of the strip to the
    // same one of the screen: Top puts the middle of its upper edge at the middle of the screen's.
    // Center keeps the defaults of Place.
    switch (position) {
        case AdPosition::Top:
            at.anchorMin = at.anchorMax = at.pivot = {0.5f, 1};
            break;
        case AdPosition::Bottom:
            at.anchorMin = at.anchorMax = at.pivot = {0.5f, 0};
            break;
        case AdPosition::TopLeft:
            at.anchorMin = at.anchorMax = at.pivot = {0, 1};
            break;
        case AdPosition::TopRight:
            at.anchorMin = at.anchorMax = at.pivot = {1, 1};
            break;
        case AdPosition::BottomLeft:
            at.anchorMin = at.anchorMax = at.pivot = {0, 0};
            break;
        case AdPosition::BottomRight:
            at.anchorMin = at.anchorMax = at.pivot = {1, 0};
            break;
        case AdPosition::Center:
            break;
    }
    SceneObject& strip = widget(scene, "Strip", &root.transform(), at);
    image(strip, {0.99f, 0.97f, 0.88f, 1.0f}, 6);
    bind(strip.addComponent<Button>(), card, "Click");
    Transform* s = &strip.transform();

    float h = static_cast<float>(size.height);
    // The badge is at most 24 high and shrinks on low strips to leave 4 units above and below: a
    // height of 50 gives 24, a height of 30 gives 22.
    SceneObject& badge = widget(
        scene, "Badge", s, {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {8, 0}, {36, std::min(24.0f, h - 8)}});
    image(badge, kBadge, 4, false);
    label(scene, "Label", &badge.transform(), fill(), "Ad", 16, kInk);
    // Stretched over the strip, then made 60 narrower and moved 22 right to clear the badge. On a
    // 320 wide strip it runs from 52 to 312, while the badge ends at 44.
    label(scene, "Headline", s, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {22, 0}, {-60, 0}},
          "Field Day: new fields", 18, kInk);
    return card;
}

}  // namespace eng
