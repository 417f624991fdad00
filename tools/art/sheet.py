"""Contact sheet and first-person corridor mock-up for judging the art (written to build/art/, not shipped)."""
import numpy as np
from PIL import Image, ImageDraw, ImageFont

from palette import all_colours

BG = (30, 28, 36)


def _label(draw, xy, text):
    draw.text(xy, text, fill=(235, 225, 200), font=ImageFont.load_default())


def contact_sheet(entries, path):
    """entries: list of (title, PIL image, tile size or None, layer names or None)."""
    blocks = []
    for title, im, tile, names in entries:
        scale = 4 if max(im.size) <= 260 else 2
        if max(im.size) > 400:
            scale = 1
        big = im.resize((im.width * scale, im.height * scale), Image.NEAREST)
        pad_h = 18
        block = Image.new("RGBA", (max(big.width, 200) + 16, big.height + pad_h + 12), BG + (255,))
        # checker behind transparent pixels so alpha reads
        chk = Image.new("RGBA", big.size)
        a = np.indices((big.height, big.width)).sum(axis=0) // 8 % 2
        arr = np.where(a[:, :, None] == 0, np.array([52, 50, 60, 255]), np.array([64, 62, 72, 255])).astype(np.uint8)
        chk = Image.fromarray(arr, "RGBA")
        chk.alpha_composite(big)
        block.paste(chk, (8, pad_h))
        d = ImageDraw.Draw(block)
        _label(d, (8, 3), "%s  %dx%d%s" % (title, im.width, im.height, ("  tile %d" % tile) if tile else ""))
        if tile:
            cols = im.width // tile
            for i in range((im.width // tile) * (im.height // tile)):
                x = 8 + (i % cols) * tile * scale + 2
                y = pad_h + (i // cols) * tile * scale + 1
                d.text((x + 1, y + 1), str(i), fill=(0, 0, 0), font=ImageFont.load_default())
                d.text((x, y), str(i), fill=(255, 255, 120), font=ImageFont.load_default())
        blocks.append(block)
    # palette swatches
    cols = all_colours()
    sw = Image.new("RGBA", (16 * 24 + 16, ((len(cols) + 23) // 24) * 16 + 30), BG + (255,))
    d = ImageDraw.Draw(sw)
    _label(d, (8, 3), "palette (%d colours)" % len(cols))
    for i, c in enumerate(cols):
        x, y = 8 + (i % 24) * 16, 18 + (i // 24) * 16
        d.rectangle((x, y, x + 15, y + 15), fill=c)
    blocks.append(sw)
    width = 1700
    x = y = 0
    row_h = 0
    placed = []
    for b in blocks:
        if x + b.width > width:
            x = 0
            y += row_h
            row_h = 0
        placed.append((b, x, y))
        x += b.width
        row_h = max(row_h, b.height)
    sheet = Image.new("RGBA", (width, y + row_h), BG + (255,))
    for b, bx, by in placed:
        sheet.paste(b, (bx, by))
    sheet.save(path)


def _sample(tile, u, v):
    h, w = tile.shape[:2]
    x = np.clip((u * w).astype(int), 0, w - 1)
    y = np.clip((v * h).astype(int), 0, h - 1)
    return tile[y, x].astype(float)


REPLACE = {(0, 255, 255): (90, 230, 150)}


def _over(c, tile, u, v, where):
    g = _sample(tile, u, v)
    for src, dst in REPLACE.items():
        hit = (g[..., 0] == src[0]) & (g[..., 1] == src[1]) & (g[..., 2] == src[2])
        g[hit, :3] = dst
    a = (g[..., 3:4] / 255.0) * where[..., None]
    return c * (1 - a) + g * a


def corridor_mockup(floor, ceil, wall_l, wall_r, end, path, block=None, decal=None, goal=None,
                    tint=None, W=640, H=384):
    """Ray-casts a corridor three cells wide looking north, with an end wall, a block and a goal decal."""
    fov = np.radians(75)
    eye = np.array([1.5, 0.5, 5.5])
    py, px = np.mgrid[0:H, 0:W].astype(float)
    t = np.tan(fov / 2)
    dx = ((px + 0.5) / W * 2 - 1) * t * W / H
    dy = (1 - (py + 0.5) / H * 2) * t
    dz = -np.ones_like(dx)
    big = 1e9
    with np.errstate(divide="ignore", invalid="ignore"):
        cand = {
            "floor": np.where(dy < 0, (0 - eye[1]) / dy, big),
            "ceil": np.where(dy > 0, (1 - eye[1]) / dy, big),
            "wl": np.where(dx < 0, (0.0 - eye[0] + 0.0) / dx + 0 * dx, big),
            "wr": np.where(dx > 0, (3.0 - eye[0]) / dx, big),
            "end": (0 - eye[2]) / dz,
        }
    # left wall at x = 0, right wall at x = 3 (corridor is three cells wide)
    names = list(cand)
    ks = np.stack([cand[n] for n in names])
    if block is not None:
        kb = (3 - eye[2]) / dz
        bx = eye[0] + dx * kb
        by = eye[1] + dy * kb
        hit = (bx >= 1) & (bx <= 2) & (by >= 0) & (by <= 1)
        ks = np.concatenate([ks, np.where(hit, kb, big)[None]])
        names.append("block")
    which = np.argmin(ks, axis=0)
    k = np.min(ks, axis=0)
    X = eye[0] + dx * k
    Y = eye[1] + dy * k
    Z = eye[2] + dz * k
    out = np.zeros((H, W, 4))
    for i, n in enumerate(names):
        m = which == i
        if n == "floor":
            c = _sample(floor, X % 1, Z % 1)
            if goal is not None:
                c = _over(c, goal, X % 1, Z % 1, (X.astype(int) == 1) & (Z.astype(int) == 4))
        elif n == "ceil":
            c = _sample(ceil, X % 1, Z % 1)
        elif n == "wl":
            c = _sample(wall_l, 1 - Z % 1, 1 - Y)
            if decal is not None:
                c = _over(c, decal, 1 - Z % 1, 1 - Y, Z.astype(int) == 3)
        elif n == "wr":
            c = _sample(wall_r, Z % 1, 1 - Y)
        elif n == "block":
            c = _sample(block, X % 1, 1 - Y)
            if tint is not None:
                c = c * np.array(list(tint) + [255]) / 255.0
        else:
            c = _sample(end, X % 1, 1 - Y)
        out[m] = c[m]
    light = 1.5 / (1 + 0.12 * k * k)
    rgb = np.clip(out[..., :3] * light[..., None], 0, 255).astype(np.uint8)
    Image.fromarray(rgb, "RGB").save(path)
