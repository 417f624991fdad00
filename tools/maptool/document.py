"""Builds the map document (layers, sectors) and writes it as readable JSON, one tile per line."""

import json

from geometry import NEIGHBOURS, rectangles, visible_from

PLACEMENT_SOURCE = "decal_placement.json"
FACING_CHOICE = {"South": 1, "East": 2, "North": 3, "West": 4}

# Wall "Type" choice by the sides that face the inside (north, east, south, west): only those faces
# are built. A wall that faces nothing is hidden but still blocks.
WALL_KIND = {
    (1, 1, 1, 1): 0,
    (1, 0, 0, 0): 1, (0, 1, 0, 0): 2, (0, 0, 1, 0): 3, (0, 0, 0, 1): 4,
    (0, 1, 1, 1): 5, (1, 0, 1, 1): 6, (1, 1, 0, 1): 7, (1, 1, 1, 0): 8,
    (0, 0, 1, 1): 9, (1, 1, 0, 0): 10, (1, 0, 0, 1): 11, (0, 1, 1, 0): 12,
    (0, 1, 0, 1): 13, (1, 0, 1, 0): 14,
    (0, 0, 0, 0): 27,
}


def _param(kind, name, value):
    return {"Type": kind, "Name": name, "Value": value}


def _placement(*keys):
    return {"Type": "Stack", "Name": "Decal Placement", "SourceFileName": PLACEMENT_SOURCE,
            "Values": [{"ID": k} for k in keys]}


def _color(rgb):
    return ",".join(str(c) for c in rgb)


def _light_params(light):
    return [_param("double", "Light Source Brightness", light.brightness),
            _param("double", "Light Source Height", light.height),
            _param("Color", "Light Source Color", _color(light.color))]


def _tile(x, y, type_id, params):
    entry = {"X": x, "Y": y, "TypeID": type_id}
    if params:
        entry["Parameters"] = params
    return entry


def build_sectors(level, inside):
    """Sectors in the order the game searches them: one per block start cell (a block keeps the
    sector of its start, so these are seen from everywhere), then rectangles over the inside, then
    one sector over the whole map that holds the walls and is seen from everywhere too."""
    blocks = sorted(level.cells("$*"), key=lambda c: (c[1], c[0]))
    rects = [(x, y, x + 1, y + 1) for x, y in blocks] + rectangles(inside)
    rects.append((0, 0, level.width, level.height))
    ids = list(range(1, len(rects) + 1))

    def sector_of(cell):
        for sid, (x0, y0, x1, y1) in zip(ids, rects):
            if x0 <= cell[0] < x1 and y0 <= cell[1] < y1:
                return sid
        return 0

    walls = {(x, y) for y in range(level.height) for x in range(level.width)} - inside
    owner = {cell: sector_of(cell) for cell in inside}
    seen_cache = {}

    def seen(cell):
        if cell not in seen_cache:
            seen_cache[cell] = visible_from(walls, inside, cell)
        return seen_cache[cell]

    always = set(ids[:len(blocks)]) | {ids[-1]}
    sectors = []
    for sid, (x0, y0, x1, y1) in zip(ids, rects):
        next_ids = set()
        if sid != ids[-1]:
            own = [c for c in inside if owner[c] == sid]
            # The view while stepping out of the sector counts too: the set is renewed only on arrival.
            sources = set(own) | {(c[0] + dx, c[1] + dy) for c in own for dx, dy in NEIGHBOURS} & inside
            for source in sources:
                next_ids |= {owner[c] for c in seen(source)}
            next_ids |= always
            next_ids.discard(sid)
        sectors.append({"ID": sid, "StartX": x0, "StartY": y0, "EndX": x1, "EndY": y1,
                        "NextIDs": [{"ID": n} for n in sorted(next_ids)]})
    return sectors


def build_document(level, inside, dressing, style):
    d = dressing
    cells_by_row = sorted(inside, key=lambda c: (c[1], c[0]))
    goals = set(level.cells(".+*"))

    floor = []
    floor_lights = {l.cell: l for l in d.lights if not l.on_ceiling}
    ceiling_lights = {l.cell: l for l in d.lights if l.on_ceiling}
    for x, y in cells_by_row:
        params = []
        if (x, y) in d.floor_decal:
            decal, key = d.floor_decal[(x, y)]
            params += [_param("FloorDecal", "Decal", decal), _placement(key)]
        if (x, y) in floor_lights:
            params += _light_params(floor_lights[(x, y)])
        floor.append(_tile(x, y, d.floor_type[(x, y)], params))

    walls = []
    for y in range(level.height):
        for x in range(level.width):
            ch = level.char(x, y)
            if ch == "#":
                sides = tuple(int((x + dx, y + dy) in inside) for dx, dy in NEIGHBOURS)
                params = [_param("Choices", "Type", WALL_KIND[sides]),
                          _param("Texture", "Texture", d.wall_texture[(x, y)])]
                if (x, y) in d.wall_decal:
                    decal, key = d.wall_decal[(x, y)]
                    params += [_param("Decal", "Decal", decal), _placement(key)]
                walls.append(_tile(x, y, 1, params))
            elif ch in ("$", "*"):
                texture = style["BlockOnGoalTexture"] if (x, y) in goals else style["BlockTexture"]
                walls.append(_tile(x, y, 1, [_param("Choices", "Type", 0), _param("Texture", "Texture", texture)]))

    px, py = level.player
    objects = [_tile(px, py, 1, [_param("Choices", "Direction", FACING_CHOICE[level.facing])])]

    ceiling = []
    for x, y in cells_by_row:
        params = []
        if (x, y) in d.ceiling_decal:
            decal, key = d.ceiling_decal[(x, y)]
            params += [_param("CeilingDecal", "Decal", decal), _placement(key)]
        if (x, y) in ceiling_lights:
            params += _light_params(ceiling_lights[(x, y)])
        ceiling.append(_tile(x, y, d.ceiling_type[(x, y)], params))

    return {
        "ID": "VLMMAP", "VLMEdVersion": "1.0", "MapVersion": "1.0", "MapDefinition": "base",
        "Name": level.name, "Author": level.author, "Width": level.width, "Height": level.height,
        "Floor": floor, "Walls": walls, "Objects": objects, "Ceiling": ceiling,
        "Sectors": build_sectors(level, inside),
    }


def _compact(value):
    return json.dumps(value, ensure_ascii=True, separators=(", ", ": "))


def write_document(document):
    """Header keys one per line, every tile and sector entry on a line of its own."""
    out = ["{"]
    keys = list(document)
    for i, key in enumerate(keys):
        value = document[key]
        comma = "," if i + 1 < len(keys) else ""
        if isinstance(value, list):
            if not value:
                out.append(f'  "{key}": []{comma}')
                continue
            out.append(f'  "{key}": [')
            for j, entry in enumerate(value):
                out.append("    " + _compact(entry) + ("," if j + 1 < len(value) else ""))
            out.append("  ]" + comma)
        else:
            out.append(f'  "{key}": {_compact(value)}{comma}')
    out.append("}")
    return "\n".join(out) + "\n"
