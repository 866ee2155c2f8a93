/*
 * Paints the level's vehicle and runs the panels that offer or announce colours. The first frame
 * copies the mode from LevelManager, and every later decision reads that copy. Colours travel as
 * the names Green, Red, Yellow and Blue: modeColor supplies the starting one, and ChangeSkin turns
 * a name into materials for either the tractor or the harvester. CheckSkinUnlocked separately
 * shows the tractor whose colour a chore has unlocked.
 */
#include "rewards/SwitchSkin.h"

#include <algorithm>

#include "model/LevelManager.h"
#include "platform/SceneObject.h"
#include "platform/Shown.h"
#include "platform/render/Renderer.h"

namespace fd {

void SwitchSkin::fields(eng::FieldVisitor& v) {
    v.field("colorSwitchPanel", colorSwitchPanel);
    v.field("blueColor", blueColor);
    v.field("yellowColor", yellowColor);
    // The registered name is spelled differently from the member; the two are independent, so
    // renaming one does not rename the other.
    v.field("skinUnclockedPanel", skinUnlockedPanel);
    v.field("tractorDisplay", tractorDisplay);
    v.field("tractorR", tractorR);
    v.field("tractorB", tractorB);
    v.field("tractorY", tractorY);
    v.field("tractorMesh", tractorMesh);
    v.field("harvesterMesh", harvesterMesh);
    v.field("polySurface28", polySurface28);
    v.field("polySurface29", polySurface29);
    v.field("tube", tube);
    v.field("tractorGreen", tractorGreen);
    v.field("tractorRed", tractorRed);
    v.field("tractorYellow", tractorYellow);
    v.field("tractorBlue", tractorBlue);
    v.field("harvesterGreen", harvesterGreen);
    v.field("harvesterRed", harvesterRed);
    v.field("harvesterYellow", harvesterYellow);
    v.field("harvesterBlue", harvesterBlue);
    v.field("tubeGreen", tubeGreen);
    v.field("tubeRed", tubeRed);
    v.field("tubeYellow", tubeYellow);
    v.field("tubeBlue", tubeBlue);
}

void SwitchSkin::describe(eng::TypeBuilder<SwitchSkin>& b) {
    b.op("ChangeSkin", &SwitchSkin::ChangeSkin)
        .op("CheckSkinUnlocked", &SwitchSkin::CheckSkinUnlocked)
        .op("ColorSwitchPanel", &SwitchSkin::ColorSwitchPanel);
}

// The names returned must match the strings compared in tractorPaint and ChangeSkin exactly,
// including the capital letter.
const char* SwitchSkin::modeColor(int m) {
    switch (m) {
        case LevelManager::Rice:
            return "Red";
        case LevelManager::Corn:
            return "Blue";
        case LevelManager::Washing:
            return "Yellow";
        default:
            return "Green";
    }
}

// InitializeData has to come first, since the other two steps choose by the stored mode.
void SwitchSkin::onFirstFrame() {
    InitializeData();
    ColorSwitchPanel();
    CheckSkin();
}

void SwitchSkin::InitializeData() {
    mode = LevelManager::instance ? static_cast<int>(LevelManager::instance->mode) : 0;
}

// Compares the modes by number, so their order matters: a mode between Rice and Corn is left out,
// while one added after Corn is let in.
bool SwitchSkin::colourChoiceOpen(int mode) {
    return mode == LevelManager::Rice || mode >= LevelManager::Corn;
}

// Only ever shows objects. In Rice the panel opens without touching the blue and yellow choices,
// so their state there is whatever the scene gave them.
void SwitchSkin::ColorSwitchPanel() {
    if (!colourChoiceOpen(mode)) return;
    if (mode == LevelManager::Rice) {
        setShown(colorSwitchPanel, true);
    } else if (mode >= LevelManager::Corn) {
        setShown(colorSwitchPanel, true);
        setShown(blueColor, true);
        // Fuelling unlocks yellow; modes open in order, so every later mode offers it.
        if (yellowColor && mode > LevelManager::Fueling) yellowColor->setActive(true);
    }
}

void SwitchSkin::CheckSkin() {
    ChangeSkin(modeColor(mode));
}

// Any unknown name falls back to green. The result refers to a member of this component, so it
// must not be kept beyond the component's life.
const eng::Material& SwitchSkin::tractorPaint(const std::string& c) const {
    if (c == "Red") return tractorRed;
    if (c == "Yellow") return tractorYellow;
    if (c == "Blue") return tractorBlue;
    return tractorGreen;
}

void SwitchSkin::ChangeSkin(const std::string& color) {
    // A chore has no level: the one the menu left behind (a selling level) means nothing.
    int level = LevelManager::instance && !isFarmChore(mode)
                    ? static_cast<int>(LevelManager::instance->level)
                    : 0;
    // A selling level keeps the paint its vehicle already has.
    if (level == LevelManager::Selling) return;
    if (level == LevelManager::Harvesting) {
        // Both pointers are set under the same condition, joined by the comma, so testing h below
        // also covers t. Unlike the tractor, the harvester keeps its present paint when the name
        // is unknown.
        const eng::Material* h = nullptr;
        const eng::Material* t = nullptr;
        if (color == "Green") h = &harvesterGreen, t = &tubeGreen;
        if (color == "Red") h = &harvesterRed, t = &tubeRed;
        if (color == "Yellow") h = &harvesterYellow, t = &tubeYellow;
        if (color == "Blue") h = &harvesterBlue, t = &tubeBlue;
        if (h) {
            // The whole body takes the paint, glass included.
            if (harvesterMesh) harvesterMesh->paintAll(*h);
            if (polySurface28) polySurface28->paintAll(*h);
            if (polySurface29) polySurface29->setMaterial(*h);
            if (tube) tube->setMaterial(*t);
        }
    } else if (tractorMesh) {
        tractorMesh->setMaterial(tractorPaint(color));
    }
    if ((mode == LevelManager::Milking || mode == LevelManager::Fueling ||
         mode == LevelManager::Egg) &&
        tractorMesh)
        tractorMesh->setMaterial(tractorPaint(color));
}

void SwitchSkin::HideSkinPanel() {
    if (skinUnlockedPanel) skinUnlockedPanel->setActive(false);
}

// Shows the unlocked tractor: R for Milking, B for Woods and Y for Fueling.
void SwitchSkin::CheckSkinUnlocked() {
    if (mode != LevelManager::Milking && mode != LevelManager::Woods &&
        mode != LevelManager::Fueling)
        return;
    setShown(skinUnlockedPanel, true);
    setShown(tractorDisplay, true);
    // The last arm takes whatever the guard above lets through, so a mode added to the guard needs
    // its own arm here or it would show tractorY.
    eng::Ref<eng::SceneObject> shown = mode == LevelManager::Milking ? tractorR
                                       : mode == LevelManager::Woods ? tractorB
                                                                     : tractorY;
    setShown(shown, true);
    isSkinUnlocked = true;
}

}  // namespace fd
