"""Lays out the parts of the gameplay scene that follow a rule: field grids, routes,
checkpoints and per-crop lists. Everything else is a prefab under assets/prefabs/gameplay/.

One module per area; a new area adds its module and its objects in gameplay.py.
"""
