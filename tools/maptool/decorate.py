"""Dresses a level: textures per room, torches and other lights, wall, floor and ceiling decals.

Every choice comes from the style file and a random stream seeded by the level's name, so a level
always turns into the same map."""

import zlib

from level import LevelError

from geometry import NEIGHBOURS

# Decal placement keys of the faces north, east, south, west (the stack source file's IDs).
FACE_KEYS = ("2", "3", "4", "5")


class Random:
    """A small xorshift generator: the same numbers on every Python version."""

    def __init__(self, text):
        self.state = (zlib.crc32(text.encode("utf-8")) or 1) & 0xFFFFFFFF

    def next(self):
        s = self.state
        s ^= (s << 13) & 0xFFFFFFFF
        s ^= s >> 17
        s ^= (s << 5) & 0xFFFFFFFF
        self.state = s
        return s

    def below(self, n):
        return self.next() % n

    def chance(self, percent):
        return self.below(1000) < percent * 10

    def pick(self, items):
        return items[self.below(len(items))]


class Light:
    def __init__(self, cell, color, brightness, height):
        self.cell = cell
        self.color = tuple(color)
        self.brightness = brightness
        self.height = height


class Dressing:
    """What the map document needs beyond the bare grid."""

    def __init__(self):
        self.floor_type = {}      # cell -> floor tile type (texture layer)
        self.ceiling_type = {}    # cell -> ceiling tile type
        self.wall_texture = {}    # wall cell -> wall texture layer
        self.wall_decal = {}      # wall cell -> (decal number, face key)
        self.floor_decal = {}     # inside cell -> decal number
        self.ceiling_decal = {}   # inside cell -> decal number
        self.lights = []          # Light, in placing order


def _distance2(a, b):
    return (a[0] - b[0]) ** 2 + (a[1] - b[1]) ** 2


def _spread(candidates, count, taken, key):
    """Farthest-point choice: each pick is the candidate farthest from everything taken so far."""
    chosen = []
    places = list(taken)
    pool = list(candidates)
    while pool and len(chosen) < count:
        best = 0
        if places:
            # Ties go to the earlier candidate, so the caller's order decides.
            far = [min(_distance2(key(c), p) for p in places) for c in pool]
            best = far.index(max(far))
        chosen.append(pool.pop(best))
        places.append(key(chosen[-1]))
    return chosen


def _vary(color, rnd, amount):
    return tuple(max(0, min(255, c + rnd.below(2 * amount + 1) - amount)) for c in color)


def dress(level, inside, rooms, corridors, style):
    rnd = Random(level.name)
    d = Dressing()
    walls = set(level.cells("#"))
    goals = set(level.cells(".+*"))

    # Each room its own look (floor, ceiling and walls of one theme); corridors share one look.
    themes = style["RoomThemes"]
    offset = rnd.below(len(themes))
    room_theme = {}
    for index, room in enumerate(rooms):
        theme = themes[(offset + index) % len(themes)]
        for cell in room:
            room_theme[cell] = theme
    corridor_theme = rnd.pick(style["CorridorThemes"])
    for cell in inside:
        theme = room_theme.get(cell, corridor_theme)
        d.floor_type[cell] = theme["Floor"]
        d.ceiling_type[cell] = theme["Ceiling"]
    for wall in sorted(walls, key=lambda c: (c[1], c[0])):
        # A wall between several rooms takes the look of the first of them in reading order.
        fronts = [n for n in _neighbours(wall) if n in room_theme]
        theme = room_theme[min(fronts, key=lambda c: (c[1], c[0]))] if fronts else corridor_theme
        texture = theme["Wall"]
        if theme.get("WallAccents") and rnd.chance(style["WallAccentPercent"]):
            texture = rnd.pick(theme["WallAccents"])
        d.wall_texture[wall] = texture

    # Wall faces that look into the inside: (wall cell, face key, inside cell in front of it).
    faces = []
    for wall in sorted(walls, key=lambda c: (c[1], c[0])):
        for (dx, dy), key in zip(NEIGHBOURS, FACE_KEYS):
            front = (wall[0] + dx, wall[1] + dy)
            if front in inside:
                faces.append((wall, key, front))

    # Torches: spread over the level, the first one next to the player's start.
    lights_cfg = style["Lights"]
    header_cells = [(l.x, l.y) for l in level.lights]
    torch_count = max(2, min(style["MaxTorches"], round(len(inside) / style["CellsPerTorch"])))
    start = level.player
    faces_by_start = sorted(faces, key=lambda f: (_distance2(f[2], start), f[0][1], f[0][0], f[1]))
    torch_faces = _spread(faces_by_start, torch_count, header_cells, key=lambda f: f[2])
    used_walls = set()
    torch_cfg = lights_cfg["Torch"]
    for wall, key, front in torch_faces:
        if wall in used_walls:
            continue
        used_walls.add(wall)
        d.wall_decal[wall] = (style["WallDecals"]["Torch"], key)
        d.lights.append(Light(front, _vary(torch_cfg["Color"], rnd, torch_cfg["ColorVariation"]),
                              torch_cfg["Brightness"], torch_cfg["Height"]))

    # Lights of the level's own header lines: lanterns hanging from the ceiling.
    lantern_cfg = lights_cfg["Lantern"]
    for light in level.lights:
        cell = (light.x, light.y)
        if cell not in inside:
            raise LevelError(f"the Light at {light.x},{light.y} is not inside the level")
        color = light.color if light.color is not None else tuple(lantern_cfg["Color"])
        d.lights.append(Light(cell, color, lantern_cfg["Brightness"], lantern_cfg["Height"]))
        if style["CeilingDecals"].get("Lantern"):
            d.ceiling_decal[cell] = style["CeilingDecals"]["Lantern"]

    # A dim, cool glow in the middle of larger rooms, so the dark between the torches is not black.
    glow_cfg = lights_cfg["Glow"]
    lit = [l.cell for l in d.lights]
    for room in rooms:
        if len(room) < style["CellsPerGlow"]:
            continue
        cx = sum(c[0] for c in room) / len(room)
        cy = sum(c[1] for c in room) / len(room)
        centre = min(room, key=lambda c: ((c[0] + 0.5 - cx - 0.5) ** 2 + (c[1] + 0.5 - cy - 0.5) ** 2, c[1], c[0]))
        if min((_distance2(centre, p) for p in lit), default=99) < 4:
            continue
        d.lights.append(Light(centre, glow_cfg["Color"], glow_cfg["Brightness"], glow_cfg["Height"]))
        lit.append(centre)

    # Banners on free wall faces, spread apart; then a sprinkle of cracks, moss and the like.
    free_faces = [f for f in faces if f[0] not in used_walls]
    banners = style["WallDecals"]["Banners"]
    banner_count = len(inside) // style["CellsPerBanner"] if banners else 0
    for wall, key, front in _spread(free_faces, banner_count, [l.cell for l in d.lights], key=lambda f: f[2]):
        if wall in used_walls:
            continue
        used_walls.add(wall)
        d.wall_decal[wall] = (rnd.pick(banners), key)
    wall_decor = style["WallDecals"]["Decor"]
    for wall, key, front in faces:
        if wall_decor and wall not in used_walls and rnd.chance(style["WallDecorPercent"]):
            used_walls.add(wall)
            d.wall_decal[wall] = (rnd.pick(wall_decor), key)

    # Goal markers; a few worn spots elsewhere on the floor, never next to a goal.
    for cell in goals:
        d.floor_decal[cell] = style["FloorDecals"]["Goal"]
    floor_decor = style["FloorDecals"]["Decor"]
    ceiling_decor = style["CeilingDecals"]["Decor"]
    near_goal = {(g[0] + dx, g[1] + dy) for g in goals for dx, dy in NEIGHBOURS} | goals
    for cell in sorted(inside, key=lambda c: (c[1], c[0])):
        if floor_decor and cell not in near_goal and rnd.chance(style["FloorDecorPercent"]):
            d.floor_decal[cell] = rnd.pick(floor_decor)
        if ceiling_decor and cell not in d.ceiling_decal and rnd.chance(style["CeilingDecorPercent"]):
            d.ceiling_decal[cell] = rnd.pick(ceiling_decor)
    return d


def _neighbours(cell):
    return [(cell[0] + dx, cell[1] + dy) for dx, dy in NEIGHBOURS]
