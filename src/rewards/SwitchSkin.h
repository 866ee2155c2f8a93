#pragma once
// Vehicle paints: the mode's colour at level start, the colour panel's choice, and the
// colour a chore unlocks.
#include <string>
#include <vector>

#include "platform/SceneObject.h"

namespace eng {
class Renderer;
}

namespace fd {

class SwitchSkin : public eng::Component {
  public:
    eng::Ref<eng::SceneObject> colorSwitchPanel, blueColor, yellowColor, skinUnlockedPanel,
        tractorDisplay, tractorR, tractorB, tractorY;
    eng::Ref<eng::Renderer> tractorMesh, harvesterMesh, polySurface28, polySurface29, tube;
    eng::Material tractorGreen, tractorRed, tractorYellow, tractorBlue;
    eng::Material harvesterGreen, harvesterRed, harvesterYellow, harvesterBlue;
    eng::Material tubeGreen, tubeRed, tubeYellow, tubeBlue;
    void ChangeSkin(const std::string& color);
    void CheckSkinUnlocked();
    // True once this level unlocked a colour.
    bool skinUnlocked() const { return isSkinUnlocked; }
    void HideSkinPanel();
    // The colour each mode starts with.
    static const char* modeColor(int mode);
    // The modes in which the player may choose the colour (Rice, and every mode from Corn on).
    static bool colourChoiceOpen(int mode);
    void ColorSwitchPanel();

    void fields(eng::FieldVisitor& v) override;
    static void describe(eng::TypeBuilder<SwitchSkin>& b);

  protected:
    void onFirstFrame() override;

  private:
    void InitializeData();
    bool isSkinUnlocked = false;
    void CheckSkin();
    const eng::Material& tractorPaint(const std::string& color) const;
    int mode = 0;
};

}  // namespace fd
