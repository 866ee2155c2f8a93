"""Writes assets/scenes/gameplay.json (or OUT_DIR/gameplay.json):

    python3 tools/scene/gameplay.py [OUT_DIR]

The vehicles, the HUD, the panels and every piece that occurs more than once are prefabs
under assets/prefabs/gameplay/, edited by hand; this script places them and lays out what
follows a rule. Edit the script or the prefabs, never the scene file itself.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import cameras  # noqa: E402
import chores  # noqa: E402
import controller  # noqa: E402
import crop_content  # noqa: E402
import dressing  # noqa: E402
import farm  # noqa: E402
import guidance  # noqa: E402
import jsonfmt  # noqa: E402
import world  # noqa: E402
from common import obj  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def vehicles():
    return obj("Vehicles", children=[
        obj("Tractor", prefab="gameplay/Tractor", pos=(0, 1.25, 0)),
        obj("Harvester", prefab="gameplay/Harvester", pos=(14, 0, -6)),
        obj("Pickup", prefab="gameplay/Pickup", pos=(-14, 0, -8)),
        obj("Trolley Tractor", prefab="gameplay/TrolleyTractor", pos=(26, 0, -8),
            children=[chores.trolley_logs()]),
        obj("Grain Collect Harvester", prefab="gameplay/GrainCollectHarvester", pos=(0, 0, 0))])


def scene():
    return {"comment": "Written by tools/scene/gameplay.py from the prefabs in "
                       "assets/prefabs/gameplay/; edit those, not this file.",
            "objects": [world.ground(), dressing.fenced(world.boundary()), world.buildings(),
                        dressing.dressing(), farm.farm(),
                        vehicles(), world.markers(), cameras.cameras(),
                        obj("Sound", prefab="gameplay/Sound"), controller.controller(), guidance.guidance(),
                        obj("HUD", prefab="gameplay/HUD", children=chores.chore_hud()),
                        obj("Panels", prefab="gameplay/Panels"), crop_content.sale()]}


if __name__ == "__main__":
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "assets", "scenes")
    out = os.path.join(out_dir, "gameplay.json")
    jsonfmt.write(out, scene())
    print(f"wrote {out}")
