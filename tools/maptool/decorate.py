"""Dresses a level: textures per room, torches and other lights, wall, floor and ceiling decals.

Every choice comes from the style file and a random stream seeded by the level's name, so a level
always turns into the same map."""

import zlib

from level import LevelError

from geometry import NEIGHBOURS

# Decal placement keys of the faces north, east, south, west (the stack source file's IDs).
FACE_KEYS = ("2", "3", "4", "5")
NORTH_KEY = "2"

# A ceiling decal is turned by its placement key; the corner picture lands in the corner between
# the two walls named here (indices into NEIGHBOURS: 0 north, 1 east, 2 south, 3 west).
CORNERS = {"2": (0, 1), "3": (1, 2), "4": (2, 3), "5": (3, 0)}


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
    """A light source; it hangs from the ceiling tile of its cell or stands on the floor tile."""

    def __init__(self, cell, color, brightness, height, on_ceiling=False):
        self.cell = cell
        self.on_ceiling = on_ceiling
        self.color = tuple(color)
        self.brightness = brightness
        self.height = height


class Dressing:
    """What the map document needs beyond the bare grid."""

    def __init__(self):
        self.floor_type = {}      # cell -> floor tile type (texture layer)
        self.ceiling_type = {}    # cell -> ceiling tile type
        self.wall_texture = {}    # wall cell -> wall texture layer
        # Decals: cell -> (decal number, placement key). Floor and ceiling decals are turned by the
        # key, wall decals sit on the face it names.
        self.wall_decal = {}
        self.floor_decal = {}
        self.ceiling_decal = {}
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

    # Wall lights (torches, or crystal lamps where the theme says so): spread over the level, the
    # first one next to the player's start, each lighting the cell in front of its wall.
    header_cells = [(l.x, l.y) for l in level.lights]
    light_count = max(2, min(style["MaxWallLights"], round(len(inside) / style["CellsPerWallLight"])))
    start = level.player
    faces_by_start = sorted(faces, key=lambda f: (_distance2(f[2], start), f[0][1], f[0][0], f[1]))
    used_walls = set()
    lit = set()
    for wall, key, front in _spread(faces_by_start, light_count, header_cells, key=lambda f: f[2]):
        if wall in used_walls or front in lit:
            continue
        used_walls.add(wall)
        lit.add(front)
        kind = style["WallLights"][room_theme.get(front, corridor_theme).get("WallLight", "Torch")]
        d.wall_decal[wall] = (kind["Decal"], key)
        d.lights.append(Light(front, _vary(kind["Color"], rnd, kind["ColorVariation"]), kind["Brightness"], kind["Height"]))

    # Lights of the level's own header lines: lanterns hanging from the ceiling.
    lantern_cfg = style["Lantern"]
    for light in level.lights:
        cell = (light.x, light.y)
        if cell not in inside:
            raise LevelError(f"the Light at {light.x},{light.y} is not inside the level")
        color = light.color if light.color is not None else tuple(lantern_cfg["Color"])
        if any(l.cell == cell and l.on_ceiling for l in d.lights):
            raise LevelError(f"two Lights at {light.x},{light.y}")
        d.lights.append(Light(cell, color, lantern_cfg["Brightness"], lantern_cfg["Height"], on_ceiling=True))
        d.ceiling_decal[cell] = (lantern_cfg["Decal"], NORTH_KEY)

    # A dim, cool glow in the middle of larger rooms, so the dark between the torches is not black.
    glow_cfg = style["Glow"]
    lit_cells = [l.cell for l in d.lights]
    for room in rooms:
        if len(room) < style["CellsPerGlow"]:
            continue
        cx = sum(c[0] for c in room) / len(room)
        cy = sum(c[1] for c in room) / len(room)
        centre = min(room, key=lambda c: ((c[0] - cx) ** 2 + (c[1] - cy) ** 2, c[1], c[0]))
        if min((_distance2(centre, p) for p in lit_cells), default=99) < 4:
            continue
        d.lights.append(Light(centre, glow_cfg["Color"], glow_cfg["Brightness"], glow_cfg["Height"]))
        lit_cells.append(centre)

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

    # Goal markers, the compass star under the start, a few worn spots elsewhere on the floor
    # (never next to a goal, so nothing is taken for one).
    for cell in goals:
        d.floor_decal[cell] = (style["FloorDecals"]["Goal"], NORTH_KEY)
    if start not in goals:
        d.floor_decal[start] = (style["FloorDecals"]["Start"], NORTH_KEY)
    floor_decor = style["FloorDecals"]["Decor"]
    near_goal = {(g[0] + dx, g[1] + dy) for g in goals for dx, dy in NEIGHBOURS} | goals | {start}
    for cell in sorted(inside, key=lambda c: (c[1], c[0])):
        if floor_decor and cell not in near_goal and rnd.chance(style["FloorDecorPercent"]):
            d.floor_decal[cell] = (rnd.pick(floor_decor), NORTH_KEY)

    # Cobwebs in the ceiling corners of inside corners; other ceiling decals here and there.
    ceiling_decor = style["CeilingDecals"]["Decor"]
    for cell in sorted(inside, key=lambda c: (c[1], c[0])):
        if cell in d.ceiling_decal:
            continue
        shut = [(cell[0] + dx, cell[1] + dy) in walls for dx, dy in NEIGHBOURS]
        corners = [key for key, (a, b) in CORNERS.items() if shut[a] and shut[b]]
        if corners and rnd.chance(style["CobwebPercent"]):
            d.ceiling_decal[cell] = (style["CeilingDecals"]["Cobweb"], corners[0])
        elif ceiling_decor and rnd.chance(style["CeilingDecorPercent"]):
            d.ceiling_decal[cell] = (rnd.pick(ceiling_decor), NORTH_KEY)
    return d


def _neighbours(cell):
    return [(cell[0] + dx, cell[1] + dy) for dx, dy in NEIGHBOURS]
