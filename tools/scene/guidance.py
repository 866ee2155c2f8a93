"""The new player's help: the marker over the next place to go, and the stuck-vehicle reset."""
from common import CHORES, CROPS, obj

LEVELS_WITH_FIELD = ("Level 1 Ploughing", "Level 2 Seeding", "Level 3 Watering", "Level 4 Harvesting")
FOLLOW = "/Cameras/Follow Camera#FollowCamera"


def machines():
    """The targets that are reached by hitching them."""
    return [f"/Farm/{c}/Tools/{c} {k}" for c in CROPS for k in ("Plough", "Seeder", "WaterTank")]


def targets():
    """In the order a level needs them; only the shown ones count, so one list serves all.
    In the selling level the pick-up comes first; the sale spot shows with the waypoints,
    once the load is on the trolley."""
    out = []
    for m in range(1, 11):
        if m in CHORES:
            out.append(f"/Farm/{CHORES[m]}/{CHORES[m]} Spot")
            if CHORES[m] == "Woods":
                out.append("/Farm/Woods/Drop Waypoints/Drop Spot")
            continue
        c = CROPS[(m - 1) // 2]
        out += [f"/Farm/{c}/Tools/{c} {k}" for k in ("Plough", "Seeder", "WaterTank")]
        out += [f"/Farm/{c}/Levels/{n}/Field Entry" for n in LEVELS_WITH_FIELD]
        out.append(f"/Farm/{c}/Levels/Level 5 Selling/Pick Up")
        out.append(f"/Markers/Selling Waypoints/Selling Waypoints {c}/Sale Spot")
    return out


# What each field level has to do: its pieces, or the arrows and the crop the machine takes.
WORK = (("Level 1 Ploughing", "Pieces"), ("Level 2 Seeding", "Arrows"), ("Level 3 Watering", "Pieces"),
        ("Level 4 Harvesting", "Crops"))


def work_areas():
    return [f"/Farm/{c}/Levels/{n}/{part}" for c in CROPS for n, part in WORK]


# The HUD widgets the distance label moves off, so it never hides a control or a badge; the
# same widgets fade while the marker is behind one.
KEEP_CLEAR = [f"/HUD/{w}" for w in (
    "Pause Button", "HUD Badge", "No Ads Badge", "Progress Circle", "Attach Hint", "Controls/Chore Hint",
    "Engine Switch",
    "Engine Switch/Hand/Hint", "Reset Vehicle", "Color Switch", "Color Switch Panel", "Fuel Gauge",
    "Controls/Left Button", "Controls/Right Button", "Controls/Steer Wheel", "Controls/Accelerator",
    "Controls/Brake", "Controls/Reverse", "Milking Panel/Milk Button", "Refill Panel/Refill Button",
    "Field Map", "Engine Switch/Field Hint")]


# The buttons a close marker, low on the picture, would stand over: it never covers them.
STAY_OFF = [f"/HUD/{w}" for w in (
    "Controls/Left Button", "Controls/Right Button", "Controls/Steer Wheel", "Controls/Accelerator",
    "Controls/Brake", "Controls/Reverse", "Engine Switch", "Reset Vehicle")]


def guidance():
    return obj("Guidance", components=[
        {"type": "GuidanceMarker", "followCamera": FOLLOW, "targets": targets(), "machines": machines(),
         "marker": "./Marker", "distanceLabel": "/HUD/Guidance Area/Distance#Text", "keepClearOf": KEEP_CLEAR,
         "keepOff": [f"/Vehicles/{v}" for v in ("Tractor", "Harvester", "Trolley Tractor")], "topInset": 56,
         "stayOff": STAY_OFF,
         "workAreas": work_areas(), "passAreas": [f"/Farm/{c}/Levels/Level 1 Ploughing/Pieces" for c in CROPS],
         "levelTask": "/GameController#LevelTask", "height": 6, "arriveDistance": 8},
        {"type": "FieldMap", "followCamera": FOLLOW, "fieldAreas": [f"/Farm/{c}/Field Trigger" for c in CROPS],
         "workAreas": work_areas(), "levelTask": "/GameController#LevelTask", "showWith": "/HUD/Controls",
         "map": "/HUD/Field Map", "area": "/HUD/Field Map/Area", "dots": "/HUD/Field Map/Area/Marks/Dots",
         "vehicle": "/HUD/Field Map/Area/Marks/Vehicle"},
        {"type": "FieldReturnHint", "levelTask": "/GameController#LevelTask",
         "hint": "/HUD/Engine Switch/Field Hint", "switchOn": "/HUD/Engine Switch/Switch On",
         "prompt": "/HUD/Engine Switch/Hand"},
        {"type": "VehicleReset", "followCamera": FOLLOW, "guidance": "/Guidance#GuidanceMarker",
         "resetButton": "/HUD/Reset Vehicle",
         "routes": [f"/Farm/{c}/Checkpoints" for c in CROPS], "stuckSeconds": 3, "progressDistance": 1.5}],
        children=[obj("Marker", active=False, components=[{"type": "Renderer", "shadow": False, "shapes": [
            {"shape": "cone", "position": [0, 0, 0], "rotation": [180, 0, 0], "scale": [1.6, 2.2, 1.6], "material": "guide_marker"},
            {"shape": "sphere", "position": [0, 1.8, 0], "scale": [1.2, 1.2, 1.2], "material": "guide_marker"}]}])])
