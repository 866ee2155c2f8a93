"""The game controller: its lists name each crop's levels, tools, arrows and poses."""
from common import CAMS, CROPS, TASK, mode_root, obj

SOUND = "/Sound#SoundManager"


def controller():
    lv = lambda c: [f"/Farm/{c}/Levels/{n}" for n in ("Level 1 Ploughing", "Level 2 Seeding", "Level 3 Watering",
                                                          "Level 4 Harvesting", "Level 5 Selling")]
    tools = lambda c: [f"/Farm/{c}/Tools/{c} {k}" for k in ("Plough", "Seeder", "WaterTank")]
    gc = {"type": "GameController",
          "vehicles": ["/Vehicles/Tractor", "/Vehicles/Harvester", "/Vehicles/Pickup", "/Vehicles/Trolley Tractor"],
          "allModes": [f"/Farm/{mode_root(m)}" for m in range(1, 11)],
          "fieldArrows": [f"/Farm/{c}/Field Arrow" for c in CROPS],
          "ploughArrows": [f"/Farm/{c}/Plough Arrows" for c in CROPS],
          "grainCollectHarvesterPosition": [f"/Markers/Grain Collect Position/Grain Collect Position {c}" for c in CROPS],
          "grainCollectHarvester": "/Vehicles/Grain Collect Harvester",
          "switchSkin": "/GameController#SwitchSkin",
          "rankingSystem": "/GameController#RankingSystem",
          "canvasHub": "/HUD#Canvas", "canvasPanels": "/Panels#Canvas",
          "controls": "/HUD/Controls", "pauseButton": "/HUD/Pause Button",
          "objectiveCompleted": "/Panels/Objective Completed",
          "modeCompleted": "/Panels/Mode Completed",
          "pausePanel": "/Panels/Pause Panel", "loadingPanel": "/Panels/Loading Panel",
          "fieldPanel": "/Panels/Field Panel",
          "steerWheel": "/HUD/Controls/Steer Wheel", "rightButton": "/HUD/Controls/Right Button",
          "leftButton": "/HUD/Controls/Left Button", "steerIcon": "/HUD/Steer Icon",
          "leftRightIcon": "/HUD/Left Right Icon",
          "engineSwitch": "/HUD/Engine Switch", "switchOn": "/HUD/Engine Switch/Switch On",
          "hand": "/HUD/Engine Switch/Hand",
          "progressCircle": "/HUD/Progress Circle", "screenFade": "/Panels/Screen Fade",
          "attachHint": "/HUD/Attach Hint",
          "choreHint": "/HUD/Controls/Chore Hint#Text",
          "choreHints": ["Drive the tractor to the cowshed and fill the milk can from the cow.",
                         "Load the cut logs onto the trolley and haul them to the woodshed.",
                         "Take the tractor to the fuel pump and fill its tank to the top.",
                         "Drive the muddy tractor to the wash bay and scrub it clean.",
                         "Drive round the hen house and gather every egg into the basket."],
          "colorSwitch": "/HUD/Color Switch",
          "progressFill": "/HUD/Progress Circle/Fill#Image",
          "progressText": "/HUD/Progress Circle/Text#Text",
          "coinsEarned": "/Panels/Reward Strip Holder/Reward Strip/Coins Earned#Text",
          "fieldText": "/Panels/Field Panel/Field Text#Text",
          "Double_reward_button": "/Panels/Reward Strip Holder/Reward Strip/Double Reward",
          "soundManager": SOUND, "camManagement": CAMS, "harvest": "/Vehicles/Harvester#Harvest",
          "tractorController": "/Vehicles/Tractor#TractorController",
          "trolleyController": "/Vehicles/Trolley Tractor#TrolleyController",
          "seeding": [f"/Farm/{c}/Tools/{c} Seeder#Seed" for c in CROPS],
          "waterTank": [f"/Farm/{c}/Tools/{c} WaterTank#WaterTank" for c in CROPS],
          "levelTask": TASK}
    for c in CROPS:
        gc[f"{c.lower()}Levels"] = lv(c)
        gc[f"{c.lower()}Tool"] = tools(c)
    ranking = {"type": "RankingSystem", "hudBadge": "/HUD/HUD Badge",
               "badgeUnlockedPanel": "/Panels/Badge Unlocked Panel",
               "hudImage": "/HUD/HUD Badge#Image",
               "levelCompleteBadge": "/Panels/Badge Unlocked Panel/Badge#Image",
               "noviceSprite": "sprites/badge_novice.png", "proSprite": "sprites/badge_pro.png",
               "masterSprite": "sprites/badge_master.png",
               "innovativeSprite": "sprites/badge_innovative.png",
               "liveStockSprite": "sprites/badge_livestock.png",
               "traderSprite": "sprites/badge_trader.png",
               "harvestingSprite": "sprites/badge_harvesting.png",
               "rankSprite": "sprites/badge_rank.png",
               "rankText": "/Panels/Badge Unlocked Panel/Rank Text#Text",
               "hudRankText": "/HUD/HUD Badge/Rank#Text",
               "badgeNameText": "/Panels/Badge Unlocked Panel/Badge Name#Text"}
    skin = {"type": "SwitchSkin", "colorSwitchPanel": "/HUD/Color Switch Panel",
            "blueColor": "/HUD/Color Switch Panel/Blue",
            "yellowColor": "/HUD/Color Switch Panel/Yellow",
            "skinUnclockedPanel": "/Panels/Skin Unlocked Panel",
            "tractorDisplay": "/Panels/Skin Unlocked Panel/Tractor Display",
            "tractorR": "/Panels/Skin Unlocked Panel/Tractor Display/Tractor R",
            "tractorB": "/Panels/Skin Unlocked Panel/Tractor Display/Tractor B",
            "tractorY": "/Panels/Skin Unlocked Panel/Tractor Display/Tractor Y",
            "tractorMesh": "/Vehicles/Tractor/Body#Renderer",
            "harvesterMesh": "/Vehicles/Harvester/Body#Renderer",
            "polySurface28": "/Vehicles/Harvester/PolySurface28#Renderer",
            "polySurface29": "/Vehicles/Harvester/PolySurface29#Renderer",
            "tube": "/Vehicles/Harvester/Tube#Renderer"}
    for part in ("tractor", "harvester", "tube"):
        for colour in ("Green", "Red", "Yellow", "Blue"):
            skin[f"{part}{colour}"] = f"{part}_{colour.lower()}"
    pause = {"type": "PauseOnBackground", "pauseButton": "/HUD/Pause Button",
             "pausePanel": "/Panels/Pause Panel"}
    task = {"type": "LevelTask", "progressFill": "/HUD/Progress Circle/Fill#Image",
            "progressText": "/HUD/Progress Circle/Text#Text"}
    return obj("GameController", components=[gc, ranking, skin, task, pause])
