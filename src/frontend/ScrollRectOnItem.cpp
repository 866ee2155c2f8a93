/*
 * Finds how far the item's centre lies from the mask's on screen and turns that gap into a share
 * of the content's scrollable length, which then shifts the normalized position. onCreate gathers
 * the parts this needs from the object, and CenterOnItem does nothing if one is absent.
 */
#include "frontend/ScrollRectOnItem.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UiSystem.h"

namespace fd {

void ScrollRectOnItem::onCreate() {
    instance = eng::Ref<ScrollRectOnItem>(this);
    mScrollRect = eng::Ref<eng::ScrollRect>(object().getComponent<eng::ScrollRect>());
    mScrollTransform = eng::Ref<eng::RectTransform>(object().getComponent<eng::RectTransform>());
    if (mScrollRect) mContent = mScrollRect->content;
    Reset();
}

// A mask set in the scene data is kept; otherwise the first one with a RectTransform is taken.
void ScrollRectOnItem::Reset() {
    if (maskTransform) return;
    // The clipping mask among the children, hidden ones included.
    for (auto* m : object().getComponentsInChildren<eng::Mask>(true)) {
        if (auto* rt = m->object().getComponent<eng::RectTransform>()) {
            maskTransform = eng::Ref<eng::RectTransform>(rt);
            return;
        }
    }
}

void ScrollRectOnItem::CenterOnItem(eng::RectTransform& target) {
    if (!mScrollRect || !mScrollTransform || !mContent || !maskTransform) return;
    auto& ui = engine().ui();
    auto item = ui.screenRect(target.object()), mask = ui.screenRect(maskTransform->object());
    auto view = ui.screenRect(object()), content = ui.screenRect(mContent->object());
    // A widget without a screen rectangle cannot be measured, so the scroll stays as it is.
    if (!item || !mask || !view || !content) return;
    float s = ui.scaleOf(object());
    // Centres in canvas units, y up (screen y runs down).
    glm::vec2 itemC{item->x + item->w / 2, -(item->y + item->h / 2)};
    glm::vec2 maskC{mask->x + mask->w / 2, -(mask->y + mask->h / 2)};
    glm::vec2 d = (maskC - itemC) / s;
    // The length the content can travel, which normalized positions 0 to 1 cover.
    glm::vec2 span = glm::vec2(content->w - view->w, content->h - view->h) / s;
    glm::vec2 n = mScrollRect->normalizedPosition();
    // An item 100 units right of the mask's centre gives d.x = -100; with content 1000 wide in a
    // view of 600, span.x is 400 and n.x grows by 0.25.
    if (mScrollRect->horizontal && span.x > 0) n.x -= d.x / span.x;
    if (mScrollRect->vertical && span.y > 0) n.y -= d.y / span.y;
    // An item near the content's end may not reach the middle: the scroll stops at the end
    // instead.
    if (mScrollRect->movementType != eng::ScrollRect::Movement::Unrestricted)
        n = glm::clamp(n, glm::vec2(0.0f), glm::vec2(1.0f));
    mScrollRect->setNormalizedPosition(n);
}

}  // namespace fd
