"""Harvesting and selling of the crop modes: the harvester's route, the pick-up points, the
selling place and the waypoint chains from the loaded trolley's spot to the sale."""
import field_looks
from common import CROP_CONTENT, CROPS, FIELD_L, GC, MARGIN, field_frame, obj

ROAD_Z = 165.0                 # the east-west road north of the fields, to the shop
SELL = (150.0, 176.0)          # the selling place, in front of the shop
SALE_POINT = (150.0, 178.0)    # where the trolley stands for the sale
ROAD_X = {"Wheat": -48.0, "Rice": 32.0, "Corn": 112.0, "Sunflower": -110.0, "Cotton": 50.0}
LEVEL5 = "/Farm/{}/Levels/Level 5 Selling"
TROLLEY = "/Vehicles/Trolley Tractor#TrolleyController"
SOUND = "/Sound#SoundManager"
GRAIN = ("Wheat", "Rice", "Corn")


def grain_spot(crop):
    """Where the unloading harvester stands (or the heap lies) for a crop."""
    at, _ = field_frame(crop)
    return at(26, -FIELD_L / 2 - 4)


def pickup_spot(crop):
    x, z = grain_spot(crop)
    return (x - 6, z)


def after_collection_spot(crop):
    x, z = pickup_spot(crop)
    return (x + 12, z)


# ---- harvesting ----------------------------------------------------------------------------

def harvest_route(crop):
    """The harvester from its spot to the field, then up and down the four rows of crop."""
    at, d = field_frame(crop)
    m = MARGIN
    pts = [(14.0, 0.0)]
    if crop == "Sunflower":  # round the parked tractor and the pickup on the yard's north side
        pts += [(-5.0, 8.0), (-40.0, 8.0)]
    pts.append(at(-15, -FIELD_L / 2 - 26))
    for i, u in enumerate((-15.0, -5.0, 5.0, 15.0)):
        vs = (-FIELD_L / 2 - m, FIELD_L / 2 + m) if i % 2 == 0 else (FIELD_L / 2 + m, -FIELD_L / 2 - m)
        pts += [at(u, vs[0]), at(u, vs[1])]
    return pts


# ---- selling -------------------------------------------------------------------------------

def marker(name, x, z):
    return obj(name, prefab="gameplay/Marker", pos=(x, 0, z))


def selling_chain(crop):
    """From the after-collection spot to the selling place."""
    sx, sz = after_collection_spot(crop)
    rx = ROAD_X[crop]
    pts = [(sx, sz)]
    if sz < 0:  # the southern fields: up to the yard first
        pts += [(sx, 0.0), (rx, 20.0)]
    pts += [(rx, ROAD_Z), (SELL[0], ROAD_Z), SELL]
    return pts


def selling_markers():
    """The poses the selling level moves things to, and the waypoint chain of every crop."""
    grain = obj("Grain Collect Position", children=[
        obj(f"Grain Collect Position {c}", pos=(grain_spot(c)[0], 0, grain_spot(c)[1])) for c in CROPS])
    after = obj("After Collection Trolley", children=[
        obj(f"After Collection Trolley {c}", pos=(after_collection_spot(c)[0], 0, after_collection_spot(c)[1]), rot=(0, 0, 0))
        for c in CROPS])
    chains = obj("Selling Waypoints", children=[
        obj(f"Selling Waypoints {c}", active=False,
              children=[marker(f"Marker {i}", x, z) for i, (x, z) in enumerate(selling_chain(c)[1:])]
              + [obj("Sale Spot", pos=(SELL[0], 0, SELL[1]))])
        for c in CROPS])
    return [grain, after, chains]


def picked_up(crop):
    """What the crop's pick-up points at once the crop is on board: its spot and its way to the sale."""
    return {"afterCollectionSpot": f"/Markers/After Collection Trolley/After Collection Trolley {crop}",
            "onPickedUp": [{"target": "/HUD#Canvas", "setEnabled": True}, {"target": "/HUD/Pause Button", "setActive": True},
                           {"target": f"/Markers/Selling Waypoints/Selling Waypoints {crop}", "setActive": True}]}


def grain_pickup(crop):
    x, z = pickup_spot(crop)
    return obj("Pick Up", prefab="gameplay/GrainPickUp", pos=(x, 0, z), fields={"CollectGrain": picked_up(crop)})


def heap_pickup(crop):
    x, z = pickup_spot(crop)
    hx, hz = grain_spot(crop)
    kind, field = ("SunflowerLoad", "sunflowerToLoad") if crop == "Sunflower" else ("CottonCarried", "cottonToLoad")
    heap = {"Renderer": {"shapes": field_looks.heap(crop)}}
    return [obj("Heap", prefab="gameplay/CropHeap", pos=(hx, 0, hz), fields=heap),
            obj("Pick Up", prefab="gameplay/HeapPickUp", pos=(x, 0, z), components=[
                {"type": kind, field: f"{LEVEL5.format(crop)}/Heap",
                 "trolleyController": TROLLEY, "crops": CROP_CONTENT, "onArrived": [{"target": "/HUD#Canvas", "setEnabled": False}],
                 "onFade": [{"target": GC, "call": "PlayScreenFade"}], **picked_up(crop)}])]


def pickup_component(crop):
    """The scene path of a crop's pick-up component."""
    kind = "CollectGrain" if crop in GRAIN else ("SunflowerLoad" if crop == "Sunflower" else "CottonCarried")
    return f"{LEVEL5.format(crop)}/Pick Up#{kind}"


def selling_place(crop):
    # All three references are set: the arrival test reads them in turn. Only this crop's
    # pick-up can have been collected in its level.
    grain = pickup_component(crop if crop in GRAIN else "Wheat")
    return obj("Selling Place", prefab="gameplay/SellingPlace", pos=(SELL[0], 0, SELL[1]), fields={
        "SellingPlace": {"collectGrain": grain, "sunflowerLoad": pickup_component("Sunflower"),
                         "cottonCarried": pickup_component("Cotton")}})


def selling_level(crop):
    """The children of a crop's selling level."""
    content = [grain_pickup(crop)] if crop in GRAIN else heap_pickup(crop)
    return content + [selling_place(crop)]


def selling_route(crop):
    """Two legs for the bot: to the pick-up, then from the loaded trolley's spot to the sale."""
    at, d = field_frame(crop)
    px, pz = pickup_spot(crop)
    start = (26.0, -8.0)
    leg0 = [start, (px - d[0] * 22, pz - d[1] * 22), (px + d[0] * 3, pz + d[1] * 3)]
    if px < start[0] and pz < 0:  # westwards: south of the parked harvester, not through it
        leg0.insert(1, (22.0, -18.0))
    chain = selling_chain(crop)
    leg1 = chain + [(SELL[0], SELL[1] + 4)]
    return leg0, leg1


def sale():
    """The sale point and the dancing farmer, shared by every crop; the farmer dances between
    the trolley and the shop, where the close follow camera sees him."""
    return obj("Sale", children=[obj("Sale Point", pos=(SALE_POINT[0], 0, SALE_POINT[1])),
                                 obj("Dancing Farmer", prefab="gameplay/DancingFarmer", active=False,
                                     pos=(SELL[0] - 4, 0, SELL[1] + 7), rot=(0, 180, 0))])
