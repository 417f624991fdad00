#!/usr/bin/python3
"""Checks the committed pictures against the manifest and the game's rules; exits non-zero on any failure.

Usage: /usr/bin/python3 tools/art/check_art.py [--regen]

- every manifest file exists, decodes, and a texture array holds exactly as many tiles as layer names;
- world textures wrap without a seam (walls left to right, floors, ceilings and low-wall tops both ways);
- layer 0 of every decal array is empty, and the shader's marker colours appear only in layers whose
  description says they are meant to be replaced;
- the minimap symbols are 8 px, the key icons leave room for their neighbours, icon 33 is empty;
- data/gfx stays small;
--regen also draws everything again into a temporary folder and compares the bytes with the committed files.
"""
import argparse
import filecmp
import json
import os
import subprocess
import sys
import tempfile

import numpy as np
from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, HERE)

from palette import MARKERS  # noqa: E402

MAX_BYTES = 2 * 1024 * 1024
failures = []


def fail(text):
    failures.append(text)


def load(entry):
    path = os.path.join(REPO, entry["file"])
    if not os.path.exists(path):
        fail("%s: %s is missing" % (entry["name"], entry["file"]))
        return None
    return np.array(Image.open(path).convert("RGBA"))


def tiles(pixels, size):
    cols, rows = pixels.shape[1] // size, pixels.shape[0] // size
    return [pixels[r * size:(r + 1) * size, c * size:(c + 1) * size] for r in range(rows) for c in range(cols)]


def seam_ratio(tile, axis):
    """Step across the wrap compared with the largest step between neighbouring rows or columns inside.

    Mortar joints may lie on the edge (they are real joints), but no edge may differ more than any joint."""
    t = tile[:, :, :3].astype(float)
    if axis == 0:
        t = t.transpose(1, 0, 2)
    steps = np.abs(np.diff(t, axis=1)).mean(axis=(0, 2))
    wrap = np.abs(t[:, 0] - t[:, -1]).mean()
    return wrap / max(1.0, float(steps.max()))


def check_entry(entry, pixels):
    name = entry["name"]
    if entry["kind"] != "TextureArray":
        return
    size = entry["tileSize"]
    if pixels.shape[0] % size or pixels.shape[1] % size:
        fail("%s: %dx%d is not a whole number of %d px tiles" % (name, pixels.shape[1], pixels.shape[0], size))
    layers = tiles(pixels, size)
    if len(layers) != len(entry["layers"]):
        fail("%s: %d tiles but %d layer names" % (name, len(layers), len(entry["layers"])))
    described = entry["layers"]
    if name in ("WallTextures", "FloorTextures", "CeilingTextures"):
        for i, (tile, what) in enumerate(zip(layers, described)):
            if what.startswith("unused") or what.startswith("pushable") or what.startswith("block resting"):
                continue
            both = name != "WallTextures" or "Top Texture" in what
            for axis in ((0, 1) if both else (1,)):
                ratio = seam_ratio(tile, axis)
                if ratio > 1.6:
                    fail("%s layer %d (%s): visible seam across the %s edge (ratio %.2f)" %
                         (name, i, what, "top/bottom" if axis == 0 else "left/right", ratio))
            if (tile[:, :, 3] != 255).any():
                fail("%s layer %d: world textures must be opaque" % (name, i))
    if name.endswith("DecalTextures"):
        if (layers[0][:, :, 3] != 0).any():
            fail("%s: layer 0 must be empty (decal 0 means none)" % name)
        for i, (tile, what) in enumerate(zip(layers, described)):
            partial = (tile[:, :, 3] > 0) & (tile[:, :, 3] < 255)
            if partial.any():
                fail("%s layer %d: decals use opaque or empty pixels only" % (name, i))
            for colour in MARKERS:
                used = ((tile[:, :, :3] == colour).all(axis=2) & (tile[:, :, 3] > 0)).any()
                text = "%d,%d,%d" % colour
                if used != (text in what):
                    fail("%s layer %d (%s): marker %s %s" % (name, i, what, text,
                                                             "used but not described" if used else "described but unused"))
    if name == "HUDMinimap" and size != 8:
        fail("HUDMinimap: symbols must be 8 px (the HUD panel is laid out for 8 px cells)")
    if name == "ScreenHelperIcons":
        if (layers[33][:, :, 3] != 0).any():
            fail("ScreenHelperIcons: icon 33 must stay empty")
        margin = size // 8
        for i, (tile, what) in enumerate(zip(layers[:33], described)):
            if "wide" in what:
                continue
            edge = tile[:, :margin, 3].any() or tile[:, size - margin:, 3].any()
            if edge:
                fail("ScreenHelperIcons icon %d (%s): keyboard icons must keep %d px free left and right, "
                     "the game draws them 3/4 of a tile apart" % (i, what, margin))


def regenerate():
    with tempfile.TemporaryDirectory() as tmp:
        subprocess.run([sys.executable, os.path.join(HERE, "generate.py"), "--out", tmp], check=True)
        if not filecmp.cmp(os.path.join(tmp, "manifest.json"), os.path.join(HERE, "manifest.json"), shallow=False):
            fail("tools/art/manifest.json differs from what the generator writes now")
        for fname in sorted(os.listdir(os.path.join(tmp, "gfx"))):
            committed = os.path.join(REPO, "data", "gfx", fname)
            if not os.path.exists(committed) or not filecmp.cmp(os.path.join(tmp, "gfx", fname), committed,
                                                                 shallow=False):
                fail("data/gfx/%s differs from what the generator writes now" % fname)
        extra = set(os.listdir(os.path.join(REPO, "data", "gfx"))) - set(os.listdir(os.path.join(tmp, "gfx")))
        for fname in sorted(extra):
            fail("data/gfx/%s is not written by the generator" % fname)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--regen", action="store_true")
    args = ap.parse_args()
    with open(os.path.join(HERE, "manifest.json"), encoding="utf-8") as f:
        manifest = json.load(f)
    for entry in manifest:
        pixels = load(entry)
        if pixels is not None:
            check_entry(entry, pixels)
    total = sum(os.path.getsize(os.path.join(REPO, "data", "gfx", f)) for f in os.listdir(os.path.join(REPO, "data", "gfx")))
    if total > MAX_BYTES:
        fail("data/gfx holds %d bytes, more than %d" % (total, MAX_BYTES))
    if args.regen:
        regenerate()
    for text in failures:
        print("check_art: " + text, file=sys.stderr)
    if not failures:
        print("check_art: %d pictures fine, data/gfx is %d bytes" % (len(manifest), total))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
