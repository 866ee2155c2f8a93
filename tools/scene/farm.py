"""The five crop fields and the chore spots: pieces in grids, routes the bot drives,
checkpoints on the way in, and where each field's machines wait."""
import crop_content
import chores
import field_looks
from common import (CHORES, CROP_MODE, CROPS, FIELD_L, FIELD_W, FIELDS, MARGIN, TRACTOR_START,
                    field_frame, heading_deg, obj, placed)

PLOUGH_COLS, PLOUGH_ROWS = 3, 11  # the 33 pieces the count needs: none left over when it ends
CROP_ROWS = 5  # 4 across: the 20 patches the harvest counts
MACHINES = (("Plough", "plough"), ("Seeder", "seed"), ("WaterTank", "water"))
LEVELS = ("Level 1 Ploughing", "Level 2 Seeding", "Level 3 Watering", "Level 4 Harvesting",
          "Level 5 Selling")


def serpentine(crop, lines):
    """Up and down the field along the lines `lines` (u across), turning outside it."""
    at, _ = field_frame(crop)
    near, far = -FIELD_L / 2 - MARGIN, FIELD_L / 2 + MARGIN
    pts = []
    for i, u in enumerate(lines):
        vs = (near, far) if i % 2 == 0 else (far, near)
        pts += [at(u, vs[0]), at(u, vs[1])]
    return pts


def plough_columns():
    col_w = FIELD_W / PLOUGH_COLS
    return [-FIELD_W / 2 + col_w * (i + 0.5) for i in range(PLOUGH_COLS)]


def route_points(crop, pattern):
    # A pass down the middle of a column ploughs the whole column; the outer ones first, so
    # every U-turn at an end spans at least 13 m, which the tractor makes at working pace.
    cols = plough_columns()
    lines = {"plough": cols[0::2] + cols[1::2],
             "seed": (-10.0, 10.0), "water": (-10.0, 10.0)}[pattern]
    return serpentine(crop, lines)


def machine_spot(crop, pattern):
    """Where the level's machine waits: on the first route line, before the field."""
    _, d = field_frame(crop)
    first = route_points(crop, pattern)[0]
    return (first[0] - d[0] * 16, first[1] - d[1] * 16)


def lead_in(crop, pattern):
    _, d = field_frame(crop)
    m = machine_spot(crop, pattern)
    return [(m[0] - d[0] * 26, m[1] - d[1] * 26), m]


def plough_pieces():
    col_w, row_l = FIELD_W / PLOUGH_COLS, FIELD_L / PLOUGH_ROWS
    first = (-FIELD_W / 2 + col_w / 2, 0, -FIELD_L / 2 + row_l / 2)
    return obj("Piece", prefab="gameplay/PloughPiece", pos=first, repeat={
        "count": [PLOUGH_COLS, PLOUGH_ROWS], "step": [col_w, 0, 0], "stepRow": [0, 0, row_l]})


# The field's quarters, in the order the route waters them.
QUARTERS = [(-10, -14), (-10, 14), (10, 14), (10, -14)]


def water_patches():
    # A quarter counts as the tanker reaches the mark at its middle, where its arrow and the
    # marker stand: a pass over the arrow counts from any side at any speed, the ring moves
    # while the tanker is still on the quarter, and the last one ends the task well inside
    # the field. The arrow goes with the count.
    return [obj(f"Patch {i}", prefab="gameplay/WaterPatch", pos=(u, 0, v),
                fields={"Water": {"toDoLook": f"../../Arrows/Arrows {i}"}})
            for i, (u, v) in enumerate(QUARTERS)]


GATE_V = -FIELD_L / 2 + 2.5


def seed_arrows():
    """Five to pass, as the seeder counts them: a gate across the way in, which the seeder
    crosses on entering, then the four the objective names, one in each quarter. Each quarter
    shows its seedlings once its arrow is taken."""
    gate = obj("Arrow 0", prefab="gameplay/SeedArrow", pos=(0, 0, GATE_V), fields={
        "BoxCollider": {"size": [FIELD_W, 1, 3]},
        # Flat, but above the furrows' crests, so it reads as one line.
        "Renderer": {"shapes": [{"shape": "box", "position": [0, -0.07, 0], "scale": [FIELD_W - 1, 0.06, 1.2],
                                 "material": "arrow"}]}})
    # Each arrow takes a pass anywhere over its half of the field and a little past the middle:
    # a full-lock U-turn from the pass over one side's arrows lands well short of the other
    # side's arrow, but on that side.
    def taken(u):
        return {"BoxCollider": {"size": [FIELD_W / 2 + 2, 1, 10], "center": [-u / abs(u) * 1.0, 0, 0]}}
    return [gate] + [obj(f"Arrow {i + 1}", prefab="gameplay/SeedArrow", pos=(u, 0, v), fields=taken(u),
                         components=[{"type": "DoneLook", "look": f"../../Sown/Sown {i}"}])
                     for i, (u, v) in enumerate(QUARTERS)]


def sown_quarters():
    return [obj(f"Sown {i}", active=False, pos=(u, 0, v),
                components=[field_looks.renderer(field_looks.seedlings(FIELD_W / 2, FIELD_L / 2))])
            for i, (u, v) in enumerate(QUARTERS)]


def crop_patches(crop):
    # Along the field first, then across: Crop (0) to (4) is the first column. As many
    # patches as the harvest counts, so the last one cut is the end of the field. The stubble
    # under each patch stays when the harvester takes the patch.
    along = FIELD_L / CROP_ROWS
    grid = {"count": [CROP_ROWS, 4], "step": [0, 0, along], "stepRow": [10, 0, 0]}
    first = -FIELD_L / 2 + along / 2
    return [obj("Stubble", prefab="gameplay/Stubble", pos=(-15, 0, first),
                fields={"Renderer": {"shapes": field_looks.stubble(crop)}}, repeat=grid),
            obj("Crop", prefab="gameplay/CropPatch", pos=(-15, 0, first),
                fields={"Renderer": {"shapes": field_looks.crop_patch(crop)}}, repeat=grid)]


def ground_look(renderer):
    return obj("Ground Look", components=[renderer])


def arrows(name, child, prefab, spots, y, crop, active=None):
    return placed(name, crop, y, [obj(f"{child} {i}", prefab=prefab, pos=(u, 0, v))
                                  for i, (u, v) in enumerate(spots)], active)


def up(xz, y):
    return (xz[0], y, xz[1])


def checkpoints(crop):
    pts = lead_in(crop, "plough")
    start = TRACTOR_START
    marks = [((start[0] + pts[0][0]) / 2, (start[1] + pts[0][1]) / 2), pts[0]]
    children = []
    for i, (x, z) in enumerate(marks):
        nxt = {"CheckPointTrig": {"nextCheckpoint": f"../Marker {i + 1}"}} if i + 1 < len(marks) else None
        children.append(obj(f"Marker {i}", prefab="gameplay/Checkpoint", active=(i == 0),
                            pos=(x, 0, z), fields=nxt))
    return obj("Checkpoints", children=children)


def machines(crop):
    _, d = field_frame(crop)
    return obj("Tools", children=[
        obj(f"{crop} {kind}", prefab=f"gameplay/{kind}", active=False,
            pos=up(machine_spot(crop, pattern), 0.6 if kind == "Plough" else 0.0),
            rot=(0, heading_deg(d), 0)) for kind, pattern in MACHINES])


def route(name, pts, mode, level, leg=0, vehicle=None):
    r = {"type": "AutoplayRoute", "mode": mode, "level": level,
         "points": [[round(x, 2), 0, round(z, 2)] for x, z in pts]}
    if leg:
        r["leg"] = leg
    if vehicle:
        r["vehicle"] = vehicle
    return obj(name, components=[r])


def crop_field(crop):
    mode = CROP_MODE[crop]
    at, d = field_frame(crop)
    (cx, cz), _ = FIELDS[crop]
    yaw = heading_deg(d)
    # Where the guidance marker sends the player once the machine is hitched: the whole near
    # edge counts, from a few metres short of it to a few metres in.
    ex, ez = at(0, -FIELD_L / 2)
    entry = lambda: obj("Field Entry", pos=(ex, 0, ez), rot=(0, yaw, 0), components=[
        {"type": "ArrivalArea", "size": [FIELD_W + 4, 12]}])
    levels = [
        obj(LEVELS[0], active=False, children=[placed("Pieces", crop, 0.03, [plough_pieces()]), entry()]),
        obj(LEVELS[1], active=False, children=[placed("Look", crop, 0.03, [
            ground_look(field_looks.field_furrows())]), placed("Sown", crop, 0.03, sown_quarters()),
            placed("Arrows", crop, 0.3, seed_arrows()), entry()]),
        obj(LEVELS[2], active=False, children=[
            placed("Look", crop, 0.03, [ground_look(field_looks.field_seedlings())]),
            placed("Pieces", crop, 0.03, water_patches()),
            arrows("Arrows", "Arrows", "gameplay/WaterArrow", QUARTERS, 0.2, crop, True), entry()]),
        obj(LEVELS[3], active=False, children=[placed("Crops", crop, 0, crop_patches(crop)), entry()]),
        obj(LEVELS[4], active=False, children=crop_content.selling_level(crop)),
    ]
    routes = obj("Routes", children=[
        route(f"Level {i + 1}", lead_in(crop, pattern) + route_points(crop, pattern), mode, i + 1)
        for i, (_, pattern) in enumerate(MACHINES)] + [
        route("Level 4", crop_content.harvest_route(crop), mode, 4, vehicle="/Vehicles/Harvester")] + [
        route(f"Level 5 Leg {i}", leg, mode, 5, i, "/Vehicles/Trolley Tractor")
        for i, leg in enumerate(crop_content.selling_route(crop))])
    return obj(crop, active=False, children=[
        obj("Field", prefab="gameplay/Field", pos=(cx, 0.02, cz), rot=(0, yaw, 0)),
        obj("Field Trigger", prefab="gameplay/FieldTrigger", pos=(cx, 0, cz), rot=(0, yaw, 0)),
        obj("Check Back", prefab="gameplay/CheckBack", pos=up(at(0, -FIELD_L / 2 - 8), 0)),
        obj("Field Arrow", prefab="gameplay/FieldArrow", pos=up(at(0, -FIELD_L / 2 - 3), 0.2),
            rot=(0, yaw, 0)),
        arrows("Plough Arrows", "Plough Arrows", "gameplay/GuideArrow",
               [(u, -FIELD_L / 2 + 4) for u in plough_columns()], 0.2, crop, False),
        checkpoints(crop), obj("Levels", children=levels), machines(crop), routes])


def farm():
    return obj("Farm", children=[chores.chore(m) if m in CHORES else crop_field(CROPS[(m - 1) // 2])
                                 for m in range(1, 11)])
