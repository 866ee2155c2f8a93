#pragma once
// The yard's controller: the opening loading bar, the instruction, the walk to the shop the
// level needs, the offer and its charge, then the gameplay scene. Crop level 3 needs no shop
// and goes on as soon as the bar is full. There is no balance check: a price larger than the
// balance takes it below zero.
#include <string>
#include <vector>

#include "platform/SceneObject.h"

namespace eng {
class Slider;
class Text;
}  // namespace eng

namespace fd {

class SoundManager;

class BeforeFarming : public eng::Component {
  public:
    eng::Ref<eng::SceneObject> farmer, tractor, trolley, harvester, pesticideShop;
    eng::Ref<eng::SceneObject> instructionPanel, pesticidePanel, pausePanel, loadingPanel, joystick,
        moveAround;
    eng::Ref<eng::Text> instructionText, coinsText;
    eng::Ref<eng::Slider> loadingBar;
    std::vector<eng::Ref<eng::SceneObject>> waypoints;  // vehicle shop, harvester, pesticides
    eng::Ref<SoundManager> soundManager;

    void DisplayInstructions();
    void ShopUI();
    void ExitObjective();
    void CoinsDeduction();
    void ExecuteScene();
    void MainMenuScene();
    void TryAgain();
    void Pause();
    void Resume();

    void fields(eng::FieldVisitor& v) override;
    static void describe(eng::TypeBuilder<BeforeFarming>& b);

  protected:
    void onFirstFrame() override;
    void onFrame() override;
    void onDestroy() override;

  private:
    void LoadData();
    void Mode();
    void FarmerRotation(const eng::SceneObject& destination);
    void UiPanel();
    bool cropWatering() const { return !farmChores_ && level_ == 3; }
    void hangOverVehicle(eng::Ref<eng::SceneObject>& marker);

    int mode_ = 0, level_ = 0;
    bool farmChores_ = false;
    float loadingValue_ = 0;
    bool startLoaded_ = false;
    bool isVehicleShop_ = false, isPestShop_ = false;
    // What the offer took and how many loads had failed by then: a farm that never loads
    // gives it back.
    int charged_ = 0;
    int failedLoadsAtCharge_ = 0;
};

// The price of what the yard offers for a mode and level (0 for crop level 3).
int yardPrice(int mode, int level);
// The offer's text, with its price.
std::string yardOfferText(int mode, int level);
// The first instruction (empty for crop level 3).
std::string yardInstruction(int mode, int level);

}  // namespace fd
