"""Decals laid over floors, walls and ceilings. Layer 0 of every decal array is empty (decal 0 means none).

Parts drawn in the exact marker colours of palette.MARKERS are meant to be swapped by the shader's colour
replacement; everything else keeps its own colours.
"""
import numpy as np

import raster as R
from palette import MARKER_CYAN, MARKER_MAGENTA, MARKER_YELLOW

T = 32


def yx():
    return np.mgrid[0:T, 0:T]


def flat(img, mask, ramp, level):
    img[mask, :3] = R.ramp_colour(ramp, level)
    img[mask, 3] = 255


def marker(img, mask, colour):
    img[mask, :3] = colour
    img[mask, 3] = 255


def solid(img, mask, ramp, base, bevel=1, dither=0.5, noise=None, r=None):
    """A shaded object: base shade plus lit top-left rim and dark bottom-right rim."""
    shade = np.full((T, T), float(base))
    if noise is not None:
        shade = shade + noise
    light, dark = R.edges(mask)
    shade = shade + 0.22 * light * bevel - 0.25 * dark * bevel
    R.paint(img, mask, shade, ramp, dither)
    return img


def dark_outline(img, mask, ramp="stone", level=0):
    o = R.outline(mask) & (img[:, :, 3] == 0)
    flat(img, o, ramp, level)


def cast_shadow(img, mask, dx=1, dy=1, ramp="stone", level=0):
    """Shadow on the surface below a raised decal, down-right (light comes from the top-left)."""
    s = R.shift(mask, dx, dy) & ~mask & (img[:, :, 3] == 0)
    pick = R.bayer(T, T) < 0.55
    flat(img, s & pick, ramp, level)


# ---------------------------------------------------------------- wall decals

def sconce(img):
    yy, xx = yx()
    plate = R.rect_mask(T, T, 13, 20, 18, 27) & ~(((xx == 13) | (xx == 18)) & ((yy == 20) | (yy == 27)))
    solid(img, plate, "iron", 0.5)
    R.put(img, 15, 22, R.ramp_colour("iron", 6))
    R.put(img, 15, 25, R.ramp_colour("iron", 1))
    cup = R.poly_mask(T, T, [(11, 16), (20, 16), (18, 19), (13, 19)])
    solid(img, cup, "iron", 0.55)
    handle = R.rect_mask(T, T, 15, 17, 16, 21)
    solid(img, handle & (img[:, :, 3] == 0), "wood", 0.5)
    stick = R.rect_mask(T, T, 14, 13, 17, 16)
    solid(img, stick, "wood", 0.45)
    cast_shadow(img, plate | cup, 1, 1)


def torch(frame):
    """Wall torch, four frames of a swaying flame; chain them 1 -> 2 -> 3 -> 4 -> 1."""
    img = R.blank(T, T)
    sconce(img)
    sway = [0, 1, 0, -1][frame]
    tall = [0, 2, 3, 1][frame]
    tip = (15.5 + sway * 1.5, 1 + 2 - tall)
    outer = R.poly_mask(T, T, [(12, 13), (11, 10), (13, 6), tip, (18 + sway, 6), (20, 10), (19, 13)])
    mid = R.poly_mask(T, T, [(13, 13), (13, 10), (14.5, 7), (15.5 + sway, 4 + 2 - tall), (17 + sway, 7), (18, 10), (18, 13)])
    core = R.poly_mask(T, T, [(14, 13), (14, 11), (15.5 + sway * 0.5, 8), (17, 11), (17, 13)])
    flat(img, outer, "fire", 1)
    flat(img, mid, "fire", 3)
    flat(img, core, "fire", 5)
    # embers
    ex = [(12, 3), (20, 4), (11, 5), (19, 2)][frame]
    R.put(img, ex[0], ex[1], R.ramp_colour("fire", 4))
    R.glow(img, outer, "fire", 5, levels=(0, 1), density=0.28)
    return img


def banner():
    """Hanging banner; the cloth is magenta and meant to be replaced by a heraldic colour."""
    img = R.blank(T, T)
    yy, xx = yx()
    rod = R.rect_mask(T, T, 6, 2, 25, 3)
    solid(img, rod, "wood", 0.55)
    for x in (6, 25):
        flat(img, R.rect_mask(T, T, x, 1, x, 4), "gold", 4)
    cloth = R.poly_mask(T, T, [(8, 4), (23, 4), (23, 28), (15.5, 24), (8, 28)])
    marker(img, cloth, MARKER_MAGENTA)
    # folds and hem in neutral darks so they suit any replacement colour
    folds = cloth & ((xx == 11) | (xx == 19)) & (yy > 6) & (yy < 25) & ((yy % 5) != 0)
    flat(img, folds, "stone", 1)
    edge = cloth & ((xx == 8) | (xx == 23))
    flat(img, edge, "gold", 3)
    hem = cloth & ~R.shift(cloth, 0, -1)
    flat(img, hem, "gold", 3)
    # emblem: a golden block on a rune
    emb = R.rect_mask(T, T, 13, 10, 18, 15)
    solid(img, emb, "gold", 0.6)
    flat(img, R.rect_mask(T, T, 14, 11, 17, 14) & (((xx + yy) % 3) == 0), "gold", 2)
    ring = R.ellipse_mask(T, T, (11, 16, 20, 21)) & ~R.ellipse_mask(T, T, (12, 17, 19, 20))
    flat(img, ring, "gold", 4)
    cast_shadow(img, cloth | rod, 1, 1)
    return img


def shield():
    """Wall shield; its field is yellow and meant to be replaced."""
    img = R.blank(T, T)
    yy, xx = yx()
    body = R.poly_mask(T, T, [(8, 6), (23, 6), (23, 16), (15.5, 27), (8, 16)])
    rim = body & ~R.poly_mask(T, T, [(10, 8), (21, 8), (21, 15.5), (15.5, 24), (10, 15.5)])
    field = body & ~rim
    marker(img, field, MARKER_YELLOW)
    solid(img, rim, "iron", 0.55)
    boss = R.ellipse_mask(T, T, (13, 11, 18, 16))
    solid(img, boss, "iron", 0.6)
    flat(img, field & (xx == 15) & (yy > 16), "stone", 1)
    flat(img, field & (yy == 13) & ((xx < 13) | (xx > 18)), "stone", 1)
    cast_shadow(img, body, 1, 1)
    return img


def chains():
    img = R.blank(T, T)
    for cx, length in ((9, 24), (21, 17)):
        for i in range(0, length, 3):
            y = 1 + i
            if i // 3 % 2 == 0:
                link = R.rect_mask(T, T, cx - 1, y, cx + 1, y + 3) & ~R.rect_mask(T, T, cx, y + 1, cx, y + 2)
            else:
                link = R.rect_mask(T, T, cx, y, cx, y + 3)
            solid(img, link & (img[:, :, 3] == 0), "iron", 0.55, bevel=0.6)
        hook = R.rect_mask(T, T, cx - 1, 0, cx + 1, 1)
        flat(img, hook, "iron", 5)
    shackle = R.ellipse_mask(T, T, (6, 24, 12, 30)) & ~R.ellipse_mask(T, T, (8, 26, 10, 28))
    solid(img, shackle, "iron", 0.5, bevel=0.6)
    cast_shadow(img, img[:, :, 3] > 0, 1, 1)
    return img


def big_crack(seed):
    img = R.blank(T, T)
    r = R.rng(seed)
    paths = [((16, 0), 22, [(0, 1), (1, 1), (-1, 1), (0, 1)]), ((15, 9), 10, [(-1, 1), (-1, 0), (-1, 1)]),
             ((17, 13), 9, [(1, 1), (1, 0), (1, 1)])]
    for start, steps, dirs in paths:
        x, y = start
        for _ in range(steps):
            if 0 <= x < T and 0 <= y < T:
                img[y, x, :3] = R.ramp_colour("stone", 0)
                img[y, x, 3] = 255
                if x + 1 < T and img[y, x + 1, 3] == 0:
                    img[y, x + 1, :3] = R.ramp_colour("stone", 6)
                    img[y, x + 1, 3] = 255
            dx, dy = dirs[r.integers(len(dirs))]
            x += dx
            y += dy
    return img


def drip(frame):
    """Dark wet stain under a seep; frames: drop forming, falling, splash. Chain 1 -> 2 -> 3 -> 1."""
    img = R.blank(T, T)
    r = R.rng(77)
    yy, xx = yx()
    n = R.fbm(T, T, r, 4, 2)
    stain = (np.abs(xx - 15.5) < 1.5 + (yy / 9.0) + (n - 0.5) * 3) & (yy >= 2) & (yy <= 26)
    grain = R.fbm(T, T, r, 8, 2)
    stain &= grain < 0.35 + (26 - yy) / 60.0
    flat(img, stain, "moss", 0)
    wet = stain & (np.abs(xx - 15.5) < 1.5) & (yy < 20)
    flat(img, wet, "blue", 1)
    seep = R.rect_mask(T, T, 13, 1, 18, 2)
    flat(img, seep, "stone", 0)
    drop = R.ellipse_mask(T, T, (14, 3, 17, 6)) if frame == 0 else (
        R.ellipse_mask(T, T, (14, 16, 16, 19)) if frame == 1 else np.zeros((T, T), bool))
    if frame == 0:
        drop = R.rect_mask(T, T, 15, 3, 16, 4)
    flat(img, drop, "blue", 5)
    R.put(img, 14 if frame == 1 else 15, 17 if frame == 1 else 3, R.ramp_colour("blue", 6))
    if frame == 2:
        for x, y in ((13, 29), (18, 29), (12, 28), (19, 27), (15, 30), (16, 30)):
            R.put(img, x, y, R.ramp_colour("blue", 5))
    puddle = R.ellipse_mask(T, T, (10, 29, 21, 31))
    flat(img, puddle & (img[:, :, 3] == 0), "blue", 2)
    return img


def rune_plaque():
    """Stone tablet with glyphs in cyan, meant to be replaced by a glowing colour."""
    img = R.blank(T, T)
    yy, xx = yx()
    slab = R.rect_mask(T, T, 7, 6, 24, 25) & ~(((xx == 7) | (xx == 24)) & ((yy == 6) | (yy == 25)))
    r = R.rng(31)
    solid(img, slab, "sand", 0.5, noise=(R.fbm(T, T, r, 8, 2) - 0.5) * 0.2)
    inset = R.rect_mask(T, T, 9, 8, 22, 23)
    flat(img, inset, "sand", 1)
    strokes = np.zeros((T, T), bool)
    for pts in ([(12, 10), (12, 15), (15, 12)], [(19, 10), (16, 13), (19, 16)], [(12, 18), (19, 18)],
                [(15, 16), (15, 21)], [(12, 21), (13, 20)], [(18, 20), (19, 21)]):
        strokes |= R.line_mask(T, T, pts)
    marker(img, strokes, MARKER_CYAN)
    cast_shadow(img, slab, 1, 1)
    return img


def ivy(seed):
    img = R.blank(T, T)
    r = R.rng(seed)
    for sx in (5, 13, 22, 27):
        x, y = sx, 0
        length = int(r.integers(12, 26))
        for i in range(length):
            R.put(img, x, y, R.ramp_colour("moss", 1))
            if i % 3 == 1:
                lx = x + (1 if i % 6 == 1 else -1)
                leaf = R.rect_mask(T, T, min(lx, lx + (1 if lx > x else -1)), y, max(lx, lx + (1 if lx > x else -1)), y + 1)
                solid(img, leaf & (img[:, :, 3] == 0), "moss", 0.6, bevel=0.8)
            y += 1
            x += int(r.integers(-1, 2)) if i % 2 else 0
            x = max(1, min(T - 2, x))
    return img


def vent():
    img = R.blank(T, T)
    yy, xx = yx()
    frame = R.rect_mask(T, T, 7, 9, 24, 22)
    solid(img, frame, "iron", 0.45)
    hole = R.rect_mask(T, T, 9, 11, 22, 20)
    flat(img, hole, "stone", 0)
    bars = hole & ((xx - 9) % 3 == 1)
    solid(img, bars, "iron", 0.55, bevel=0.5)
    for x, y in ((8, 10), (23, 10), (8, 21), (23, 21)):
        R.put(img, x, y, R.ramp_colour("iron", 6))
    cast_shadow(img, frame, 1, 1)
    return img


def cobweb():
    img = R.blank(T, T)
    col = R.ramp_colour("bone", 3)
    strands = [(0, 0, 20, 2), (0, 0, 16, 12), (0, 0, 6, 18), (0, 0, 1, 22)]
    m = np.zeros((T, T), bool)
    for x0, y0, x1, y1 in strands:
        m |= R.line_mask(T, T, [(x0, y0), (x1, y1)])
    for rad in (6, 11, 16):
        arc = R.ellipse_mask(T, T, (-rad, -rad, rad, rad)) & ~R.ellipse_mask(T, T, (-rad + 1, -rad + 1, rad - 1, rad - 1))
        m |= arc & (R.bayer(T, T) < 0.8)
    img[m, :3] = col
    img[m, 3] = 255
    return img


def arrow_sign(direction):
    """Painted arrow on the wall: direction -1 left, +1 right."""
    img = R.blank(T, T)
    yy, xx = yx()
    pts = [(6, 16), (14, 9), (14, 13), (25, 13), (25, 19), (14, 19), (14, 23)]
    if direction > 0:
        pts = [(31 - x, y) for x, y in pts]
    m = R.poly_mask(T, T, pts)
    worn = R.fbm(T, T, R.rng(61 + direction), 8, 2) < 0.62
    flat(img, m & worn, "bone", 3)
    flat(img, m & ~worn, "bone", 1)
    return img


def barred_window():
    img = R.blank(T, T)
    yy, xx = yx()
    hole = R.ellipse_mask(T, T, (8, 3, 23, 16)) | R.rect_mask(T, T, 8, 10, 23, 21)
    sill = R.rect_mask(T, T, 6, 22, 25, 24)
    frame = R.outline(hole) | (R.outline(R.outline(hole) | hole) & ~sill)
    solid(img, frame & ~sill, "stone", 0.6)
    solid(img, sill, "stone", 0.65)
    sky = R.fbm(T, T, R.rng(5), 4, 2)
    R.paint(img, hole, 0.1 + (yy / 40.0) * 0.3 + sky * 0.1, "blue", 0.8)
    bars = hole & ((xx == 11) | (xx == 15) | (xx == 16) | (xx == 20))
    bars = hole & ((xx == 11) | (xx == 15) | (xx == 20))
    solid(img, bars, "iron", 0.5, bevel=0.5)
    flat(img, hole & (yy == 12), "iron", 3)
    return img


def crystal_lamp(frame):
    """Crystal in an iron cage, pulsing; the crystal is cyan, meant for a glowing replacement. Chain 19 <-> 20."""
    img = R.blank(T, T)
    yy, xx = yx()
    crystal = R.poly_mask(T, T, [(15.5, 7), (19, 12), (19, 19), (15.5, 24), (12, 19), (12, 12)])
    marker(img, crystal, MARKER_CYAN)
    facet = crystal & (xx >= 16) & ((yy + xx) % 4 == 0)
    flat(img, facet, "blue", 5)
    cage = (R.line_mask(T, T, [(15, 4), (10, 11), (10, 20), (15, 27)]) |
            R.line_mask(T, T, [(16, 4), (21, 11), (21, 20), (16, 27)]) |
            R.rect_mask(T, T, 10, 15, 21, 15)) & ~crystal
    solid(img, cage, "iron", 0.5, bevel=0.6)
    cap = R.rect_mask(T, T, 13, 2, 18, 4)
    solid(img, cap, "iron", 0.6)
    base = R.rect_mask(T, T, 12, 27, 19, 29)
    solid(img, base, "iron", 0.45)
    R.glow(img, crystal, "blue", 6 + 3 * frame, levels=(2, 3, 4), density=0.35 + 0.15 * frame)
    return img


def iron_ring():
    img = R.blank(T, T)
    plate = R.ellipse_mask(T, T, (13, 9, 18, 14))
    ring = R.ellipse_mask(T, T, (10, 11, 21, 24)) & ~R.ellipse_mask(T, T, (12, 13, 19, 22))
    solid(img, ring, "iron", 0.55, bevel=0.7)
    solid(img, plate, "iron", 0.5)
    R.put(img, 15, 11, R.ramp_colour("iron", 6))
    cast_shadow(img, ring | plate, 1, 1)
    return img


def skull_niche():
    img = R.blank(T, T)
    yy, xx = yx()
    niche = R.ellipse_mask(T, T, (7, 6, 24, 20)) | R.rect_mask(T, T, 7, 13, 24, 25)
    flat(img, niche, "stone", 0)
    rim_l, rim_d = R.edges(niche)
    flat(img, R.outline(niche), "stone", 5)
    flat(img, R.outline(niche) & (yy > 20), "stone", 3)
    skull = R.ellipse_mask(T, T, (11, 11, 20, 20)) | R.rect_mask(T, T, 13, 18, 18, 23)
    solid(img, skull, "bone", 0.65)
    for ex in (13, 17):
        flat(img, R.rect_mask(T, T, ex, 15, ex + 1, 16), "stone", 0)
    R.put(img, 15, 18, R.ramp_colour("stone", 1))
    R.put(img, 16, 18, R.ramp_colour("stone", 1))
    flat(img, R.rect_mask(T, T, 14, 22, 17, 22) & (xx % 2 == 0), "bone", 1)
    ledge = R.rect_mask(T, T, 6, 25, 25, 26)
    solid(img, ledge, "stone", 0.6)
    return img


def wall_decals():
    return [
        (R.blank(T, T), "empty (decal 0 = none)"),
        (torch(0), "torch, frame 1 (animate: 1 -> 2 -> 3 -> 4 -> 1)"),
        (torch(1), "torch, frame 2"),
        (torch(2), "torch, frame 3"),
        (torch(3), "torch, frame 4"),
        (banner(), "banner; cloth in 255,0,255 to replace with a heraldic colour"),
        (shield(), "shield; field in 255,255,0 to replace"),
        (chains(), "hanging chains with a shackle"),
        (big_crack(401), "large crack"),
        (drip(0), "seeping stain, frame 1 (animate: 9 -> 10 -> 11 -> 9)"),
        (drip(1), "seeping stain, frame 2"),
        (drip(2), "seeping stain, frame 3"),
        (rune_plaque(), "rune tablet; glyphs in 0,255,255 to replace with a glowing colour"),
        (ivy(402), "hanging ivy"),
        (vent(), "iron vent"),
        (cobweb(), "cobweb in the upper left corner"),
        (arrow_sign(-1), "painted arrow pointing left"),
        (arrow_sign(1), "painted arrow pointing right"),
        (barred_window(), "barred window"),
        (crystal_lamp(0), "crystal lamp, frame 1 (animate: 19 -> 20 -> 19); crystal 0,255,255 to replace (glowing)"),
        (crystal_lamp(1), "crystal lamp, frame 2; crystal 0,255,255 to replace (glowing)"),
        (iron_ring(), "iron mooring ring"),
        (skull_niche(), "skull in a niche"),
    ]


# ---------------------------------------------------------------- floor decals

def goal_rune():
    """The goal marker: a rune circle. Its bright strokes are cyan, meant to be replaced by a glowing colour
    (drawn unlit), so goals shine in the dark; the dim emerald bed and halo keep their own colours."""
    img = R.blank(T, T)
    yy, xx = yx()
    c = 15.5
    d = np.hypot(xx - c, yy - c)
    ang = np.degrees(np.arctan2(yy - c, xx - c)) % 360
    ring_outer = (d >= 12.4) & (d < 14.0)
    ring_inner = (d >= 7.2) & (d < 8.4)
    # eight short glyphs between the rings, alternating bar and chevron
    glyphs = np.zeros((T, T), bool)
    for k in range(8):
        t = np.radians(k * 45 + 22.5)
        px, py = c + np.cos(t) * 10.3, c + np.sin(t) * 10.3
        nx, ny = np.cos(t), np.sin(t)
        tx, ty = -ny, nx
        if k % 2 == 0:
            glyphs |= R.line_mask(T, T, [(px - nx * 1.2, py - ny * 1.2), (px + nx * 1.2, py + ny * 1.2)])
        else:
            glyphs |= R.line_mask(T, T, [(px - tx * 1.3 - nx, py - ty * 1.3 - ny), (px + nx, py + ny),
                                         (px + tx * 1.3 - nx, py + ty * 1.3 - ny)])
    # a four-pointed star in the middle
    star = R.poly_mask(T, T, [(c, c - 5.5), (c + 1.4, c - 1.4), (c + 5.5, c), (c + 1.4, c + 1.4), (c, c + 5.5),
                              (c - 1.4, c + 1.4), (c - 5.5, c), (c - 1.4, c - 1.4)])
    bright = ring_outer | ring_inner | glyphs | star
    bed = (d < 12.4) & ~bright
    shade = 0.1 + np.clip(1 - d / 13, 0, 1) * 0.35
    R.paint(img, bed & ((d > 8.4) | (R.bayer(T, T) < 0.55)), shade, "goal", 0.8)
    R.paint(img, bed & (d > 8.4) & (d < 12.4) & (np.abs((ang % 45) - 22.5) > 17), 0.05, "goal", 0)
    marker(img, bright, MARKER_CYAN)
    R.glow(img, ring_outer, "goal", 2.5, levels=(2, 3), density=0.55)
    return img


def floor_cracks(seed):
    img = R.blank(T, T)
    r = R.rng(seed)
    for start in ((4, 6), (18, 20), (24, 3)):
        x, y = start
        for _ in range(int(r.integers(7, 13))):
            if 0 <= x < T and 0 <= y < T:
                flat(img, R.rect_mask(T, T, x, y, x, y), "stone", 0)
                if y + 1 < T and img[y + 1, x, 3] == 0:
                    img[y + 1, x, :3] = R.ramp_colour("stone", 5)
                    img[y + 1, x, 3] = 255
            dx, dy = [(1, 0), (1, 1), (0, 1), (1, -1)][r.integers(4)]
            x += dx
            y += dy
    return img


def puddle():
    img = R.blank(T, T)
    r = R.rng(91)
    yy, xx = yx()
    n = R.fbm(T, T, r, 4, 2)
    m = (((xx - 15.5) / 12) ** 2 + ((yy - 16) / 9) ** 2 + (n - 0.5) * 0.8) < 1
    R.paint(img, m, 0.25 + (1 - yy / 32.0) * 0.25, "blue", 0.8)
    light, dark = R.edges(m)
    flat(img, dark, "blue", 4)
    flat(img, light, "stone", 1)
    for x, y in ((10, 12), (11, 12), (19, 18), (20, 14)):
        if m[y, x]:
            R.put(img, x, y, R.ramp_colour("blue", 6))
    return img


def drain():
    img = R.blank(T, T)
    yy, xx = yx()
    disc = R.ellipse_mask(T, T, (7, 7, 24, 24))
    solid(img, disc, "iron", 0.45)
    hole = R.ellipse_mask(T, T, (9, 9, 22, 22))
    flat(img, hole, "stone", 0)
    slots = hole & (((xx - 9) % 3) != 0)
    bars = hole & ~slots
    solid(img, bars, "iron", 0.55, bevel=0.5)
    cast_shadow(img, disc, 1, 1)
    return img


def moss_tufts(seed):
    img = R.blank(T, T)
    r = R.rng(seed)
    for _ in range(7):
        x, y = int(r.integers(3, 28)), int(r.integers(3, 28))
        s = int(r.integers(2, 5))
        m = R.ellipse_mask(T, T, (x - s, y - s + 1, x + s, y + s - 1)) & (R.bayer(T, T) < 0.8)
        solid(img, m & (img[:, :, 3] == 0), "moss", 0.5, bevel=0.8, noise=(R.fbm(T, T, r, 8, 1) - 0.5) * 0.4)
    return img


def floor_arrow():
    """Painted arrow pointing to the top of the picture (north for the decal direction North)."""
    img = R.blank(T, T)
    m = R.poly_mask(T, T, [(16, 4), (25, 14), (19, 14), (19, 27), (12, 27), (12, 14), (6, 14)])
    worn = R.fbm(T, T, R.rng(62), 8, 2) < 0.62
    flat(img, m & worn, "gold", 4)
    flat(img, m & ~worn, "gold", 2)
    return img


def rubble(seed):
    img = R.blank(T, T)
    r = R.rng(seed)
    for _ in range(9):
        x, y = int(r.integers(3, 28)), int(r.integers(3, 28))
        s = int(r.integers(1, 4))
        m = R.ellipse_mask(T, T, (x, y, x + s + 1, y + s))
        solid(img, m & (img[:, :, 3] == 0), "stone", 0.55 + r.random() * 0.2)
        cast_shadow(img, m, 1, 1)
    bone = R.line_mask(T, T, [(8, 22), (17, 19)], 2)
    solid(img, bone, "bone", 0.7, bevel=0.6)
    for ex, ey in ((7, 21), (7, 23), (17, 18), (18, 20)):
        R.put(img, ex, ey, R.ramp_colour("bone", 4))
    return img


def rug():
    """Rug with a magenta field (to replace) and a golden border."""
    img = R.blank(T, T)
    yy, xx = yx()
    body = R.rect_mask(T, T, 5, 3, 26, 28)
    marker(img, body, MARKER_MAGENTA)
    border = body & ~R.rect_mask(T, T, 7, 5, 24, 26)
    flat(img, border, "gold", 3)
    flat(img, border & ((xx + yy) % 4 == 0), "gold", 1)
    diamond = body & (np.abs(xx - 15.5) + np.abs(yy - 15.5) < 7) & ~(np.abs(xx - 15.5) + np.abs(yy - 15.5) < 5)
    flat(img, diamond, "gold", 4)
    fringe = (((yy == 1) | (yy == 2) | (yy == 29) | (yy == 30)) & (xx >= 5) & (xx <= 26) & (xx % 2 == 1))
    flat(img, fringe, "bone", 3)
    return img


def compass():
    """Start mark: a worn compass star inlaid in the floor, north at the top of the picture."""
    img = R.blank(T, T)
    yy, xx = yx()
    c = 15.5
    ring = (np.hypot(xx - c, yy - c) >= 11) & (np.hypot(xx - c, yy - c) < 12.3)
    flat(img, ring, "gold", 2)
    for a, lv in ((0, 4), (90, 3), (180, 3), (270, 3)):
        t = np.radians(a - 90)
        tipx, tipy = c + np.cos(t) * 11, c + np.sin(t) * 11
        lx, ly = c + np.cos(t + 1.571) * 3, c + np.sin(t + 1.571) * 3
        rx, ry = c - np.cos(t + 1.571) * 3, c - np.sin(t + 1.571) * 3
        left = R.poly_mask(T, T, [(tipx, tipy), (lx, ly), (c, c)])
        right = R.poly_mask(T, T, [(tipx, tipy), (rx, ry), (c, c)])
        flat(img, left, "gold", lv + 1 if a == 0 else lv)
        flat(img, right & ~left, "gold", lv - 1)
    north = R.poly_mask(T, T, [(c, 1), (c + 2, 4), (c - 2, 4)])
    flat(img, north, "brick", 4)
    return img


def scorch(seed):
    img = R.blank(T, T)
    r = R.rng(seed)
    yy, xx = yx()
    n = R.fbm(T, T, r, 4, 2)
    d = np.hypot(xx - 15.5, yy - 15.5) / 13 + (n - 0.5) * 0.5
    m = (d < 0.65) | ((d < 1) & (R.bayer(T, T) < (1.0 - d) * 2.2))
    flat(img, m, "stone", 1)
    flat(img, m & (d < 0.5), "stone", 0)
    flat(img, (d < 0.3) & (R.bayer(T, T) < 0.25), "brick", 1)
    return img


def leaves(seed):
    img = R.blank(T, T)
    r = R.rng(seed)
    for _ in range(12):
        x, y = int(r.integers(2, 29)), int(r.integers(2, 29))
        ramp = ["wood", "brick", "moss", "sand"][r.integers(4)]
        leaf = R.rect_mask(T, T, x, y, x + 1, y) | R.rect_mask(T, T, x + 1, y + 1, x + 2, y + 1)
        flat(img, leaf & (img[:, :, 3] == 0), ramp, 4)
        R.put(img, x, y, R.ramp_colour(ramp, 5))
    return img


def floor_decals():
    return [
        (R.blank(T, T), "empty (decal 0 = none)"),
        (goal_rune(), "GOAL marker: rune circle; strokes in 0,255,255 to replace with a glowing green (e.g. 90,230,150)"),
        (floor_cracks(501), "cracks"),
        (puddle(), "puddle"),
        (drain(), "round drain"),
        (moss_tufts(502), "moss tufts"),
        (floor_arrow(), "painted arrow pointing to the picture's top (turned by the decal direction)"),
        (rubble(503), "rubble and a bone"),
        (rug(), "rug; field in 255,0,255 to replace"),
        (compass(), "start mark: compass star, north at the picture's top"),
        (scorch(504), "scorch mark"),
        (leaves(505), "fallen leaves"),
    ]


# ---------------------------------------------------------------- ceiling decals

def hanging_lamp():
    """Seen from below: an iron ring lamp on chains with a flame in the middle."""
    img = R.blank(T, T)
    ring = R.ellipse_mask(T, T, (6, 6, 25, 25)) & ~R.ellipse_mask(T, T, (9, 9, 22, 22))
    solid(img, ring, "iron", 0.5)
    for x, y in ((6, 15), (25, 15), (15, 6), (15, 25)):
        flat(img, R.rect_mask(T, T, x - 1, y - 1, x + 1, y + 1), "iron", 5)
    bowl = R.ellipse_mask(T, T, (12, 12, 19, 19))
    flat(img, bowl, "fire", 2)
    flat(img, R.ellipse_mask(T, T, (13, 13, 18, 18)), "fire", 4)
    flat(img, R.ellipse_mask(T, T, (14, 14, 17, 17)), "fire", 5)
    R.glow(img, bowl, "fire", 5, levels=(1, 2), density=0.4)
    return img


def roots(seed):
    img = R.blank(T, T)
    r = R.rng(seed)
    for _ in range(5):
        x, y = float(r.integers(0, T)), float(r.integers(0, T))
        ang = r.random() * 6.28
        for _ in range(int(r.integers(8, 16))):
            R.put(img, int(x) % T, int(y) % T, R.ramp_colour("wood", 2))
            R.put(img, (int(x) + 1) % T, int(y) % T, R.ramp_colour("wood", 4))
            ang += (r.random() - 0.5) * 0.9
            x += np.cos(ang)
            y += np.sin(ang)
    return img


def skylight():
    img = R.blank(T, T)
    yy, xx = yx()
    frame = R.rect_mask(T, T, 5, 5, 26, 26)
    solid(img, frame, "stone", 0.55)
    hole = R.rect_mask(T, T, 8, 8, 23, 23)
    R.paint(img, hole, 0.55 + (1 - yy / 32.0) * 0.3, "bone", 0.8)
    bars = hole & (((xx - 8) % 5 == 2) | ((yy - 8) % 5 == 2))
    solid(img, bars, "iron", 0.4, bevel=0.4)
    return img


def crystals():
    """Cluster of crystals growing from the rock; cyan, meant for a glowing replacement."""
    img = R.blank(T, T)
    yy, xx = yx()
    for (x0, y0, x1, y1) in ((10, 9, 15, 18), (16, 12, 21, 22), (12, 18, 17, 25), (18, 6, 22, 12)):
        m = R.poly_mask(T, T, [((x0 + x1) / 2, y0), (x1, (y0 + y1) / 2), ((x0 + x1) / 2, y1), (x0, (y0 + y1) / 2)])
        marker(img, m, MARKER_CYAN)
        flat(img, m & (xx > (x0 + x1) / 2) & (yy > (y0 + y1) / 2), "blue", 4)
    R.glow(img, img[:, :, 3] > 0, "blue", 4, levels=(2, 3), density=0.4)
    return img


def stains(seed):
    img = R.blank(T, T)
    r = R.rng(seed)
    yy, xx = yx()
    n = R.fbm(T, T, r, 4, 3)
    m = (n > 0.58) & (R.bayer(T, T) < 0.75)
    flat(img, m, "moss", 0)
    flat(img, m & (n > 0.66), "stone", 0)
    return img


def ceiling_decals():
    return [
        (R.blank(T, T), "empty (decal 0 = none)"),
        (hanging_lamp(), "ring lamp on chains with a flame"),
        (floor_cracks(601), "cracks"),
        (cobweb(), "cobweb in a corner"),
        (roots(602), "roots growing through"),
        (skylight(), "barred skylight"),
        (crystals(), "crystal cluster; 0,255,255 to replace (glowing)"),
        (stains(603), "damp stains"),
    ]
