"""The flooded cistern of chapter II: wet green-grey stone, brick arches, water-stained floors, dripping vaults,
and its decals (slime, outflow pipes, the green-glass lamp, pools, algae, hanging drips).

Textures wrap like every world texture; the lamp's glass is cyan, meant for a glowing replacement.
"""
import numpy as np

import raster as R
import surfaces as S
from decals import cast_shadow, flat, marker, solid
from palette import MARKER_CYAN

T = S.T


def yx():
    return np.mgrid[0:T, 0:T]


def water_streaks(img, r, amount, ramp="wet", level=1):
    """Dark vertical runs where water seeps down the wall; they wrap top to bottom."""
    yy, xx = yx()
    columns = R.value_noise(T, 1, 8, 1, r)[0]
    along = R.fbm(T, T, r, 4, 2)
    runs = (columns[xx] > 1.0 - amount) & (along > 0.35)
    pick = R.bayer(T, T) < 0.6
    img[runs & pick, :3] = R.ramp_colour(ramp, level)
    return img


# ---------------------------------------------------------------- walls

def wall_wet_stone(seed):
    """Squared blocks of green-grey stone, darkened by seeping water."""
    r = R.rng(seed)
    labels = S.masonry([(10, 16, 0), (11, 16, 8), (11, 16, 4)])
    mortar = labels < 0
    shade = S.stone_shading(labels, r, base=0.5, spread=0.12, grain=0.14, bevel=0.15)
    shade = S.speckle(shade, ~mortar, r, 0.05, -0.16)
    img = S.finish([(~mortar, shade, "wet", 0.55), (mortar, 0.1 + R.fbm(T, T, r, 8, 1) * 0.1, "wet", 0.4)])
    water_streaks(img, r, 0.3)
    return img


def wall_arch(seed):
    """Brick with a round arch over a dark recess: the undercroft's arcades, one arch per wall face."""
    r = R.rng(seed)
    rows = [(4, 8, (i % 2) * 4) for i in range(8)]
    labels = S.masonry(rows)
    mortar = labels < 0
    shade = S.stone_shading(labels, r, base=0.46, spread=0.12, grain=0.1, bevel=0.1)
    img = S.finish([(~mortar, shade, "wet", 0.5), (mortar, 0.12, "wet", 0.3)])
    yy, xx = yx()
    outer = ((xx - 15.5) ** 2 / 12.5 ** 2 + (yy - 14) ** 2 / 10.5 ** 2 <= 1) | ((np.abs(xx - 15.5) <= 12.5) & (yy >= 14))
    inner = ((xx - 15.5) ** 2 / 9.5 ** 2 + (yy - 14) ** 2 / 7.5 ** 2 <= 1) | ((np.abs(xx - 15.5) <= 9.5) & (yy >= 14))
    ring = outer & ~inner & (yy < 31)
    # voussoirs: wedge stones radiating from the arch's centre
    angle = np.degrees(np.arctan2(yy - 14, xx - 15.5))
    joints = ring & (yy < 15) & (np.abs((angle + 360) % 22.5 - 11.25) < 1.2)
    vs = 0.62 + (R.fbm(T, T, r, 8, 1) - 0.5) * 0.18
    R.paint(img, ring & ~joints, vs, "wet", 0.5)
    R.paint(img, joints, 0.18, "wet", 0)
    light, dark = R.edges(ring)
    R.paint(img, light & ~joints, 0.85, "wet", 0)
    recess = inner & (yy < 31)
    depth = 0.08 + np.clip((yy - 6) / 25.0, 0, 1) * 0.12
    R.paint(img, recess, depth, "water", 0.5)
    # still water standing in the recess, a bright line where the light catches it
    pool = recess & (yy >= 26)
    R.paint(img, pool, 0.3 + (R.value_noise(T, T, 8, 2, r) - 0.5) * 0.2, "water", 0.6)
    R.paint(img, recess & (yy == 26), 0.7, "water", 0)
    # the bottom row is mortar all across, so the wall meets its neighbours below without a step
    R.paint(img, yy == 31, 0.12, "wet", 0)
    return img


def wall_tide_line(seed):
    """Stone whose lower part stood under water for years: a dark band, a line of algae, clean stone above."""
    r = R.rng(seed)
    labels = S.masonry([(8, 16, 0), (8, 16, 8), (8, 16, 3), (8, 16, 11)])
    mortar = labels < 0
    shade = S.stone_shading(labels, r, base=0.55, spread=0.1, grain=0.12)
    img = S.finish([(~mortar, shade, "wet", 0.55), (mortar, 0.14, "wet", 0.3)])
    yy, xx = yx()
    wobble = (R.value_noise(T, 1, 4, 1, r)[0] - 0.5) * 3
    line = 19 + wobble[xx]
    under = yy > line
    R.paint(img, under & ~mortar, shade - 0.28, "wet", 0.55)
    R.paint(img, under & mortar, 0.04, "wet", 0)
    algae = (np.abs(yy - line) < 1.6) & (R.bayer(T, T) < 0.85)
    R.paint(img, algae, 0.45 + R.fbm(T, T, r, 8, 1) * 0.4, "moss", 0.6)
    return img


def wall_slimy_brick(seed):
    """Small wet bricks with moss in the joints."""
    r = R.rng(seed)
    rows = [(4, 8, (i % 2) * 4 + (i // 2) % 2) for i in range(8)]
    labels = S.masonry(rows)
    mortar = labels < 0
    shade = S.stone_shading(labels, r, base=0.42, spread=0.14, grain=0.1, bevel=0.12)
    img = S.finish([(~mortar, shade, "wet", 0.5), (mortar, 0.25, "moss", 0.4)])
    S.add_moss(img, r, 0.3, mortar)
    water_streaks(img, r, 0.22, "wet", 0)
    return img


# ---------------------------------------------------------------- floors

def floor_stained(seed):
    """Flagstones with the rings and blots that receding water leaves behind."""
    r = R.rng(seed)
    labels = S.masonry([(16, 16, 0), (16, [10, 16, 6], 5)])
    mortar = labels < 0
    shade = S.stone_shading(labels, r, base=0.5, spread=0.1, grain=0.12, bevel=0.14)
    stain = R.fbm(T, T, r, 4, 3)
    shade = shade - np.clip(stain - 0.5, 0, 1) * 0.7
    ring = np.abs(stain - 0.55) < 0.02
    shade = shade + ring * 0.18
    return S.finish([(~mortar, shade, "wet", 0.55), (mortar, 0.08, "water", 0)])


def floor_wet_cobbles(seed):
    """Round setts glistening with water, puddles in the low joints."""
    r = R.rng(seed)
    pts = S.jittered_points(4, 4, T, T, r, 0.25)
    lab, d1, d2 = S.voronoi(T, T, pts)
    gap = (d2 - d1) < 1.3
    yy, xx = np.mgrid[0:T, 0:T].astype(float)
    cx = np.array([p[0] for p in pts])[lab]
    cy = np.array([p[1] for p in pts])[lab]
    dx = (xx - cx + T / 2) % T - T / 2
    dy = (yy - cy + T / 2) % T - T / 2
    base = 0.48 + (r.random(len(pts)) - 0.5) * 0.2
    shade = base[lab] - (dx + dy) * 0.04 - d1 * 0.02
    img = S.finish([(~gap, shade, "wet", 0.5), (gap, 0.2 + R.fbm(T, T, r, 8, 1) * 0.2, "water", 0.4)])
    # a glint on the lit shoulder of each sett
    glint = ~gap & (dx > -3.5) & (dx < -2.2) & (dy > -3.5) & (dy < -2.2)
    R.paint(img, glint, 0.95, "wet", 0)
    return img


def floor_gutter(seed):
    """Slabs either side of a shallow channel of running water (the channel runs from north to south)."""
    r = R.rng(seed)
    labels = S.masonry([(16, [13, 19], 19), (16, [19, 13], 0)])
    mortar = labels < 0
    shade = S.stone_shading(labels, r, base=0.46, spread=0.08, grain=0.12, bevel=0.12)
    img = S.finish([(~mortar, shade, "wet", 0.55), (mortar, 0.1, "wet", 0)])
    yy, xx = yx()
    channel = (xx >= 12) & (xx <= 19)
    R.paint(img, channel, 0.28 + (R.value_noise(T, T, 2, 8, r) - 0.5) * 0.3, "water", 0.6)
    R.paint(img, channel & ((yy + xx // 3) % 8 == 0) & (xx > 12) & (xx < 19), 0.75, "water", 0)
    R.paint(img, (xx == 11) | (xx == 20), 0.7, "wet", 0)
    return img


def floor_algae(seed):
    """Small square tiles under a slick film of algae."""
    r = R.rng(seed)
    labels = S.masonry([(8, 8, 0)] * 4)
    mortar = labels < 0
    shade = S.stone_shading(labels, r, base=0.45, spread=0.1, grain=0.1, bevel=0.14)
    img = S.finish([(~mortar, shade, "wet", 0.5), (mortar, 0.1, "wet", 0)])
    S.add_moss(img, r, 0.42, mortar, bottom_bias=False)
    return img


# ---------------------------------------------------------------- ceilings

def ceiling_wet_vault(seed):
    """Brick barrel vault with a stone rib across it, damp patches spreading from the joints."""
    r = R.rng(seed)
    labels = S.masonry([(8, 16, 0), (8, 16, 8), (8, 16, 4), (8, 16, 12)])
    mortar = labels < 0
    shade = S.stone_shading(labels, r, base=0.4, spread=0.1, grain=0.12, bevel=0.1)
    img = S.finish([(~mortar, shade, "wet", 0.55), (mortar, 0.1, "water", 0.3)])
    yy, xx = yx()
    rib = (yy >= 13) & (yy < 19)
    R.paint(img, rib, 0.55 + (R.value_noise(T, T, 8, 2, r) - 0.5) * 0.15 + 0.2 * (yy == 13) - 0.25 * (yy == 18),
            "wet", 0.5)
    damp = (R.fbm(T, T, r, 4, 2) > 0.6) & ~rib & (R.bayer(T, T) < 0.7)
    img[damp, :3] = R.ramp_colour("water", 1)
    return img


def ceiling_dripping_slabs(seed):
    """Green-grey slabs beaded with drops."""
    r = R.rng(seed)
    labels = S.masonry([(16, [16, 16], 0), (16, [16, 16], 8)])
    mortar = labels < 0
    shade = S.stone_shading(labels, r, base=0.34, spread=0.06, grain=0.16, bevel=0.1)
    img = S.finish([(~mortar, shade, "wet", 0.6), (mortar, 0.06, "wet", 0)])
    for _ in range(14):
        x, y = int(r.integers(T)), int(r.integers(T))
        R.put(img, x, y, R.ramp_colour("water", 6))
        R.put(img, (x + 1) % T, (y + 1) % T, R.ramp_colour("water", 2))
    return img


# ---------------------------------------------------------------- decals

def slime_streaks(seed):
    """Green slime running down from a joint, thickest at the bottom."""
    img = R.blank(T, T)
    r = R.rng(seed)
    yy, xx = yx()
    for x0 in (7, 13, 16, 23):
        width = 1 + (yy / 14.0) + (R.fbm(T, T, r, 4, 2) - 0.5) * 2
        run = (np.abs(xx - x0) < width) & (yy >= int(r.integers(0, 8)))
        run &= R.fbm(T, T, r, 8, 2) < 0.45 + yy / 50.0
        flat(img, run & (img[:, :, 3] == 0), "moss", 1 if x0 % 2 else 2)
    flat(img, (img[:, :, 3] > 0) & (R.bayer(T, T) < 0.15), "moss", 4)
    return img


def outflow_pipe(frame):
    """A rusted pipe mouth with a thin trickle falling from it; two frames of the falling water."""
    img = R.blank(T, T)
    yy, xx = yx()
    flange = R.ellipse_mask(T, T, (9, 5, 22, 17))
    solid(img, flange, "iron", 0.45)
    rust = flange & (R.fbm(T, T, R.rng(731), 8, 2) > 0.55)
    flat(img, rust, "brick", 3)
    mouth = R.ellipse_mask(T, T, (12, 8, 19, 14))
    flat(img, mouth, "stone", 0)
    flat(img, R.ellipse_mask(T, T, (13, 9, 18, 13)) & (yy >= 12), "water", 3)
    stream = (np.abs(xx - 15.5 - ((yy + frame * 2) % 4 == 0)) < 1.2) & (yy > 14) & (yy < 28)
    flat(img, stream, "water", 5)
    flat(img, stream & ((yy + frame * 3) % 5 == 0), "water", 7)
    splash = R.ellipse_mask(T, T, (10, 27, 21, 30))
    flat(img, splash & (img[:, :, 3] == 0), "water", 3)
    for x, y in (((11, 26), (20, 25)) if frame == 0 else ((12, 25), (19, 26))):
        R.put(img, x, y, R.ramp_colour("water", 6))
    cast_shadow(img, flange, 1, 1, "wet", 0)
    return img


def green_lamp(frame):
    """The cistern's lamp: a green glass globe in a brass cage on a bracket; the glass is cyan, meant for
    a glowing replacement. Two frames of a slow flicker."""
    img = R.blank(T, T)
    yy, xx = yx()
    bracket = R.rect_mask(T, T, 14, 24, 17, 28) | R.rect_mask(T, T, 12, 27, 19, 28)
    solid(img, bracket, "iron", 0.5)
    globe = R.ellipse_mask(T, T, (10, 9, 21, 22))
    marker(img, globe, MARKER_CYAN)
    highlight = R.ellipse_mask(T, T, (12, 11, 14, 14))
    flat(img, highlight, "water", 7)
    cage = globe & (((xx - 10) % 4 == 2) | (yy == 15)) & ~highlight
    solid(img, cage, "gold", 0.5, bevel=0.5)
    cap = R.rect_mask(T, T, 12, 6, 19, 8)
    solid(img, cap, "gold", 0.55)
    collar = R.rect_mask(T, T, 12, 22, 19, 23)
    solid(img, collar, "gold", 0.45)
    R.put(img, 15, 5, R.ramp_colour("gold", 5))
    R.put(img, 16, 5, R.ramp_colour("gold", 3))
    R.glow(img, globe, "water", 6 + 2 * frame, levels=(3, 4, 5), density=0.3 + 0.12 * frame)
    return img


def pool():
    """A broad shallow pool of still water with a ripple ring."""
    img = R.blank(T, T)
    r = R.rng(741)
    yy, xx = yx()
    n = R.fbm(T, T, r, 4, 2)
    m = (((xx - 15.5) / 14) ** 2 + ((yy - 15.5) / 12) ** 2 + (n - 0.5) * 0.7) < 1
    R.paint(img, m, 0.22 + (1 - yy / 32.0) * 0.22, "water", 0.8)
    d = np.hypot(xx - 18, (yy - 17) * 1.3)
    flat(img, m & (np.abs(d - 5) < 0.5), "water", 5)
    flat(img, m & (np.abs(d - 9) < 0.45) & (R.bayer(T, T) < 0.6), "water", 4)
    light, dark = R.edges(m)
    flat(img, dark, "water", 5)
    flat(img, light, "wet", 1)
    return img


def algae_patch(seed):
    """Blots of green algae left on the stone."""
    img = R.blank(T, T)
    r = R.rng(seed)
    n = R.fbm(T, T, r, 4, 3)
    m = (n > 0.55) & (R.bayer(T, T) < 0.9)
    R.paint(img, m, 0.3 + (n - 0.55) * 2.5, "moss", 0.5)
    return img


def hanging_drips(seed):
    """Seen from below: mineral stalactites with drops forming at their tips."""
    img = R.blank(T, T)
    r = R.rng(seed)
    for _ in range(6):
        x, y = int(r.integers(5, 27)), int(r.integers(5, 27))
        s = int(r.integers(2, 4))
        cone = R.ellipse_mask(T, T, (x - s, y - s, x + s, y + s))
        solid(img, cone & (img[:, :, 3] == 0), "wet", 0.6, bevel=0.8)
        flat(img, R.rect_mask(T, T, x, y, x, y), "water", 7)
    return img


def wall_layers():
    return [
        (wall_wet_stone(801), "cistern: wet green-grey stone blocks"),
        (wall_arch(802), "cistern: brick arch over a flooded recess"),
        (wall_tide_line(803), "cistern: stone with a dark tide line and algae"),
        (wall_slimy_brick(804), "cistern: small wet bricks, moss in the joints"),
    ]


def floor_layers():
    return [
        (floor_stained(811), "cistern: water-stained flagstones"),
        (floor_wet_cobbles(812), "cistern: wet cobbles with puddled joints"),
        (floor_gutter(813), "cistern: slabs beside a water channel"),
        (floor_algae(814), "cistern: small tiles under algae"),
    ]


def ceiling_layers():
    return [
        (ceiling_wet_vault(821), "cistern: wet brick vault with a stone rib"),
        (ceiling_dripping_slabs(822), "cistern: dripping green-grey slabs"),
    ]


def wall_decals():
    return [
        (slime_streaks(831), "slime running down the wall"),
        (outflow_pipe(0), "outflow pipe with a trickle, frame 1 (animate: 24 -> 25 -> 24)"),
        (outflow_pipe(1), "outflow pipe with a trickle, frame 2"),
        (green_lamp(0), "green glass lamp, frame 1 (animate: 26 -> 27 -> 26); glass 0,255,255 to replace (glowing)"),
        (green_lamp(1), "green glass lamp, frame 2; glass 0,255,255 to replace (glowing)"),
    ]


def floor_decals():
    return [
        (pool(), "shallow pool of still water"),
        (algae_patch(841), "algae blots"),
    ]


def ceiling_decals():
    return [
        (hanging_drips(851), "stalactites with drops forming"),
        (algae_patch(852), "algae stains"),
    ]
