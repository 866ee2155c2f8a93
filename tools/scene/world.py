"""The ground, the fences, the buildings and the poses the level set-up moves things to."""
import crop_content
from common import box_solid, obj, renderer, shape


def ground():
    return obj("Ground", components=[renderer([shape("Meadow", scale=(700, 1, 700), pos=(80, 0, 60))], ["grass"], False)])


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
    return obj("Markers", children=crop_content.selling_markers())
