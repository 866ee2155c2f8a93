"""Small builders and the farm's plan (where the fields are and which way they face)."""
import math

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
FIELD_W, FIELD_L = 40.0, 56.0  # across and along the entry direction
TRACTOR_START = (0.0, 0.0)
MARGIN = 12.0  # the bot turns outside the field

CAMS = "/Cameras#CamManagement"
TRACTOR = "/Vehicles/Tractor#TractorController"
GC = "/GameController#GameController"
TASK = "/GameController#LevelTask"
CROP_CONTENT = "/GameController#CropContent"


def mode_root(mode):
    return CHORES[mode] if mode in CHORES else CROPS[(mode - 1) // 2]


def obj(name, *, pos=None, rot=None, tag=None, active=None, prefab=None, components=None,
        children=None, fields=None, repeat=None):
    o = {"name": name}
    if prefab:
        o["prefab"] = prefab
    if tag:
        o["tag"] = tag
    if active is not None:
        o["active"] = active
    if pos is not None:
        o["position"] = [round(v, 3) for v in pos]
    if rot is not None:
        o["rotation"] = [round(v, 3) for v in rot]
    if repeat:
        o["repeat"] = repeat
    if fields:
        o["fields"] = fields
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def heading_deg(d):
    """Yaw (degrees about y) that faces the ground direction d = (x, z); 0 faces +z."""
    return math.degrees(math.atan2(d[0], d[1]))


def field_frame(crop):
    """at(u, v): u across (-W/2..W/2), v along (-L/2..L/2) -> world (x, z); and the heading."""
    (cx, cz), d = FIELDS[crop]
    across = (d[1], -d[0])  # to the right of the entry direction

    def at(u, v):
        return (cx + across[0] * u + d[0] * v, cz + across[1] * u + d[1] * v)
    return at, d


def placed(name, crop, y, children, active=None):
    """A parent standing on the field's centre, facing along it: its children use (u, y, v)."""
    (cx, cz), d = FIELDS[crop]
    return obj(name, active=active, pos=(cx, y, cz), rot=(0, heading_deg(d), 0), children=children)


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
