#pragma once
// Scrolls the scroll view on its object so that a given item sits in the middle of the view
// (the centre of maskTransform), at once, along each axis the view scrolls.
#include "platform/Component.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"

namespace fd {

class ScrollRectOnItem : public eng::Component {
  public:
    static inline eng::Ref<ScrollRectOnItem> instance;  // the one created last
    eng::Ref<eng::RectTransform> maskTransform;

    // An axis whose content is no larger than the view is left where it is: there is nothing
    // to scroll, and the division would have no sane divisor.
    void CenterOnItem(eng::RectTransform& target);

    void fields(eng::FieldVisitor& v) override { v.field("maskTransform", maskTransform); }

  protected:
    void onCreate() override;

  private:
    void Reset();
    eng::Ref<eng::ScrollRect> mScrollRect;
    eng::Ref<eng::RectTransform> mScrollTransform;
    eng::Ref<eng::RectTransform> mContent;
};

}  // namespace fd
