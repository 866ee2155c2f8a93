"""The five farm chores: their places, props, cameras, panels on the HUD and the bot's routes."""
import math

from common import CAMS, GC, TRACTOR, box_solid, box_trigger, obj, renderer, shape

SOUND = "/Sound#SoundManager"
TROLLEY = "/Vehicles/Trolley Tractor#TrolleyController"
H = 1.25  # the tractor's root above the ground (kept when the chores park it)

# Where each chore happens (x, z).
MILK_SHED = (-122.0, 32.0)
COW = (-140.0, 34.0)
LOG_PILE = (-125.0, -120.0)
AFTER_LOAD = (-112.0, -134.0)
DROP_PLACE = (-30.0, -134.0)
FUEL_STATION = (40.0, -116.0)
WASH_PLACE = (140.0, 20.0)
HEN_HOUSE = (285.0, 225.0)
AFTER_PICK = (276.0, 214.0)

# The bot's routes from the vehicle's start; the last point lies inside the chore's trigger.
ROUTES = {
    2: [[(-20, 25), (-110, 30), MILK_SHED]],
    4: [[(30, 10), (46, 8), (48, -40), (0, -100), (-60, -120), LOG_PILE],
        [(-80, -134), DROP_PLACE]],
    6: [[(4, 18), (22, 22), (26, 2), (24, -15), (40, -100), FUEL_STATION]],
    8: [[(20, 30), (130, 20), WASH_PLACE]],
    10: [[(30, 30), (120, 30), (200, 120), (270, 205), HEN_HOUSE]],
}


def look(frm, to):
    """Euler degrees (pitch down, yaw, 0) of a camera at `frm` looking at `to`."""
    dx, dy, dz = to[0] - frm[0], to[1] - frm[1], to[2] - frm[2]
    yaw = math.degrees(math.atan2(dx, dz))
    pitch = -math.degrees(math.atan2(dy, math.hypot(dx, dz)))
    return (round(pitch, 2), round(yaw, 2), 0)


def markers(name, points, active=True):
    """A chain of checkpoints: each shows the next when driven through."""
    children = []
    for i, (x, z) in enumerate(points):
        nxt = {"CheckPointTrig": {"nextCheckpoint": f"../Marker {i + 1}"}} if i + 1 < len(points) else None
        children.append(obj(f"Marker {i}", prefab="gameplay/Checkpoint", active=(i == 0), pos=(x, 0, z),
                            fields=nxt))
    return obj(name, active=active, children=children)


def spot(name, xz):
    """Where the tractor's path arrow points in this mode; the checkpoints mark it on the ground.
    It stands on the chore's 8 m trigger and is reached once the vehicle's side could touch
    it (the trigger grown by a vehicle's half width): near is not there yet."""
    return obj(name, pos=(xz[0], 0, xz[1]), components=[{"type": "ArrivalArea", "size": [10, 10]}])


def farmer(name, pos, yaw, active=False, animator=None, children=None):
    return obj(name, prefab="chores/Farmer", pos=pos, rot=(0, yaw, 0), active=active, children=children,
               fields={"Animator": animator} if animator else None)


def route(name, mode, leg, pts, vehicle="/Vehicles/Tractor"):
    return obj(name, components=[{"type": "AutoplayRoute", "mode": mode, "leg": leg, "vehicle": vehicle,
                                  "points": [[round(x, 2), 0, round(z, 2)] for x, z in pts]}])


def routes(mode, vehicle="/Vehicles/Tractor"):
    return obj("Routes", children=[route(f"Leg {i}", mode, i, pts, vehicle) for i, pts in enumerate(ROUTES[mode])])


def can(name, x, z, fill=None, active=True):
    shapes = [shape("Cylinder", (0, 0.35, 0), (0.5, 0.7, 0.5)), shape("Cylinder", (0, 0.75, 0), (0.3, 0.1, 0.3))]
    mats = ["metal", "milk"]
    if fill is not None:
        shapes.append(shape("Cylinder", (0, fill, 0), (0.44, 0.02, 0.44), material=1))
    return obj(name, pos=(x, 0, z), active=active, components=[renderer(shapes, mats)])


# ---- milking -------------------------------------------------------------------------------

PAUSE = "/HUD/Pause Button"


def pause_button(on):
    return [{"target": PAUSE, "setActive": on}]


def chore_events(**more):
    """A chore's events: arriving hides the controls, fades go over the screen, the end completes the level.

    The pause button goes with the controls: the scripted parts move the vehicle and end the
    level on timers a pause would not hold. It comes back only for the player's own part (a
    panel to work, the drive on with the logs)."""
    return {"onArrived": [{"target": "/HUD/Controls", "setActive": False}] + pause_button(False),
            "onFade": [{"target": GC, "call": "PlayScreenFade"}],
            "onCompleted": [{"target": GC, "call": "LevelCompleted"}], **more}


def panel_events(**more):
    """A chore with a panel to work: the pause button is back while the panel shows, and gone once it is filled."""
    return chore_events(onPanelShown=pause_button(True), **more)


def load_events():
    """The log pile: like a chore's arrival and fade, and the controls come back once the logs are on."""
    e = chore_events(onLoaded=[{"target": "/HUD/Controls", "setActive": True}] + pause_button(True))
    del e["onCompleted"]
    return e


def cow():
    x, z = COW
    legs = [shape("Cylinder", (dx, 0.4, dz), (0.22, 0.8, 0.22)) for dx in (-0.7, 0.7) for dz in (-0.3, 0.3)]
    return obj("Cow", pos=(x, 0, z), rot=(0, 90, 0), components=[
        box_solid((1.0, 2, 2.2)),
        renderer([shape("Box", (0, 1.2, 0), (0.9, 0.8, 2.0)), shape("Box", (0, 1.45, 1.25), (0.5, 0.5, 0.6)),
                    shape("Box", (0.46, 1.3, -0.3), (0.02, 0.4, 0.6), material=1),
                    shape("Box", (-0.46, 1.1, 0.4), (0.02, 0.35, 0.5), material=1),
                    shape("Sphere", (0, 0.72, -0.3), (0.34, 0.22, 0.34), material=2)] + legs,
                   ["cow", "black", "udder"])])


def milking():
    base = "/Farm/Milking"
    cx, cz = COW
    can_x, can_z = cx - 0.3, cz - 0.75
    panel = "/HUD/Milking Panel"
    trigger = obj("Cow Shed Trigger", pos=(MILK_SHED[0], 0, MILK_SHED[1]), components=[
        box_trigger((8, 2, 8)),
        {"type": "Milking", "emptyContainer": f"{base}/Empty Can", "containerToFill": f"{base}/Filling Can",
         "filledContainer": f"{base}/Full Can", "milk": f"{base}/Milk", "checkPoint": f"{base}/Route Markers",
         "milkingUI": panel, "farmer": f"{base}/Milking Farmer", "animator": f"{base}/Milking Farmer#Animator",
         "milkingBarFill": f"{panel}/Bar/Fill#Image", "hand": f"{panel}/Milk Button/Hand", "soundManager": SOUND,
         "camManagement": CAMS, "tractorController": TRACTOR, **panel_events(onFilled=pause_button(False))}])
    hay = obj("Hay", pos=(cx - 1.5, 0, cz + 1.6), components=[renderer([shape("Box", (0, 0.4, 0), (1.6, 0.8, 1.0))], ["hay"])])
    stool = obj("Stool", pos=(cx + 0.2, 0, cz - 1.5), components=[renderer([shape("Cylinder", (0, 0.22, 0), (0.5, 0.44, 0.5))], ["wood"])])
    route_pts = [(-20, 25), (-70, 30), MILK_SHED]
    return obj("Milking", active=False, children=[
        spot("Milking Spot", MILK_SHED),
        markers("Route Markers", route_pts), trigger, cow(), hay, stool,
        farmer("Milking Farmer", (cx + 0.2, 0, cz - 1.5), 0, animator={"initiallyTrue": ["Idle"]}),
        can("Empty Can", can_x, can_z), can("Filling Can", can_x, can_z, fill=0.4, active=False),
        can("Full Can", can_x, can_z, fill=0.68, active=False),
        obj("Milk", active=False, pos=(can_x, 0, can_z), components=[
            renderer([shape("Cylinder", (0, 0.82, 0), (0.28, 0.06, 0.28)), shape("Cylinder", (0.25, 0.95, 0.45), (0.06, 0.3, 0.06), (35, 0, 0))],
                       ["milk"], False)]),
        routes(2)])


# ---- wood hauling --------------------------------------------------------------------------

def log_stack(name, pos, active=True, rows=3):
    shapes = []
    for r in range(rows):
        for i in range(rows - r):
            x = (i - (rows - r - 1) / 2) * 0.75
            shapes.append(shape("Cylinder", (x, 0.35 + r * 0.62, 0), (0.7, 3.2, 0.7), (90, 0, 0)))
    return obj(name, pos=pos, active=active, components=[renderer(shapes, ["wood"])])


def trolley_logs():
    """The logs on the trolley's bed, shown once they are loaded."""
    return log_stack("Loaded Logs", (0, 1.75, -3.6), active=False)


def woods():
    base = "/Farm/Woods"
    px, pz = LOG_PILE
    dx, dz = DROP_PLACE
    load = obj("Log Pile Trigger", pos=(px, 0, pz), components=[
        box_trigger((8, 2, 8)),
        {"type": "LoadWoods", "logsToLoad": f"{base}/Log Pile", "loadedLogs": "/Vehicles/Trolley Tractor/Loaded Logs",
         "loadWaypoints": f"{base}/Load Waypoints", "dropWaypoints": f"{base}/Drop Waypoints",
         "afterLoadPostion": f"{base}/After Load Position", "trolleyController": TROLLEY,
         **load_events()}])
    drop = obj("Drop Place Trigger", pos=(dx, 0, dz), components=[
        box_trigger((8, 2, 8)),
        {"type": "PlaceWoods", "loadWoods": f"{base}/Log Pile Trigger#LoadWoods",
         "loadedLogs": "/Vehicles/Trolley Tractor/Loaded Logs", "droppedLogs": f"{base}/Dropped Logs",
         "dropWaypoints": f"{base}/Drop Waypoints", "trolleyController": TROLLEY, **chore_events()}])
    yard = obj("Wood Yard", pos=(dx, 0.02, dz - 7), components=[renderer([shape("Plane", scale=(10, 1, 5))], ["soil"], False)])
    drop_waypoints = markers("Drop Waypoints", [(-75, -134), DROP_PLACE], active=False)
    # Shown with the waypoints once the logs are loaded: the guidance marker's second place.
    drop_waypoints["children"].append(spot("Drop Spot", DROP_PLACE))
    return obj("Woods", active=False, children=[
        spot("Woods Spot", LOG_PILE),
        markers("Load Waypoints", [(46, -20), (0, -100), (-60, -120), LOG_PILE]),
        drop_waypoints,
        load, drop, yard,
        log_stack("Log Pile", (px - 7, 0, pz), rows=4),
        log_stack("Dropped Logs", (dx, 0.02, dz - 7), active=False),
        obj("After Load Position", pos=(AFTER_LOAD[0], 0, AFTER_LOAD[1]), rot=(0, 90, 0)),
        routes(4, "/Vehicles/Trolley Tractor")])


# ---- refuelling ----------------------------------------------------------------------------

def fueling():
    base = "/Farm/Fueling"
    x, z = FUEL_STATION
    gauge = "/HUD/Fuel Gauge"
    refill = "/HUD/Refill Panel"
    trigger = obj("Fuel Station Trigger", pos=(x, 0, z), components=[
        box_trigger((8, 2, 8)),
        {"type": "ReFeul", "checkPoints": f"{base}/Route Markers", "fuelUI": gauge, "refillBar": refill,
         "fuelBarFill": f"{refill}/Bar/Fill#Image", "fuelPercentage": f"{gauge}/Percent#Text",
         "barsFill": [f"{gauge}/Steps/Step {i}" for i in range(3)], "glow": f"{gauge}/Glow",
         "anim": f"{base}/Attendant#Animator", "hand": f"{refill}/Refill Button/Hand", "soundManager": SOUND,
         "tractorController": TRACTOR, **panel_events(onFilled=pause_button(False))}])
    # The roof stands above the follow camera's height, so it never comes between the camera
    # and the tractor at the pump.
    poles = [shape("Cylinder", (sx, 2.9, sz), (0.25, 5.8, 0.25), material=1) for sx in (-4, 4) for sz in (-4, 4)]
    station = obj("Fuel Station", pos=(x + 5.5, 0, z), components=[
        box_solid((1.4, 2, 1.2)),
        renderer([shape("Box", (0, 1.0, 0), (1.2, 2.0, 1.0)), shape("Box", (0, 1.6, -0.52), (0.7, 0.5, 0.04), material=2),
                    shape("Cylinder", (-0.7, 1.2, 0), (0.12, 0.9, 0.12), (0, 0, 30), material=1)],
                   ["fuel_pump", "dark", "glass"])])
    canopy = obj("Canopy", pos=(x + 1.5, 0, z), components=[
        renderer([shape("Box", (0, 6.0, 0), (10, 0.4, 10))] + poles, ["fuel_pump", "metal"])])
    pad = obj("Pad", pos=(x + 1.5, 0.02, z), components=[renderer([shape("Plane", scale=(10, 1, 10))], ["road"], False)])
    return obj("Fueling", active=False, children=[
        spot("Fueling Spot", FUEL_STATION),
        markers("Route Markers", [(24, -15), (34, -70), FUEL_STATION]),
        trigger, station, canopy, pad,
        # The pump attendant cheers once the tank is full.
        farmer("Attendant", (x + 5.5, 0, z + 1.6), 250, active=True, animator={"initiallyTrue": ["Dance"], "enabled": False}),
        routes(6)])


# ---- washing -------------------------------------------------------------------------------

def washing():
    base = "/Farm/Washing"
    x, z = WASH_PLACE
    panel = "/HUD/Wash Panel"
    trigger = obj("Wash Place Trigger", pos=(x - 2, 0, z), components=[
        box_trigger((8, 2, 8)),
        {"type": "WashVehicle", "farmer": f"{base}/Wash Farmer", "checkPoints": f"{base}/Route Markers",
         "dirtTractorMat": "tractor_dirty", "tractorCleanMat": "tractor_yellow", "tyreMat": "wheel",
         "washUI": panel, "washPosition": f"{base}/Wash Position",
         "colourChoice": ["/HUD/Color Switch", "/HUD/Color Switch Panel"], "anim": f"{base}/Wash Farmer#Animator",
         "soundManager": SOUND, "camManagement": CAMS, "tractorController": TRACTOR, **panel_events(onWashed=pause_button(False))}])
    arch = obj("Wash Arch", pos=(x + 1, 0, z), components=[
        box_solid((1.0, 2, 0.6), (0, 0, -3.6)), box_solid((1.0, 2, 0.6), (0, 0, 3.6)),
        renderer([shape("Box", (0, 2.2, -3.6), (0.5, 4.4, 0.5)), shape("Box", (0, 2.2, 3.6), (0.5, 4.4, 0.5)),
                    shape("Box", (0, 4.5, 0), (0.6, 0.4, 7.8)), shape("Cylinder", (0, 4.1, 0), (0.2, 7.0, 0.2), (90, 0, 0), 1)],
                   ["metal", "water"])])
    pad = obj("Pad", pos=(x, 0.02, z), components=[renderer([shape("Plane", scale=(12, 1, 10)),
                                                                shape("Cylinder", (1.5, 0.01, -1.5), (3.0, 0.01, 2.2), material=1)],
                                                               ["stone", "water"], False)])
    return obj("Washing", active=False, children=[
        spot("Washing Spot", (WASH_PLACE[0] - 2, WASH_PLACE[1])),
        markers("Route Markers", [(60, 25), (110, 21), WASH_PLACE]),
        trigger, arch, pad,
        obj("Wash Position", pos=(x, H, z), rot=(0, 90, 0)),
        farmer("Wash Farmer", (x - 1.0, 0, z - 3.0), 20, animator={"initiallyTrue": ["Idle"]}),
        routes(8)])


# ---- eggs ----------------------------------------------------------------------------------

def egg_basket():
    eggs = [shape("Sphere", (dx, 0.34, dz), (0.16, 0.2, 0.16), material=1)
            for dx, dz in ((-0.1, 0), (0.1, 0.05), (0, -0.1), (0.02, 0.12))]
    return obj("Eggs", active=False, pos=(HEN_HOUSE[0] + 5.5, 0, HEN_HOUSE[1] + 5.2), components=[
        renderer([shape("Cylinder", (0, 0.14, 0), (0.55, 0.28, 0.55))] + eggs, ["hay", "egg"])])


def eggs():
    base = "/Farm/Egg"
    x, z = HEN_HOUSE
    trigger = obj("Hen House Trigger", pos=(x, 0, z), components=[
        box_trigger((8, 2, 8)),
        {"type": "PlaceEggs", "farmer": f"{base}/Egg Farmer", "eggs": f"{base}/Eggs", "checkPoints": f"{base}/Route Markers",
         "saleCheckPoint": f"{base}/Egg Drop Marker", "animator": f"{base}/Egg Farmer#Animator",
         "animatorParent": f"{base}/After Pick Position#Animator", "afterPickPosition": f"{base}/After Pick Position",
         "eggPosition": f"{base}/Egg Farmer/Egg Hold", "camManagement": CAMS, "tractorController": TRACTOR,
         **chore_events()}])
    hens = obj("Hens", pos=(x + 2, 0, z + 5), components=[renderer(
        [shape("Sphere", (dx, 0.3, dz), (0.4, 0.35, 0.5)) for dx, dz in ((0, 0), (1.2, 0.6), (-1.0, 0.9))] +
        [shape("Cone", (dx, 0.62, dz + 0.1), (0.12, 0.12, 0.12), material=1) for dx, dz in ((0, 0), (1.2, 0.6), (-1.0, 0.9))],
        ["white", "arrow_red"])])
    walk_to = (AFTER_PICK[0] - 12, AFTER_PICK[1] - 12)
    return obj("Egg", active=False, children=[
        spot("Egg Spot", HEN_HOUSE),
        markers("Route Markers", [(120, 30), (200, 120), HEN_HOUSE]),
        trigger, hens, egg_basket(),
        farmer("Egg Farmer", (x + 4.6, 0, z + 4.2), 50, animator={"initiallyTrue": ["Walk"]},
               children=[obj("Egg Hold", pos=(0, 0.95, 0.45))]),
        # Carries the farmer off once he holds the eggs; what its animator drives is the walk.
        obj("After Pick Position", pos=(AFTER_PICK[0], 0, AFTER_PICK[1]), rot=(0, 225, 0), components=[
            {"type": "Animator", "enabled": False},
            {"type": "FigureAnimation", "animator": "./#Animator", "travelSpeed": 1.1}]),
        obj("Egg Drop Marker", active=False, pos=(walk_to[0], 0, walk_to[1]), components=[
            renderer([shape("Cylinder", (0, 0.05, 0), (3, 0.1, 3))], ["marker"], False)]),
        routes(10)])


# ---- shared pieces the generator places ----------------------------------------------------

def chore(mode):
    return {2: milking, 4: woods, 6: fueling, 8: washing, 10: eggs}[mode]()


def chore_cameras():
    cx, cz = COW
    wx, wz = WASH_PLACE
    hx, hz = HEN_HOUSE
    views = (("Cow Milking Cam", (cx + 4.2, 2.0, cz - 3.2), (cx - 0.2, 0.9, cz - 0.6)),
             ("Tractor Wash Cam", (wx + 7.5, 4.0, wz - 8.0), (wx, 1.3, wz)),
             ("Pick Egg Cam", (hx - 1.0, 4.0, hz - 2.0), (hx + 5.0, 0.8, hz + 4.6)))
    cams = [obj(n, active=False, pos=p, rot=look(p, t), components=[{"type": "Camera", "depth": 3, "fieldOfView": 55}])
            for n, p, t in views]
    cams[2]["components"].append({"type": "SmoothFollow", "enabled": False, "target": "/Farm/Egg/Egg Farmer",
                                  "distance": 5.0, "height": 2.6, "damping": 1.5, "heightDamping": 2.0})
    return cams


def rect(amin, amax, pos=(0, 0), size=(100, 100), pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(amin), "anchorMax": list(amax),
            "anchoredPosition": list(pos), "sizeDelta": list(size), "pivot": list(pivot)}


def image(color="#ffffff", radius=0, target=True, fill=None, amount=1.0):
    c = {"type": "Image", "color": color, "cornerRadius": radius, "raycastTarget": target}
    if fill is not None:
        c["fillMethod"] = fill
        c["fillAmount"] = amount
    return c


def text(t, size=30, color="#ffffff"):
    return {"type": "Text", "text": t, "fontSize": size, "color": color, "alignment": 1}


def call(target, op):
    return {"target": target, "call": op}


def bar(fill_color, pos, size=(520, 44)):
    return obj("Bar", components=[rect((0.5, 0), (0.5, 0), pos, size), image("#00000090", radius=size[1] / 2, target=False)],
                 children=[obj("Fill", components=[rect((0, 0), (1, 1), (0, 0), (-10, -10)),
                                                     image(fill_color, radius=size[1] / 2 - 5, target=False, fill=1, amount=0)])])


def hold_button(name, target, pos, color):
    return obj(name, prefab="chores/HoldButton", fields={"RectTransform": {"anchoredPosition": list(pos)}, "Image": {"color": color},
                   "PointerEvents": {"onDown": [call(target, "OnPointerDown")], "onUp": [call(target, "OnPointerUp")]}})


def chore_hud():
    """The chore panels on the HUD canvas, all hidden until their chore shows them."""
    milk_btn = hold_button("Milk Button", "/Farm/Milking/Cow Shed Trigger#Milking", (0, 190), "#3ea63e")
    milk = obj("Milking Panel", active=False, components=[rect((0, 0), (1, 1), (0, 0), (0, 0))], children=[
        obj("Title", components=[rect((0.5, 0), (0.5, 0), (0, 330), (700, 60)), text("Hold to milk the cow", 36)]),
        bar("#fbfbf6", (0, 70)), milk_btn])
    refill_btn = hold_button("Refill Button", "/Farm/Fueling/Fuel Station Trigger#ReFeul", (0, 190), "#d2452a")
    refill = obj("Refill Panel", active=False, components=[rect((0, 0), (1, 1), (0, 0), (0, 0))], children=[
        obj("Title", components=[rect((0.5, 0), (0.5, 0), (0, 330), (700, 60)), text("Hold to fill the tank", 36)]),
        bar("#f0b429", (0, 70)), refill_btn])
    steps = [obj(f"Step {i}", active=False, components=[rect((0, 0.5), (0, 0.5), (95 + i * 46, -10), (38, 56)),
                                                          image(c, radius=6, target=False)])
             for i, c in enumerate(("#e05a2a", "#f0b429", "#42d442"))]
    gauge = obj("Fuel Gauge", active=False, components=[rect((1, 1), (1, 1), (-330, -70), (300, 110)),
                                                           image("#00000080", radius=20, target=False)], children=[
        obj("Glow", active=False, components=[rect((0, 0), (1, 1), (0, 0), (24, 24)), image("#ffe26a70", radius=30, target=False)]),
        obj("Caption", components=[rect((0, 0.5), (0, 0.5), (45, 0), (70, 40)), text("FUEL", 24)]),
        obj("Steps", children=steps),
        obj("Percent", components=[rect((1, 0.5), (1, 0.5), (-50, 0), (90, 50)), text("0%", 30)])])
    bubbles = [obj(f"Bubbles {i}", components=[rect((0.5, 0.5), (0.5, 0.5), p, s), image("#f4faff00", radius=s[0] / 2, target=False)])
               for i, (p, s) in enumerate((((-330, 80), (260, 260)), ((300, -40), (320, 320))))]
    area = obj("Scrub Area", components=[
        rect((0.5, 0.5), (0.5, 0.5), (0, 10), (760, 330)), image("#ffffff26", radius=40),
        {"type": "WashTractorUI", "progress": "/HUD/Wash Panel/Bar/Fill#Image",
         "bulbulay": ["/HUD/Wash Panel/Bubbles 0#Image", "/HUD/Wash Panel/Bubbles 1#Image"],
         "hand": "/HUD/Wash Panel/Scrub Area/Hand", "washVehicle": "/Farm/Washing/Wash Place Trigger#WashVehicle"},
        {"type": "HoldKey", "scrub": True, "scrubSpeed": 600}], children=[
        obj("Caption", components=[rect((0, 0), (1, 1), (0, 0), (0, 0)), text("Scrub here to wash the tractor", 34)]),
        obj("Hand", components=[rect((0.5, 0), (0.5, 0), (120, 60), (70, 70)), image("#ffe2b0", radius=30, target=False)])])
    wash = obj("Wash Panel", active=False, components=[rect((0, 0), (1, 1), (0, 0), (0, 0))],
                 children=bubbles + [area, bar("#7fd0ff", (0, 70))])
    return [milk, refill, gauge, wash]
