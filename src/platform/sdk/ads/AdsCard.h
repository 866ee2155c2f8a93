#pragma once
// The house ads that the local SDK puts on screen: a full-screen card over everything, and
// the banner strip. Both are ordinary widgets in the persistent scene, so they are drawn,
// hit-tested and pressed like any other (the player and the bot close a card with its
// close button).
#include <functional>
#include <string>

#include "platform/Component.h"
#include "platform/sdk/ads/AdTypes.h"

namespace eng {

class Engine;
class Text;

// Sits on the root of a card or a strip; its buttons call close() and click().
class AdsCard : public Component {
  public:
    std::function<void()> closed;   // the close button was pressed
    std::function<void()> clicked;  // the ad itself was pressed
    double closeAt = 0;             // unscaled time at which the close button appears
    Ref<SceneObject> closeButton;
    Ref<Text> countdown;

    void close();
    void click();
    bool closable() const;

    static void describe(TypeBuilder<AdsCard>& b) {
        b.op("Close", &AdsCard::close).op("Click", &AdsCard::click);
    }

  protected:
    void onFrame() override;
};

// Canvas orders: the banner above the game's widgets, cards above the banner.
inline constexpr int kAdsBannerSortOrder = 900;
inline constexpr int kAdsCardSortOrder = 1000;

// Builds a card root (named "AdsCard") with its close button (named "AdsCloseButton").
// A countdown > 0 hides the close button until that many seconds have passed.
AdsCard& buildAdsCard(Engine& engine, AdKind kind, double countdown);
// Builds a banner strip root (named "AdsBanner").
AdsCard& buildAdsBanner(Engine& engine, AdSize size, AdPosition position);

}  // namespace eng
