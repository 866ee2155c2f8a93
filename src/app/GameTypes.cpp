/*
 * Fills the engine's type registry with the game's component classes, so that a name found in
 * scene data can be turned into an object of the matching class. The work is a single pass of add
 * calls on the registry the caller passes in, and nothing is kept here between calls. Each call
 * pairs a class, given as the template argument, with a string. One class also needs the ad SDK,
 * so it comes with its own factory. The long include list is there because the template needs the
 * full definition of each class.
 */
#include "app/GameTypes.h"

#include "app/AutoplayRoute.h"
#include "chores/FigureAnimation.h"
#include "chores/LoadWoods.h"
#include "chores/Milking.h"
#include "chores/PlaceEggs.h"
#include "chores/PlaceWoods.h"
#include "chores/ReFeul.h"
#include "chores/WashTractorUI.h"
#include "chores/WashVehicle.h"
#include "fieldwork/CollectGrain.h"
#include "fieldwork/CottonCarried.h"
#include "fieldwork/CropContent.h"
#include "fieldwork/DoneLook.h"
#include "fieldwork/FieldSpray.h"
#include "fieldwork/Harvest.h"
#include "fieldwork/Plough.h"
#include "fieldwork/PloughLift.h"
#include "fieldwork/PloughTrail.h"
#include "fieldwork/Seed.h"
#include "fieldwork/SeedDrill.h"
#include "fieldwork/SellingPlace.h"
#include "fieldwork/SunflowerLoad.h"
#include "fieldwork/Water.h"
#include "fieldwork/WaterTank.h"
#include "frontend/ButtonAnim.h"
#include "frontend/LoadingBarScreen.h"
#include "frontend/MainMenu.h"
#include "frontend/PrivacyPolicy.h"
#include "frontend/SaveNotice.h"
#include "frontend/ScrollRectOnItem.h"
#include "gameplay/ArrivalArea.h"
#include "gameplay/CamManagement.h"
#include "gameplay/CheckPointTrig.h"
#include "gameplay/DirectionTrig.h"
#include "gameplay/FarmFieldTrig.h"
#include "gameplay/FieldMap.h"
#include "gameplay/FieldReturnHint.h"
#include "gameplay/GameController.h"
#include "gameplay/GizmosTrig.h"
#include "gameplay/GuidanceMarker.h"
#include "gameplay/HitchApproach.h"
#include "gameplay/HookMachines.h"
#include "gameplay/PassedArrow.h"
#include "gameplay/PathArrow.h"
#include "gameplay/PauseOnBackground.h"
#include "gameplay/VehicleReset.h"
#include "machines/DustEmitter.h"
#include "machines/Machine.h"
#include "machines/MachineParts.h"
#include "model/LevelManager.h"
#include "model/LevelTask.h"
#include "model/SaveGameData.h"
#include "monetisation/AdsIdzcalling.h"
#include "monetisation/AnalyticsInitialization.h"
#include "monetisation/RemoveBanner.h"
#include "platform/TypeRegistry.h"
#include "rewards/RankingSystem.h"
#include "rewards/SwitchSkin.h"
#include "settings/GraphicSettings.h"
#include "settings/SoundManager.h"
#include "vehicles/DriverView.h"
#include "vehicles/TractorController.h"
#include "vehicles/TrolleyController.h"
#include "yard/BeforeFarming.h"
#include "yard/PlayerController.h"
#include "yard/VehicleMarket.h"

namespace fd {

// Both parameters are borrowed: the registry is filled in place and the SDK is only referenced.
// The compiler checks the class in each line but not the string beside it, so a mistyped name
// still builds and shows up only when scene data asks for that type. A new component needs both
// its include above and a line here.
void registerGameTypes(eng::TypeRegistry& t, eng::AdsSdk& ads) {
    t.add<LevelManager>("LevelManager");
    t.add<LevelTask>("LevelTask");
    t.add<AutoplayRoute>("AutoplayRoute");
    t.add<PauseOnBackground>("PauseOnBackground");
    t.add<SaveGameData>("SaveGameData");
    t.add<SaveNotice>("SaveNotice");
    // The lower-case string follows the class name exactly. The strings are what scene data refers
    // to, so renaming a class here must leave its string alone unless the scene data changes with
    // it.
    t.add<sceneload>("sceneload");
    t.add<PrivacyPolicy>("PrivacyPolicy");
    t.add<SplashScreen>("SplashScreen");
    t.add<SoundManager>("SoundManager");
    t.add<GraphicSettings>("GraphicSettings");
    t.add<AnalyticsInitialization>("AnalyticsInitialization");
    // This class takes the SDK in its constructor, so it is registered with a factory that builds
    // a new object on each call. The lambda captures `ads` by reference, not by copy, so the SDK
    // object has to outlive any use of this factory.
    t.add<AdsIdzcalling>("AdsIdzcalling", [&ads] { return std::make_unique<AdsIdzcalling>(ads); });
    t.add<RemoveBanner>("RemoveBanner");
    t.add<GameController>("GameController");
    t.add<CamManagement>("CamManagement");
    t.add<DriverView>("DriverView");
    t.add<TractorController>("TractorController");
    t.add<TrolleyController>("TrolleyController");
    t.add<HookMachines>("HookMachines");
    t.add<FarmFieldTrig>("FarmFieldTrig");
    t.add<CheckPointTrig>("CheckPointTrig");
    t.add<DirectionTrig>("DirectionTrig");
    t.add<PathArrow>("PathArrow");
    t.add<ArrivalArea>("ArrivalArea");
    t.add<GuidanceMarker>("GuidanceMarker");
    t.add<HitchApproach>("HitchApproach");
    t.add<FieldReturnHint>("FieldReturnHint");
    t.add<FieldMap>("FieldMap");
    t.add<VehicleReset>("VehicleReset");
    t.add<GizmosTrig>("GizmosTrig");
    t.add<PassedArrow>("PassedArrow");
    t.add<Plough>("Plough");
    t.add<Seed>("Seed");
    t.add<Water>("Water");
    t.add<WaterTank>("WaterTank");
    t.add<PloughTrail>("PloughTrail");
    t.add<PloughLift>("PloughLift");
    t.add<CropContent>("CropContent");
    t.add<SeedDrill>("SeedDrill");
    t.add<FieldSpray>("FieldSpray");
    t.add<DoneLook>("DoneLook");
    t.add<Harvest>("Harvest");
    t.add<CollectGrain>("CollectGrain");
    t.add<SunflowerLoad>("SunflowerLoad");
    t.add<CottonCarried>("CottonCarried");
    t.add<SellingPlace>("SellingPlace");
    t.add<RankingSystem>("RankingSystem");
    t.add<SwitchSkin>("SwitchSkin");
    t.add<Milking>("Milking");
    t.add<LoadWoods>("LoadWoods");
    t.add<PlaceWoods>("PlaceWoods");
    // The spelling is part of the name: class, header and string agree on it, and correcting only
    // the string would break the match with scene data that uses it.
    t.add<ReFeul>("ReFeul");
    t.add<WashVehicle>("WashVehicle");
    t.add<WashTractorUI>("WashTractorUI");
    t.add<PlaceEggs>("PlaceEggs");
    t.add<FigureAnimation>("FigureAnimation");
    t.add<MainMenu>("MainMenu");
    t.add<ButtonAnim>("ButtonAnim");
    t.add<ScrollRectOnItem>("ScrollRectOnItem");
    t.add<BeforeFarming>("BeforeFarming");
    t.add<VehicleMarket>("VehicleMarket");
    // No include above carries this name; the class arrives through one of the other headers, as
    // FarmerMovement and Rotation do. Removing an include that looks unrelated can therefore break
    // these lines.
    t.add<FarmerMarket>("FarmerMarket");
    t.add<PlayerController>("PlayerController");
    t.add<FarmerMovement>("FarmerMovement");
    t.add<Rotation>("Rotation");
    t.add<Machine>("Machine");
    t.add<MachineParts>("MachineParts");
    t.add<DustEmitter>("DustEmitter");
}

}  // namespace fd
