#pragma once
// Badges and the rank: announces the award of a completed level and draws the player's
// standing on the HUD.
#include "platform/SceneObject.h"

namespace eng {
class Image;
class Text;
}  // namespace eng

namespace fd {

class RankingSystem : public eng::Component {
  public:
    eng::Ref<eng::SceneObject> hudBadge, badgeUnlockedPanel;
    eng::Ref<eng::Image> hudImage, levelCompleteBadge;
    eng::Sprite noviceSprite, proSprite, masterSprite, innovativeSprite, liveStockSprite,
        traderSprite, harvestingSprite, rankSprite;
    eng::Ref<eng::Text> rankText, hudRankText;
    eng::Ref<eng::Text> badgeNameText;  // the award's name on the unlocked panel
    void BadgeUnlocked();
    // True once this level's award was announced.
    bool badgeUnlocked() const { return isBadgeUnlocked; }
    void HideBadgePanel();
    void NoviceFarmer();
    void ProFarmer();
    void MasterFarmer();
    void Trader();
    void Innovative();
    void LiveStockMaster();
    void PerfectHarvesting();
    void Rank();

    void fields(eng::FieldVisitor& v) override;
    static void describe(eng::TypeBuilder<RankingSystem>& b);

  protected:
    void onFirstFrame() override { CheckBadge(); }

  private:
    void CheckBadge();
    void award(const eng::Sprite& sprite, const char* name);
    void setHud(const eng::Sprite& sprite);
    bool isBadgeUnlocked = false;
    int mode = 0;
    int level = 0;
    bool farmChores = false;
};

}  // namespace fd
