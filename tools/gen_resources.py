#!/usr/bin/python3
"""Writes the resource list data/base/resources.json.

    /usr/bin/python3 tools/gen_resources.py [--manifest FILE] [--out DATA_DIR]

Pictures come from the art manifest (tools/art/manifest.json); sounds, music and configuration
documents are fixed below. Fails when a name the game looks up is missing."""

import argparse
import json
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

CONFIG_FILES = [
    ("MenuScreenHelpersConfigFile", "data/base/menus/screen_helpers.json"),
    ("MapListConfigFile", "data/base/maplist.json"),
    ("ChapterListConfigFile", "data/base/chapters.json"),
    ("DecalsConfigFile", "data/base/defs/wall_decals.json"),
    ("FloorDecalsConfigFile", "data/base/defs/floor_decals.json"),
    ("CeilingDecalsConfigFile", "data/base/defs/ceiling_decals.json"),
]
SOUNDS = ["select.wav", "selected.wav", "push.wav", "cannot.wav", "goal.wav", "deadblock.wav"]
MUSIC = ["theme.ogg", "ingame.ogg", "cistern.ogg", "deep.ogg"]

# Pictures the game asks for by name, with the kind it asks for.
REQUIRED_PICTURES = {
    "Texture": ["HUDLeft", "HUDRight", "MenuModalDialog", "NoBackground", "MenuTextfieldActive",
                "MenuTextfieldInactive", "MenuHorizontalScrollbar", "MenuSelection"],
    "TextureArray": ["HUDMinimap", "MenuSliders", "MenuCheckbox", "MenuArrows", "FloorTextures",
                     "FloorDecalTextures", "WallTextures", "WallDecalTextures", "CeilingTextures",
                     "CeilingDecalTextures"],
}
PICTURE_KINDS = ("Texture", "TextureArray")


def entries_from(manifest):
    entries = [{"Type": "ConfigFile", "InternalName": name, "FileName": path} for name, path in CONFIG_FILES]
    for picture in manifest:
        if picture.get("kind") not in PICTURE_KINDS:
            continue  # e.g. the window icon, which the framework loads itself
        entry = {"Type": picture["kind"], "InternalName": picture["name"], "FileName": picture["file"]}
        if picture["kind"] == "TextureArray":
            entry["TextureSize"] = picture.get("tileSize", 16)
        entries.append(entry)
    entries += [{"Type": "Sound", "InternalName": n, "FileName": "data/sfx/" + n} for n in SOUNDS]
    entries += [{"Type": "Music", "InternalName": n, "FileName": "data/music/" + n} for n in MUSIC]
    return entries


def missing_names(entries, screen_helper_texture):
    have = {(e["Type"], e["InternalName"]) for e in entries}
    wanted = [(kind, name) for kind, names in REQUIRED_PICTURES.items() for name in names]
    if screen_helper_texture:
        wanted.append(("TextureArray", screen_helper_texture))
    return [f"{kind} {name}" for kind, name in wanted if (kind, name) not in have]


def render(entries):
    width = max(len(json.dumps(e["Type"])) for e in entries) + 1
    name_width = max(len(json.dumps(e["InternalName"])) for e in entries) + 1
    lines = ["["]
    for i, e in enumerate(entries):
        text = '{ "Type": %s "InternalName": %s "FileName": %s' % (
            (json.dumps(e["Type"]) + ",").ljust(width), (json.dumps(e["InternalName"]) + ",").ljust(name_width),
            json.dumps(e["FileName"]))
        if "TextureSize" in e:
            text += ', "TextureSize": %d' % e["TextureSize"]
        lines.append("  " + text + " }" + ("," if i + 1 < len(entries) else ""))
    lines.append("]")
    return "\n".join(lines) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--manifest", default=os.path.join(ROOT, "tools", "art", "manifest.json"))
    parser.add_argument("--out", default=os.path.join(ROOT, "data"))
    args = parser.parse_args()

    with open(args.manifest, encoding="utf-8") as f:
        manifest = json.load(f)
    entries = entries_from(manifest)
    helpers_path = os.path.join(ROOT, "data", "base", "menus", "screen_helpers.json")
    helper_texture = None
    if os.path.exists(helpers_path):
        with open(helpers_path, encoding="utf-8") as f:
            helper_texture = json.load(f).get("TextureID")
    missing = missing_names(entries, helper_texture)
    if missing:
        print("gen_resources: the manifest lacks " + ", ".join(missing), file=sys.stderr)
        return 1
    os.makedirs(os.path.join(args.out, "base"), exist_ok=True)
    with open(os.path.join(args.out, "base", "resources.json"), "w", encoding="ascii", newline="\n") as f:
        f.write(render(entries))
    print(f"gen_resources: {len(entries)} resources listed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
