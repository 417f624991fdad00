"""Pixel helpers: tileable noise, ramp shading with ordered dithering, shapes and bevels on RGBA arrays.

Pictures are numpy arrays of shape (height, width, 4), uint8 RGBA. Everything is integer-exact so a run
always yields the same bytes.
"""
import numpy as np
from PIL import Image, ImageDraw

from palette import RAMPS

BAYER4 = (np.array([[0, 8, 2, 10], [12, 4, 14, 6], [3, 11, 1, 9], [15, 7, 13, 5]], dtype=np.float64) + 0.5) / 16.0


def rng(seed):
    return np.random.default_rng(seed)


def blank(w, h):
    return np.zeros((h, w, 4), dtype=np.uint8)


def bayer(w, h):
    return np.tile(BAYER4, (h // 4 + 1, w // 4 + 1))[:h, :w]


def value_noise(w, h, cx, cy, r):
    """Smooth value noise with cx x cy lattice cells that wraps around both edges."""
    grid = r.random((cy, cx))
    ys = np.arange(h) * cy / h
    xs = np.arange(w) * cx / w
    y0 = np.floor(ys).astype(int)
    x0 = np.floor(xs).astype(int)
    fy = ys - y0
    fx = xs - x0
    fy = fy * fy * (3 - 2 * fy)
    fx = fx * fx * (3 - 2 * fx)
    y1 = (y0 + 1) % cy
    x1 = (x0 + 1) % cx
    y0 %= cy
    x0 %= cx
    a = grid[np.ix_(y0, x0)]
    b = grid[np.ix_(y0, x1)]
    c = grid[np.ix_(y1, x0)]
    d = grid[np.ix_(y1, x1)]
    fx = fx[None, :]
    fy = fy[:, None]
    return (a * (1 - fx) + b * fx) * (1 - fy) + (c * (1 - fx) + d * fx) * fy


def fbm(w, h, r, base=4, octaves=3, gain=0.5):
    """Tileable fractal noise in 0..1."""
    total = np.zeros((h, w))
    amp, norm, cells = 1.0, 0.0, base
    for _ in range(octaves):
        total += amp * value_noise(w, h, cells, cells, r)
        norm += amp
        amp *= gain
        cells *= 2
    return total / norm


def shade_rgb(shade, ramp, dither=0.6):
    """Maps a shade field (0..1) onto a ramp of palette colours with ordered dithering."""
    cols = np.array(RAMPS[ramp] if isinstance(ramp, str) else ramp, dtype=np.uint8)
    n = len(cols)
    h, w = shade.shape
    idx = np.clip(shade, 0, 1) * (n - 1) + (bayer(w, h) - 0.5) * dither
    idx = np.clip(np.rint(idx), 0, n - 1).astype(int)
    return cols[idx]


def paint(img, mask, shade, ramp, dither=0.6, alpha=255):
    """Writes ramp-shaded pixels where mask is true."""
    if np.isscalar(shade):
        shade = np.full(img.shape[:2], float(shade))
    rgb = shade_rgb(shade, ramp, dither)
    img[mask, :3] = rgb[mask]
    img[mask, 3] = alpha
    return img


def put(img, x, y, colour, alpha=255):
    h, w = img.shape[:2]
    if 0 <= x < w and 0 <= y < h:
        img[y, x, :3] = colour
        img[y, x, 3] = alpha


def ramp_colour(ramp, i):
    cols = RAMPS[ramp]
    return cols[max(0, min(len(cols) - 1, i))]


def mask_from_draw(w, h, fn):
    """Builds a boolean mask by drawing on a 1-bit PIL image (no anti-aliasing)."""
    im = Image.new("1", (w, h), 0)
    fn(ImageDraw.Draw(im))
    return np.array(im, dtype=bool)


def ellipse_mask(w, h, box):
    return mask_from_draw(w, h, lambda d: d.ellipse(box, fill=1))


def poly_mask(w, h, pts):
    return mask_from_draw(w, h, lambda d: d.polygon(pts, fill=1))


def rect_mask(w, h, x0, y0, x1, y1):
    m = np.zeros((h, w), dtype=bool)
    m[max(0, y0):max(0, y1 + 1), max(0, x0):max(0, x1 + 1)] = True
    return m


def line_mask(w, h, pts, width=1):
    return mask_from_draw(w, h, lambda d: d.line(pts, fill=1, width=width))


def shift(mask, dx, dy, wrap=False):
    """Mask moved by (dx, dy); wrap keeps tileable pictures tileable."""
    if wrap:
        return np.roll(np.roll(mask, dy, axis=0), dx, axis=1)
    out = np.zeros_like(mask)
    h, w = mask.shape
    ys = slice(max(0, dy), min(h, h + dy))
    yd = slice(max(0, -dy), min(h, h - dy))
    xs = slice(max(0, dx), min(w, w + dx))
    xd = slice(max(0, -dx), min(w, w - dx))
    out[ys, xs] = mask[yd, xd]
    return out


def edges(mask, wrap=False):
    """Light edge (top/left border of the region) and dark edge (bottom/right border), light from the top-left."""
    light = mask & (~shift(mask, 0, 1, wrap) | ~shift(mask, 1, 0, wrap))
    dark = mask & (~shift(mask, 0, -1, wrap) | ~shift(mask, -1, 0, wrap))
    return light & ~dark, dark


def outline(mask):
    """Pixels just outside the region (4-neighbourhood)."""
    grown = mask | shift(mask, 1, 0) | shift(mask, -1, 0) | shift(mask, 0, 1) | shift(mask, 0, -1)
    return grown & ~mask


def label_edges(labels, wrap=True):
    """Per-pixel flags for a label map: pixel whose upper/left neighbour has another label, and lower/right."""
    up = np.roll(labels, 1, axis=0) != labels
    left = np.roll(labels, 1, axis=1) != labels
    down = np.roll(labels, -1, axis=0) != labels
    right = np.roll(labels, -1, axis=1) != labels
    return up | left, down | right


def composite(dst, src):
    """src over dst where src is opaque-ish (binary alpha art keeps pixels crisp)."""
    m = src[:, :, 3] > 0
    dst[m] = src[m]
    return dst


def to_image(arr):
    return Image.fromarray(arr, "RGBA")


def glow(img, mask, ramp, radius, levels=(1, 2, 3), density=0.5):
    """Pixel-art halo around a mask: opaque dithered pixels that thin out with distance, on empty pixels only.

    Opaque dithering (no partial alpha) keeps the look the same whatever blending the shader uses.
    """
    h, w = mask.shape
    ys, xs = np.nonzero(mask)
    if len(xs) == 0:
        return img
    yy, xx = np.mgrid[0:h, 0:w]
    dist = np.full((h, w), 1e9)
    for y, x in zip(ys, xs):
        np.minimum(dist, np.hypot(yy - y, xx - x), out=dist)
    t = np.clip(1.0 - dist / radius, 0, 1)
    th = bayer(w, h)
    cols = RAMPS[ramp]
    empty = img[:, :, 3] == 0
    on = empty & (t * density * 2 > th) & (dist > 0)
    step = np.clip((t * len(levels)).astype(int), 0, len(levels) - 1)
    for i, lv in enumerate(levels):
        m = on & (step == i)
        img[m, :3] = cols[lv]
        img[m, 3] = 255
    return img
