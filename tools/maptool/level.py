"""Reads a plain-text level: header lines, then the grid in the common notation."""

import re

FACINGS = ("North", "East", "South", "West")
GRID_CHARS = set("# $.@*+")
HEADER = re.compile(r"^([A-Za-z]+):\s*(.*?)\s*$")


class LevelError(Exception):
    pass


class Light:
    def __init__(self, x, y, color):
        self.x = x
        self.y = y
        self.color = color  # (r, g, b) or None for the tool's default


class Level:
    """A parsed level. Cells are addressed (x, y): x the column, y the row, both from 0."""

    def __init__(self, name, author, facing, lights, rows):
        self.name = name
        self.author = author
        self.facing = facing
        self.lights = lights
        self.rows = rows
        self.height = len(rows)
        self.width = max(len(r) for r in rows)

    def char(self, x, y):
        if 0 <= y < self.height and 0 <= x < len(self.rows[y]):
            return self.rows[y][x]
        return None  # beyond a row's end: void

    def cells(self, chars):
        found = []
        for y, row in enumerate(self.rows):
            found += [(x, y) for x, ch in enumerate(row) if ch in chars]
        return found

    @property
    def player(self):
        return self.cells("@+")[0]


def _parse_light(value, where):
    parts = [p.strip() for p in value.split(",")]
    if len(parts) not in (2, 5):
        raise LevelError(f"{where}: a Light needs x,y or x,y,r,g,b")
    try:
        numbers = [int(p) for p in parts]
    except ValueError:
        raise LevelError(f"{where}: a Light holds whole numbers only") from None
    color = None
    if len(numbers) == 5:
        color = tuple(numbers[2:])
        if any(c < 0 or c > 255 for c in color):
            raise LevelError(f"{where}: light colours run from 0 to 255")
    return Light(numbers[0], numbers[1], color)


def parse_level(text, source="level"):
    lines = text.replace("\r\n", "\n").split("\n")
    headers = {}
    lights = []
    index = 0
    while index < len(lines):
        match = HEADER.match(lines[index])
        if not match:
            break
        key, value = match.group(1), match.group(2)
        where = f"{source}:{index + 1}"
        if key == "Light":
            lights.append(_parse_light(value, where))
        elif key in ("Name", "Author", "Facing"):
            headers[key] = value
        else:
            raise LevelError(f"{where}: unknown header line \"{key}\"")
        index += 1

    grid = lines[index:]
    while grid and not grid[0].strip():
        grid.pop(0)
        index += 1
    while grid and not grid[-1].strip():
        grid.pop()
    rows = [row.rstrip() for row in grid]
    if not rows:
        raise LevelError(f"{source}: the level has no grid")
    for y, row in enumerate(rows):
        for x, ch in enumerate(row):
            if ch not in GRID_CHARS:
                raise LevelError(f"{source}:{index + y + 1}: unknown grid character {ch!r} in column {x}")

    if not headers.get("Name"):
        raise LevelError(f"{source}: the header line Name is missing")
    facing = headers.get("Facing", "North")
    if facing not in FACINGS:
        raise LevelError(f"{source}: Facing must be one of {', '.join(FACINGS)}")
    level = Level(headers["Name"], headers.get("Author", "Vellmarch team"), facing, lights, rows)

    if len(level.cells("@+")) != 1:
        raise LevelError(f"{source}: the level needs exactly one player (@ or +)")
    goals = len(level.cells(".+*"))
    blocks = len(level.cells("$*"))
    if goals == 0:
        raise LevelError(f"{source}: the level has no goal")
    if blocks < goals:
        raise LevelError(f"{source}: {goals} goals but only {blocks} blocks")
    return level
