"""JSON for people: whatever fits in 100 characters stays on one line (vectors, short records)."""
import json

WIDTH = 100
STEP = 2


def _inline(v):
    return json.dumps(v, separators=(", ", ": "), ensure_ascii=False)


def _leaf(v):
    """A vector, or a record of plain values and vectors: easiest read on one line."""
    plain = lambda x: not isinstance(x, (list, dict)) or (
        isinstance(x, list) and all(not isinstance(y, (list, dict)) for y in x))
    return plain(v) or (isinstance(v, dict) and all(plain(x) for x in v.values()))


def dumps(v, indent=0, lead=0):
    """`lead` is what already stands on the line before the value (a key)."""
    flat = _inline(v)
    # Leaves may run 20 characters over, so that a deep shape record stays one record.
    room = WIDTH - lead - indent + (20 if _leaf(v) else 0)
    if len(flat) <= room or not isinstance(v, (list, dict)) or not v:
        return flat
    pad = " " * (indent + STEP)
    if isinstance(v, list):
        items = [pad + dumps(x, indent + STEP) for x in v]
        return "[\n" + ",\n".join(items) + "\n" + " " * indent + "]"
    items = []
    for k, x in v.items():
        key = json.dumps(k, ensure_ascii=False) + ": "
        items.append(pad + key + dumps(x, indent + STEP, len(key)))
    return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"


def write(path, v):
    with open(path, "w", encoding="utf-8") as f:
        f.write(dumps(v) + "\n")
