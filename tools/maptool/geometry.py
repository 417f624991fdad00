"""Shape of a level: the inside, its rooms and corridors, the sectors and what each sector can see."""

import math

from level import LevelError

NEIGHBOURS = ((0, -1), (1, 0), (0, 1), (-1, 0))  # north, east, south, west


def inside_cells(level):
    """Every cell the player or a block can ever reach: a fill from the player through all but walls.

    Reaching a void cell (beyond a row's end or outside the grid) means the outer wall has a gap."""
    start = level.player
    seen = {start}
    todo = [start]
    while todo:
        x, y = todo.pop()
        for dx, dy in NEIGHBOURS:
            n = (x + dx, y + dy)
            ch = level.char(*n)
            if ch is None:
                raise LevelError(f"the outer wall is open next to cell {x},{y}")
            if ch != "#" and n not in seen:
                seen.add(n)
                todo.append(n)
    for cell in level.cells("$.*"):
        if cell not in seen:
            raise LevelError(f"cell {cell[0]},{cell[1]} holds a block or goal the player cannot reach")
    return seen


def rooms_and_corridors(inside):
    """Splits the inside into rooms (cells in some 2x2 square of inside cells, joined along edges)
    and corridor cells (all others). Returns (list of rooms as sorted cell lists, set of corridor cells)."""
    open_cells = set()
    for x, y in inside:
        for ox, oy in ((0, 0), (-1, 0), (0, -1), (-1, -1)):
            square = [(x + ox + i, y + oy + j) for i in (0, 1) for j in (0, 1)]
            if all(c in inside for c in square):
                open_cells.add((x, y))
                break
    rooms = []
    left = set(open_cells)
    for cell in sorted(open_cells, key=lambda c: (c[1], c[0])):
        if cell not in left:
            continue
        room = []
        todo = [cell]
        left.discard(cell)
        while todo:
            x, y = todo.pop()
            room.append((x, y))
            for dx, dy in NEIGHBOURS:
                n = (x + dx, y + dy)
                if n in left:
                    left.discard(n)
                    todo.append(n)
        rooms.append(sorted(room, key=lambda c: (c[1], c[0])))
    return rooms, inside - open_cells


def rectangles(cells):
    """Covers the cells with rectangles, largest first: list of (x0, y0, x1, y1), ends exclusive."""
    left = set(cells)
    result = []
    while left:
        best = None
        for (x, y) in sorted(left, key=lambda c: (c[1], c[0])):
            # Widest run to the right from (x, y), then grow downwards while the run stays full.
            width = 0
            while (x + width, y) in left:
                width += 1
            height = 0
            w = width
            while w > 0:
                row = y + height
                run = 0
                while run < w and (x + run, row) in left:
                    run += 1
                if run == 0:
                    break
                w = run
                height += 1
                area = w * height
                if best is None or area > best[0]:
                    best = (area, (x, y, x + w, y + height))
        x0, y0, x1, y1 = best[1]
        result.append(best[1])
        for yy in range(y0, y1):
            for xx in range(x0, x1):
                left.discard((xx, yy))
    return result


def _ray_is_clear(walls, ax, ay, bx, by):
    """Walks the grid cells crossed by the segment a-b; false when one of them is a wall."""
    x, y = math.floor(ax), math.floor(ay)
    end_x, end_y = math.floor(bx), math.floor(by)
    dx, dy = bx - ax, by - ay
    step_x = 1 if dx > 0 else -1
    step_y = 1 if dy > 0 else -1
    t_delta_x = abs(1.0 / dx) if dx else math.inf
    t_delta_y = abs(1.0 / dy) if dy else math.inf
    t_max_x = ((x + 1 - ax) if dx > 0 else (ax - x)) * t_delta_x if dx else math.inf
    t_max_y = ((y + 1 - ay) if dy > 0 else (ay - y)) * t_delta_y if dy else math.inf
    while (x, y) != (end_x, end_y):
        if (x, y) in walls:
            return False
        if t_max_x < t_max_y:
            if t_max_x > 1.0:
                break
            t_max_x += t_delta_x
            x += step_x
        else:
            if t_max_y > 1.0:
                break
            t_max_y += t_delta_y
            y += step_y
    return (x, y) not in walls


_INSET = 0.05
_TARGETS = [(0.5, 0.5), (_INSET, _INSET), (1 - _INSET, _INSET), (_INSET, 1 - _INSET), (1 - _INSET, 1 - _INSET),
            (0.5, _INSET), (0.5, 1 - _INSET), (_INSET, 0.5), (1 - _INSET, 0.5)]


def visible_from(walls, inside, cell):
    """Inside cells of which some part can be seen from the centre of the given cell (walls block sight;
    blocks do not, since they move)."""
    cx, cy = cell[0] + 0.5, cell[1] + 0.5
    seen = set()
    for other in inside:
        for tx, ty in _TARGETS:
            if _ray_is_clear(walls, cx, cy, other[0] + tx, other[1] + ty):
                seen.add(other)
                break
    return seen
