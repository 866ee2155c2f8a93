"""Harvesting and selling content of the crop modes, for tools/gen_gameplay_scene.py.

Built with the generator's own helpers, which it hands in through `use()`, so that the
scene format stays the generator's business.
"""

g = None  # the generator module


def use(generator):
    global g
    g = generator


ROAD_Z = 165.0                 # the east-west road north of the fields, to the shop
SELL = (150.0, 176.0)          # the selling place, in front of the shop
SALE_POINT = (150.0, 178.0)    # where the trolley stands for the sale
ROAD_X = {"Wheat": -48.0, "Rice": 32.0, "Corn": 112.0, "Sunflower": -110.0, "Cotton": 50.0}
LEVEL5 = "/Farm/{}/Levels/Level 5 Selling"
TROLLEY = "/Vehicles/Trolley Tractor#TrolleyController"
CAMS = "/Cameras#CamManagement"
GRAIN = ("Wheat", "Rice", "Corn")


def grain_spot(crop):
    """Where the unloading harvester stands (or the heap lies) for a crop."""
    at, _ = g.field_frame(crop)
    return at(26, -g.FIELD_L / 2 - 4)


def pickup_spot(crop):
    x, z = grain_spot(crop)
    return (x - 6, z)


def after_collection_spot(crop):
    x, z = pickup_spot(crop)
    return (x + 12, z)


# ---- harvesting ----------------------------------------------------------------------------

def harvest_route(crop):
    """The harvester from its spot to the field, then up and down the four rows of crop."""
    at, d = g.field_frame(crop)
    m = g.MARGIN
    pts = [(14.0, 0.0)]
    if crop == "Sunflower":  # round the parked tractor and the pickup on the yard's north side
        pts += [(-5.0, 8.0), (-40.0, 8.0)]
    pts.append(at(-15, -g.FIELD_L / 2 - 26))
    for i, u in enumerate((-15.0, -5.0, 5.0, 15.0)):
        vs = (-g.FIELD_L / 2 - m, g.FIELD_L / 2 + m) if i % 2 == 0 else (g.FIELD_L / 2 + m, -g.FIELD_L / 2 - m)
        pts += [at(u, vs[0]), at(u, vs[1])]
    return pts


# ---- selling -------------------------------------------------------------------------------

def marker(name, x, z, material="marker"):
    return g.obj(name, pos=(x, 0, z), components=[
        g.renderer([g.shape("Cylinder", (0, 2, 0), (1.2, 4, 1.2))], [material], False)])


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
    grain = g.obj("Grain Collect Position", children=[
        g.obj(f"Grain Collect Position {c}", pos=(grain_spot(c)[0], 0, grain_spot(c)[1])) for c in g.CROPS])
    after = g.obj("After Collection Trolley", children=[
        g.obj(f"After Collection Trolley {c}", pos=(after_collection_spot(c)[0], 0, after_collection_spot(c)[1]), rot=(0, 0, 0))
        for c in g.CROPS])
    chains = g.obj("Selling Waypoints", children=[
        g.obj(f"Selling Waypoints {c}", active=False,
              children=[marker(f"Marker {i}", x, z) for i, (x, z) in enumerate(selling_chain(c)[1:])])
        for c in g.CROPS])
    return [grain, after, chains]


def grain_harvester():
    """The unloading harvester with its tube, the display trailer under it and the cut-scene camera."""
    heaps = [g.obj(f"{c} Loading", active=False, pos=(0, 1.2, 0), components=[
        g.renderer([g.shape("Sphere", (0, 0.6, 0), (2.2, 1.2, 3.2))], [g.CROP_COLOURS[c]])]) for c in GRAIN]
    streams = [g.obj(f"{c} Particle", active=False, pos=(-4.6, 5.2, 0), rot=(180, 0, 0), components=[
        {"type": "ParticleObject", "rate": 80, "speed": 3.0, "spread": 12, "size": 0.14, "color": col}])
        for c, col in zip(GRAIN, ("#e3c35a", "#f0ead2", "#f2c230"))]
    return g.obj("Grain Collect Harvester", active=False, pos=(0, 0, 0), components=[
        g.renderer([g.shape("Box", (0, 1.9, 0), (3.0, 2.4, 4.8)), g.shape("Box", (0, 3.6, 0.8), (2.0, 1.2, 1.8), material=1)],
                   ["harvester_green", "glass"])], children=[
        # The tube swings out over the trailer; its pivot is at the harvester's side.
        g.obj("Tube", pos=(-1.2, 3.6, 0), rot=(0, 0, 20), components=[
            g.renderer([g.shape("Cylinder", (0, 1.6, 0), (0.5, 3.2, 0.5))], ["tube_green"]),
            {"type": "TweenAnimation", "animationType": 1, "endValue": [0, 0, 50], "duration": 1.5, "ease": 0,
             "loops": 1, "relative": True, "autoPlay": False}]),
        g.obj("Display Trolley", active=False, pos=(-5.6, 0, 0), components=[
            g.renderer([g.shape("Box", (0, 1.0, 0), (3.0, 1.2, 4.4)), g.shape("Cylinder", (-1.5, 0.6, 0), (1.2, 0.4, 1.2), (0, 0, 90), 1),
                        g.shape("Cylinder", (1.5, 0.6, 0), (1.2, 0.4, 1.2), (0, 0, 90), 1)], ["trolley", "wheel"])],
              children=heaps),
        g.obj("Grain Collect Cam", active=False, pos=(-16, 8, -12), rot=(20, 45, 0),
              components=[{"type": "Camera", "depth": 3, "fieldOfView": 50}]),
    ] + streams)


def grain_pickup(crop):
    h = "/Vehicles/Grain Collect Harvester"
    x, z = pickup_spot(crop)
    return g.obj("Pick Up", pos=(x, 0, z), components=[
        g.box_trigger((6, 2, 8)),
        g.renderer([g.shape("Cylinder", (0, 0.05, 0), (6, 0.1, 6))], ["marker"], False),
        {"type": "CollectGrain", "trolly": f"{h}/Display Trolley", "grainCollectCam": f"{h}/Grain Collect Cam",
         "wheatParticle": f"{h}/Wheat Particle", "riceParticle": f"{h}/Rice Particle", "cornParticle": f"{h}/Corn Particle",
         "wheatLoading": f"{h}/Display Trolley/Wheat Loading", "riceLoading": f"{h}/Display Trolley/Rice Loading",
         "cornLoading": f"{h}/Display Trolley/Corn Loading", "tubeAnimation": f"{h}/Tube#TweenAnimation",
         "soundManager": g.SOUND, "camManagement": CAMS, "tractorController": "/Vehicles/Tractor#TractorController",
         "trolleyController": TROLLEY, "levelTask": g.TASK}])


def heap_pickup(crop):
    x, z = pickup_spot(crop)
    hx, hz = grain_spot(crop)
    kind, field = ("SunflowerLoad", "sunflowerToLoad") if crop == "Sunflower" else ("CottonCarried", "cottonToLoad")
    base = LEVEL5.format(crop)
    return [g.obj("Heap", pos=(hx, 0, hz), components=[
                g.renderer([g.shape("Sphere", (0, 0.9, 0), (4.5, 2.2, 5.5))], [g.CROP_COLOURS[crop]])]),
            g.obj("Pick Up", pos=(x, 0, z), components=[
                g.box_trigger((6, 2, 8)),
                g.renderer([g.shape("Cylinder", (0, 0.05, 0), (6, 0.1, 6))], ["marker"], False),
                {"type": kind, field: f"{base}/Heap", "camManagement": CAMS, "trolleyController": TROLLEY,
                 "levelTask": g.TASK}])]


def pickup_component(crop):
    """The scene path of a crop's pick-up component."""
    kind = "CollectGrain" if crop in GRAIN else ("SunflowerLoad" if crop == "Sunflower" else "CottonCarried")
    return f"{LEVEL5.format(crop)}/Pick Up#{kind}"


def selling_place(crop):
    # All three references are set: the arrival test reads them in turn. Only this crop's
    # pick-up can have been collected in its level.
    grain = pickup_component(crop if crop in GRAIN else "Wheat")
    return g.obj("Selling Place", pos=(SELL[0], 0, SELL[1]), components=[
        g.box_trigger((10, 2, 10)),
        {"type": "SellingPlace", "collectGrain": grain, "sunflowerLoad": pickup_component("Sunflower"),
         "cottonCarried": pickup_component("Cotton"), "dancingFarmer": "/Sale/Dancing Farmer",
         "salePointPosition": "/Sale/Sale Point", "soundManager": g.SOUND, "camManagement": CAMS,
         "trolleyController": TROLLEY, "levelTask": g.TASK}])


def selling_level(crop):
    """The children of a crop's selling level."""
    content = [grain_pickup(crop)] if crop in GRAIN else heap_pickup(crop)
    return content + [selling_place(crop)]


def selling_route(crop):
    """Two legs for the bot: to the pick-up, then from the loaded trolley's spot to the sale."""
    at, d = g.field_frame(crop)
    px, pz = pickup_spot(crop)
    start = (26.0, -8.0)
    leg0 = [start, (px - d[0] * 22, pz - d[1] * 22), (px + d[0] * 3, pz + d[1] * 3)]
    chain = selling_chain(crop)
    leg1 = chain + [(SELL[0], SELL[1] + 4)]
    return leg0, leg1


def sale():
    """The sale point and the dancing farmer, shared by every crop."""
    farmer = g.obj("Dancing Farmer", active=False, pos=(SELL[0] - 5, 0, SELL[1] + 2), rot=(0, 150, 0), components=[
        g.renderer([g.shape("Cylinder", (0, 0.9, 0), (0.7, 1.4, 0.7)), g.shape("Sphere", (0, 1.9, 0), (0.6, 0.6, 0.6), material=1),
                    g.shape("Box", (-0.6, 1.3, 0), (0.9, 0.2, 0.2), (0, 0, 35)), g.shape("Box", (0.6, 1.3, 0), (0.9, 0.2, 0.2), (0, 0, -35))],
                   ["farmer", "skin"]),
        # A simple dance: the farmer spins on the spot, round and round.
        {"type": "TweenAnimation", "animationType": 1, "endValue": [0, 360, 0], "duration": 1.2, "ease": 0,
         "loops": -1, "relative": True, "autoPlay": True}])
    return g.obj("Sale", children=[g.obj("Sale Point", pos=(SALE_POINT[0], 0, SALE_POINT[1])), farmer])
