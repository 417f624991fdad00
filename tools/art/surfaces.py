"""Seamless world textures: walls (with the pushable block and the block on a goal), low-wall tops, floors, ceilings.

Every texture wraps around both edges: masonry layouts, Voronoi stones and noise are all periodic.
"""
import numpy as np

import raster as R

T = 32  # edge of one world texture tile


# ---------------------------------------------------------------- layouts

def masonry(rows, w=T):
    """Label map of a running-bond wall. rows: list of (height, brick width, offset). Mortar is -1.

    The bottom row and the right column of every brick are mortar, so bricks meet across the wrap.
    """
    h = sum(r[0] for r in rows)
    labels = np.full((h, w), -1, dtype=int)
    y, lab = 0, 0
    for rh, bw, off in rows:
        widths = bw if isinstance(bw, (list, tuple)) else [bw] * (w // bw)
        x = off
        for width in widths:
            for dx in range(width - 1):
                labels[y:y + rh - 1, (x + dx) % w] = lab
            x += width
            lab += 1
        y += rh
    return labels


def voronoi(w, h, pts, jitter=None):
    """Periodic Voronoi: nearest label, nearest and second-nearest distance."""
    yy, xx = np.mgrid[0:h, 0:w].astype(float)
    if jitter is not None:
        xx = xx + jitter[0]
        yy = yy + jitter[1]
    ds = []
    for px, py in pts:
        dx = np.abs(xx - px)
        dx = np.minimum(dx, w - dx)
        dy = np.abs(yy - py)
        dy = np.minimum(dy, h - dy)
        ds.append(np.hypot(dx, dy))
    ds = np.stack(ds)
    order = np.argsort(ds, axis=0)
    lab = order[0]
    d1 = np.take_along_axis(ds, order[0:1], 0)[0]
    d2 = np.take_along_axis(ds, order[1:2], 0)[0]
    return lab, d1, d2


def jittered_points(n_x, n_y, w, h, r, amount=0.35):
    pts = []
    for j in range(n_y):
        for i in range(n_x):
            px = (i + 0.5 + (r.random() - 0.5) * 2 * amount) * w / n_x
            py = (j + 0.5 + (r.random() - 0.5) * 2 * amount) * h / n_y
            pts.append((px % w, py % h))
    return pts


def stone_shading(labels, r, base=0.5, spread=0.14, grain=0.16, bevel=0.17, noise=None):
    """Per-stone base shade, grain noise and a top-left bevel; mortar (-1) is handled by the caller."""
    h, w = labels.shape
    n = labels.max() + 1
    bases = base + (r.random(n) - 0.5) * 2 * spread
    shade = np.where(labels >= 0, bases[np.maximum(labels, 0)], 0.0)
    if noise is None:
        noise = R.fbm(w, h, r, base=4, octaves=3)
    shade = shade + (noise - 0.5) * grain * 2
    lab_m = np.where(labels >= 0, labels, -1)
    up = (np.roll(lab_m, 1, 0) != lab_m)
    left = (np.roll(lab_m, 1, 1) != lab_m)
    down = (np.roll(lab_m, -1, 0) != lab_m)
    right = (np.roll(lab_m, -1, 1) != lab_m)
    shade = shade + bevel * (up | left) - bevel * (down | right)
    return shade


def speckle(shade, mask, r, amount, delta):
    """Random pits (dark) or grains (light) inside a region."""
    pick = (r.random(shade.shape) < amount) & mask
    shade = shade.copy()
    shade[pick] += delta
    return shade


def crack(img, r, start, steps, ramp="stone", dark=0, light=None, wrap=True, dirs=None):
    """A jagged one-pixel crack by random walk, with a lit lower rim."""
    h, w = img.shape[:2]
    x, y = start
    dirs = dirs or [(1, 1), (1, 0), (0, 1), (1, 1), (-1, 1)]
    cols = R.RAMPS[ramp]
    for _ in range(steps):
        xx, yy = x % w, y % h
        img[yy, xx, :3] = cols[dark]
        img[yy, xx, 3] = 255
        if light is not None:
            ly = (y + 1) % h
            if tuple(img[ly, xx, :3]) != tuple(cols[dark]):
                img[ly, xx, :3] = cols[light]
        dx, dy = dirs[r.integers(len(dirs))]
        x += dx
        y += dy
        if not wrap and not (0 <= x < w and 0 <= y < h):
            break
    return img


def finish(shade_map, w=T, h=T):
    img = R.blank(w, h)
    for mask, shade, ramp, dither in shade_map:
        R.paint(img, mask, shade, ramp, dither)
    return img


# ---------------------------------------------------------------- walls

def wall_brick(seed, ramp="stone", base=0.52, moss=0.0, cracks=0):
    r = R.rng(seed)
    labels = masonry([(8, 16, 0), (8, 16, 8), (8, 16, 3), (8, 16, 11)])
    mortar = labels < 0
    shade = stone_shading(labels, r, base=base)
    shade = speckle(shade, ~mortar, r, 0.04, -0.18)
    mortar_shade = 0.12 + R.fbm(T, T, r, 8, 2) * 0.12
    img = finish([(~mortar, shade, ramp, 0.55), (mortar, mortar_shade, ramp, 0.4)])
    for _ in range(cracks):
        crack(img, r, (int(r.integers(T)), int(r.integers(T))), int(r.integers(6, 12)), ramp, 1, None)
    if moss > 0:
        add_moss(img, r, moss, mortar)
    return img


def add_moss(img, r, amount, mortar=None, bottom_bias=True):
    h, w = img.shape[:2]
    n = R.fbm(w, h, r, base=4, octaves=3)
    yy = np.mgrid[0:h, 0:w][0] / h
    field = n + (yy * 0.35 if bottom_bias else 0)
    if mortar is not None:
        field = field + mortar * 0.12
    m = field > (1.15 - amount)
    fine = R.fbm(w, h, r, base=8, octaves=2)
    shade = 0.25 + fine * 0.6 + (field - (1.15 - amount)) * 0.8
    light, dark = R.edges(m, wrap=True)
    shade = shade + light * 0.2 - dark * 0.15
    R.paint(img, m, shade, "moss", 0.6)
    return img


def wall_rough(seed):
    r = R.rng(seed)
    pts = jittered_points(3, 4, T, T, r, 0.3)
    lab, d1, d2 = voronoi(T, T, pts)
    gap = (d2 - d1) < 1.3
    labels = np.where(gap, -1, lab)
    shade = stone_shading(labels, r, base=0.48, spread=0.12, bevel=0.15)
    shade = shade + np.clip(1.0 - d1 / 7.0, 0, 1) * 0.08
    shade = speckle(shade, ~gap, r, 0.05, -0.15)
    return finish([(~gap, shade, "stone", 0.6), (gap, 0.08 + R.fbm(T, T, r, 8, 1) * 0.1, "stone", 0.3)])


def wall_ashlar(seed, ramp, base=0.5):
    """Large dressed blocks: two courses of 16 px."""
    r = R.rng(seed)
    labels = masonry([(16, [20, 12], 2), (16, [12, 20], 10)])
    mortar = labels < 0
    shade = stone_shading(labels, r, base=base, spread=0.08, grain=0.12, bevel=0.16)
    # an inner chisel line inside each block gives the dressed look
    inner_up = (np.roll(labels, 2, 0) != labels) & ~(np.roll(labels, 1, 0) != labels)
    shade = shade - 0.05 * (inner_up & ~mortar)
    shade = speckle(shade, ~mortar, r, 0.03, -0.2)
    img = finish([(~mortar, shade, ramp, 0.55), (mortar, 0.1, ramp, 0.0)])
    return img


def wall_wood(seed):
    r = R.rng(seed)
    img = R.blank(T, T)
    plank_w = 8
    yy, xx = np.mgrid[0:T, 0:T]
    grain = R.value_noise(T, T, 4, 2, r)
    streak = R.value_noise(T, T, 16, 2, r)
    for p in range(T // plank_w):
        x0 = p * plank_w
        m = (xx >= x0) & (xx < x0 + plank_w - 1)
        base = 0.45 + (r.random() - 0.5) * 0.2
        shade = base + (grain - 0.5) * 0.25 + (streak - 0.5) * 0.35
        shade = shade + 0.15 * (xx == x0) - 0.15 * (xx == x0 + plank_w - 2)
        R.paint(img, m, shade, "wood", 0.7)
        gap = xx == x0 + plank_w - 1
        R.paint(img, gap, 0.05, "wood", 0)
    # horizontal rails with nails top and bottom
    for y0 in (3, 25):
        rail = (yy >= y0) & (yy < y0 + 4)
        sh = 0.5 + (R.value_noise(T, T, 8, 1, r) - 0.5) * 0.2 + 0.18 * (yy == y0) - 0.2 * (yy == y0 + 3)
        R.paint(img, rail, sh, "wood", 0.5)
        for nx in range(3, T, 8):
            R.put(img, nx, y0 + 1, R.ramp_colour("iron", 5))
            R.put(img, nx + 1, y0 + 2, R.ramp_colour("iron", 1))
    return img


def wall_small_brick(seed):
    r = R.rng(seed)
    rows = []
    for i in range(8):
        rows.append((4, 8, (i % 2) * 4 + (i // 2) % 2))
    labels = masonry(rows)
    mortar = labels < 0
    shade = stone_shading(labels, r, base=0.5, spread=0.16, grain=0.1, bevel=0.12)
    img = finish([(~mortar, shade, "brick", 0.5), (mortar, 0.3 + R.fbm(T, T, r, 8, 1) * 0.2, "stone", 0.4)])
    return img


def wall_runes(seed):
    """Brick wall with a carved band of glyphs at eye height."""
    img = wall_brick(seed, base=0.5)
    r = R.rng(seed + 1)
    band = np.zeros((T, T), dtype=bool)
    band[12:21, :] = True
    shade = 0.55 + (R.fbm(T, T, r, 8, 2) - 0.5) * 0.15
    yy = np.mgrid[0:T, 0:T][0]
    shade = shade + 0.18 * (yy == 12) - 0.22 * (yy == 20)
    R.paint(img, band, shade, "sand", 0.5)
    glyphs = [[(0, 0), (0, 1), (0, 2), (0, 3), (1, 0), (2, 1)], [(0, 3), (1, 2), (1, 1), (2, 0), (1, 3), (2, 3)],
              [(1, 0), (0, 1), (2, 1), (1, 2), (1, 3)], [(0, 0), (2, 0), (1, 1), (1, 2), (0, 3), (2, 3)]]
    for i, g in enumerate(glyphs):
        gx = 2 + i * 8
        for px, py in g:
            R.put(img, gx + px, 14 + py, R.ramp_colour("sand", 0))
            R.put(img, gx + px + 1, 14 + py + 1, R.ramp_colour("sand", 5))
    return img


def wall_door(seed):
    """A sealed iron-bound door set in brick: decoration, never opens."""
    img = wall_brick(seed, base=0.48)
    r = R.rng(seed + 7)
    yy, xx = np.mgrid[0:T, 0:T]
    arch = ((xx - 15.5) ** 2 / 11.5 ** 2 + (yy - 12) ** 2 / 10 ** 2 <= 1) | ((xx >= 4) & (xx <= 27) & (yy >= 12))
    frame = arch & ~(((xx - 15.5) ** 2 / 9.5 ** 2 + (yy - 12) ** 2 / 8 ** 2 <= 1) | ((xx >= 6) & (xx <= 25) & (yy >= 12)))
    door = arch & ~frame
    R.paint(img, frame, 0.62 + (R.fbm(T, T, r, 8, 1) - 0.5) * 0.2, "stone", 0.5)
    fl, fd = R.edges(frame)
    R.paint(img, fl, 0.85, "stone", 0)
    R.paint(img, fd & ~fl, 0.3, "stone", 0)
    grain = R.value_noise(T, T, 8, 2, r)
    sh = 0.4 + (grain - 0.5) * 0.3 - 0.2 * ((xx - 6) % 5 == 4)
    R.paint(img, door, sh, "wood", 0.6)
    for by in (14, 24):
        band = door & (yy >= by) & (yy < by + 2)
        R.paint(img, band, np.where(yy == by, 0.7, 0.35), "iron", 0)
    for nx, ny in ((8, 14), (23, 14), (8, 24), (23, 24)):
        R.put(img, nx, ny, R.ramp_colour("iron", 6))
    ring = R.ellipse_mask(T, T, (18, 17, 22, 21)) & ~R.ellipse_mask(T, T, (19, 18, 21, 20))
    R.paint(img, ring, 0.8, "gold", 0)
    return img


# ---------------------------------------------------------------- the pushable block

def crate_face(seed, on_goal=False):
    """Heavy iron-bound crate face: reads as an object (dark gap all round), boards, cross brace, brackets."""
    r = R.rng(seed)
    img = R.blank(T, T)
    yy, xx = np.mgrid[0:T, 0:T]
    grain = R.value_noise(T, T, 3, 12, r)
    fine = R.value_noise(T, T, 8, 32, r)
    # vertical boards inside the frame
    inner = (xx >= 4) & (xx <= 27) & (yy >= 4) & (yy <= 27)
    sh = 0.55 + (grain - 0.5) * 0.3 + (fine - 0.5) * 0.15
    sh = sh - 0.3 * ((xx - 4) % 6 == 5) + 0.08 * ((xx - 4) % 6 == 0)
    R.paint(img, inner, sh, "wood", 0.6)
    # diagonal brace from bottom-left to top-right
    d = (xx + yy) - 31
    brace = inner & (np.abs(d) <= 2)
    bsh = 0.72 + (grain - 0.5) * 0.2 + 0.12 * (d == -2) - 0.25 * (d == 2)
    R.paint(img, brace, bsh, "wood", 0.4)
    edge_dark = inner & (d == 3)
    R.paint(img, edge_dark, 0.15, "wood", 0)
    # outer frame boards
    frame = ((xx <= 3) | (xx >= 28) | (yy <= 3) | (yy >= 28))
    fsh = 0.7 + (grain.T - 0.5) * 0.25
    fsh = fsh + 0.2 * ((yy == 0) | (xx == 0)) - 0.25 * ((yy == 31) | (xx == 31))
    fsh = fsh + 0.1 * (((yy == 1) & (xx > 0) & (xx < 31)) | ((xx == 1) & (yy > 0) & (yy < 31)))
    fsh = fsh - 0.22 * (((yy == 3) & (xx > 3) & (xx < 28)) | ((xx == 3) & (yy > 3) & (yy < 28)))
    fsh = fsh + 0.18 * (((yy == 28) & (xx > 3) & (xx < 28)) | ((xx == 28) & (yy > 3) & (yy < 28)))
    R.paint(img, frame, fsh, "wood", 0.4)
    # mitred frame corners: a dark joint line
    joint = frame & ((xx == yy) | (xx + yy == 31))
    R.paint(img, joint & (xx > 0) & (xx < 31), 0.2, "wood", 0)
    # iron corner brackets, light so the goal tint still reads on them
    metal = "gold" if on_goal else "iron"
    for cx, cy, sx, sy in ((0, 0, 1, 1), (31, 0, -1, 1), (0, 31, 1, -1), (31, 31, -1, -1)):
        for i in range(8):
            for j in range(8):
                if i < 3 or j < 3:
                    if i + j <= 9:
                        x, y = cx + sx * i, cy + sy * j
                        lit = (sx > 0 and i == 0) or (sy > 0 and j == 0)
                        dim = (sx < 0 and i == 0) or (sy < 0 and j == 0)
                        level = 5 if lit else (2 if dim else 4)
                        R.put(img, x, y, R.ramp_colour(metal, level))
        # rivets
        R.put(img, cx + sx * 1, cy + sy * 1, R.ramp_colour(metal, 6))
        R.put(img, cx + sx * 5, cy + sy * 1, R.ramp_colour(metal, 6))
        R.put(img, cx + sx * 1, cy + sy * 5, R.ramp_colour(metal, 6))
    # a dark seam all round so the block reads as an object standing in front of any wall
    edge = (xx == 0) | (yy == 0) | (xx == 31) | (yy == 31)
    img[edge, :3] = R.ramp_colour("wood", 0)
    if on_goal:
        # emerald rune plate burning in the middle of the brace
        plate = R.ellipse_mask(T, T, (10, 10, 21, 21))
        R.paint(img, plate, 0.25, "goal", 0)
        ring = plate & ~R.ellipse_mask(T, T, (11, 11, 20, 20))
        R.paint(img, ring, 0.75, "gold", 0)
        rune = R.line_mask(T, T, [(15, 12), (15, 19)]) | R.line_mask(T, T, [(12, 15), (19, 15)]) | \
            R.line_mask(T, T, [(13, 13), (18, 18)]) | R.line_mask(T, T, [(13, 18), (18, 13)])
        rune &= R.ellipse_mask(T, T, (12, 12, 19, 19))
        R.paint(img, rune, 0.8, "goal", 0)
        core = R.ellipse_mask(T, T, (14, 14, 17, 17))
        R.paint(img, core, 1.0, "goal", 0)
        # gold inlay along the frame
        trim = ((xx == 2) | (xx == 29) | (yy == 2) | (yy == 29)) & (xx >= 2) & (xx <= 29) & (yy >= 2) & (yy <= 29)
        trim &= ~((xx < 8) & (yy < 8)) & ~((xx > 23) & (yy < 8)) & ~((xx < 8) & (yy > 23)) & ~((xx > 23) & (yy > 23))
        R.paint(img, trim, 0.8, "gold", 0)
    return img


# ---------------------------------------------------------------- low-wall tops

def top_capstone(seed, ramp="stone"):
    r = R.rng(seed)
    labels = masonry([(16, 16, 0), (16, 16, 8)])
    mortar = labels < 0
    shade = stone_shading(labels, r, base=0.62, spread=0.06, grain=0.12, bevel=0.14)
    shade = speckle(shade, ~mortar, r, 0.04, -0.2)
    return finish([(~mortar, shade, ramp, 0.55), (mortar, 0.15, ramp, 0)])


def top_mossy(seed):
    img = top_capstone(seed)
    add_moss(img, R.rng(seed + 3), 0.45, bottom_bias=False)
    return img


# ---------------------------------------------------------------- floors

def floor_dungeon(seed):
    """Irregular worn flagstones, the default floor."""
    r = R.rng(seed)
    pts = jittered_points(3, 3, T, T, r, 0.3)
    warp = (R.fbm(T, T, r, 4, 2) - 0.5) * 3, (R.fbm(T, T, r, 4, 2) - 0.5) * 3
    lab, d1, d2 = voronoi(T, T, pts, warp)
    gap = (d2 - d1) < 1.2
    labels = np.where(gap, -1, lab)
    shade = stone_shading(labels, r, base=0.42, spread=0.1, bevel=0.13)
    shade = speckle(shade, ~gap, r, 0.05, -0.15)
    shade = speckle(shade, ~gap, r, 0.02, 0.12)
    return finish([(~gap, shade, "stone", 0.6), (gap, 0.06, "stone", 0)])


def floor_flagstones(seed, ramp="stone", base=0.5):
    r = R.rng(seed)
    labels = masonry([(16, 16, 0), (16, [10, 16, 6], 5)])
    mortar = labels < 0
    shade = stone_shading(labels, r, base=base, spread=0.1, grain=0.14, bevel=0.15)
    shade = speckle(shade, ~mortar, r, 0.05, -0.18)
    img = finish([(~mortar, shade, ramp, 0.55), (mortar, 0.12, ramp, 0)])
    crack(img, r, (int(r.integers(T)), int(r.integers(T))), 7, ramp, 1)
    return img


def floor_cobbles(seed):
    r = R.rng(seed)
    pts = jittered_points(5, 5, T, T, r, 0.28)
    lab, d1, d2 = voronoi(T, T, pts)
    gap = (d2 - d1) < 1.1
    h, w = T, T
    yy, xx = np.mgrid[0:h, 0:w].astype(float)
    # dome light from the top-left: compare each pixel with its stone's centre
    cx = np.array([p[0] for p in pts])[lab]
    cy = np.array([p[1] for p in pts])[lab]
    dx = xx - cx
    dx = (dx + w / 2) % w - w / 2
    dy = yy - cy
    dy = (dy + h / 2) % h - h / 2
    base = 0.45 + (r.random(len(pts)) - 0.5) * 0.25
    shade = base[lab] - (dx + dy) * 0.045 - d1 * 0.025
    shade = shade + (R.fbm(w, h, r, 8, 2) - 0.5) * 0.15
    return finish([(~gap, shade, "stone", 0.5), (gap, 0.05 + R.fbm(w, h, r, 8, 1) * 0.1, "sand", 0.3)])


def floor_planks(seed):
    r = R.rng(seed)
    img = R.blank(T, T)
    yy, xx = np.mgrid[0:T, 0:T]
    streak = R.value_noise(T, T, 2, 16, r)
    knots = R.value_noise(T, T, 8, 8, r)
    rows = [(0, 11), (8, 27), (16, 5), (24, 19)]
    for y0, joint in rows:
        m = (yy >= y0) & (yy < y0 + 7)
        base = 0.45 + (r.random() - 0.5) * 0.16
        sh = base + (streak - 0.5) * 0.4 + (knots > 0.8) * -0.2
        sh = sh + 0.16 * (yy == y0) - 0.18 * (yy == y0 + 6)
        # shift shading across the butt joint so the two boards differ
        sh = sh + 0.08 * (((xx - joint) % T) < 16)
        R.paint(img, m, sh, "wood", 0.6)
        R.paint(img, (yy == y0 + 7), 0.03, "wood", 0)
        jm = m & (xx == joint)
        R.paint(img, jm, 0.05, "wood", 0)
        for nx in (joint - 2, joint + 2):
            R.put(img, nx % T, y0 + 2, R.ramp_colour("iron", 4))
            R.put(img, nx % T, y0 + 4, R.ramp_colour("iron", 4))
    return img


def floor_grate(seed):
    r = R.rng(seed)
    img = R.blank(T, T)
    yy, xx = np.mgrid[0:T, 0:T]
    pit = R.fbm(T, T, r, 4, 2)
    R.paint(img, np.ones((T, T), bool), 0.05 + pit * 0.15, "stone", 0.5)
    bars_v = ((xx % 8) >= 6)
    bars_h = ((yy % 8) >= 6)
    bars = bars_v | bars_h
    sh = np.where(bars_v & ~bars_h, np.where(xx % 8 == 6, 0.7, 0.4), 0.0)
    sh = np.where(bars_h & ~bars_v, np.where(yy % 8 == 6, 0.75, 0.42), sh)
    sh = np.where(bars_h & bars_v, 0.6, sh)
    sh = sh + (R.fbm(T, T, r, 8, 2) - 0.5) * 0.2
    R.paint(img, bars, sh, "iron", 0.5)
    # rust blooms
    rust = bars & (R.fbm(T, T, r, 8, 2) > 0.68)
    R.paint(img, rust, 0.4 + R.fbm(T, T, r, 8, 1) * 0.3, "brick", 0.5)
    # shadow of the bars on the pit floor (down-right)
    shadow = ~bars & (R.shift(bars, 1, 1, wrap=True))
    R.paint(img, shadow, 0.0, "stone", 0)
    return img


def floor_dirt(seed):
    r = R.rng(seed)
    n = R.fbm(T, T, r, 4, 3)
    img = finish([(np.ones((T, T), bool), 0.25 + n * 0.5, "sand", 0.8)])
    for _ in range(10):
        x, y = int(r.integers(T)), int(r.integers(T))
        size = int(r.integers(1, 3))
        m = R.ellipse_mask(T, T, (x, y, x + size, y + size))
        R.paint(img, m, 0.55 + r.random() * 0.2, "stone", 0)
        R.put(img, x, y, R.ramp_colour("stone", 7))
        R.put(img, (x + size + 1) % T, (y + size + 1) % T, R.ramp_colour("sand", 0))
    return img


def floor_mossy(seed):
    img = floor_flagstones(seed, base=0.46)
    add_moss(img, R.rng(seed + 5), 0.36, bottom_bias=False)
    return img


def floor_checker(seed):
    r = R.rng(seed)
    yy, xx = np.mgrid[0:T, 0:T]
    light = ((xx // 16) + (yy // 16)) % 2 == 0
    vein = R.fbm(T, T, r, 4, 3)
    veins = np.abs(vein - 0.5) < 0.03
    cell = (xx % 16 == 15) | (yy % 16 == 15)
    local_x, local_y = xx % 16, yy % 16
    bev = 0.12 * ((local_x == 0) | (local_y == 0)) - 0.12 * ((local_x == 14) | (local_y == 14))
    img = R.blank(T, T)
    R.paint(img, light & ~cell, 0.7 + (vein - 0.5) * 0.2 + bev - veins * 0.25, "bone", 0.5)
    R.paint(img, ~light & ~cell, 0.3 + (vein - 0.5) * 0.2 + bev + veins * 0.2, "stone", 0.5)
    R.paint(img, cell, 0.1, "stone", 0)
    return img


def floor_blue_tiles(seed):
    r = R.rng(seed)
    labels = masonry([(8, 8, 0)] * 4)
    mortar = labels < 0
    shade = stone_shading(labels, r, base=0.45, spread=0.12, grain=0.1, bevel=0.16)
    return finish([(~mortar, shade, "blue", 0.5), (mortar, 0.12, "stone", 0)])


def floor_basketweave(seed):
    """Red bricks in a basket weave: 8 px squares holding two bricks, turned every other square."""
    r = R.rng(seed)
    yy, xx = np.mgrid[0:T, 0:T]
    cell = (yy // 8) * 4 + (xx // 8)
    horizontal = ((xx // 8) + (yy // 8)) % 2 == 0
    half = np.where(horizontal, (yy % 8) // 4, (xx % 8) // 4)
    labels = cell * 2 + half
    mortar = np.where(horizontal, (yy % 4 == 3) | (xx % 8 == 7), (xx % 4 == 3) | (yy % 8 == 7))
    labels = np.where(mortar, -1, labels)
    shade = stone_shading(labels, r, base=0.45, spread=0.14, grain=0.1, bevel=0.12)
    return finish([(~mortar, shade, "brick", 0.5), (mortar, 0.22, "stone", 0)])


def floor_gravel(seed):
    r = R.rng(seed)
    img = finish([(np.ones((T, T), bool), 0.2 + R.fbm(T, T, r, 8, 2) * 0.25, "stone", 0.8)])
    for _ in range(60):
        x, y = int(r.integers(T)), int(r.integers(T))
        lv = int(r.integers(3, 7))
        R.put(img, x, y, R.ramp_colour("stone", lv))
        R.put(img, (x + 1) % T, (y + 1) % T, R.ramp_colour("stone", 1))
    return img


def floor_slate(seed):
    r = R.rng(seed)
    labels = masonry([(16, [24, 8], 3), (16, [12, 20], 15)])
    mortar = labels < 0
    shade = stone_shading(labels, r, base=0.3, spread=0.08, grain=0.1, bevel=0.12)
    streak = R.value_noise(T, T, 2, 16, r)
    shade = shade + (streak - 0.5) * 0.15
    return finish([(~mortar, shade, "blue", 0.5), (mortar, 0.05, "stone", 0)])


# ---------------------------------------------------------------- ceilings

def ceiling_slabs(seed):
    r = R.rng(seed)
    labels = masonry([(16, [16, 16], 0), (16, [16, 16], 0)])
    mortar = labels < 0
    shade = stone_shading(labels, r, base=0.36, spread=0.06, grain=0.16, bevel=0.1)
    shade = speckle(shade, ~mortar, r, 0.05, -0.12)
    img = finish([(~mortar, shade, "stone", 0.6), (mortar, 0.08, "stone", 0)])
    crack(img, r, (int(r.integers(T)), int(r.integers(T))), 9, "stone", 1)
    return img


def ceiling_beams(seed):
    r = R.rng(seed)
    img = R.blank(T, T)
    yy, xx = np.mgrid[0:T, 0:T]
    grain = R.value_noise(T, T, 16, 2, r)
    boards = np.ones((T, T), bool)
    sh = 0.28 + (grain - 0.5) * 0.25 - 0.2 * (xx % 8 == 7)
    R.paint(img, boards, sh, "wood", 0.6)
    beam = (yy >= 12) & (yy < 20)
    bg = R.value_noise(T, T, 2, 16, r)
    bsh = 0.5 + (bg.T - 0.5) * 0.3 + 0.2 * (yy == 12) - 0.25 * (yy == 19)
    R.paint(img, beam, bsh, "wood", 0.5)
    R.paint(img, (yy == 20), 0.04, "wood", 0)
    for nx in (4, 20):
        R.put(img, nx, 15, R.ramp_colour("iron", 5))
        R.put(img, nx + 1, 16, R.ramp_colour("iron", 1))
    return img


def ceiling_rock(seed):
    r = R.rng(seed)
    pts = jittered_points(4, 4, T, T, r, 0.4)
    lab, d1, d2 = voronoi(T, T, pts)
    ridge = (d2 - d1) < 1.5
    n = R.fbm(T, T, r, 4, 3)
    shade = 0.3 + (n - 0.5) * 0.3 + np.clip(d1 / 10, 0, 0.2) * -1 + ridge * 0.18
    return finish([(np.ones((T, T), bool), shade, "stone", 0.7)])


def ceiling_vault(seed):
    r = R.rng(seed)
    labels = masonry([(8, 16, 0), (8, 16, 8), (8, 16, 4), (8, 16, 12)])
    mortar = labels < 0
    shade = stone_shading(labels, r, base=0.38, spread=0.1, grain=0.12, bevel=0.12)
    return finish([(~mortar, shade, "brick", 0.55), (mortar, 0.1, "stone", 0)])


def ceiling_blue(seed):
    r = R.rng(seed)
    labels = masonry([(16, [16, 16], 8), (16, [16, 16], 0)])
    mortar = labels < 0
    shade = stone_shading(labels, r, base=0.34, spread=0.06, grain=0.14, bevel=0.12)
    return finish([(~mortar, shade, "blue", 0.55), (mortar, 0.06, "blue", 0)])


# ---------------------------------------------------------------- the arrays

def wall_layers():
    """(picture, meaning) in layer order. Layers 3 and 4 hold the low-wall tops: the minimap draws a wall
    whose Texture is n with minimap layer 1 + n, and minimap layers 4 and 5 are the goal and the player,
    so no side texture may use 3 or 4."""
    return [
        (wall_brick(101), "stone brick wall (the basic dungeon wall)"),
        (crate_face(102), "pushable block: iron-bound crate"),
        (crate_face(102, on_goal=True), "block resting on a goal: crate with gold brackets and a burning emerald rune"),
        (top_capstone(104), "low-wall top: grey capstones (use as \"Top Texture\")"),
        (top_mossy(105), "low-wall top: mossy capstones (use as \"Top Texture\")"),
        (wall_rough(106), "rough fieldstone wall"),
        (wall_brick(107, moss=0.38), "mossy stone brick wall"),
        (wall_ashlar(108, "blue"), "blue ashlar wall"),
        (wall_wood(109), "wood panelling with rails"),
        (wall_small_brick(110), "red brick wall"),
        (wall_brick(111, base=0.47, cracks=4), "cracked old brick wall"),
        (wall_ashlar(112, "sand", 0.55), "sandstone ashlar wall"),
        (wall_runes(113), "brick wall with a carved rune band"),
        (wall_door(114), "sealed iron-bound door in a brick wall (decoration)"),
        (top_capstone(115, "sand"), "low-wall top: sandstone slabs (use as \"Top Texture\")"),
        (top_capstone(116, "blue"), "low-wall top: blue slabs (use as \"Top Texture\")"),
    ]


def floor_layers():
    return [
        (floor_dungeon(201), "dungeon floor: worn irregular flagstones (the basic floor)"),
        (floor_flagstones(202), "square flagstones"),
        (floor_cobbles(203), "cobbles"),
        (floor_planks(204), "wooden planks"),
        (floor_grate(205), "iron grate over a dark pit"),
        (floor_dirt(206), "packed earth with pebbles"),
        (floor_mossy(207), "mossy flagstones"),
        (floor_checker(208), "bone and slate checker tiles"),
        (floor_blue_tiles(209), "small blue tiles"),
        (floor_flagstones(210, "sand", 0.55), "sandstone flagstones"),
        (floor_dungeon(211), "dungeon floor, second variant (mix with 0 against repetition)"),
        (floor_basketweave(212), "red brick basket weave"),
        (floor_gravel(213), "loose gravel"),
        (floor_slate(214), "dark slate slabs"),
        (floor_flagstones(215, base=0.42), "cracked dark flagstones"),
        (floor_planks(216), "wooden planks, second variant"),
    ]


def ceiling_layers():
    return [
        (ceiling_slabs(301), "dark stone slabs (the basic ceiling)"),
        (ceiling_beams(302), "planks with a timber beam"),
        (ceiling_rock(303), "rough cave rock"),
        (ceiling_vault(304), "red brick vault"),
        (ceiling_blue(305), "blue stone slabs"),
    ]
