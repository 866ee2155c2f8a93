"""What a field shows at each stage: ploughed furrows, seedlings, wet soil, the standing crop
of each kind, the stubble it leaves and the heaps and loads it makes. Built shapes tile the
field in 4 m squares (four furrows each) or cover it whole with the same furrows, so every
stage lines up with the one before."""
from common import FIELD_L, FIELD_W

TILE = 4.0
FURROW_H = 0.15       # the furrows tile's height
SHOOT_Y = 0.13        # seedlings stand on the crests, their feet in the soil
SHOOT_H = 0.25

# Per crop: (height, [(shape, material)]): the patch of standing crop, built to PATCH.
CROP_LOOK = {
    "Wheat": (1.15, [("wheatstalks", "straw"), ("wheatears", "wheat")]),
    "Rice": (0.8, [("ricetufts", "rice")]),
    "Corn": (2.6, [("cornplants", "corn_leaf"), ("corncobs", "corn_gold")]),
    "Sunflower": (2.2, [("sunflowerstems", "sunflower_stem"), ("sunflowerheads", "sunflower"),
                        ("sunflowerhearts", "sunflower_heart")]),
    "Cotton": (1.2, [("cottonbushes", "cotton_leaf"), ("cottonbolls", "cotton")]),
}
STUBBLE = {"Wheat": "stubble", "Rice": "stubble", "Corn": "stubble", "Sunflower": "stubble_dry",
           "Cotton": "stubble_dry"}
PATCH = (8.5, 10.4)


def s(shape, pos, scale, material, rot=None):
    r = {"shape": shape, "position": [round(v, 3) for v in pos]}
    if rot:
        r["rotation"] = list(rot)
    r["scale"] = [round(v, 3) for v in scale]
    r["material"] = material
    return r


def tiles(w, l, shape, y, h, material, centre=(0, 0)):
    """Tiles of `shape` covering w x l (a multiple of TILE) round centre, in local (u, y, v)."""
    nu, nv = int(round(w / TILE)), int(round(l / TILE))
    return [s(shape, (centre[0] - w / 2 + TILE * (i + 0.5), y, centre[1] - l / 2 + TILE * (j + 0.5)),
              (TILE, h, TILE), material) for i in range(nu) for j in range(nv)]


def furrows(w, l, material="soil_ploughed", lift=0.0, centre=(0, 0)):
    return tiles(w, l, "furrows", FURROW_H / 2 + lift, FURROW_H, material, centre)


def seedlings(w, l, material="crop_sprout"):
    return tiles(w, l, "shoots", SHOOT_Y + SHOOT_H / 2, SHOOT_H, material)


def renderer(shapes, shadow=False):
    return {"type": "Renderer", "shapes": shapes, "shadow": shadow}


# The whole field in one shape each, built to FIELD_W x FIELD_L with the tiles' furrows.
WHOLE_FURROWS = s("fieldfurrows", (0, FURROW_H / 2, 0), (FIELD_W, FURROW_H, FIELD_L), "soil_ploughed")
WHOLE_SEEDLINGS = s("fieldshoots", (0, SHOOT_Y + SHOOT_H / 2, 0), (FIELD_W, SHOOT_H, FIELD_L), "crop_sprout")


def field_furrows():
    """The whole field ploughed: what the seeder finds."""
    return renderer([WHOLE_FURROWS])


DRY_FURROWS = dict(WHOLE_FURROWS, material="soil_dry")


def field_seedlings():
    """The whole field ploughed and seeded, dry and pale: what the water tanker finds, so the
    dark wet quarters it leaves stand out."""
    return renderer([DRY_FURROWS, WHOLE_SEEDLINGS])


def watered(w, l):
    """A watered half-field: darker furrows a touch above the dry ones, pools in the valleys."""
    return furrows(w, l, "soil_wet", 0.01) + [s("puddles", (0, 0.07, 0), (w, 1, l), "puddle")]


def crop_patch(crop):
    h, parts = CROP_LOOK[crop]
    return [s(shape, (0, h / 2, 0), (PATCH[0], h, PATCH[1]), m) for shape, m in parts]


def stubble(crop):
    """What the harvester leaves: short stalks in rows (in the paddy's water for rice)."""
    half = PATCH[0] / 2
    shapes = [s("shoots", (u, 0.1, v), (half, 0.2, PATCH[1] / 2), STUBBLE[crop])
              for u in (-half / 2, half / 2) for v in (-PATCH[1] / 4, PATCH[1] / 4)]
    # Cut straw lies on the ground; rice stands in its paddy's water.
    ground = {"Rice": "paddy", "Wheat": "straw_ground", "Corn": "straw_ground"}.get(crop)
    if ground:
        shapes.append(s("plane", (0, 0.04, 0), (PATCH[0], 1, PATCH[1]), ground))
    return shapes


# ---- heaps and loads -------------------------------------------------------------------------

GRAIN_MATERIAL = {"Wheat": "wheat", "Rice": "rice_grain", "Corn": "corn_grain"}


def grain_mound(pos, size, material):
    """A faceted mound of loose grain."""
    return [s("hill", pos, size, material)]


def sunflower_heap():
    """Cut heads piled up: a mound of seed-brown heads with yellow ones on top."""
    return [s("hill", (0, 0.9, 0), (4.6, 1.8, 5.6), "sunflower_seed"),
            s("canopy", (-0.8, 1.2, -0.6), (2.4, 1.4, 2.6), "sunflower"),
            s("canopy", (0.9, 1.0, 0.9), (2.2, 1.2, 2.4), "sunflower"),
            s("canopy", (0.2, 1.7, 0.1), (1.8, 0.9, 2.0), "sunflower_heart")]


def cotton_heap():
    """Picked cotton: a soft white pile of lumps."""
    return [s("canopy", (0, 0.9, 0), (4.4, 1.9, 5.2), "cotton"),
            s("canopy", (-1.3, 0.6, 1.4), (2.4, 1.3, 2.4), "cotton"),
            s("canopy", (1.4, 0.6, -1.2), (2.2, 1.2, 2.6), "cotton"),
            s("canopy", (0.3, 1.7, 0.4), (2.2, 1.0, 2.2), "white")]


def heap(crop):
    return sunflower_heap() if crop == "Sunflower" else cotton_heap()
