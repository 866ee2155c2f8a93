"""The game controller and each crop's record: its levels and their machines, its arrows,
its cameras and its loads."""
from common import CAMS, CROP_CONTENT, CROPS, TASK, mode_root, obj

SOUND = "/Sound#SoundManager"


GRAIN = ("Wheat", "Rice", "Corn")
LEVELS = (("Ploughing", "Level 1 Ploughing", "Plough"), ("Seeding", "Level 2 Seeding", "Seeder"),
          ("Watering", "Level 3 Watering", "WaterTank"), ("Harvesting", "Level 4 Harvesting", None),
          ("Selling", "Level 5 Selling", None))


def crop_record(c):
    levels = []
    for level, content, tool in LEVELS:
        entry = {"level": level, "content": f"/Farm/{c}/Levels/{content}"}
        if tool:
            entry["machine"] = f"/Farm/{c}/Tools/{c} {tool}#Machine"
        elif level == "Harvesting":
            entry["machine"] = "/Vehicles/Harvester#Machine"
        levels.append(entry)
    r = {"crop": c, "levels": levels, "fieldArrow": f"/Farm/{c}/Field Arrow",
         "ploughArrows": f"/Farm/{c}/Plough Arrows", "upperCam": f"/Cameras/{c} Upper Cam",
         "load": f"/Vehicles/Trolley Tractor/{c} Loaded"}
    if c in GRAIN:
        r["grainCollectPosition"] = f"/Markers/Grain Collect Position/Grain Collect Position {c}"
        r["grainStream"] = f"/Vehicles/Grain Collect Harvester/{c} Particle"
        r["grainLoading"] = f"/Vehicles/Grain Collect Harvester/Display Trolley/{c} Loading"
    return r


def controller():
    gc = {"type": "GameController",
          "vehicles": ["/Vehicles/Tractor", "/Vehicles/Harvester", "/Vehicles/Pickup", "/Vehicles/Trolley Tractor"],
          "allModes": [f"/Farm/{mode_root(m)}" for m in range(1, 11)],
          "crops": CROP_CONTENT,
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
          "levelTask": TASK}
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
             "pausePanel": "/Panels/Pause Panel", "backKey": True}
    task = {"type": "LevelTask", "progressFill": "/HUD/Progress Circle/Fill#Image",
            "progressText": "/HUD/Progress Circle/Text#Text"}
    crops = {"type": "CropContent", "crops": [crop_record(c) for c in CROPS]}
    return obj("GameController", components=[gc, crops, ranking, skin, task, pause])
