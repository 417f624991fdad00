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
        scale = 4 if max(im.size) <= 128 else (3 if max(im.size) <= 256 else 2)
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


def _font(size):
    import os
    for path in (os.path.join(os.path.dirname(__file__), "..", "..", "data", "pixilate.ttf"),
                 "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"):
        if os.path.exists(path):
            return ImageFont.truetype(path, size)
    return ImageFont.load_default()


def _blit(canvas, pic, cx, cy, scale, alpha=1.0, tint=None):
    """Draws a picture centred on (cx, cy) at an integer scale, like the game's RenderTexture."""
    im = pic.resize((pic.width * scale, pic.height * scale), Image.NEAREST)
    if tint is not None or alpha != 1.0:
        a = np.array(im).astype(float)
        if tint is not None:
            a[..., :3] *= np.array(tint[:3]) / 255.0
        a[..., 3] *= alpha
        im = Image.fromarray(a.astype(np.uint8), "RGBA")
    canvas.alpha_composite(im, (int(cx - im.width / 2), int(cy - im.height / 2)))


def _layer(arr_img, tile, i):
    cols = arr_img.width // tile
    return arr_img.crop(((i % cols) * tile, (i // cols) * tile, (i % cols) * tile + tile, (i // cols) * tile + tile))


def screen_mockups(images, corridor_path, out_dir):
    """Menu and play screens at 1280 x 768 with the pictures placed the way the game places them."""
    import os
    W, H = 1280, 768
    f48, f16 = _font(48), _font(16)
    orange, white = (223, 128, 72, 255), (255, 255, 255, 255)
    # play screen
    game = Image.open(corridor_path).convert("RGBA").resize((W, H), Image.NEAREST)
    hr, hl, mm = images["HUDRight"], images["HUDLeft"], images["HUDMinimap"]
    a = np.array(hr).astype(float)
    a[..., 3] *= 0.8
    game.alpha_composite(Image.fromarray(a.astype(np.uint8)), (W - hr.width, 0))
    level = ["  #####", "###   #", "#.@$  #", "### $.#", "#.##$ #", "# # . ##", "#$ *$$.#", "#   .  #", "########"]
    x0, y0 = W - 29.5 * 8, 19
    for z, row in enumerate(level):
        for x, ch in enumerate(row):
            layers = []
            if ch == "#":
                layers = [1]
            elif ch == "$":
                layers = [2]
            elif ch == "*":
                layers = [3]
            elif ch == " " and x >= row.index("#"):
                layers = [0]
            elif ch in ".+":
                layers = [0, 4]
            elif ch == "@":
                layers = [0, 5]
            for lv in layers:
                t = _layer(mm, 8, lv)
                game.alpha_composite(t, (int(x0 + x * 8), int(y0 + z * 8)))
    a = np.array(hl).astype(float)
    a[..., 3] *= 0.8
    game.alpha_composite(Image.fromarray(a.astype(np.uint8)), (0, H - hl.height))
    d = ImageDraw.Draw(game)
    for i, text in enumerate(["Map: 3", "Player: Adventurer", "Moves: 42", "Pushes: 7"]):
        d.text((9, H - 48 + 12 * i), text, font=f16, fill=white, anchor="ls")
    game.convert("RGB").save(os.path.join(out_dir, "screen_play.png"))

    # menu screen with a dialog and the hint line
    menu = Image.new("RGBA", (W, H), (0, 0, 0, 255))
    d = ImageDraw.Draw(menu)
    d.text((W / 2, 150), "VELLMARCH", font=f48, fill=(255, 96, 0, 255), anchor="ms")
    _blit(menu, images["MenuModalDialog"], W / 2, H / 2, 2)
    for i, line in enumerate(["Highscore", "Player: Adventurer", "Map: 12   Moves: 1234"]):
        d.text((W / 2, H / 2 - 60 + 56 * i), line, font=f48, fill=orange, anchor="ms")
    d.text((W / 2 - 288, H / 2 + 130), "[ Yes ]", font=f48, fill=white, anchor="ms")
    d.text((W / 2 + 288, H / 2 + 130), "No", font=f48, fill=orange, anchor="ms")
    icons = images["ScreenHelperIcons"]
    x, y = 300, 690
    for ids, text in (([10, 11], "Select"), ([14], "Confirm"), ([15], "Back")):
        for i in ids:
            _blit(menu, _layer(icons, 32, i), x, y, 3)
            x += 72
        d.text((x - 6, y + 4), text, font=f48, fill=white, anchor="ls")
        x += d.textlength(text, font=f48) + 72
    x = 300
    for ids, text in (([34], "Confirm"), ([35], "Back"), ([38, 39], "Select")):
        for k, i in enumerate(ids):
            _blit(menu, _layer(icons, 32, i), x, y - 110, 3)
            x += 72 + (36 if k + 1 < len(ids) else 0)
        d.text((x - 6, y - 110 + 6), text, font=f48, fill=white, anchor="ls")
        x += d.textlength(text, font=f48) + 72
    menu.convert("RGB").save(os.path.join(out_dir, "screen_menu.png"))

    # settings rows: language arrows, checkboxes, volume bar, name field, binding highlight
    st = Image.new("RGBA", (W, H), (0, 0, 0, 255))
    d = ImageDraw.Draw(st)
    arrows, box, knob = images["MenuArrows"], images["MenuCheckbox"], images["MenuSliders"]
    y = 140
    d.text((W / 2 - 260, y + 6), "Language", font=f48, fill=white, anchor="ls")
    _blit(st, _layer(arrows, 20, 0), W / 2 + 10, y, 2, tint=white)
    _blit(st, _layer(arrows, 20, 1), W / 2 + 250, y, 2, tint=white)
    d.text((W / 2 + 130, y + 6), "English", font=f48, fill=white, anchor="ms")
    for i, (label, on) in enumerate((("Music", True), ("Effects", False))):
        yy = y + 60 * (i + 1)
        d.text((W / 2 - 260, yy + 6), label, font=f48, fill=orange, anchor="ls")
        _blit(st, _layer(box, 20, 1 if on else 0), W / 2 + 131, yy, 2)
    yy = y + 180
    d.text((W / 2 - 260, yy + 6), "Volume", font=f48, fill=orange, anchor="ls")
    bar = images["MenuHorizontalScrollbar"]
    bx = W / 2 + 131
    _blit(st, bar, bx, yy, 2)
    s = bar.width - 64
    off = round((2 * s - 30) * 0.75)
    _blit(st, _layer(knob, 16, 0), bx - s + 15 + off, yy, 2)
    d.text((bx + bar.width + 20, yy + 6), "75%", font=f48, fill=orange, anchor="ls")
    yy = y + 320
    field = images["MenuTextfieldActive"]
    _blit(st, field, W / 2, yy, 2)
    d.text(((W - 2 * field.width) / 2, yy - 6), "Adventurer|", font=f48, fill=white, anchor="ls")
    yy = y + 420
    _blit(st, images["MenuSelection"], (W + 500) / 2, yy, 2)
    d.text((W / 2 - 450, yy + 8), "Move forward", font=f48, fill=orange, anchor="ls")
    d.text((W / 2 + 60, yy + 8), "W", font=f48, fill=white, anchor="ls")
    fi = images["MenuTextfieldInactive"]
    _blit(st, fi, W / 2, yy + 120, 2)
    d.text(((W - 2 * fi.width) / 2, yy + 114), "Inactive", font=f48, fill=(64, 64, 64, 255), anchor="ls")
    st.convert("RGB").save(os.path.join(out_dir, "screen_settings.png"))
