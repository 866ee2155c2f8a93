"""The cameras: one above each field, one per chore, and the follow and overview cameras."""
import chores
from common import CAMS, CROP_CONTENT, CROPS, FIELDS, GC, heading_deg, obj

SOUND = "/Sound#SoundManager"


def cameras():
    ups = []
    for c in CROPS:
        (cx, cz), d = FIELDS[c]
        # Above the yard end of the field, looking down across it.
        px, pz = cx - d[0] * 42, cz - d[1] * 42
        ups.append(obj(f"{c} Upper Cam", active=False, pos=(px, 46, pz), rot=(45, heading_deg(d), 0)))
    chore_cams = chores.chore_cameras()
    return obj("Cameras", components=[
        {"type": "CamManagement", "mainCamera": "/Cameras/Main Camera#Camera",
         "followCamera": "/Cameras/Follow Camera#FollowCamera",
         "fieldCam": "/Cameras/Field Cam", "crops": CROP_CONTENT, "cowMilkingCam": "/Cameras/Cow Milking Cam",
         "grainCollectCam": "/Vehicles/Grain Collect Harvester/Grain Collect Cam",
         "tractorWashCam": "/Cameras/Tractor Wash Cam",
         "pickEggCam": "/Cameras/Pick Egg Cam",
         "audioListener": "/Cameras/Main Camera#AudioListener", "soundManager": SOUND,
         "onOverheadView": [{"target": "/HUD#Canvas", "setEnabled": False}],
         "onLevelDone": [{"target": GC, "call": "LevelCompleted"}]}],
        children=[
            obj("Main Camera", pos=(0, 60, -60), rot=(40, 0, 0), components=[{"type": "Camera",
                                                                              "depth": -1,
                                                                              "enabled": False},
                                                                           {"type": "AudioListener", "enabled": False}]),
            obj("Follow Camera", pos=(0, 4, -8), components=[{"type": "Camera", "depth": 0,
                                                              "fieldOfView": 60},
                                                            {"type": "FollowCamera",
                                                             "target": "/Vehicles/Tractor",
                                                             "followDistance": 9,
                                                             "height": 4.5,
                                                             # Low enough that a hitched machine
                                                             # stays in view.
                                                             "lookHeight": 0.6,
                                                             "positionDamping": 5,
                                                             "maxLagDegrees": 20,
                                                             # Undoes the easing's lag in a
                                                             # turn (1 / positionDamping).
                                                             "leadSeconds": 0.2}]),
            obj("Field Cam", active=False, components=[{"type": "Camera", "depth": 2,
                                                        "fieldOfView": 55}]),
        ] + ups + chore_cams)
