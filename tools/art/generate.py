#!/usr/bin/python3
"""Draws every picture of the game into data/gfx/ and writes tools/art/manifest.json.

Usage: /usr/bin/python3 tools/art/generate.py [--out DIR] [--sheet]
Without --out the pictures go to the repository's data/gfx/, the manifest to tools/art/manifest.json and a
contact sheet plus a corridor mock-up to build/art/. With --out DIR the pictures go to DIR/gfx/ and the
manifest to DIR/manifest.json (for byte comparisons); --sheet adds the sheet there too.
"""
import argparse
import json
import os
import sys

import numpy as np
from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import chapters  # noqa: E402
import decals  # noqa: E402
import raster as R  # noqa: E402
import sheet  # noqa: E402
import surfaces  # noqa: E402
import ui  # noqa: E402

REPO = os.path.normpath(os.path.join(HERE, "..", ".."))
ARRAY_COLUMNS = 8


def pack(tiles, tile, columns=ARRAY_COLUMNS):
    """Lays tiles out in reading order, the way the game cuts a texture array back into layers."""
    columns = min(columns, len(tiles))
    rows = (len(tiles) + columns - 1) // columns
    atlas = R.blank(columns * tile, rows * tile)
    for i, t in enumerate(tiles):
        assert t.shape[:2] == (tile, tile), (i, t.shape)
        x, y = (i % columns) * tile, (i // columns) * tile
        atlas[y:y + tile, x:x + tile] = t
    return atlas


def save_png(arr, path):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    im = Image.fromarray(arr, "RGBA")
    if (arr[:, :, 3] == 255).all():
        im = im.convert("RGB")
    im.save(path, optimize=True)
    return im


def build():
    """Returns the manifest entries, each with its pixels under the private key "_pixels"."""
    out = []

    def array(name, file, tile, layers, columns=ARRAY_COLUMNS, note=None):
        pics = [p for p, _ in layers]
        names = [n for _, n in layers]
        atlas = pack(pics, tile, columns)
        total = (atlas.shape[1] // tile) * (atlas.shape[0] // tile)
        names += ["unused (transparent)"] * (total - len(names))
        entry = {"name": name, "file": "data/gfx/" + file, "kind": "TextureArray", "tileSize": tile,
                 "layers": names, "_pixels": atlas}
        if note:
            entry["note"] = note
        out.append(entry)

    def texture(name, file, pic, note):
        out.append({"name": name, "file": "data/gfx/" + file, "kind": "Texture", "note": note, "_pixels": pic})

    array("WallTextures", "walls.png", surfaces.T, chapters.wall_layers(),
          note="layers 3, 4, 14 and 15 are low-wall tops: use them as \"Top Texture\", never as a wall's "
               "\"Texture\" (the minimap shows Texture n up to 15 with its layer 1 + n, and its layers 4 and 5 are "
               "the goal and the player; Texture 16 and later with layer 3 + n)")
    array("FloorTextures", "floors.png", surfaces.T, chapters.floor_layers())
    array("CeilingTextures", "ceilings.png", surfaces.T, chapters.ceiling_layers())
    array("WallDecalTextures", "wall_decals.png", chapters.T, chapters.wall_decals())
    array("FloorDecalTextures", "floor_decals.png", chapters.T, chapters.floor_decals())
    array("CeilingDecalTextures", "ceiling_decals.png", chapters.T, chapters.ceiling_decals())
    for item in ui.pictures():
        if item["kind"] == "TextureArray":
            array(item["name"], item["file"], item["tileSize"], item["layers"], item.get("columns", ARRAY_COLUMNS),
                  item.get("note"))
        else:
            texture(item["name"], item["file"], item["pixels"], item["note"])
    return out


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", help="data folder to write into (default: the repository's data/)")
    ap.add_argument("--sheet", action="store_true", help="also write the contact sheet and mock-up")
    args = ap.parse_args()
    data_dir = args.out or os.path.join(REPO, "data")
    manifest_path = os.path.join(args.out, "manifest.json") if args.out else os.path.join(HERE, "manifest.json")
    sheet_dir = os.path.join(args.out, "sheet") if args.out else os.path.join(REPO, "build", "art")

    entries = build()
    images = {}
    for e in entries:
        rel = e["file"][len("data/"):]
        images[e["name"]] = save_png(e["_pixels"], os.path.join(data_dir, rel))
    icon = ui.window_icon()
    save_png(icon, os.path.join(data_dir, "gfx", "icon.png"))

    manifest = [{k: v for k, v in e.items() if not k.startswith("_")} for e in entries]
    manifest.append({"name": "icon", "file": "data/gfx/icon.png", "kind": "Icon",
                     "note": "window icon, loaded directly by the framework; not a resource-list entry"})
    with open(manifest_path, "w", encoding="utf-8", newline="\n") as f:
        json.dump(manifest, f, indent=2, ensure_ascii=False)
        f.write("\n")

    if args.sheet or not args.out:
        os.makedirs(sheet_dir, exist_ok=True)
        listing = [(e["name"], images[e["name"]].convert("RGBA"), e.get("tileSize"), e.get("layers"))
                   for e in entries]
        listing.append(("icon", Image.fromarray(icon, "RGBA"), None, None))
        sheet.contact_sheet(listing, os.path.join(sheet_dir, "contact_sheet.png"))
        walls = surfaces.wall_layers()
        floors = surfaces.floor_layers()
        ceils = surfaces.ceiling_layers()
        wd = decals.wall_decals()
        fd = decals.floor_decals()
        for i, (wl, wr, fl, ce) in enumerate([(0, 0, 0, 0), (6, 5, 6, 2), (7, 7, 8, 4), (8, 9, 3, 1)]):
            sheet.corridor_mockup(floors[fl][0], ceils[ce][0], walls[wl][0], walls[wr][0], walls[12][0],
                                  os.path.join(sheet_dir, "mockup_%d.png" % i), block=walls[1][0],
                                  decal=wd[1][0], goal=fd[1][0])
        walls, floors, ceils = chapters.wall_layers(), chapters.floor_layers(), chapters.ceiling_layers()
        wd = chapters.wall_decals()
        for name, (wl, wr, back, fl, ce, decal) in {"cistern": (16, 18, 17, 16, 5, 26),
                                                    "frost": (20, 22, 21, 20, 7, 28)}.items():
            sheet.corridor_mockup(floors[fl][0], ceils[ce][0], walls[wl][0], walls[wr][0], walls[back][0],
                                  os.path.join(sheet_dir, "mockup_%s.png" % name), block=walls[1][0],
                                  decal=wd[decal][0], goal=fd[1][0])
        sheet.corridor_mockup(floors[0][0], ceils[0][0], walls[0][0], walls[0][0], walls[0][0],
                              os.path.join(sheet_dir, "mockup_goal_tint.png"), block=walls[1][0],
                              goal=fd[1][0], tint=(0, 104, 54))
        sheet.screen_mockups({k: v.convert("RGBA") for k, v in images.items()},
                             os.path.join(sheet_dir, "mockup_1.png"), sheet_dir)
        # tiling check: every world texture repeated 3 x 3
        tiles = [p for p, _ in walls + floors + ceils]
        rep = [np.tile(t, (3, 3, 1)) for t in tiles]
        save_png(pack(rep, 96, 8), os.path.join(sheet_dir, "tiling.png"))


if __name__ == "__main__":
    main()
