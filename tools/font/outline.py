"""Turns a set of ink pixels into closed polygon contours along the pixel
edges: one contour per connected run of pixels and one per hole, outer
contours clockwise and holes counter-clockwise (y up), as TrueType wants.
"""

# Direction of each boundary edge, walking clockwise around a pixel.
_RIGHT, _DOWN, _LEFT, _UP = (1, 0), (0, -1), (-1, 0), (0, 1)


def _boundary_edges(pixels):
    """Directed unit edges between ink and empty pixels; ink on the right."""
    edges = {}
    for x, y in pixels:
        if (x, y + 1) not in pixels:
            edges.setdefault((x, y + 1), []).append(_RIGHT)
        if (x + 1, y) not in pixels:
            edges.setdefault((x + 1, y + 1), []).append(_DOWN)
        if (x, y - 1) not in pixels:
            edges.setdefault((x + 1, y), []).append(_LEFT)
        if (x - 1, y) not in pixels:
            edges.setdefault((x, y), []).append(_UP)
    return edges


def _next_direction(incoming, choices):
    """Where two pixels touch only at a corner, turn right so each stays a
    separate contour; otherwise there is only one way on."""
    if len(choices) == 1:
        return choices[0]
    right_turn = (incoming[1], -incoming[0])
    return right_turn if right_turn in choices else choices[0]


def _drop_collinear(points):
    out = []
    n = len(points)
    for i, p in enumerate(points):
        a, c = points[i - 1], points[(i + 1) % n]
        if (p[0] - a[0]) * (c[1] - p[1]) != (p[1] - a[1]) * (c[0] - p[0]):
            out.append(p)
    return out


def trace(pixels):
    """Returns a list of contours, each a list of (x, y) corner points."""
    pixels = set(pixels)
    edges = _boundary_edges(pixels)
    contours = []
    while edges:
        start = min(edges)
        point, direction = start, None
        points = []
        while True:
            choices = edges.get(point)
            if not choices:
                break
            step = choices[0] if direction is None else _next_direction(direction, choices)
            choices.remove(step)
            if not choices:
                del edges[point]
            points.append(point)
            point = (point[0] + step[0], point[1] + step[1])
            direction = step
            if point == start and start not in edges:
                break
        contours.append(_drop_collinear(points))
    return contours
