"""The frozen crystal deep of chapter III: pale blue ice walls, frost floors, icy vaults, and its decals
(crystal clusters, frost ferns, icicles, shards, snow).

Textures wrap like every world texture; the glowing crystals are cyan, meant for a glowing replacement.
"""
import numpy as np

import raster as R
import surfaces as S
from decals import cast_shadow, flat, marker, solid
from palette import MARKER_CYAN

T = S.T


def yx():
    return np.mgrid[0:T, 0:T]


def frost_rims(img, labels, r, density=0.7):
    """White rime settled on the upper edge of every stone."""
    up = (np.roll(labels, 1, 0) != labels) & (labels >= 0)
    below = (np.roll(up, 1, 0)) & (labels >= 0) & (R.fbm(T, T, r, 8, 1) > 0.5)
    img[up & (R.bayer(T, T) < density), :3] = R.ramp_colour("ice", 8)
    img[below & (R.bayer(T, T) < density * 0.5), :3] = R.ramp_colour("ice", 6)
    return img


# ---------------------------------------------------------------- walls

def wall_ice_blocks(seed):
    """Large blocks cut from pale blue ice, lighter at their faces, deep blue in the joints."""
    r = R.rng(seed)
    labels = S.masonry([(16, [20, 12], 2), (16, [12, 20], 10)])
    mortar = labels < 0
    shade = S.stone_shading(labels, r, base=0.62, spread=0.08, grain=0.1, bevel=0.18)
    # faint inner bubbles and streaks of the ice
    streak = R.value_noise(T, T, 2, 8, r)
    shade = shade + (streak - 0.5) * 0.14
    shade = S.speckle(shade, ~mortar, r, 0.03, 0.22)
    img = S.finish([(~mortar, shade, "ice", 0.55), (mortar, 0.12, "ice", 0)])
    frost_rims(img, labels, r, 0.5)
    return img


def wall_crystal_ice(seed):
    """Clear ice with crystal prisms frozen into it."""
    r = R.rng(seed)
    pts = S.jittered_points(3, 3, T, T, r, 0.3)
    lab, d1, d2 = S.voronoi(T, T, pts)
    facet = (d2 - d1) < 1.0
    shade = 0.5 + (r.random(len(pts)) - 0.5)[lab] * 0.25 - d1 * 0.015
    img = S.finish([(~facet, shade, "ice", 0.6), (facet, 0.78, "ice", 0)])
    yy, xx = yx()
    for cx, cy, h in ((7, 8, 7), (22, 20, 9), (26, 5, 5), (12, 24, 6)):
        prism = R.poly_mask(T, T, [(cx, cy - h), (cx + 2.5, cy - h + 3), (cx + 2.5, cy + 3), (cx, cy + 5),
                                   (cx - 2.5, cy + 3), (cx - 2.5, cy - h + 3)])
        R.paint(img, prism, np.where(xx < cx, 0.92, 0.7), "ice", 0.3)
        R.paint(img, prism & (xx == cx), 1.0, "ice", 0)
    return img


def wall_frosted_stone(seed):
    """Grey stone brick under a coat of frost, heaviest at the bottom."""
    r = R.rng(seed)
    labels = S.masonry([(8, 16, 0), (8, 16, 8), (8, 16, 3), (8, 16, 11)])
    mortar = labels < 0
    shade = S.stone_shading(labels, r, base=0.4, spread=0.1)
    img = S.finish([(~mortar, shade, "ice", 0.55), (mortar, 0.62, "ice", 0.3)])
    yy = yx()[0]
    rime = (R.fbm(T, T, r, 8, 2) + yy / 90.0 > 0.66) & (R.bayer(T, T) < 0.7)
    R.paint(img, rime & ~mortar, shade + 0.25, "ice", 0.6)
    frost_rims(img, labels, r, 0.8)
    return img


def wall_cracked_ice(seed):
    """A sheet of blue ice shot through with white cracks."""
    r = R.rng(seed)
    n = R.fbm(T, T, r, 4, 3)
    img = S.finish([(np.ones((T, T), bool), 0.35 + n * 0.35, "ice", 0.6)])
    for _ in range(5):
        S.crack(img, r, (int(r.integers(T)), int(r.integers(T))), int(r.integers(8, 16)), "ice", 8, 5)
    return img


# ---------------------------------------------------------------- floors

def floor_frost_flags(seed):
    """Flagstones furred with hoarfrost."""
    r = R.rng(seed)
    labels = S.masonry([(16, 16, 0), (16, [10, 16, 6], 5)])
    mortar = labels < 0
    shade = S.stone_shading(labels, r, base=0.5, spread=0.08, grain=0.14, bevel=0.12)
    img = S.finish([(~mortar, shade, "ice", 0.55), (mortar, 0.3, "ice", 0)])
    rime = (R.fbm(T, T, r, 8, 2) > 0.5) & ~mortar & (R.bayer(T, T) < 0.6)
    R.paint(img, rime, shade + 0.1, "ice", 0.5)
    return img


def floor_clear_ice(seed):
    """Smooth dark ice over deep water, white fracture lines and trapped bubbles."""
    r = R.rng(seed)
    n = R.fbm(T, T, r, 4, 3)
    img = S.finish([(np.ones((T, T), bool), 0.22 + n * 0.3, "ice", 0.6)])
    for _ in range(4):
        S.crack(img, r, (int(r.integers(T)), int(r.integers(T))), int(r.integers(10, 18)), "ice", 7, 2,
                dirs=[(1, 0), (1, 1), (1, -1), (0, 1)])
    for _ in range(10):
        x, y = int(r.integers(T)), int(r.integers(T))
        R.put(img, x, y, R.ramp_colour("ice", 6))
    return img


def floor_snow(seed):
    """Packed snow with the dimples of old footprints."""
    r = R.rng(seed)
    n = R.fbm(T, T, r, 4, 3)
    img = S.finish([(np.ones((T, T), bool), 0.62 + (n - 0.5) * 0.35, "ice", 0.8)])
    for _ in range(8):
        x, y = int(r.integers(T)), int(r.integers(T))
        m = R.shift(R.ellipse_mask(T, T, (0, 0, 3, 2)), x, y, wrap=True)
        R.paint(img, m, 0.45, "ice", 0.3)
        R.put(img, (x + 1) % T, (y + 3) % T, R.ramp_colour("ice", 8))
    return img


def floor_ice_tiles(seed):
    """Square tiles of frozen slate, each glazed with ice."""
    r = R.rng(seed)
    labels = S.masonry([(16, 16, 0), (16, 16, 0)])
    mortar = labels < 0
    shade = S.stone_shading(labels, r, base=0.4, spread=0.08, grain=0.08, bevel=0.2)
    img = S.finish([(~mortar, shade, "ice", 0.5), (mortar, 0.75, "ice", 0)])
    yy, xx = yx()
    glint = ~mortar & ((xx % 16) + (yy % 16) == 9)
    R.paint(img, glint, 0.9, "ice", 0)
    return img


# ---------------------------------------------------------------- ceilings

def ceiling_ice_vault(seed):
    """Vault of ice blocks, bluer where it is thick."""
    r = R.rng(seed)
    labels = S.masonry([(16, [16, 16], 8), (16, [16, 16], 0)])
    mortar = labels < 0
    shade = S.stone_shading(labels, r, base=0.45, spread=0.1, grain=0.14, bevel=0.14)
    return S.finish([(~mortar, shade, "ice", 0.55), (mortar, 0.15, "ice", 0)])


def ceiling_frozen_rock(seed):
    """Cave rock glazed with frost."""
    r = R.rng(seed)
    pts = S.jittered_points(4, 4, T, T, r, 0.4)
    lab, d1, d2 = S.voronoi(T, T, pts)
    ridge = (d2 - d1) < 1.5
    n = R.fbm(T, T, r, 4, 3)
    shade = 0.4 + (n - 0.5) * 0.25 - np.clip(d1 / 12, 0, 0.15)
    img = S.finish([(np.ones((T, T), bool), shade, "ice", 0.7)])
    R.paint(img, ridge, 0.62 + (n - 0.5) * 0.2, "ice", 0.5)
    return img


# ---------------------------------------------------------------- decals

def crystal_cluster():
    """Crystals growing out of the wall, lit from inside: cyan, meant for a glowing replacement."""
    img = R.blank(T, T)
    yy, xx = yx()
    shapes = [((15.5, 5), (19, 10), (19, 26), (12, 26), (12, 10)),
              ((8, 12), (11, 15), (12, 27), (6, 27), (5, 16)),
              ((24, 10), (27, 14), (26, 27), (20, 27), (21, 14))]
    body = np.zeros((T, T), bool)
    for pts in shapes:
        m = R.poly_mask(T, T, list(pts))
        marker(img, m, MARKER_CYAN)
        tip_x = pts[0][0]
        flat(img, m & (xx > tip_x + 0.5) & (yy > pts[0][1] + 3), "ice", 5)
        body |= m
    base = R.rect_mask(T, T, 4, 27, 28, 29)
    solid(img, base, "stone", 0.4)
    R.glow(img, body, "ice", 6, levels=(4, 5, 6), density=0.35)
    return img


def frost_fern(seed):
    """Feathery frost fronds creeping across the stone."""
    img = R.blank(T, T)
    r = R.rng(seed)
    for _ in range(3):
        x, y = float(r.integers(4, 28)), float(r.integers(18, 30))
        ang = -1.57 + (r.random() - 0.5) * 1.2
        for step in range(14):
            ix, iy = int(x), int(y)
            if 0 <= ix < T and 0 <= iy < T:
                flat(img, R.rect_mask(T, T, ix, iy, ix, iy), "ice", 7)
                for side in (-1, 1):
                    bx = int(x + np.cos(ang + side * 1.0) * 2)
                    by = int(y + np.sin(ang + side * 1.0) * 2)
                    if step % 2 == 0 and 0 <= bx < T and 0 <= by < T:
                        flat(img, R.rect_mask(T, T, bx, by, bx, by), "ice", 6)
            ang += (r.random() - 0.5) * 0.5
            x += np.cos(ang) * 1.4
            y += np.sin(ang) * 1.4
    return img


def icicles(seed):
    """Icicles hanging from the top of the wall."""
    img = R.blank(T, T)
    r = R.rng(seed)
    solid(img, R.rect_mask(T, T, 0, 0, 31, 2), "ice", 0.7)
    x = 1
    while x < 30:
        w = int(r.integers(2, 4))
        h = int(r.integers(5, 16))
        m = R.poly_mask(T, T, [(x, 2), (x + w, 2), (x + w / 2.0, 2 + h)])
        solid(img, m & (img[:, :, 3] == 0), "ice", 0.6, bevel=0.8)
        x += w + int(r.integers(1, 3))
    flat(img, (img[:, :, 3] > 0) & (R.bayer(T, T) < 0.1), "ice", 8)
    cast_shadow(img, img[:, :, 3] > 0, 1, 1, "ice", 1)
    return img


def shards(seed):
    """Broken crystal shards scattered on the floor."""
    img = R.blank(T, T)
    r = R.rng(seed)
    for _ in range(8):
        x, y = int(r.integers(4, 28)), int(r.integers(4, 28))
        a = r.random() * 3.14
        l = 2 + r.random() * 3
        m = R.poly_mask(T, T, [(x + np.cos(a) * l, y + np.sin(a) * l), (x + np.cos(a + 1.8), y + np.sin(a + 1.8)),
                               (x - np.cos(a) * l, y - np.sin(a) * l), (x + np.cos(a - 1.4), y + np.sin(a - 1.4))])
        solid(img, m & (img[:, :, 3] == 0), "ice", 0.7, bevel=1.0)
        cast_shadow(img, m, 1, 1, "ice", 0)
    return img


def frost_patch(seed):
    """A star of white frost on the floor."""
    img = R.blank(T, T)
    r = R.rng(seed)
    yy, xx = yx()
    d = np.hypot(xx - 15.5, yy - 15.5)
    ang = np.arctan2(yy - 15.5, xx - 15.5)
    rays = d < 6 + 7 * np.abs(np.cos(ang * 3)) + (R.fbm(T, T, r, 8, 2) - 0.5) * 6
    m = rays & (R.bayer(T, T) < np.clip(1.2 - d / 14, 0, 1))
    R.paint(img, m, 0.75 + (R.fbm(T, T, r, 8, 1) - 0.5) * 0.4, "ice", 0.5)
    return img


def hanging_icicles(seed):
    """Seen from below: icicle roots, bright points where they end."""
    img = R.blank(T, T)
    r = R.rng(seed)
    for _ in range(7):
        x, y = int(r.integers(4, 28)), int(r.integers(4, 28))
        s = int(r.integers(1, 4))
        m = R.ellipse_mask(T, T, (x - s, y - s, x + s, y + s))
        solid(img, m & (img[:, :, 3] == 0), "ice", 0.55, bevel=0.8)
        flat(img, R.rect_mask(T, T, x, y, x, y), "ice", 8)
    return img


def wall_layers():
    return [
        (wall_ice_blocks(901), "frost: pale blue ice blocks"),
        (wall_crystal_ice(902), "frost: clear ice with crystal prisms"),
        (wall_frosted_stone(903), "frost: stone brick under hoarfrost"),
        (wall_cracked_ice(904), "frost: sheet of cracked blue ice"),
    ]


def floor_layers():
    return [
        (floor_frost_flags(911), "frost: flagstones furred with hoarfrost"),
        (floor_clear_ice(912), "frost: clear dark ice with white cracks"),
        (floor_snow(913), "frost: packed snow"),
        (floor_ice_tiles(914), "frost: glazed ice tiles"),
    ]


def ceiling_layers():
    return [
        (ceiling_ice_vault(921), "frost: vault of ice blocks"),
        (ceiling_frozen_rock(922), "frost: cave rock glazed with frost"),
    ]


def wall_decals():
    return [
        (crystal_cluster(), "crystal cluster growing from the wall; crystals 0,255,255 to replace (glowing)"),
        (frost_fern(931), "frost ferns"),
        (icicles(932), "icicles along the top of the wall"),
    ]


def floor_decals():
    return [
        (shards(941), "broken crystal shards"),
        (frost_patch(942), "star of white frost"),
    ]


def ceiling_decals():
    return [
        (hanging_icicles(951), "icicle roots seen from below"),
    ]
