/*
 * Announces badges and keeps the HUD's badge picture in step with the player's progress.
 * CheckBadge runs on the first frame and, in the gameplay scene, stores the mode and level that
 * BadgeUnlocked later uses to choose an award. The badge methods all go through award, which fills
 * the panel and marks the level as announced; Rank also raises and saves the rank number.
 */
#include "rewards/RankingSystem.h"

#include <fmt/format.h>
#include <algorithm>

#include "model/LevelManager.h"
#include "model/SaveGameData.h"
#include "model/SavedNumbers.h"
#include "platform/Shown.h"
#include "platform/ui/Image.h"

namespace fd {

void RankingSystem::fields(eng::FieldVisitor& v) {
    v.field("hudBadge", hudBadge);
    v.field("badgeUnlockedPanel", badgeUnlockedPanel);
    v.field("hudImage", hudImage);
    v.field("levelCompleteBadge", levelCompleteBadge);
    v.field("noviceSprite", noviceSprite);
    v.field("proSprite", proSprite);
    v.field("masterSprite", masterSprite);
    v.field("innovativeSprite", innovativeSprite);
    v.field("liveStockSprite", liveStockSprite);
    v.field("traderSprite", traderSprite);
    v.field("harvestingSprite", harvestingSprite);
    v.field("rankSprite", rankSprite);
    v.field("rankText", rankText);
    v.field("hudRankText", hudRankText);
    v.field("badgeNameText", badgeNameText);
}

void RankingSystem::describe(eng::TypeBuilder<RankingSystem>& b) {
    b.op("BadgeUnlocked", &RankingSystem::BadgeUnlocked)
        .op("NoviceFarmer", &RankingSystem::NoviceFarmer)
        .op("ProFarmer", &RankingSystem::ProFarmer)
        .op("MasterFarmer", &RankingSystem::MasterFarmer)
        .op("Trader", &RankingSystem::Trader)
        .op("Innovative", &RankingSystem::Innovative)
        .op("LiveStockMaster", &RankingSystem::LiveStockMaster)
        .op("PerfectHarvesting", &RankingSystem::PerfectHarvesting)
        .op("Rank", &RankingSystem::Rank);
}

// Each picture or text is skipped when its reference is empty, but the flag is set regardless, so
// badgeUnlocked() reports the award even in a scene without the panel.
void RankingSystem::award(const eng::Sprite& sprite, const char* name) {
    isBadgeUnlocked = true;
    setShown(badgeUnlockedPanel, true);
    if (levelCompleteBadge) levelCompleteBadge->sprite = sprite;
    if (badgeNameText) badgeNameText->text = name;
    // Only a rank step has a number; a badge under a stale one would read as a rank.
    if (rankText) rankText->text.clear();
}

void RankingSystem::NoviceFarmer() {
    award(noviceSprite, "Novice Farmer");
}
void RankingSystem::ProFarmer() {
    award(proSprite, "Pro Farmer");
}
void RankingSystem::MasterFarmer() {
    award(masterSprite, "Master Farmer");
}
void RankingSystem::Trader() {
    award(traderSprite, "Trader");
}
void RankingSystem::Innovative() {
    award(innovativeSprite, "Innovative");
}
void RankingSystem::LiveStockMaster() {
    award(liveStockSprite, "Livestock Master");
}
void RankingSystem::PerfectHarvesting() {
    award(harvestingSprite, "Perfect Harvesting");
}

// award has to run first because it clears rankText, which is then filled with the number. The
// text is written before the increment: with a saved rank of 3 the panel shows 3 and 4 goes to
// disk. Without a save the panel still opens, with no number.
void RankingSystem::Rank() {
    award(rankSprite, "Rank Up");
    if (!SaveGameData::instance) return;
    auto& g = SaveGameData::instance->gameData;
    if (rankText) rankText->text = fmt::format("{0}", g.rank);
    addSaturated(g.rank, 1);
    // On disk at once: a phone may kill the app on the completion panel without notice.
    SaveGameData::BinarySaveData(g);
}

// Hiding the panel leaves isBadgeUnlocked set, so the award still counts as announced.
void RankingSystem::HideBadgePanel() {
    if (badgeUnlockedPanel) badgeUnlockedPanel->setActive(false);
}

// Milking and Woods earn their badge whatever the level. Otherwise the level decides: 1 to 3 raise
// the rank, 4 gives the harvesting badge and 5 gives the badge of the crop.
void RankingSystem::BadgeUnlocked() {
    if (mode == LevelManager::Milking) LiveStockMaster();
    if (mode == LevelManager::Woods) Innovative();
    if (level == 5) {
        if (mode == LevelManager::Wheat) NoviceFarmer();
        if (mode == LevelManager::Rice) ProFarmer();
        if (mode == LevelManager::Corn) Trader();
        if (mode == LevelManager::Sunflower) MasterFarmer();
    }
    // A chore is kept out because its level number must not earn a crop level's award.
    if (!farmChores) {
        if (level >= 1 && level <= 3) Rank();
        if (level == 4) PerfectHarvesting();
    }
}

void RankingSystem::setHud(const eng::Sprite& sprite) {
    if (hudImage) hudImage->sprite = sprite;
}

void RankingSystem::CheckBadge() {
    auto* lm = LevelManager::instance.get();
    GameData* g = SaveGameData::instance ? &SaveGameData::instance->gameData : nullptr;
    // Shows the award of the level before: levels 1 to 3 earn a rank, so 2 to 4 show the rank
    // picture, and 5 shows the harvesting badge earned by 4. Any other level leaves the picture as
    // it was.
    auto hudLevel = [&](int lvl) {
        if (lvl == 1) {
            setShown(hudBadge, false);
        } else if (lvl >= 2 && lvl <= 4) {
            setHud(rankSprite);
        } else if (lvl == 5) {
            setHud(harvestingSprite);
        }
    };
    // The number is the saved rank wherever the badge shows, whatever its picture.
    if (hudRankText && g) hudRankText->text = fmt::format("{0}", g->rank);
    // The tests run upwards and each overwrites the last, so the highest one reached wins: 5 sets
    // novice, then pro, and ends on pro. Below 2 nothing changes.
    auto hudModes = [&](int m) {
        if (m >= 2) setHud(noviceSprite);
        if (m >= 4) setHud(proSprite);
        if (m >= 8) setHud(masterSprite);
    };
    if (lm && lm->scene == LevelManager::Scene::Gameplay) {
        mode = lm->mode;
        level = lm->level;
        farmChores = isFarmChore(mode);
        if (mode == LevelManager::Wheat) {
            hudLevel(level);
            return;
        }
        hudModes(mode);
        return;
    }
    // Outside gameplay the saved progress stands in for the running level, and mode, level and
    // farmChores keep their initial values.
    if (!g) return;
    // An edited record shows as the nearest valid one, as the menu plays it.
    int unlocked = std::clamp(static_cast<int>(g->modeUnlocked), 1, 10);
    // Level progress matters only while the first mode is the sole one open; from 2 on, hudModes
    // picks the picture.
    if (unlocked == 1) hudLevel(std::clamp(static_cast<int>(g->mode1_Level), 1, 6));
    hudModes(unlocked);
}

}  // namespace fd
