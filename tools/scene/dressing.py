"""What makes the farm look lived in and plays no part in the game: dirt roads from the yard
to the fields, trees and bushes, the boundary drawn as a post-and-rail fence, and hills
beyond it. Prefabs under assets/prefabs/dressing/; placements are repeatable."""
import math
import random

from chores import ROUTES
from common import FIELD_L, FIELD_W, FIELDS, TRACTOR_START, obj

ROAD_Y = 0.04
BOUNDS = (-170.0, 330.0, -170.0, 300.0)  # x0, x1, z0, z1 of the boundary
RUN = 25.0  # length of one fence prefab
# Places to keep clear: (x, z, radius) for the yard, buildings and chore spots.
CLEAR = [(0, -10, 48), (-130, 10, 22), (-130, 30, 16), (-140, -120, 16), (40, -120, 16),
         (140, 20, 16), (285, 225, 18), (150, 190, 22), (150, 170, 12)]
# (x, z, length along x, length along z): the roads, also kept clear of trees.
ROADS = [(0, 42, 6, 84), (0, 30, 166, 6), (-80, 35, 6, 10), (80, 35, 6, 10),
         (0, -21, 6, 42), (0, -38, 166, 6), (-80, -41, 6, 6), (80, -41, 6, 6),
         (115, 30, 70, 6), (150, 105, 6, 150)]


CHORE_ROAD_W = 5.0
# Trees stay this far from a chore's route and from the straight line to its place, which is
# the way the guidance marker sends a new player.
CORRIDOR = 9.0


def _chore_legs():
    """Every straight stretch of the chores' routes, from the vehicle's start onwards."""
    legs = []
    for mode_legs in ROUTES.values():
        for pts in mode_legs:
            legs += list(zip(pts, pts[1:]))
    return legs


def _sight_lines():
    """From the vehicle's start straight to each chore's place."""
    return [(TRACTOR_START, mode_legs[0][-1]) for mode_legs in ROUTES.values()]


def _seg_distance(px, pz, a, b):
    ax, az = a
    dx, dz = b[0] - ax, b[1] - az
    t = ((px - ax) * dx + (pz - az) * dz) / max(dx * dx + dz * dz, 1e-9)
    t = min(max(t, 0.0), 1.0)
    return math.hypot(px - (ax + t * dx), pz - (az + t * dz))


def _chore_road(a, b):
    """A dirt strip along one stretch, a little longer so that stretches join at the bends."""
    dx, dz = b[0] - a[0], b[1] - a[1]
    length = math.hypot(dx, dz) + CHORE_ROAD_W
    return {"shape": "plane", "position": [round((a[0] + b[0]) / 2, 2), ROAD_Y, round((a[1] + b[1]) / 2, 2)],
            "rotation": [0, round(math.degrees(math.atan2(dx, dz)), 2), 0],
            "scale": [CHORE_ROAD_W, 1, round(length, 2)], "material": "dirt_road"}


def roads():
    shapes = [{"shape": "plane", "position": [x, ROAD_Y, z], "scale": [w, 1, l], "material": "dirt_road"}
              for x, z, w, l in ROADS]
    shapes += [_chore_road(a, b) for a, b in _chore_legs()]
    return obj("Roads", components=[{"type": "Renderer", "shadow": False, "shapes": shapes}])


def _clear(x, z, pad):
    for (cx, cz), _ in FIELDS.values():
        if abs(x - cx) < FIELD_W / 2 + 14 + pad and abs(z - cz) < FIELD_L / 2 + 14 + pad:
            return False
    for cx, cz, r in CLEAR:
        if math.hypot(x - cx, z - cz) < r + pad:
            return False
    for cx, cz, w, l in ROADS:
        if abs(x - cx) < w / 2 + 2 + pad and abs(z - cz) < l / 2 + 2 + pad:
            return False
    for a, b in _chore_legs() + _sight_lines():
        if _seg_distance(x, z, a, b) < CORRIDOR + pad:
            return False
    return True


def _placed(name, prefab, x, z, yaw, size):
    o = obj(name, prefab=prefab, pos=(round(x, 1), 0, round(z, 1)), rot=(0, round(yaw), 0))
    o["scale"] = round(size, 2)
    return o


def trees():
    rnd = random.Random(15)
    x0, x1, z0, z1 = BOUNDS
    spots = []
    # A broken line of trees a little inside the fence.
    for t in range(0, 2 * int((x1 - x0) + (z1 - z0)), 13):
        t = float(t)
        if t < x1 - x0:
            x, z = x0 + t, z1 - 9
        elif t < (x1 - x0) + (z1 - z0):
            x, z = x1 - 9, z1 - (t - (x1 - x0))
        elif t < 2 * (x1 - x0) + (z1 - z0):
            x, z = x1 - (t - (x1 - x0) - (z1 - z0)), z0 + 9
        else:
            x, z = x0 + 9, z0 + (t - 2 * (x1 - x0) - (z1 - z0))
        if rnd.random() < 0.3:
            continue
        x = min(max(x + rnd.uniform(-3, 3), x0 + 5), x1 - 5)
        spots.append((x, min(max(z + rnd.uniform(-3, 3), z0 + 5), z1 - 5)))
    # Copses in the open ground between the fields.
    for cx, cz in [(-150, 150), (190, 110), (210, -60), (-40, 230), (70, 240), (-150, -40),
                   (-10, -140), (240, 150)]:
        for _ in range(6):
            spots.append((cx + rnd.uniform(-14, 14), cz + rnd.uniform(-14, 14)))
    out = []
    for x, z in spots:
        if _clear(x, z, 3):
            out.append(_placed(f"Tree {len(out)}", "Tree", x, z, rnd.uniform(0, 360),
                               rnd.uniform(0.8, 1.3)))
    return obj("Trees", children=out)


def bushes():
    rnd = random.Random(16)
    out = []
    # Along the far sides of each field and beside the roads.
    for (cx, cz), d in FIELDS.values():
        for k in range(7):
            u = -FIELD_W / 2 - 4 + k * (FIELD_W + 8) / 6
            v = (FIELD_L / 2 + 17) * d[1]
            out.append((cx + u + rnd.uniform(-2, 2), cz + v + rnd.uniform(-1, 1)))
    for _ in range(40):
        out.append((rnd.uniform(-160, 320), rnd.uniform(-160, 290)))
    kept = [p for p in out if _clear(p[0], p[1], 1)]
    return obj("Bushes", children=[
        _placed(f"Bush {i}", "dressing/Bush", x, z, rnd.uniform(0, 360), rnd.uniform(0.7, 1.3))
        for i, (x, z) in enumerate(kept)])


def _beyond(x, z):
    """How far (x, z) lies outside the boundary; 0 inside."""
    x0, x1, z0, z1 = BOUNDS
    return math.hypot(max(x0 - x, 0.0, x - x1), max(z0 - z, 0.0, z - z1))


def hills():
    rnd = random.Random(17)
    x0, x1, z0, z1 = BOUNDS
    cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
    hw, hh = (x1 - x0) / 2, (z1 - z0) / 2
    out = []
    for i in range(18):
        a = 2 * math.pi * i / 18 + rnd.uniform(-0.1, 0.1)
        c, s = math.cos(a), math.sin(a)
        w = rnd.uniform(70, 120)
        # Wholly outside the fence: out from the centre until the hill's own half width (it
        # may be turned any way) and a gap lie between it and the boundary.
        gap = w / 2 + rnd.uniform(4, 20)
        r = 1.0 / max(abs(c) / hw, abs(s) / hh)
        while _beyond(cx + c * r, cz + s * r) < gap:
            r += 1.0
        o = obj(f"Hill {i}", prefab="dressing/Hill", pos=(round(cx + c * r), 0, round(cz + s * r)),
                rot=(0, round(rnd.uniform(0, 360)), 0))
        o["scale"] = [round(w, 1), round(rnd.uniform(14, 30), 1), round(w * rnd.uniform(0.6, 0.9), 1)]
        out.append(o)
    return obj("Hills", children=out)


def fenced(boundary):
    """The boundary's walls keep their colliders and are drawn as fence runs."""
    for wall in boundary["children"]:
        wall["components"] = [c for c in wall["components"] if c["type"] != "Renderer"]
        size = next(c["size"] for c in wall["components"] if c["type"] == "BoxCollider")
        along_x = size[0] > size[2]
        length = size[0] if along_x else size[2]
        n = int(length // RUN)
        first = -RUN * (n - 1) / 2
        step = [RUN, 0, 0] if along_x else [0, 0, RUN]
        start = (first, -wall["position"][1], 0) if along_x else (0, -wall["position"][1], first)
        wall["children"] = [obj("Fence", prefab="dressing/FenceRun", pos=start,
                                rot=None if along_x else (0, 90, 0),
                                repeat={"count": n, "step": step})]
    return boundary


def dressing():
    return obj("Dressing", children=[roads(), trees(), bushes(), hills()])
