"""The one palette every picture of the game is drawn with, grouped into shading ramps (dark to light)."""

RAMPS = {
    # cool dungeon stone, the backbone of walls, floors and frames
    "stone": [(13, 11, 19), (27, 24, 35), (42, 38, 52), (59, 55, 69), (79, 75, 88),
              (101, 97, 108), (126, 121, 130), (155, 150, 155), (190, 185, 183)],
    # warm sandy stone for variety and parchment-like highlights
    "sand": [(38, 29, 27), (64, 49, 41), (93, 73, 56), (124, 100, 73), (156, 130, 94),
             (189, 163, 122), (219, 200, 160)],
    # timber of crates, planks and beams
    "wood": [(30, 19, 17), (51, 32, 24), (77, 49, 32), (106, 69, 41), (138, 93, 53),
             (169, 121, 70), (199, 154, 97)],
    # moss, vines and lichen
    "moss": [(22, 32, 22), (35, 52, 30), (54, 76, 38), (79, 103, 46), (111, 133, 58),
             (150, 163, 78)],
    # blue stone and cold metal accents
    "blue": [(18, 22, 38), (29, 38, 62), (42, 57, 88), (60, 80, 118), (86, 110, 150),
             (122, 148, 182), (168, 190, 214)],
    # fired brick, banners and rust
    "brick": [(40, 19, 22), (66, 28, 29), (96, 40, 35), (128, 56, 43), (160, 78, 55),
              (190, 108, 74), (214, 144, 104)],
    # iron bands, grates and nails
    "iron": [(16, 16, 22), (33, 34, 43), (53, 55, 66), (77, 80, 92), (106, 110, 121),
             (143, 147, 156), (186, 189, 194)],
    # brass and gold trim
    "gold": [(58, 36, 18), (97, 63, 22), (140, 96, 30), (186, 136, 42), (226, 180, 66),
             (250, 220, 120), (255, 246, 200)],
    # fire, torch light
    "fire": [(96, 28, 18), (168, 50, 22), (224, 96, 28), (250, 152, 44), (255, 206, 88),
             (255, 244, 184)],
    # the goal's emerald glow (the game tints a block on a goal with a deep green)
    "goal": [(10, 40, 34), (14, 70, 52), (20, 110, 74), (38, 160, 102), (90, 214, 146),
             (176, 250, 206), (236, 255, 244)],
    # wet green-grey stone of the flooded cisterns (chapter II)
    "wet": [(12, 18, 19), (21, 31, 31), (32, 45, 43), (45, 60, 56), (60, 77, 70), (79, 96, 87),
            (101, 118, 106), (128, 144, 129), (160, 174, 158)],
    # still blue-green water, its glints and the cistern lamps' glass
    "water": [(8, 22, 28), (13, 37, 44), (19, 56, 62), (28, 80, 84), (46, 110, 108), (80, 148, 138),
              (136, 196, 180), (196, 234, 220)],
    # pale blue ice and frost of the frozen deep (chapter III), dark blue in the shadows
    "ice": [(24, 34, 58), (38, 54, 86), (58, 80, 118), (84, 112, 152), (116, 148, 186), (152, 184, 214),
            (190, 214, 234), (224, 238, 248), (246, 251, 255)],
    # bone, key caps and light UI faces
    "bone": [(92, 84, 78), (128, 119, 108), (164, 154, 138), (196, 187, 166), (222, 214, 194),
             (242, 236, 220)],
}

# Exact colours that the shader swaps at draw time; never used for anything else.
MARKER_MAGENTA = (255, 0, 255)
MARKER_CYAN = (0, 255, 255)
MARKER_YELLOW = (255, 255, 0)
MARKERS = (MARKER_MAGENTA, MARKER_CYAN, MARKER_YELLOW)

# Gamepad face colours (also part of the palette).
PAD = {
    "south": [(20, 66, 34), (40, 128, 58), (96, 196, 96), (190, 244, 180)],
    "east": [(72, 18, 22), (150, 40, 40), (220, 86, 70), (252, 180, 160)],
    "west": [(18, 34, 78), (40, 78, 160), (90, 140, 226), (186, 214, 252)],
    "north": [(84, 62, 10), (176, 136, 22), (238, 204, 64), (255, 244, 180)],
}

BLACK = (13, 11, 19)
WHITE = (242, 236, 220)


def all_colours():
    """Every palette colour, for checks and for the contact sheet's swatch row."""
    seen = []
    for ramp in list(RAMPS.values()) + list(PAD.values()):
        for c in ramp:
            if c not in seen:
                seen.append(c)
    return seen
