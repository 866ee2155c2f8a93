#!/usr/bin/env python3
"""Writes assets/scenes/gameplay.json, the farm of the gameplay scene.

The farm is laid out by rule (five fields, their pieces, machines and routes), so it is
generated; edit this script and run it again rather than editing the JSON by hand:

    python3 tools/gen_gameplay_scene.py
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "scene"))
import jsonfmt  # noqa: E402

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import scene_crop_content as crop_content  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "assets", "scenes", "gameplay.json")

CROPS = ["Wheat", "Rice", "Corn", "Sunflower", "Cotton"]
CROP_MODE = {"Wheat": 1, "Rice": 3, "Corn": 5, "Sunflower": 7, "Cotton": 9}
CHORES = {2: "Milking", 4: "Woods", 6: "Fueling", 8: "Washing", 10: "Egg"}
# Field centre and the direction a tractor drives into it from the yard.
FIELDS = {
    "Wheat": ((-80.0, 70.0), (0.0, 1.0)),
    "Rice": ((0.0, 120.0), (0.0, 1.0)),
    "Corn": ((80.0, 70.0), (0.0, 1.0)),
    "Sunflower": ((-80.0, -70.0), (0.0, -1.0)),
    "Cotton": ((80.0, -70.0), (0.0, -1.0)),
}
FIELD_W, FIELD_L = 40.0, 56.0        # across and along the entry direction
PLOUGH_COLS, PLOUGH_ROWS = 5, 7      # 35 pieces, 33 needed
CROP_COLOURS = {"Wheat": "wheat", "Rice": "rice", "Corn": "corn", "Sunflower": "sunflower", "Cotton": "cotton"}
TRACTOR_START = (0.0, 0.0)
TRACTOR_HEIGHT = 1.25               # the tractor's root above the ground
MARGIN = 12.0                        # the bot turns outside the field


# ---- small builders ------------------------------------------------------------------------

def obj(name, *, pos=None, rot=None, scale=None, tag=None, active=None, components=None, children=None):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if active is not None:
        o["active"] = active
    if pos is not None:
        o["position"] = [round(v, 3) for v in pos]
    if rot is not None:
        o["rotation"] = [round(v, 3) for v in rot]
    if scale is not None:
        o["scale"] = scale
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def shape(prim, pos=(0, 0, 0), scale=(1, 1, 1), rot=(0, 0, 0), material=0):
    s = {"primitive": prim, "position": list(pos), "scale": list(scale), "material": material}
    if any(rot):
        s["rotation"] = list(rot)
    return s


def renderer(shapes, materials, shadow=True):
    # Each shape is a record naming its own material.
    records = []
    for s in shapes:
        r = {"shape": s["primitive"].lower(), "position": s["position"]}
        if "rotation" in s:
            r["rotation"] = s["rotation"]
        r["scale"] = s["scale"]
        r["material"] = materials[s["material"]]
        records.append(r)
    return {"type": "Renderer", "shapes": records, "shadow": shadow}


def box_trigger(size, center=(0, 0, 0)):
    return {"type": "BoxCollider", "isTrigger": True, "size": list(size), "center": list(center)}


def box_solid(size, center=(0, 0, 0)):
    return {"type": "BoxCollider", "size": list(size), "center": list(center)}


def heading_deg(d):
    """Yaw (degrees about y) that faces the ground direction d = (x, z); 0 faces +z."""
    return math.degrees(math.atan2(d[0], d[1]))


def field_frame(crop):
    (cx, cz), d = FIELDS[crop]
    across = (d[1], -d[0])  # to the right of the entry direction
    def at(u, v):
        """u across (-W/2..W/2), v along (-L/2..L/2) -> world (x, z)."""
        return (cx + across[0] * u + d[0] * v, cz + across[1] * u + d[1] * v)
    return at, d


# ---- UI builders ---------------------------------------------------------------------------

def rect(amin, amax, pos=(0, 0), size=(100, 100), pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(amin), "anchorMax": list(amax),
            "anchoredPosition": list(pos), "sizeDelta": list(size), "pivot": list(pivot)}


def image(color="#ffffff", sprite=None, radius=0, target=True, fill=None, amount=1.0):
    c = {"type": "Image", "color": color, "cornerRadius": radius, "raycastTarget": target}
    if sprite:
        c["sprite"] = sprite
    if fill is not None:
        c["fillMethod"] = fill
        c["fillAmount"] = amount
    return c


def text(t, size=30, color="#ffffff", align=1):
    return {"type": "Text", "text": t, "fontSize": size, "color": color, "alignment": align}


def label(name, t, amin, amax, pos=(0, 0), size=(400, 60), fsize=30, color="#ffffff"):
    return obj(name, components=[rect(amin, amax, pos, size), text(t, fsize, color)])


def button(name, caption, amin, amax, pos, size, on_click, color="#f2a230", active=None, fsize=30, extra=None):
    comps = [rect(amin, amax, pos, size), image(color, radius=min(size) * 0.3),
             {"type": "Button", "onClick": on_click}]
    if extra:
        comps += extra
    children = [obj("Label", components=[rect((0, 0), (1, 1), (0, 0), (0, 0)), text(caption, fsize)])] if caption else []
    return obj(name, active=active, components=comps, children=children)


def call(target, op, arg=None):
    b = {"target": target, "call": op}
    if arg is not None:
        b["arg"] = arg
    return b


GC = "/GameController#GameController"
SOUND = "/Sound#SoundManager"
SKIN = "/GameController#SwitchSkin"
TASK = "/GameController#LevelTask"


# ---- the farm ------------------------------------------------------------------------------

def ground():
    return obj("Ground", components=[renderer([shape("Plane", scale=(700, 1, 700), pos=(80, 0, 60))], ["grass"], False)])


def boundary():
    walls = []
    x0, x1, z0, z1 = -170.0, 330.0, -170.0, 300.0
    spans = [("North", ((x0 + x1) / 2, z1), (x1 - x0, 2)), ("South", ((x0 + x1) / 2, z0), (x1 - x0, 2)),
             ("West", (x0, (z0 + z1) / 2), (2, z1 - z0)), ("East", (x1, (z0 + z1) / 2), (2, z1 - z0))]
    for name, (x, z), (w, l) in spans:
        walls.append(obj(name, pos=(x, 0.6, z), components=[
            box_solid((w, 1.2, l)),
            renderer([shape("Box", scale=(w, 1.2, l))], ["fence"])]))
    return obj("Boundary", children=walls)


def buildings():
    def house(name, x, z, w, l, wall, roof, yaw=0):
        return obj(name, pos=(x, 0, z), rot=(0, yaw, 0), components=[
            box_solid((w, 4, l)),
            renderer([shape("Box", (0, 2, 0), (w, 4, l)), shape("Cone", (0, 5, 0), (w * 1.2, 2.2, l * 1.2), material=1)],
                     [wall, roof])])
    return obj("Buildings", children=[
        house("Barn", -30, -30, 14, 10, "barn", "roof"),
        house("Shed", 35, -28, 10, 8, "wall", "roof"),
        house("Cowshed", -130, 10, 12, 16, "barn", "roof"),
        house("HenHouse", 290, 236, 10, 8, "wall", "roof"),
        house("SellingShop", 150, 190, 12, 10, "wall", "roof_blue"),
    ])


def field_base(crop):
    at, d = field_frame(crop)
    (cx, cz), _ = FIELDS[crop]
    yaw = heading_deg(d)
    return obj("Field", pos=(cx, 0.02, cz), rot=(0, yaw, 0), components=[
        renderer([shape("Plane", scale=(FIELD_W, 1, FIELD_L))], ["soil"], False)])


def route_points(crop, pattern):
    """The bot's route for a field task: lead-in through the machine, then the pattern."""
    at, d = field_frame(crop)
    col_w = FIELD_W / PLOUGH_COLS
    pts = []
    if pattern == "plough":
        for i in range(PLOUGH_COLS):
            u = -FIELD_W / 2 + col_w * (i + 0.5)
            vs = (-FIELD_L / 2 - MARGIN, FIELD_L / 2 + MARGIN) if i % 2 == 0 else (FIELD_L / 2 + MARGIN, -FIELD_L / 2 - MARGIN)
            pts += [at(u, vs[0]), at(u, vs[1])]
    elif pattern == "seed":
        for i, u in enumerate((-12.0, 0.0, 12.0)):
            vs = (-FIELD_L / 2 - MARGIN, FIELD_L / 2 + MARGIN) if i % 2 == 0 else (FIELD_L / 2 + MARGIN, -FIELD_L / 2 - MARGIN)
            pts += [at(u, vs[0]), at(u, vs[1])]
    elif pattern == "water":
        for i, u in enumerate((-10.0, 10.0)):
            vs = (-FIELD_L / 2 - MARGIN, FIELD_L / 2 + MARGIN) if i % 2 == 0 else (FIELD_L / 2 + MARGIN, -FIELD_L / 2 - MARGIN)
            pts += [at(u, vs[0]), at(u, vs[1])]
    return pts


def machine_spot(crop, pattern):
    """Where the level's machine waits: on the first route line, before the field."""
    at, d = field_frame(crop)
    first = route_points(crop, pattern)[0]
    return (first[0] - d[0] * 16, first[1] - d[1] * 16)


def lead_in(crop, pattern):
    at, d = field_frame(crop)
    m = machine_spot(crop, pattern)
    return [(m[0] - d[0] * 26, m[1] - d[1] * 26), m]


def seeding_arrows(crop):
    at, d = field_frame(crop)
    yaw = heading_deg(d)
    spots = [(-12, -12), (-12, 14), (0, 0), (12, -14), (12, 12)]
    return [obj(f"Arrow {i}", tag="Arrow", pos=(x, 0.3, z), rot=(0, yaw, 0), components=[
        box_trigger((3, 1, 3)),
        renderer([shape("Cone", (0, 0.6, 0), (1.4, 1.2, 1.4), (90, 0, 0))], ["arrow"], False)])
        for i, (x, z) in ((i, at(u, v)) for i, (u, v) in enumerate(spots))]


def guide_arrows(name, crop, us, active=False, tag=None):
    at, d = field_frame(crop)
    yaw = heading_deg(d)
    arrows = []
    for i, u in enumerate(us):
        x, z = at(u, -FIELD_L / 2 + 4)
        comps = [renderer([shape("Cone", (0, 1.2, 0), (1.6, 2.0, 1.6), (90, 0, 0))], ["arrow"], False)]
        if tag:
            comps.insert(0, box_trigger((3, 1, 3)))
        arrows.append(obj(f"{name} {i}", tag=tag, pos=(x, 0.2, z), rot=(0, yaw, 0), components=comps))
    return obj(name, active=active, children=arrows)


def plough_pieces(crop, level_path):
    at, d = field_frame(crop)
    yaw = heading_deg(d)
    col_w, row_l = FIELD_W / PLOUGH_COLS, FIELD_L / PLOUGH_ROWS
    pieces = []
    for r in range(PLOUGH_ROWS):
        for c in range(PLOUGH_COLS):
            u = -FIELD_W / 2 + col_w * (c + 0.5)
            v = -FIELD_L / 2 + row_l * (r + 0.5)
            x, z = at(u, v)
            name = f"Piece {r * PLOUGH_COLS + c}"
            pieces.append(obj(name, pos=(x, 0.03, z), rot=(0, yaw, 0), components=[
                box_trigger((col_w - 0.2, 1, row_l - 0.2)),
                {"type": "Plough", "ploughedField": "./Ploughed", "levelTask": TASK}],
                children=[obj("Ploughed", components=[renderer([shape("Plane", scale=(col_w, 1, row_l))], ["soil_ploughed"], False)])]))
    return obj("Pieces", children=pieces)


def water_pieces(crop):
    at, d = field_frame(crop)
    yaw = heading_deg(d)
    pieces = []
    for i, (u, v) in enumerate([(-10, -14), (-10, 14), (10, 14), (10, -14)]):
        x, z = at(u, v)
        pieces.append(obj(f"Patch {i}", pos=(x, 0.04, z), rot=(0, yaw, 0), components=[
            box_trigger((19, 1, 27)),
            {"type": "Water", "water": "./Watered", "levelTask": TASK}],
            children=[obj("Watered", components=[renderer([shape("Plane", scale=(20, 1, 28))], ["soil_wet"], False)])]))
    return obj("Pieces", children=pieces)


def crop_patches(crop, tall=False):
    at, d = field_frame(crop)
    yaw = heading_deg(d)
    mat = CROP_COLOURS[crop]
    patches = []
    i = 0
    for c in range(4):
        for r in range(6):
            u = -15 + c * 10
            v = -22.5 + r * 9
            x, z = at(u, v)
            patches.append(obj(f"Crop {i}", tag="Crop", pos=(x, 0, z), rot=(0, yaw, 0), components=[
                box_trigger((8, 1, 7)),
                renderer([shape("Box", (0, 0.7, 0), (8.5, 1.4, 8))], [mat], False)]))
            i += 1
    return obj("Crops", children=patches)


def checkpoints(crop, pattern):
    pts = lead_in(crop, pattern)
    start = TRACTOR_START
    marks = [((start[0] + pts[0][0]) / 2, (start[1] + pts[0][1]) / 2), pts[0]]
    base = f"/Farm/{crop}/Checkpoints"
    children = []
    for i, (x, z) in enumerate(marks):
        comps = [box_trigger((6, 1, 6)), renderer([shape("Cylinder", (0, 2, 0), (1.2, 4, 1.2))], ["marker"], False)]
        if i + 1 < len(marks):
            comps.append({"type": "CheckPointTrig", "nextCheckpoint": f"{base}/Marker {i + 1}"})
        else:
            comps.append({"type": "CheckPointTrig"})
        children.append(obj(f"Marker {i}", pos=(x, 0, z), active=(i == 0), components=comps))
    return obj("Checkpoints", children=children)


def machine(crop, kind, pattern):
    x, z = machine_spot(crop, pattern)
    at, d = field_frame(crop)
    yaw = heading_deg(d)
    if kind == "Plough":
        comps = [box_trigger((2.6, 1, 1.6), (0, 0, -0.4)),
                 renderer([shape("Box", (0, 0.4, 0), (2.4, 0.3, 1.2)), shape("Cone", (-0.8, 0.1, -0.3), (0.3, 0.8, 0.3), (180, 0, 0)),
                           shape("Cone", (0, 0.1, -0.3), (0.3, 0.8, 0.3), (180, 0, 0)), shape("Cone", (0.8, 0.1, -0.3), (0.3, 0.8, 0.3), (180, 0, 0))],
                          ["machine_idle"])]
        children = [obj(f"Trail {i}", pos=(u, 0.05, -0.6), components=[{"type": "TrailEmitter", "width": 0.7}])
                    for i, u in enumerate((-0.8, 0.0, 0.8))]
        return obj(f"{crop} Plough", tag="Plough", pos=(x, 0.6, z), rot=(0, yaw, 0),
                   components=comps + [{"type": "PloughTrail", "Trails": [f"./Trail {i}" for i in range(3)]}],
                   children=children)
    if kind == "Seeder":
        comps = [box_trigger((3.2, 1, 2.2), (0, 0, -0.6)),
                 renderer([shape("Box", (0, 0.6, 0), (3.0, 0.8, 1.4)), shape("Cylinder", (0, 1.2, 0), (0.8, 0.6, 0.8), material=1)],
                          ["machine_idle", "seeder_hopper"]),
                 {"type": "Seed", "seedingParticles": "./Seeds", "levelTask": TASK}]
        children = [obj("Seeds", active=False, pos=(0, 0.4, -0.9), rot=(160, 0, 0), components=[
            {"type": "ParticleObject", "rate": 60, "speed": 2.0, "spread": 35, "size": 0.08, "color": "#d9b36c"}])]
        return obj(f"{crop} Seeder", tag="Seeder", pos=(x, 0.6, z), rot=(0, yaw, 0), components=comps, children=children)
    comps = [box_trigger((3.0, 1, 3.0), (0, 0, -0.4)),
             renderer([shape("Cylinder", (0, 1.0, 0), (1.8, 2.6, 1.8), (90, 0, 0)), shape("Box", (0, 0.3, 0), (2.2, 0.3, 3.0), material=1)],
                      ["machine_idle", "dark"]),
             {"type": "WaterTank", "waterParticles": "./Spray", "levelTask": TASK}]
    children = [obj("Spray", active=False, pos=(0, 0.6, -1.6), rot=(150, 0, 0), components=[
        {"type": "ParticleObject", "rate": 90, "speed": 4.0, "spread": 40, "size": 0.1, "color": "#7fb8f0"}])]
    return obj(f"{crop} WaterTank", tag="WaterTank", pos=(x, 0.6, z), rot=(0, yaw, 0), components=comps, children=children)


def route(name, pts, mode, level, leg=0):
    r = {"type": "AutoplayRoute", "mode": mode, "level": level, "points": [[round(x, 2), 0, round(z, 2)] for x, z in pts]}
    if leg:
        r["leg"] = leg
    return obj(name, components=[r])


def crop_mode(crop):
    mode = CROP_MODE[crop]
    at, d = field_frame(crop)
    (cx, cz), _ = FIELDS[crop]
    yaw = heading_deg(d)
    base = f"/Farm/{crop}"
    levels = [
        obj("Level 1 Ploughing", active=False, children=[plough_pieces(crop, base)]),
        obj("Level 2 Seeding", active=False, children=[obj("Arrows", children=seeding_arrows(crop))]),
        obj("Level 3 Watering", active=False, children=[water_pieces(crop),
                                                        guide_arrows("Arrows", crop, (-10, 10), True, "Arrow")]),
        obj("Level 4 Harvesting", active=False, children=[crop_patches(crop)]),
        obj("Level 5 Selling", active=False, children=crop_content.selling_level(crop)),
    ]
    tools = [machine(crop, "Plough", "plough"), machine(crop, "Seeder", "seed"), machine(crop, "WaterTank", "water")]
    for t in tools:
        t["active"] = False
    routes = obj("Routes", children=[
        route("Level 1", lead_in(crop, "plough") + route_points(crop, "plough"), mode, 1),
        route("Level 2", lead_in(crop, "seed") + route_points(crop, "seed"), mode, 2),
        route("Level 3", lead_in(crop, "water") + route_points(crop, "water"), mode, 3),
        route("Level 4", crop_content.harvest_route(crop), mode, 4),
    ] + [route(f"Level 5 Leg {i}", leg, mode, 5, i) for i, leg in enumerate(crop_content.selling_route(crop))])
    trig = obj("Field Trigger", pos=(cx, 0, cz), rot=(0, yaw, 0), components=[
        box_trigger((FIELD_W, 2, FIELD_L)),
        {"type": "FarmFieldTrig", "checkpoints": f"{base}/Checkpoints", "checkBack": f"{base}/Check Back",
         "camManagement": "/Cameras#CamManagement", "harvest": "/Vehicles/Harvester#Harvest",
         "tractorController": "/Vehicles/Tractor#TractorController"},
        {"type": "GizmosTrig"}])
    bx, bz = at(0, -FIELD_L / 2 - 8)
    check_back = obj("Check Back", active=False, pos=(bx, 0, bz), components=[
        renderer([shape("Cylinder", (0, 2.5, 0), (1.5, 5, 1.5))], ["marker_back"], False)])
    fx, fz = at(0, -FIELD_L / 2 - 3)
    field_arrow = obj("Field Arrow", active=False, pos=(fx, 0.2, fz), rot=(0, yaw, 0), components=[
        renderer([shape("Cone", (0, 1.5, 0), (2.0, 3.0, 2.0), (90, 0, 0))], ["arrow"], False)])
    return obj(crop, active=False, children=[field_base(crop), trig, check_back, field_arrow,
                                              guide_arrows("Plough Arrows", crop, (-16, -8, 0, 8, 16)),
                                              checkpoints(crop, "plough"), obj("Levels", children=levels),
                                              obj("Tools", children=tools), routes])


def chore_mode(mode, name):
    # Chore content arrives with the chores themselves; the mode root and its spot exist.
    spots = {2: (-130, 30), 4: (-140, -120), 6: (40, -120), 8: (140, 20), 10: (285, 225)}
    x, z = spots[mode]
    return obj(name, active=False, children=[obj(f"{name} Spot", pos=(x, 0, z), components=[
        renderer([shape("Cylinder", (0, 0.05, 0), (8, 0.1, 8))], ["marker"], False)])])


def farm():
    return obj("Farm", children=[chore_or_crop(m) for m in range(1, 11)])


def chore_or_crop(mode):
    if mode in CHORES:
        return chore_mode(mode, CHORES[mode])
    return crop_mode(CROPS[(mode - 1) // 2])


# ---- vehicles ------------------------------------------------------------------------------

def wheel(name, x, z, r=0.7, w=0.5, dy=0.0):
    return obj(name, pos=(x, r + dy, z), components=[renderer([shape("Cylinder", scale=(r * 2, w, r * 2), rot=(0, 0, 90))], ["wheel"])])


def tractor():
    x, z = TRACTOR_START
    # The root rides at axle height so the hitch poses sit above the ground.
    H = TRACTOR_HEIGHT
    return obj("Tractor", tag="Tractor", pos=(x, H, z), components=[
        {"type": "RigidBody", "mass": 1800, "drag": 0.01, "angularDrag": 3},
        box_solid((2.4, 2, 4.2)),
        {"type": "VehicleController", "maxSpeed": 11, "engineForce": 16000, "brakeForce": 22000},
        {"type": "TractorController", "farmer": "./Farmer", "vehicle": "/Vehicles/Tractor", "pathArrow": "./Path Arrow",
         "body": "./Body#Renderer", "wheels": ["./Wheel FL", "./Wheel FR", "./Wheel RL", "./Wheel RR"],
         "vehicleController": "/Vehicles/Tractor#VehicleController", "rb": "/Vehicles/Tractor#RigidBody"}],
        children=[
            obj("Body", pos=(0, -H, 0), components=[renderer([shape("Box", (0, 1.3, 0.9), (1.8, 1.1, 2.2)), shape("Box", (0, 2.2, -0.6), (1.7, 1.6, 1.6)),
                                              shape("Cylinder", (0.5, 2.6, 1.6), (0.2, 1.2, 0.2), material=1)],
                                             ["tractor_green", "dark"])]),
            wheel("Wheel FL", -1.0, 1.4, 0.55, 0.4, -H), wheel("Wheel FR", 1.0, 1.4, 0.55, 0.4, -H),
            wheel("Wheel RL", -1.1, -1.0, 0.9, 0.6, -H), wheel("Wheel RR", 1.1, -1.0, 0.9, 0.6, -H),
            obj("Farmer", pos=(0, 2.2 - H, -0.5), components=[renderer([shape("Cylinder", (0, 0.4, 0), (0.5, 0.8, 0.5)),
                                                                   shape("Sphere", (0, 1.0, 0), (0.4, 0.4, 0.4), material=1)],
                                                                  ["farmer", "skin"])]),
            obj("Hitch", pos=(0, 0, -3.2), components=[
                box_trigger((3.4, 1, 3.0)),
                {"type": "HookMachines", "tractorTransform": "/Vehicles/Tractor", "ploughTransform": "../Plough Pose",
                 "seederTransform": "../Seeder Pose", "waterTankerTransform": "../Tanker Pose",
                 "ploughMat": "machine_plough", "seederhMat": "machine_seeder", "waterTankMat": "machine_tank",
                 "objectsToDisable": ["/HUD/Attach Hint"], "soundManager": SOUND, "camManagement": "/Cameras#CamManagement",
                 "tractorController": "/Vehicles/Tractor#TractorController"}]),
            obj("Plough Pose", pos=(-0.03, -0.63, -2.83), rot=(62, 0, 0)),
            obj("Seeder Pose", pos=(0, 0, -3.4)),
            obj("Tanker Pose", pos=(0, 0, -3.8)),
            obj("Rear Sensor", pos=(0, 0, -7.5), components=[box_trigger((2.0, 1, 1.0)), {"type": "DirectionTrig"}]),
            obj("Path Arrow", pos=(0, 4.2 - H, 0), components=[
                renderer([shape("Cone", (0, 0, 0.4), (0.6, 1.2, 0.6), (90, 0, 0))], ["arrow_plain"], False),
                {"type": "PathArrow", "spriteColor": "./#Renderer",
                 "destination": [f"/Farm/{m_root(m)}" for m in range(1, 11)]}]),
        ])


def m_root(mode):
    if mode in CHORES:
        return f"{CHORES[mode]}/{CHORES[mode]} Spot"
    return f"{CROPS[(mode - 1) // 2]}/Field"


def harvester():
    return obj("Harvester", tag="Harvester", pos=(14, 0, -6), components=[
        {"type": "RigidBody", "mass": 6000, "drag": 2, "angularDrag": 3},
        box_solid((3.4, 3, 6.0)),
        {"type": "VehicleController", "maxSpeed": 8, "engineForce": 42000, "brakeForce": 60000, "wheelBase": 3.4,
         "engineRunning": False, "controllable": False},
        {"type": "Harvest", "vehicle": "/Vehicles/Harvester", "vehicleController": "/Vehicles/Harvester#VehicleController",
         "rb": "/Vehicles/Harvester#RigidBody", "cutterAnimation": "./Cutter/Reel#TweenAnimation",
         "objectsToDisabe": ["/HUD/Attach Hint"], "levelTask": TASK}],
        children=[
            obj("Body", components=[renderer([shape("Box", (0, 1.9, 0), (3.0, 2.4, 4.8)), shape("Box", (0, 3.6, 0.8), (2.0, 1.2, 1.8), material=1)],
                                             ["harvester_green", "glass"])]),
            obj("PolySurface28", components=[renderer([shape("Box", (-1.4, 3.4, -1.4), (0.6, 1.0, 1.6)), shape("Box", (1.4, 3.4, -1.4), (0.6, 1.0, 1.6), material=1)],
                                                      ["harvester_green", "harvester_green"])]),
            obj("PolySurface29", components=[renderer([shape("Box", (0, 3.2, -2.2), (2.2, 0.6, 0.6))], ["harvester_green"])]),
            obj("Tube", components=[renderer([shape("Cylinder", (-2.2, 3.8, -0.6), (0.4, 3.0, 0.4), (0, 0, 70))], ["tube_green"])]),
            obj("Cutter", pos=(0, 0, 3.6), components=[box_trigger((4.6, 1, 1.6))], children=[
                obj("Reel", pos=(0, 0.9, 0.2), components=[
                    renderer([shape("Cylinder", scale=(1.0, 4.2, 1.0), rot=(0, 0, 90))], ["dark"]),
                    {"type": "TweenAnimation", "animationType": 1, "endValue": [360, 0, 0], "duration": 0.8, "ease": 0,
                     "loops": -1, "relative": True, "autoPlay": False}])]),
            wheel("Wheel FL", -1.5, 1.4, 1.0, 0.7), wheel("Wheel FR", 1.5, 1.4, 1.0, 0.7),
            wheel("Wheel RL", -1.4, -1.8, 0.7, 0.5), wheel("Wheel RR", 1.4, -1.8, 0.7, 0.5),
        ])


def spare_vehicle():
    return obj("Pickup", pos=(-14, 0, -8), components=[
        box_solid((2.2, 2, 4.6)),
        renderer([shape("Box", (0, 1.0, 0), (2.0, 1.2, 4.4)), shape("Box", (0, 1.9, 0.6), (1.8, 0.8, 1.8), material=1)], ["pickup", "glass"])])


def trolley():
    loads = [obj(f"{c} Loaded", active=False, components=[renderer([shape("Box", (0, 2.0, -3.6), (2.4, 1.0, 3.4))], [CROP_COLOURS[c]])])
             for c in CROPS]
    return obj("Trolley Tractor", tag="Trolley", pos=(26, 0, -8), active=False, components=[
        {"type": "RigidBody", "mass": 2400, "drag": 0.01, "angularDrag": 3},
        box_solid((2.4, 2, 8.4), (0, 0, -2.0)),
        {"type": "VehicleController", "maxSpeed": 10, "engineForce": 20000, "brakeForce": 28000},
        {"type": "TrolleyController", "vehicle": "/Vehicles/Trolley Tractor",
         "vehicleController": "/Vehicles/Trolley Tractor#VehicleController", "rb": "/Vehicles/Trolley Tractor#RigidBody",
         "driver": "./Driver", "wheatLoaded": "./Wheat Loaded", "riceLoaded": "./Rice Loaded", "cornLoaded": "./Corn Loaded",
         "sunflowerLoaded": "./Sunflower Loaded", "cottonLoaded": "./Cotton Loaded"}],
        children=[obj("Body", components=[renderer([shape("Box", (0, 1.3, 0.9), (1.8, 1.1, 2.2)), shape("Box", (0, 2.2, -0.4), (1.7, 1.6, 1.4)),
                                                    shape("Box", (0, 1.2, -3.6), (2.6, 1.0, 3.8), material=1)],
                                                   ["tractor_blue", "trolley"])]),
                  obj("Driver", pos=(0, 2.2, -0.4), components=[renderer([shape("Cylinder", (0, 0.4, 0), (0.5, 0.8, 0.5))], ["farmer"])]),
                  wheel("Wheel FL", -1.0, 1.4, 0.55, 0.4), wheel("Wheel FR", 1.0, 1.4, 0.55, 0.4),
                  wheel("Wheel RL", -1.1, -0.6, 0.9, 0.6), wheel("Wheel RR", 1.1, -0.6, 0.9, 0.6),
                  wheel("Trailer L", -1.3, -4.2, 0.6, 0.4), wheel("Trailer R", 1.3, -4.2, 0.6, 0.4)] + loads)


def grain_harvester():
    return crop_content.grain_harvester()


def vehicles():
    return obj("Vehicles", children=[tractor(), harvester(), spare_vehicle(), trolley(), grain_harvester()])


def markers():
    """Poses the level set-up and the selling level move things to, one per crop."""
    return obj("Markers", children=crop_content.selling_markers())


# ---- cameras -------------------------------------------------------------------------------

def cameras():
    ups = []
    for c in CROPS:
        (cx, cz), d = FIELDS[c]
        # Above the yard end of the field, looking down across it.
        px, pz = cx - d[0] * 42, cz - d[1] * 42
        ups.append(obj(f"{c} Upper Cam", active=False, pos=(px, 46, pz), rot=(45, heading_deg(d), 0)))
    chore_cams = [obj(n, active=False, pos=p, rot=r, components=[{"type": "Camera", "depth": 3}])
                  for n, p, r in (("Cow Milking Cam", (-120, 8, 20), (20, -90, 0)),                                   ("Tractor Wash Cam", (140, 8, 8), (20, 0, 0)), ("Pick Egg Cam", (280, 10, 215), (25, 20, 0)))]
    return obj("Cameras", components=[
        {"type": "CamManagement", "mainCamera": "/Cameras/Main Camera#Camera", "followCamera": "/Cameras/Follow Camera#FollowCamera",
         "fieldCam": "/Cameras/Field Cam", "wheatUpperCam": "/Cameras/Wheat Upper Cam", "riceUpperCam": "/Cameras/Rice Upper Cam",
         "cornUpperCam": "/Cameras/Corn Upper Cam", "sunflowerUpperCam": "/Cameras/Sunflower Upper Cam",
         "cottonUpperCam": "/Cameras/Cotton Upper Cam", "cowMilkingCam": "/Cameras/Cow Milking Cam",
         "grainCollectCam": "/Vehicles/Grain Collect Harvester/Grain Collect Cam", "tractorWashCam": "/Cameras/Tractor Wash Cam",
         "pickEggCam": "/Cameras/Pick Egg Cam", "audioListener": "/Cameras/Main Camera#AudioListener", "soundManager": SOUND}],
        children=[
            obj("Main Camera", pos=(0, 60, -60), rot=(40, 0, 0), components=[{"type": "Camera", "depth": -1, "enabled": False},
                                                                           {"type": "AudioListener", "enabled": False}]),
            obj("Follow Camera", pos=(0, 4, -8), components=[{"type": "Camera", "depth": 0, "fieldOfView": 60},
                                                            {"type": "FollowCamera", "target": "/Vehicles/Tractor", "followDistance": 9,
                                                             "height": 4.5}]),
            obj("Field Cam", active=False, components=[{"type": "Camera", "depth": 2, "fieldOfView": 55}]),
        ] + ups + chore_cams)


# ---- HUD and panels ------------------------------------------------------------------------

def hud():
    steer = [
        button("Left Button", "<", (0, 0), (0, 0), (110, 110), (150, 150), [], color="#ffffff90", fsize=70,
               extra=[{"type": "SteerButton", "direction": -1}]),
        button("Right Button", ">", (0, 0), (0, 0), (290, 110), (150, 150), [], color="#ffffff90", fsize=70,
               extra=[{"type": "SteerButton", "direction": 1}]),
        obj("Steer Wheel", active=False, components=[rect((0, 0), (0, 0), (200, 150), (230, 230)),
                                                     image("#ffffffa0", "sprites/steering_wheel.png", 115),
                                                     {"type": "SteeringWheel"}]),
        button("Accelerator", "GO", (1, 0), (1, 0), (-110, 130), (140, 190), [], color="#5cc15ccc", fsize=40,
               extra=[{"type": "Pedal", "kind": 0}]),
        button("Brake", "STOP", (1, 0), (1, 0), (-270, 100), (140, 130), [], color="#e05a4acc", fsize=34,
               extra=[{"type": "Pedal", "kind": 1}]),
        button("Reverse", "R", (1, 0), (1, 0), (-270, 215), (90, 80), [], color="#8a8a8acc", fsize=34,
               extra=[{"type": "Pedal", "kind": 2}]),
    ]
    engine_switch = button("Engine Switch", "", (1, 0.5), (1, 0.5), (-110, 40), (130, 130), [call(GC, "MachineStart")],
                           color="#404040e0", active=False)
    engine_switch["children"] = [
        obj("Caption", components=[rect((0, 0), (1, 1), (0, 0), (0, 0)), text("ENGINE", 24)]),
        obj("Switch On", active=False, components=[rect((0, 0), (1, 1), (0, 0), (-16, -16)), image("#42d442", radius=50, target=False)],
            children=[obj("Caption", components=[rect((0, 0), (1, 1), (0, 0), (0, 0)), text("ON", 34)])]),
        obj("Hand", components=[rect((0, 0.5), (0, 0.5), (-70, -40), (70, 70)), image("#ffe2b0", "sprites/hand.png", 30, False)]),
    ]
    progress = obj("Progress Circle", active=False, components=[rect((0.5, 1), (0.5, 1), (0, -130), (120, 120)), image("#00000080", radius=60, target=False)],
                   children=[obj("Fill", components=[rect((0, 0), (1, 1), (0, 0), (-12, -12)), image("#ffd23a", radius=54, target=False, fill=3, amount=0)]),
                             obj("Text", components=[rect((0, 0), (1, 1), (0, 0), (0, 0)), text("0%", 32)])])
    colour_panel = obj("Color Switch Panel", active=False, components=[rect((0, 1), (0, 1), (300, -60), (330, 80)), image("#00000060", radius=20, target=False)],
                       children=[
                           button("Green", "", (0, 0.5), (0, 0.5), (45, 0), (60, 60), [call(SKIN, "ChangeSkin", "Green")], color="#3e9b3e"),
                           button("Red", "", (0, 0.5), (0, 0.5), (125, 0), (60, 60), [call(SKIN, "ChangeSkin", "Red")], color="#d23a2a"),
                           button("Yellow", "", (0, 0.5), (0, 0.5), (205, 0), (60, 60), [call(SKIN, "ChangeSkin", "Yellow")], color="#e8c82a", active=False),
                           button("Blue", "", (0, 0.5), (0, 0.5), (285, 0), (60, 60), [call(SKIN, "ChangeSkin", "Blue")], color="#2a62d2", active=False)])
    badge = obj("HUD Badge", components=[rect((1, 1), (1, 1), (-80, -70), (110, 110)), image("#ffffff", "sprites/badge_rank.png", 55, False)],
                children=[obj("Rank", components=[rect((0.5, 0), (0.5, 0), (0, -14), (120, 40)), text("1", 30, "#ffffff")])])
    return obj("HUD", components=[{"type": "Canvas", "sortOrder": 0}], children=[
        obj("Controls", active=False, children=steer),
        engine_switch, progress,
        button("Pause Button", "II", (0, 1), (0, 1), (60, -60), (90, 90), [call(GC, "GamePaused")], color="#00000080", fsize=40),
        button("Color Switch", "PAINT", (0, 1), (0, 1), (60, -160), (90, 70), [call(SKIN, "ColorSwitchPanel")],
               color="#ffffff90", fsize=22, active=False),
        colour_panel, badge,
        obj("Attach Hint", active=False, components=[rect((0.5, 1), (0.5, 1), (0, -230), (700, 50)), text("Drive to the machine to hitch it", 30)]),
        obj("Steer Icon", active=False, components=[rect((0, 0), (0, 0), (40, 40), (40, 40)), image("#ffffff80", radius=20, target=False)]),
        obj("Left Right Icon", active=False, components=[rect((0, 0), (0, 0), (90, 40), (40, 40)), image("#ffffff80", radius=20, target=False)]),
    ])


def panel(name, title, children, active=False, color="#fff8e8"):
    return obj(name, active=active, components=[rect((0.5, 0.5), (0.5, 0.5), (0, 0), (760, 460)), image(color, radius=30)],
               children=[obj("Title", components=[rect((0.5, 1), (0.5, 1), (0, -60), (700, 70)), text(title, 44, "#3c5a1e")])] + children)


def panels():
    objective = panel("Objective Completed", "Level Complete!", [
        button("Next Level", "NEXT LEVEL", (0.5, 0), (0.5, 0), (170, 90), (300, 90), [call(GC, "NextLevel")], color="#3ea63e", fsize=30),
        button("Main Menu", "MENU", (0.5, 0), (0.5, 0), (0, -60), (200, 70), [call(GC, "LoadScene", "MainMenu Scene")], color="#9a9a9a", fsize=26)])
    mode_done = panel("Mode Completed", "Mission Complete!", [
        button("Next Mission", "NEXT MISSION", (0.5, 0), (0.5, 0), (170, 90), (300, 90), [call(GC, "NextMission")], color="#3ea63e", fsize=30),
        button("Main Menu", "MENU", (0.5, 0), (0.5, 0), (0, -60), (200, 70), [call(GC, "LoadScene", "MainMenu Scene")], color="#9a9a9a", fsize=26)])
    # The coins and the double-reward offer belong to whichever completion panel is shown.
    reward = obj("Reward Strip Holder", components=[
        {"type": "ShowWith", "sources": ["/Panels/Objective Completed", "/Panels/Mode Completed"],
         "target": "/Panels/Reward Strip Holder/Reward Strip"}], children=[
        obj("Reward Strip", active=False, components=[rect((0.5, 0.5), (0.5, 0.5), (0, 0), (760, 460))], children=[
            obj("Coins Earned", components=[rect((0.5, 0.5), (0.5, 0.5), (0, 40), (400, 70)), text("0", 56, "#c08a10")]),
            button("Double Reward", "x2 COINS (AD)", (0.5, 0), (0.5, 0), (-170, 90), (300, 90), [call(GC, "Doublerewardbutton")],
                   color="#7c4dd8", fsize=28)])])
    field = panel("Field Panel", "Objective", [
        obj("Field Text", components=[rect((0.5, 0.5), (0.5, 0.5), (0, 20), (680, 200)), text("", 32, "#333333")]),
        button("OK", "OK", (0.5, 0), (0.5, 0), (0, 80), (220, 90), [call(GC, "CloseFieldUI")], color="#3ea63e", fsize=36)])
    pause = panel("Pause Panel", "Paused", [
        button("Resume", "RESUME", (0.5, 0.5), (0.5, 0.5), (0, 30), (300, 90), [call(GC, "GameResumed")], color="#3ea63e"),
        button("Main Menu", "MAIN MENU", (0.5, 0.5), (0.5, 0.5), (0, -90), (300, 90), [call(GC, "LoadScene", "MainMenu Scene")], color="#9a9a9a")])
    loading = obj("Loading Panel", active=False, components=[rect((0, 0), (1, 1), (0, 0), (0, 0)), image("#1f2a14f0")],
                  children=[obj("Text", components=[rect((0.5, 0.5), (0.5, 0.5), (0, 0), (600, 80)), text("Loading...", 48)])])
    badge_panel = panel("Badge Unlocked Panel", "Badge Unlocked!", [
        obj("Badge", components=[rect((0.5, 0.5), (0.5, 0.5), (0, 0), (200, 200)), image("#ffffff", "sprites/badge_rank.png", 100, False)]),
        obj("Rank Text", components=[rect((0.5, 0.5), (0.5, 0.5), (0, -140), (300, 60)), text("1", 44, "#3c5a1e")])])
    skin_panel = panel("Skin Unlocked Panel", "New Colour Unlocked!", [
        obj("Tractor Display", active=False, components=[rect((0.5, 0.5), (0.5, 0.5), (0, -10), (300, 200))], children=[
            obj(n, active=False, components=[rect((0, 0), (1, 1), (0, 0), (0, 0)), image(c, "sprites/tractor_icon.png", 30, False)])
            for n, c in (("Tractor R", "#d23a2a"), ("Tractor B", "#2a62d2"), ("Tractor Y", "#e8c82a"))])])
    fade = obj("Screen Fade", active=False, components=[rect((0, 0), (1, 1), (0, 0), (0, 0)), image("#000000", target=False),
                                                        {"type": "FadeOnShow", "from": 1, "to": 0, "duration": 1.0}])
    return obj("Panels", components=[{"type": "Canvas", "sortOrder": 10}],
               # The completion panels draw over the award panels, which nothing hides.
               children=[field, pause, badge_panel, skin_panel, objective, mode_done, reward, fade, loading])


# ---- controller ----------------------------------------------------------------------------

def controller():
    lv = lambda c: [f"/Farm/{c}/Levels/{n}" for n in ("Level 1 Ploughing", "Level 2 Seeding", "Level 3 Watering",
                                                          "Level 4 Harvesting", "Level 5 Selling")]
    tools = lambda c: [f"/Farm/{c}/Tools/{c} {k}" for k in ("Plough", "Seeder", "WaterTank")]
    gc = {"type": "GameController",
          "vehicles": ["/Vehicles/Tractor", "/Vehicles/Harvester", "/Vehicles/Pickup", "/Vehicles/Trolley Tractor"],
          "allModes": [f"/Farm/{CHORES[m] if m in CHORES else CROPS[(m - 1) // 2]}" for m in range(1, 11)],
          "fieldArrows": [f"/Farm/{c}/Field Arrow" for c in CROPS],
          "ploughArrows": [f"/Farm/{c}/Plough Arrows" for c in CROPS],
          "sellingWaypoints": [f"/Markers/Selling Waypoints/Selling Waypoints {c}" for c in CROPS],
          "grainCollectHarvesterPosition": [f"/Markers/Grain Collect Position/Grain Collect Position {c}" for c in CROPS],
          "afterCollectionTrolleyPosition": [f"/Markers/After Collection Trolley/After Collection Trolley {c}" for c in CROPS],
          "grainCollectHarvester": "/Vehicles/Grain Collect Harvester",
          "switchSkin": "/GameController#SwitchSkin", "rankingSystem": "/GameController#RankingSystem",
          "canvasHub": "/HUD#Canvas", "canvasPanels": "/Panels#Canvas",
          "controls": "/HUD/Controls", "pauseButton": "/HUD/Pause Button",
          "objectiveCompleted": "/Panels/Objective Completed", "modeCompleted": "/Panels/Mode Completed",
          "pausePanel": "/Panels/Pause Panel", "loadingPanel": "/Panels/Loading Panel", "fieldPanel": "/Panels/Field Panel",
          "steerWheel": "/HUD/Controls/Steer Wheel", "rightButton": "/HUD/Controls/Right Button",
          "leftButton": "/HUD/Controls/Left Button", "steerIcon": "/HUD/Steer Icon", "leftRightIcon": "/HUD/Left Right Icon",
          "engineSwitch": "/HUD/Engine Switch", "switchOn": "/HUD/Engine Switch/Switch On", "hand": "/HUD/Engine Switch/Hand",
          "progressCircle": "/HUD/Progress Circle", "attachHint": "/HUD/Attach Hint", "screenFade": "/Panels/Screen Fade", "colorSwitch": "/HUD/Color Switch",
          "progressFill": "/HUD/Progress Circle/Fill#Image", "progressText": "/HUD/Progress Circle/Text#Text",
          "coinsEarned": "/Panels/Reward Strip Holder/Reward Strip/Coins Earned#Text", "fieldText": "/Panels/Field Panel/Field Text#Text",
          "Double_reward_button": "/Panels/Reward Strip Holder/Reward Strip/Double Reward",
          "soundManager": SOUND, "camManagement": "/Cameras#CamManagement", "harvest": "/Vehicles/Harvester#Harvest",
          "tractorController": "/Vehicles/Tractor#TractorController",
          "trolleyController": "/Vehicles/Trolley Tractor#TrolleyController",
          "seeding": [f"/Farm/{c}/Tools/{c} Seeder#Seed" for c in CROPS],
          "waterTank": [f"/Farm/{c}/Tools/{c} WaterTank#WaterTank" for c in CROPS], "levelTask": TASK}
    for c in CROPS:
        gc[f"{c.lower()}Levels"] = lv(c)
        gc[f"{c.lower()}Tool"] = tools(c)
    ranking = {"type": "RankingSystem", "hudBadge": "/HUD/HUD Badge", "badgeUnlockedPanel": "/Panels/Badge Unlocked Panel",
               "hudImage": "/HUD/HUD Badge#Image", "levelCompleteBadge": "/Panels/Badge Unlocked Panel/Badge#Image",
               "noviceSprite": "sprites/badge_novice.png", "proSprite": "sprites/badge_pro.png", "masterSprite": "sprites/badge_master.png",
               "innovativeSprite": "sprites/badge_innovative.png", "liveStockSprite": "sprites/badge_livestock.png",
               "traderSprite": "sprites/badge_trader.png", "harvestingSprite": "sprites/badge_harvesting.png",
               "rankSprite": "sprites/badge_rank.png", "rankText": "/Panels/Badge Unlocked Panel/Rank Text#Text",
               "hudRankText": "/HUD/HUD Badge/Rank#Text"}
    skin = {"type": "SwitchSkin", "colorSwitchPanel": "/HUD/Color Switch Panel", "blueColor": "/HUD/Color Switch Panel/Blue",
            "yellowColor": "/HUD/Color Switch Panel/Yellow", "skinUnclockedPanel": "/Panels/Skin Unlocked Panel",
            "tractorDisplay": "/Panels/Skin Unlocked Panel/Tractor Display",
            "tractorR": "/Panels/Skin Unlocked Panel/Tractor Display/Tractor R",
            "tractorB": "/Panels/Skin Unlocked Panel/Tractor Display/Tractor B",
            "tractorY": "/Panels/Skin Unlocked Panel/Tractor Display/Tractor Y",
            "tractorMesh": "/Vehicles/Tractor/Body#Renderer", "harvesterMesh": "/Vehicles/Harvester/Body#Renderer",
            "polySurface28": "/Vehicles/Harvester/PolySurface28#Renderer",
            "polySurface29": "/Vehicles/Harvester/PolySurface29#Renderer", "tube": "/Vehicles/Harvester/Tube#Renderer"}
    for part in ("tractor", "harvester", "tube"):
        for colour in ("Green", "Red", "Yellow", "Blue"):
            skin[f"{part}{colour}"] = f"{part}_{colour.lower()}"
    return obj("GameController", components=[gc, ranking, skin, {"type": "LevelTask"}])


def sound():
    return obj("Sound", components=[
        {"type": "AudioSource", "clip": "farm_music", "loop": True, "volume": 0.4},
        {"type": "SoundManager", "audioSource": "/Sound#AudioSource", "objectiveSound": "objective", "win": "win",
         "cock": "cock", "cow": "cow", "dance": "dance", "buttonClick": "click", "selected": "selected",
         "cropDone": "crop_done", "grainCollectSound": "grain", "harvesterSource": "/Sound/Harvester Engine#AudioSource"}],
        children=[obj("Harvester Engine", components=[{"type": "AudioSource", "clip": "harvester", "loop": True, "volume": 0.6,
                                                       "playOnAwake": False}])])


def scene():
    return {"comment": "Generated by tools/gen_gameplay_scene.py; edit the script, not this file.",
            "objects": [ground(), boundary(), buildings(), farm(), vehicles(), markers(), cameras(), sound(),
                        controller(), hud(), panels(), crop_content.sale()]}


crop_content.use(sys.modules[__name__])

if __name__ == "__main__":
    jsonfmt.write(OUT, scene())
    print(f"wrote {OUT}")
