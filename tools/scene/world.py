"""The ground, the fences, the buildings and the poses the level set-up moves things to."""
from common import CROPS, FIELD_L, box_solid, field_frame, heading_deg, obj, renderer, shape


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


def markers():
    """Poses the level set-up and the selling level move things to, one per crop."""
    def poses(name, offset):
        children = []
        for c in CROPS:
            at, d = field_frame(c)
            x, z = at(offset[0], -FIELD_L / 2 - offset[1])
            children.append(obj(f"{name} {c}", pos=(x, 0, z), rot=(0, heading_deg(d), 0)))
        return obj(name, children=children)
    waypoints = obj("Selling Waypoints", children=[
        obj(f"Selling Waypoints {c}", active=False, children=[
            obj("Marker 0", prefab="gameplay/Marker", pos=(150, 0, 170))]) for c in CROPS])
    return obj("Markers", children=[poses("Grain Collect Position", (26, 4)),
                                    poses("After Collection Trolley", (30, 14)), waypoints])
