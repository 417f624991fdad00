"""2D pictures: HUD panels and minimap symbols, menu pictures, key and gamepad icons, the window icon.

The game draws menu pictures at twice their size (a 400 px wide dialog covers 800 window pixels) and the HUD
at an integer scale of window width / (HUDLeft width + HUDRight width + 16): with the panels below that is 1
up to a 1375 px wide window, 2 up to 2063 px and so on.
"""
import numpy as np

import pixfont as F
import raster as R
import chapters
import surfaces

# ---------------------------------------------------------------- shared frame style


def yx(w, h):
    return np.mgrid[0:h, 0:w]


def flat(img, mask, ramp, level, alpha=255):
    img[mask, :3] = R.ramp_colour(ramp, level)
    img[mask, 3] = alpha


def rim(w, h, inset):
    """Pixels exactly `inset` pixels inside the border of a w x h rectangle."""
    yy, xx = yx(w, h)
    on = ((xx == inset) | (xx == w - 1 - inset)) & (yy >= inset) & (yy <= h - 1 - inset)
    on |= ((yy == inset) | (yy == h - 1 - inset)) & (xx >= inset) & (xx <= w - 1 - inset)
    return on


def inside(w, h, inset):
    yy, xx = yx(w, h)
    return (xx >= inset) & (xx <= w - 1 - inset) & (yy >= inset) & (yy <= h - 1 - inset)


def stone_frame(w, h, border, seed, interior_level=0.12, trim="gold", corners=True, block=18):
    """Frame of carved stone blocks lit from the top-left, a metal trim, a dark mottled interior."""
    r = R.rng(seed)
    img = R.blank(w, h)
    yy, xx = yx(w, h)
    noise = R.fbm(w, h, r, base=8, octaves=2) if min(w, h) >= 16 else np.full((h, w), 0.5)
    band = inside(w, h, 0) & ~inside(w, h, border - 1)
    # cut the band into blocks: runs along the top and bottom, columns down the sides
    horizontal = (yy < border - 1) | (yy > h - border)
    labels = np.where(horizontal, (xx + 7) // block * 2 + (yy > h // 2) * 1000,
                      (yy + 3) // block * 2 + 1 + (xx > w // 2) * 1000)
    labels = np.where(band, labels, -1)
    joints = band & ((np.roll(labels, 1, 1) != labels) & horizontal & (xx > border - 1) & (xx < w - border) |
                     (np.roll(labels, 1, 0) != labels) & ~horizontal & (yy > border - 1) & (yy < h - border))
    n = labels.max() + 2
    bases = 0.5 + (r.random(n) - 0.5) * 0.18
    shade = bases[np.maximum(labels, 0) % n] + (noise - 0.5) * 0.22
    light = band & ((yy == 1) | (xx == 1) | (np.roll(joints, 1, 1) & horizontal) | (np.roll(joints, 1, 0) & ~horizontal))
    dark = band & ((yy == h - 2) | (xx == w - 2) | (yy == border - 2) & (xx > border - 2) & (xx < w - border + 1) |
                   (xx == border - 2) & (yy > border - 2) & (yy < h - border + 1))
    shade = shade + 0.2 * light - 0.2 * dark
    R.paint(img, band, shade, "stone", 0.5)
    flat(img, joints, "stone", 1)
    flat(img, rim(w, h, 0), "stone", 0)
    # trim: the innermost band pixel, bright on the side facing the light
    t = rim(w, h, border - 1)
    flat(img, t, trim, 3)
    flat(img, t & ((yy == h - border) | (xx == w - border)), trim, 4)
    flat(img, t & ((yy == border - 1) | (xx == border - 1)), trim, 2)
    # interior: dark, gently lighter towards the top-left
    inner = inside(w, h, border)
    grad = 1 - (yy / max(1, h) * 0.5 + xx / max(1, w) * 0.5)
    R.paint(img, inner, interior_level + grad * 0.08 + (noise - 0.5) * 0.08, "stone", 0.8)
    shadow = rim(w, h, border) & ((yy == border) | (xx == border))
    flat(img, shadow, "stone", 0)
    if corners:
        c = min(border + 3, 9)
        for cx, cy in ((0, 0), (w - c, 0), (0, h - c), (w - c, h - c)):
            plate = np.zeros((h, w), bool)
            plate[cy:cy + c, cx:cx + c] = True
            lx, ly = xx - cx, yy - cy
            R.paint(img, plate, 0.55 + 0.25 * ((lx + ly) < c - 2) - 0.2 * ((lx + ly) > c + 2), trim, 0)
            flat(img, plate & ((ly == 0) | (lx == 0)), trim, 5)
            flat(img, plate & ((ly == c - 1) | (lx == c - 1)), trim, 1)
            R.put(img, cx + c // 2, cy + c // 2, R.ramp_colour(trim, 6))
            R.put(img, cx + c // 2 + 1, cy + c // 2 + 1, R.ramp_colour(trim, 1))
    return img


def well(img, x0, y0, x1, y1, level=0.08, seed=5):
    """Recessed area: dark shadow on its top/left rim, light on its bottom/right rim."""
    h, w = img.shape[:2]
    yy, xx = yx(w, h)
    m = (xx >= x0) & (xx <= x1) & (yy >= y0) & (yy <= y1)
    R.paint(img, m, level + (R.fbm(w, h, R.rng(seed), 8, 2) - 0.5) * 0.06, "stone", 0.6)
    flat(img, m & ((xx == x0) | (yy == y0)), "stone", 0)
    flat(img, m & ((xx == x1) | (yy == y1)) & ~((xx == x0) | (yy == y0)), "stone", 4)
    return img


# ---------------------------------------------------------------- emblem and window icon


def emblem(size=64):
    """A crate standing on a glowing goal rune: the window icon and the HUD's badge."""
    img = R.blank(size, size)
    s = size / 64.0
    yy, xx = yx(size, size)
    # the goal rune in perspective under the block, its marker strokes shown in their glowing green
    import decals
    from palette import MARKER_CYAN
    rune = decals.goal_rune()
    hit = (rune[:, :, 0] == MARKER_CYAN[0]) & (rune[:, :, 1] == MARKER_CYAN[1]) & (rune[:, :, 2] == MARKER_CYAN[2])
    rune[hit, :3] = R.ramp_colour("goal", 5)
    cx, cy, rx, ry = 31.5 * s, 49 * s, 31 * s, 13.5 * s
    u = ((xx - cx) / rx * 0.5 + 0.5) * 32
    v = ((yy - cy) / ry * 0.5 + 0.5) * 32
    ok = (u >= 0) & (u < 32) & (v >= 0) & (v < 32)
    ui_, vi = np.clip(u.astype(int), 0, 31), np.clip(v.astype(int), 0, 31)
    sample = rune[vi, ui_]
    m = ok & (sample[:, :, 3] > 0)
    img[m] = sample[m]
    # the crate: front face is the real block texture, plus a top and a right side in perspective
    face = surfaces.crate_face(102)
    fw = int(32 * s)
    if fw != 32:
        idx = (np.arange(fw) * 32 // fw)
        face = face[idx][:, idx]
    fx, fy = int(13 * s), int(17 * s)
    depth = int(7 * s)
    # right side: darker copy of the face's columns, sheared upwards
    for i in range(depth):
        col = face[:, fw - 1 - (depth - 1 - i) * 2 if fw - 1 - (depth - 1 - i) * 2 >= 0 else 0].copy()
        col[:, :3] = (col[:, :3].astype(int) * 55 // 100).astype(np.uint8)
        x = fx + fw + i
        y = fy - i - 1
        img[y:y + fw, x] = col
    # top: lighter copy of the face's rows, sheared to the right
    for j in range(depth):
        row = face[j * 2 if j * 2 < fw else 0].copy()
        row[:, :3] = np.minimum(255, row[:, :3].astype(int) * 125 // 100).astype(np.uint8)
        y = fy - depth + j
        x = fx + (depth - j)
        img[y, x:x + fw] = row
    img[fy:fy + fw, fx:fx + fw] = face
    # contact shadow on the rune
    sh = (yy == fy + fw) & (xx >= fx) & (xx < fx + fw + depth)
    flat(img, sh, "goal", 0)
    return img


def window_icon():
    return emblem(64)


# ---------------------------------------------------------------- HUD

HUD_LEFT_W, HUD_LEFT_H = 424, 64
HUD_RIGHT_W, HUD_RIGHT_H = 248, 168
MINI_ARROW_LAYER = 17  # then 18, the dead-block cross
MINI_LATER_WALLS = 19  # wall Texture 16 and later: layer 3 + n, after the arrow and the cross
MINI = 8  # minimap symbol edge; the game puts minimap cell (0, 0) at (right - 29.5 cells, 19)


def hud_left():
    w, h = HUD_LEFT_W, HUD_LEFT_H
    img = stone_frame(w, h, 5, 801, interior_level=0.1, block=16)
    yy, xx = yx(w, h)
    # four faint text lines (baselines 16, 28, 40, 52 from the top; text starts at x = 9)
    for base in (16, 28, 40, 52):
        flat(img, (yy == base + 3) & (xx >= 8) & (xx <= 300) & ((xx % 4) == 0), "stone", 2)
    # divider and the badge on the right
    flat(img, (xx == 352) & (yy >= 6) & (yy <= h - 7), "gold", 1)
    flat(img, (xx == 353) & (yy >= 6) & (yy <= h - 7), "gold", 3)
    badge = emblem(64)
    sub = badge[4:60, 4:60]
    m = sub[:, :, 3] > 0
    region = img[4:60, 360:416]
    region[m] = sub[m]
    return img


def hud_right():
    w, h = HUD_RIGHT_W, HUD_RIGHT_H
    img = stone_frame(w, h, 5, 802, interior_level=0.16, block=16)
    yy, xx = yx(w, h)
    # header band with a rune line and a little compass
    x0 = w - int(29.5 * MINI)
    for i in range(x0 + 20, w - 20, 6):
        flat(img, (xx == i) & (yy >= 8) & (yy <= 11), "gold", 2)
        flat(img, (xx == i + 1) & (yy == 8), "gold", 4)
        flat(img, (xx == i + 2) & (yy == 11), "gold", 2)
    flat(img, (xx >= x0 + 18) & (xx <= w - 18) & (yy == 13), "gold", 1)
    star = R.poly_mask(w, h, [(x0 + 8, 5), (x0 + 10, 9), (x0 + 14, 11), (x0 + 10, 13), (x0 + 8, 17), (x0 + 6, 13),
                              (x0 + 2, 11), (x0 + 6, 9)])
    flat(img, star, "gold", 4)
    flat(img, star & (xx > x0 + 8), "gold", 2)
    # the minimap well: cells start at (x0, 19)
    well(img, x0 - 2, 17, w - 6, h - 6)
    return img


def mini_tile(kind, ramp=None, level=4):
    t = R.blank(MINI, MINI)
    yy, xx = yx(MINI, MINI)
    if kind == "floor":
        flat(t, np.ones((MINI, MINI), bool), "stone", 2)
        flat(t, (xx == 7) | (yy == 7), "stone", 1)
        R.put(t, 2, 3, R.ramp_colour("stone", 3))
        R.put(t, 5, 5, R.ramp_colour("stone", 3))
    elif kind == "wall":
        flat(t, np.ones((MINI, MINI), bool), ramp, level)
        flat(t, (xx == 0) | (yy == 0), ramp, level + 2)
        flat(t, ((xx == 7) | (yy == 7)) & ~((xx == 0) | (yy == 0)), ramp, level - 2)
    elif kind in ("block", "blockgoal"):
        body = "wood" if kind == "block" else "goal"
        trimr = "iron" if kind == "block" else "gold"
        flat(t, np.ones((MINI, MINI), bool), "stone", 0)
        inner = (xx >= 1) & (xx <= 6) & (yy >= 1) & (yy <= 6)
        flat(t, inner, body, 5 if kind == "block" else 4)
        flat(t, inner & ((xx == 1) | (yy == 1)), body, 6)
        flat(t, inner & ((xx + yy) == 7), body, 3)
        for x, y in ((1, 1), (6, 1), (1, 6), (6, 6)):
            R.put(t, x, y, R.ramp_colour(trimr, 5))
    elif kind == "goal":
        ring = R.ellipse_mask(MINI, MINI, (0, 0, 7, 7)) & ~R.ellipse_mask(MINI, MINI, (2, 2, 5, 5))
        flat(t, ring, "goal", 4)
        R.put(t, 3, 3, R.ramp_colour("goal", 5))
        R.put(t, 4, 4, R.ramp_colour("goal", 5))
    elif kind == "player":
        dot = R.poly_mask(MINI, MINI, [(3.5, 0), (7, 3.5), (3.5, 7), (0, 3.5)])
        flat(t, dot, "fire", 4)
        flat(t, dot & (xx + yy <= 5), "fire", 5)
        flat(t, dot & (xx + yy >= 9), "fire", 2)
    elif kind == "arrow":
        # points north; the plan view turns it to the player's facing
        head = R.poly_mask(MINI, MINI, [(3.5, -0.5), (7.5, 4), (5, 4), (5, 7.5), (2, 7.5), (2, 4), (-0.5, 4)])
        flat(t, head, "fire", 4)
        flat(t, head & (xx <= 3), "fire", 5)
        flat(t, head & (yy >= 6), "fire", 2)
    elif kind == "dead":
        # a block that can no longer reach a goal: a red cross over the cell
        cross = ((xx == yy) | (xx + yy == 7) | (xx == yy + 1) | (xx + 1 == yy) | (xx + yy == 6) | (xx + yy == 8))
        flat(t, cross, "brick", 6)
        flat(t, (xx == yy) | (xx + yy == 7), "brick", 4)
    return t


def minimap_layers():
    walls = surfaces.wall_layers()
    layers = [
        (mini_tile("floor"), "floor"),
        (mini_tile("wall", "stone", 4), "wall with Texture 0 (stone brick)"),
        (mini_tile("block"), "block (wall Texture 1)"),
        (mini_tile("blockgoal"), "block on a goal (wall Texture 2)"),
        (mini_tile("goal"), "goal (floor decal 1), drawn over the floor"),
        (mini_tile("player"), "player, drawn on top"),
    ]
    colours = {5: ("stone", 3), 6: ("moss", 3), 7: ("blue", 4), 8: ("wood", 4), 9: ("brick", 4), 10: ("stone", 3),
               11: ("sand", 4), 12: ("sand", 3), 13: ("wood", 3), 14: ("sand", 4), 15: ("blue", 4)}
    for n in range(5, len(walls)):
        ramp, level = colours.get(n, ("stone", 4))
        layers.append((mini_tile("wall", ramp, level), "wall with Texture %d (%s)" % (n, walls[n][1])))
    # after the walls, so they keep their numbers; the game knows these two layers by number
    assert len(layers) == MINI_ARROW_LAYER
    layers.append((mini_tile("arrow"), "player arrow pointing north (plan view, turned to the facing)"))
    layers.append((mini_tile("dead"), "cross over a block that can no longer reach a goal"))
    assert len(layers) == MINI_LATER_WALLS
    later = chapters.wall_layers()[len(walls):]
    for n, (_, meaning) in enumerate(later, start=len(walls)):
        ramp, level = ("water", 4) if meaning.startswith("cistern") else ("ice", 5)
        layers.append((mini_tile("wall", ramp, level), "wall with Texture %d (%s)" % (n, meaning)))
    return layers


# ---------------------------------------------------------------- menu pictures


def modal_dialog():
    w, h = 400, 176
    img = stone_frame(w, h, 9, 811, interior_level=0.1)
    yy, xx = yx(w, h)
    # engraved dotted line inside the frame
    line = rim(w, h, 12)
    flat(img, line & ((xx + yy) % 2 == 0), "gold", 1)
    # small gold studs midway along each edge
    for x, y in ((w // 2, 4), (w // 2, h - 5), (4, h // 2), (w - 5, h // 2)):
        stud = R.rect_mask(w, h, x - 1, y - 1, x + 1, y + 1)
        flat(img, stud, "gold", 4)
        R.put(img, x - 1, y - 1, R.ramp_colour("gold", 6))
    return img


def no_background():
    """Plain opaque white: the veils multiply it with their own colour and alpha."""
    img = R.blank(4, 4)
    img[:, :, :3] = 255
    img[:, :, 3] = 255
    return img


TEXTFIELD_W, TEXTFIELD_H = 280, 48
FIELD_ROWS = 30  # the box fills the top rows; the game writes the text with its baseline 6 px above the centre


def textfield(active):
    """Name field. The game starts the text at the picture's left edge, so the left side has no frame."""
    w, h = TEXTFIELD_W, TEXTFIELD_H
    img = R.blank(w, h)
    yy, xx = yx(w, h)
    rows = FIELD_ROWS
    trim = "gold" if active else "iron"
    box = yy < rows
    r = R.rng(821 if active else 822)
    noise = R.fbm(w, h, r, 8, 2)
    R.paint(img, box, (0.02 if active else 0.1) + (noise - 0.5) * 0.06, "stone", 0.8)
    flat(img, box & (yy == 0), "stone", 0)
    flat(img, box & (yy == 1), trim, 3)
    flat(img, box & (yy == 2), "stone", 0)
    flat(img, box & (yy == rows - 1), trim, 4)
    flat(img, box & (yy == rows - 2), trim, 2)
    flat(img, box & (xx == w - 1), "stone", 0)
    flat(img, box & (xx == w - 2) & (yy > 0), trim, 3)
    flat(img, box & (xx == w - 3) & (yy > 1) & (yy < rows - 2), trim, 1)
    if active:
        under = (yy == rows) & (xx <= w - 2)
        flat(img, under & (R.bayer(w, h) < 0.5), "gold", 2)
    return img


SCROLL_W, SCROLL_H = 160, 16


def scrollbar():
    """Volume bar. The knob travels over the middle SCROLL_W - 64 pixels (x 32 to 127)."""
    w, h = SCROLL_W, SCROLL_H
    img = R.blank(w, h)
    yy, xx = yx(w, h)
    rail = (yy >= 5) & (yy <= 10) & (xx >= 20) & (xx <= w - 21)
    R.paint(img, rail, 0.45 + 0.2 * (yy == 5) - 0.2 * (yy == 10), "iron", 0)
    groove = (yy >= 7) & (yy <= 8) & (xx >= 30) & (xx <= w - 31)
    flat(img, groove, "stone", 0)
    # ticks every 10 percent under the rail
    for i in range(11):
        x = 32 + round(i * (w - 64 - 1) / 10)
        flat(img, (xx == x) & (yy >= 12) & (yy <= (14 if i % 5 == 0 else 12)), "bone", 2)
    # end caps: minus on the left, plus on the right
    for cx in (11, w - 12):
        cap = R.ellipse_mask(w, h, (cx - 7, 1, cx + 7, 15))
        R.paint(img, cap, 0.5 + 0.25 * ((yy + xx - cx) < 6) - 0.2 * ((yy + xx - cx) > 12), "iron", 0)
        flat(img, R.outline(cap), "stone", 0)
        flat(img, (yy == 8) & (np.abs(xx - cx) <= 3), "bone", 4)
        if cx > w // 2:
            flat(img, (xx == cx) & (np.abs(yy - 8) <= 3), "bone", 4)
    return img


def slider_knob(active):
    t = R.blank(16, 16)
    yy, xx = yx(16, 16)
    body = (xx >= 1) & (xx <= 14) & (yy >= 0) & (yy <= 15) & ~(((xx == 1) | (xx == 14)) & ((yy == 0) | (yy == 15)))
    ramp = "gold" if active else "iron"
    R.paint(t, body, 0.55 + 0.22 * ((xx <= 2) | (yy <= 1)) - 0.25 * ((xx >= 13) | (yy >= 14)), ramp, 0)
    flat(t, R.outline(body) & (t[:, :, 3] == 0) & (xx >= 0), "stone", 0)
    for x in (5, 8, 11):
        flat(t, (xx == x) & (yy >= 4) & (yy <= 11), ramp, 2)
        flat(t, (xx == x - 1) & (yy >= 4) & (yy <= 11), ramp, 5)
    return t


SMALL = 20  # checkbox and arrow tiles (drawn 40 px on screen)


def checkbox(checked):
    n = SMALL
    t = R.blank(n, n)
    yy, xx = yx(n, n)
    box = (xx >= 2) & (xx <= n - 3) & (yy >= 2) & (yy <= n - 3)
    flat(t, box, "bone", 4)
    flat(t, box & ((xx == 2) | (yy == 2)), "bone", 5)
    flat(t, box & ((xx == n - 3) | (yy == n - 3)), "bone", 2)
    hole = (xx >= 4) & (xx <= n - 5) & (yy >= 4) & (yy <= n - 5)
    flat(t, hole, "stone", 1)
    flat(t, hole & ((xx == 4) | (yy == 4)), "stone", 0)
    flat(t, R.outline(box), "stone", 0)
    if checked:
        tick = R.line_mask(n, n, [(5, 10), (8, 13), (14, 5)], 3)
        edge = R.outline(tick) & hole
        flat(t, edge, "stone", 0)
        flat(t, tick, "bone", 5)
        flat(t, tick & ~R.shift(tick, -1, -1), "bone", 3)
    return t


def arrow(direction):
    n = SMALL
    t = R.blank(n, n)
    pts = [(4, 9.5), (14, 1), (14, 18)] if direction < 0 else [(15, 9.5), (5, 1), (5, 18)]
    m = R.poly_mask(n, n, pts)
    yy, xx = yx(n, n)
    R.paint(t, m, 0.78 + 0.2 * (yy < 8) - 0.25 * (yy > 12), "bone", 0)
    flat(t, R.outline(m), "stone", 0)
    return t


SELECTION_W, SELECTION_H = 200, 28


def selection():
    """Highlight behind the chosen binding: translucent amber bar with gold brackets at both ends."""
    w, h = SELECTION_W, SELECTION_H
    img = R.blank(w, h)
    yy, xx = yx(w, h)
    bar = (xx >= 2) & (xx <= w - 3) & (yy >= 2) & (yy <= h - 3)
    flat(img, bar, "gold", 1, 150)
    flat(img, bar & (R.bayer(w, h) < 0.25) & (yy < h // 2), "gold", 2, 150)
    for y in (2, h - 3):
        flat(img, (yy == y) & (xx >= 2) & (xx <= w - 3), "gold", 3)
    flat(img, (yy == 3) & (xx >= 3) & (xx <= w - 4), "gold", 2, 200)
    for x0, sx in ((0, 1), (w - 1, -1)):
        br = ((xx == x0) | (xx == x0 + sx)) & (yy >= 0) & (yy <= h - 1)
        br |= (((xx - x0) * sx >= 0) & ((xx - x0) * sx <= 5)) & ((yy <= 1) | (yy >= h - 2))
        flat(img, br, "gold", 4)
        flat(img, br & (xx == x0), "gold", 5)
    return img


# ---------------------------------------------------------------- key and gamepad icons

ICON = 32


def key_cap(wide=False):
    """Blank key cap: light top face (for black labels) on a darker front skirt, 24 px wide (30 when wide)."""
    t = R.blank(ICON, ICON)
    yy, xx = yx(ICON, ICON)
    x0, x1 = (1, 30) if wide else (5, 26)
    y0, y1 = 4, 27
    cap = (xx >= x0) & (xx <= x1) & (yy >= y0) & (yy <= y1)
    cap &= ~(((xx == x0) | (xx == x1)) & ((yy == y0) | (yy == y1)))
    flat(t, cap, "bone", 1)
    skirt_lit = cap & (yy >= y1 - 3) & (xx <= x0 + 2)
    flat(t, skirt_lit, "bone", 2)
    top = (xx >= x0 + 1) & (xx <= x1 - 1) & (yy >= y0) & (yy <= y1 - 4)
    top &= ~(((xx == x0 + 1) | (xx == x1 - 1)) & ((yy == y0) | (yy == y1 - 4)))
    flat(t, top, "bone", 4)
    flat(t, top & ((yy == y0) | (xx == x0 + 1)), "bone", 5)
    flat(t, top & ((yy == y1 - 4) | (xx == x1 - 1)) & ~((yy == y0) | (xx == x0 + 1)), "bone", 3)
    flat(t, R.outline(cap), "stone", 0)
    return t


def key_glyph(t, mask, dy=-2):
    """Dark glyph on a key's top face, centred on the face."""
    m = F.place(mask, ICON, ICON, 15.5, 13.5 + dy + 2)
    flat(t, m, "stone", 1)
    return t


def key_letter(ch):
    return key_glyph(key_cap(), np.kron(F.glyph(ch, F.FONT5), np.ones((2, 2), bool)))


def key_word(word):
    return key_glyph(key_cap(), F.text_mask(word, F.FONT3, 2, 2, 1))


def arrow_glyph(direction, size=1.0):
    """Arrow mask (up, down, left, right) in a 14 x 14 box."""
    base = [(7, 0), (13, 7), (9, 7), (9, 13), (5, 13), (5, 7), (1, 7)]
    m = R.poly_mask(14, 14, base)
    if direction == "down":
        m = m[::-1]
    elif direction == "left":
        m = m.T
    elif direction == "right":
        m = m.T[:, ::-1]
    return m


def key_arrow(direction):
    return key_glyph(key_cap(), arrow_glyph(direction))


def key_pair(axis):
    """Two small arrows on one key: "vertical" (up and down) or "horizontal" (left and right)."""
    m = R.poly_mask(14, 14, [(7, 0), (12, 5), (2, 5)]) | R.poly_mask(14, 14, [(2, 8), (12, 8), (7, 13)])
    if axis == "horizontal":
        m = m.T
    return key_glyph(key_cap(), m)


def key_enter():
    m = np.zeros((12, 14), bool)
    m[1:8, 10:12] = True
    m[6:8, 3:12] = True
    m |= R.poly_mask(14, 12, [(0, 7), (4, 3), (4, 11)])
    return key_glyph(key_cap(), m)


def key_backspace():
    m = np.zeros((10, 16), bool)
    m |= R.poly_mask(16, 10, [(0, 5), (5, 0), (15, 0), (15, 9), (5, 9)])
    hole = R.poly_mask(16, 10, [(2, 5), (6, 1), (14, 1), (14, 8), (6, 8)])
    m &= ~hole
    m |= R.line_mask(16, 10, [(8, 3), (11, 6)]) | R.line_mask(16, 10, [(11, 3), (8, 6)])
    return key_glyph(key_cap(), m)


def key_space():
    m = np.zeros((6, 16), bool)
    m[3:5, 0:16] = True
    m[0:5, 0:2] = True
    m[0:5, 14:16] = True
    return key_glyph(key_cap(True), m)


def key_shift():
    m = R.poly_mask(14, 14, [(7, 0), (13, 7), (9, 7), (9, 13), (5, 13), (5, 7), (1, 7)])
    m &= ~R.poly_mask(14, 14, [(7, 2.5), (10.5, 6), (7.5, 6), (7.5, 11.5), (6.5, 11.5), (6.5, 6), (3.5, 6)])
    return key_glyph(key_cap(), m)


def key_to_edge(direction):
    """Home (|<-) and End (->|)."""
    m = np.zeros((12, 16), bool)
    m[5:7, 2:14] = True
    m |= R.poly_mask(16, 12, [(2, 6), (7, 1), (7, 11)])
    m[0:12, 0:2] = True
    if direction == "end":
        m = m[:, ::-1]
    return key_glyph(key_cap(), m)


def pad_face(ramp_key, letter):
    """Round face button in its pad colour, lit at the top-left, with a white letter."""
    from palette import PAD
    cols = PAD[ramp_key]
    t = R.blank(ICON, ICON)
    yy, xx = yx(ICON, ICON)
    disc = R.ellipse_mask(ICON, ICON, (3, 3, 28, 28))
    t[disc, :3] = cols[1]
    t[disc, 3] = 255
    upper = disc & R.ellipse_mask(ICON, ICON, (4, 3, 26, 25))
    t[upper, :3] = cols[2]
    shine = R.ellipse_mask(ICON, ICON, (7, 6, 12, 10))
    t[shine, :3] = cols[3]
    base = disc & ~R.shift(disc, 0, -2)
    t[base, :3] = cols[0]
    flat(t, R.outline(disc), "stone", 0)
    g = np.kron(F.glyph(letter, F.FONT5), np.ones((2, 2), bool))
    m = F.place(g, ICON, ICON, 15.5, 15.5)
    outline = (R.shift(m, 1, 0) | R.shift(m, -1, 0) | R.shift(m, 0, 1) | R.shift(m, 0, -1) | R.shift(m, 1, 1)) & ~m
    t[outline & disc, :3] = cols[0]
    flat(t, m, "bone", 5)
    return t


def dpad(highlight):
    """D-pad cross; highlight: None, or a set of directions drawn lit with an arrow."""
    t = R.blank(ICON, ICON)
    yy, xx = yx(ICON, ICON)
    cross = ((xx >= 11) & (xx <= 20) & (yy >= 3) & (yy <= 28)) | ((yy >= 11) & (yy <= 20) & (xx >= 3) & (xx <= 28))
    R.paint(t, cross, 0.4 + 0.15 * ((xx < 12) | (yy < 12)) - 0.1 * ((xx > 19) | (yy > 19)), "iron", 0)
    arms = {"up": (yy <= 10), "down": (yy >= 21), "left": (xx <= 10), "right": (xx >= 21)}
    tips = {"up": (15.5, 7), "down": (15.5, 24), "left": (7, 15.5), "right": (24, 15.5)}
    for name, region in arms.items():
        lit = highlight is not None and name in highlight
        arm = cross & region
        if lit:
            R.paint(t, arm, 0.85 + 0.1 * ((xx < 12) | (yy < 12)) - 0.15 * ((xx > 19) | (yy > 19)), "bone", 0)
        g = R.poly_mask(7, 7, [(3, 0), (6, 4), (0, 4)])
        g = {"up": g, "down": g[::-1], "left": g.T, "right": g.T[:, ::-1]}[name]
        m = F.place(g, ICON, ICON, *tips[name])
        flat(t, m, "stone", 1 if lit else 2)
    flat(t, R.ellipse_mask(ICON, ICON, (13, 13, 18, 18)), "iron", 2)
    flat(t, R.outline(cross), "stone", 0)
    return t


def shoulder(label, trigger):
    t = R.blank(ICON, ICON)
    yy, xx = yx(ICON, ICON)
    if trigger:
        body = R.poly_mask(ICON, ICON, [(6, 9), (10, 4), (21, 4), (25, 9), (26, 27), (5, 27)])
    else:
        body = R.poly_mask(ICON, ICON, [(2, 20), (5, 11), (12, 8), (19, 8), (26, 11), (29, 20), (29, 23), (2, 23)])
    R.paint(t, body, 0.5 + 0.2 * (yy < 12) - 0.15 * (yy > 21), "iron", 0)
    flat(t, R.outline(body), "stone", 0)
    g = F.text_mask(label, F.FONT3, 2, 2, 1)
    cy = 16 if trigger else 16
    m = F.place(g, ICON, ICON, 15.5, cy)
    flat(t, R.shift(m, 1, 1) & body, "stone", 0)
    flat(t, m, "bone", 5)
    return t


def pill(kind):
    t = R.blank(ICON, ICON)
    yy, xx = yx(ICON, ICON)
    body = R.ellipse_mask(ICON, ICON, (3, 9, 14, 22)) | R.ellipse_mask(ICON, ICON, (17, 9, 28, 22)) | \
        ((xx >= 8) & (xx <= 23) & (yy >= 9) & (yy <= 22))
    R.paint(t, body, 0.45 + 0.2 * (yy < 13) - 0.15 * (yy > 19), "iron", 0)
    flat(t, R.outline(body), "stone", 0)
    m = np.zeros((ICON, ICON), bool)
    if kind == "start":
        for y in (12, 15, 18):
            m |= (yy == y) & (xx >= 11) & (xx <= 20)
    elif kind == "back":
        m |= R.rect_mask(ICON, ICON, 10, 11, 17, 17) & ~R.rect_mask(ICON, ICON, 11, 12, 16, 16)
        m |= R.rect_mask(ICON, ICON, 14, 14, 21, 20) & ~R.rect_mask(ICON, ICON, 15, 15, 20, 19)
    flat(t, m, "bone", 5)
    return t


def guide():
    t = R.blank(ICON, ICON)
    yy, xx = yx(ICON, ICON)
    disc = R.ellipse_mask(ICON, ICON, (4, 4, 27, 27))
    R.paint(t, disc, 0.45 + 0.25 * ((xx + yy) < 24) - 0.2 * ((xx + yy) > 38), "iron", 0)
    flat(t, R.outline(disc), "stone", 0)
    block = R.rect_mask(ICON, ICON, 11, 10, 20, 19)
    flat(t, block, "gold", 4)
    flat(t, block & ((xx == 11) | (yy == 10)), "gold", 5)
    flat(t, block & ((xx == 20) | (yy == 19)), "gold", 2)
    flat(t, (yy == 22) & (xx >= 9) & (xx <= 22), "goal", 4)
    return t


def stick(letter, pressed):
    t = R.blank(ICON, ICON)
    yy, xx = yx(ICON, ICON)
    base = R.ellipse_mask(ICON, ICON, (2, 2, 29, 29))
    flat(t, base, "iron", 1)
    top = R.ellipse_mask(ICON, ICON, (6, 5, 25, 24))
    R.paint(t, top, 0.45 + 0.25 * ((xx + yy) < 22) - 0.15 * ((xx + yy) > 34), "iron", 0)
    ring = top & ~R.ellipse_mask(ICON, ICON, (8, 7, 23, 22))
    flat(t, ring, "iron", 2)
    flat(t, R.outline(base), "stone", 0)
    g = np.kron(F.glyph(letter, F.FONT5), np.ones((2, 2), bool)) if not pressed else F.text_mask(letter + "3", F.FONT3, 2, 2, 1)
    m = F.place(g, ICON, ICON, 15.5, 14.5)
    flat(t, R.shift(m, 1, 1) & top, "stone", 0)
    flat(t, m, "bone", 5)
    if pressed:
        for x, y in ((15, 27), (16, 27), (15, 28), (16, 28)):
            R.put(t, x, y, R.ramp_colour("gold", 5))
    return t


def helper_icons():
    keys = [
        (key_cap(), "keyboard: blank key cap (the game prints a key label on it)"),
        (key_cap(True), "keyboard: wide blank key cap (for long labels; use alone)"),
    ]
    for ch in "WASDQERF":
        keys.append((key_letter(ch), "keyboard: %s" % ch))
    for d in ("up", "down", "left", "right"):
        keys.append((key_arrow(d), "keyboard: arrow %s" % d))
    keys += [
        (key_enter(), "keyboard: Return / Enter"),
        (key_word("ESC"), "keyboard: Escape"),
        (key_space(), "keyboard: Space (wide)"),
        (key_backspace(), "keyboard: Backspace"),
        (key_word("DEL"), "keyboard: Delete"),
        (key_word("TAB"), "keyboard: Tab"),
        (key_shift(), "keyboard: Shift"),
        (key_word("CTL"), "keyboard: Ctrl"),
        (key_word("ALT"), "keyboard: Alt"),
        (key_to_edge("home"), "keyboard: Home"),
        (key_to_edge("end"), "keyboard: End"),
        (key_pair("vertical"), "keyboard: arrows up and down on one key"),
        (key_pair("horizontal"), "keyboard: arrows left and right on one key"),
    ]
    for ch in "ZXCYPM":
        keys.append((key_letter(ch), "keyboard: %s" % ch))
    assert len(keys) == 33, len(keys)
    keys.append((R.blank(ICON, ICON), "empty on purpose: without a gamepad the game draws icon 33 under the "
                                      "hint text and takes no room for it"))
    pad = [
        (pad_face("south", "A"), "gamepad: South button (A), green"),
        (pad_face("east", "B"), "gamepad: East button (B), red"),
        (pad_face("west", "X"), "gamepad: West button (X), blue"),
        (pad_face("north", "Y"), "gamepad: North button (Y), yellow"),
        (dpad({"up"}), "gamepad: D-pad up"),
        (dpad({"down"}), "gamepad: D-pad down"),
        (dpad({"left"}), "gamepad: D-pad left"),
        (dpad({"right"}), "gamepad: D-pad right"),
        (dpad({"up", "down"}), "gamepad: D-pad up and down"),
        (dpad({"left", "right"}), "gamepad: D-pad left and right"),
        (dpad(None), "gamepad: D-pad"),
        (shoulder("LB", False), "gamepad: left shoulder"),
        (shoulder("RB", False), "gamepad: right shoulder"),
        (shoulder("LT", True), "gamepad: left trigger"),
        (shoulder("RT", True), "gamepad: right trigger"),
        (pill("start"), "gamepad: Start"),
        (pill("back"), "gamepad: Back"),
        (guide(), "gamepad: Guide"),
        (stick("L", False), "gamepad: left stick"),
        (stick("R", False), "gamepad: right stick"),
        (stick("L", True), "gamepad: left stick pressed"),
        (stick("R", True), "gamepad: right stick pressed"),
    ]
    return keys + pad


# ---------------------------------------------------------------- everything


def pictures():
    """Manifest items: Textures carry "pixels" and a "note", TextureArrays "tileSize" and "layers"."""
    def tex(name, file, pixels, note):
        return {"name": name, "file": file, "kind": "Texture", "pixels": pixels, "note": note}

    def arr(name, file, tile, layers, columns=8, note=None):
        item = {"name": name, "file": file, "kind": "TextureArray", "tileSize": tile, "layers": layers,
                "columns": columns}
        if note:
            item["note"] = note
        return item

    return [
        tex("HUDLeft", "hud_left.png", hud_left(),
            "bottom-left panel, %dx%d; four text lines start at x 9 with baselines 16/28/40/52 px from the top; "
            "badge on the right" % (HUD_LEFT_W, HUD_LEFT_H)),
        tex("HUDRight", "hud_right.png", hud_right(),
            "top-right panel, %dx%d; the minimap well starts at x 12, y 19 (cell (0,0)) and holds 28 x 18 cells of "
            "8 px" % (HUD_RIGHT_W, HUD_RIGHT_H)),
        arr("HUDMinimap", "hud_minimap.png", MINI, minimap_layers()),
        tex("MenuModalDialog", "menu_dialog.png", modal_dialog(), "dialog background, 400x176 (drawn 800x352)"),
        tex("NoBackground", "no_background.png", no_background(), "opaque white 4x4; veils tint it"),
        tex("MenuTextfieldActive", "menu_textfield_active.png", textfield(True),
            "name field, %dx%d; the box fills the top %d rows so text written 6 px above the picture's centre "
            "sits inside it; near-black inside so the hidden (black) cursor vanishes" %
            (TEXTFIELD_W, TEXTFIELD_H, FIELD_ROWS)),
        tex("MenuTextfieldInactive", "menu_textfield_inactive.png", textfield(False),
            "name field when not selected, same layout"),
        tex("MenuHorizontalScrollbar", "menu_scrollbar.png", scrollbar(),
            "volume bar, %dx%d; the knob's track is the middle %d px (x 32 to 127), matching the knob offsets "
            "0 .. 2 x (width - 64) - 30 on screen" % (SCROLL_W, SCROLL_H, SCROLL_W - 64)),
        arr("MenuSliders", "menu_sliders.png", 16,
            [(slider_knob(False), "volume knob (14 px wide, 28 on screen)"),
             (slider_knob(True), "volume knob, highlighted")]),
        arr("MenuCheckbox", "menu_checkbox.png", SMALL,
            [(checkbox(False), "unchecked"), (checkbox(True), "checked")]),
        arr("MenuArrows", "menu_arrows.png", SMALL,
            [(arrow(-1), "left arrow (light, tinted by the menu)"), (arrow(1), "right arrow")]),
        tex("MenuSelection", "menu_selection.png", selection(),
            "highlight of the selected binding row, %dx%d, translucent" % (SELECTION_W, SELECTION_H)),
        arr("ScreenHelperIcons", "screen_helper_icons.png", ICON, helper_icons(),
            note="the screen helper file counts icons from 1: icon number = layer + 1; keyboard icons are "
                 "0-32 (light caps for black labels, 24 px wide so neighbours never overlap), gamepad icons 34-55"),
    ]
