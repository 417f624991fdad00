"""Checks of the map tool: rejected levels, wall shapes, sectors and what they can see."""

import json
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from document import WALL_KIND  # noqa: E402
from geometry import NEIGHBOURS  # noqa: E402
from level import LevelError, parse_level  # noqa: E402
from maptool import convert, load_style  # noqa: E402

GOOD = "Name: Test\nFacing: East\n\n#####\n#@$.#\n#####\n"


def level_text(grid, headers="Name: Test\n"):
    return headers + "\n" + grid


class RejectsBrokenLevels(unittest.TestCase):
    CASES = [
        ("no player", level_text("#####\n# $.#\n#####\n"), "exactly one player"),
        ("two players", level_text("#####\n#@$.#\n#@  #\n#####\n"), "exactly one player"),
        ("unknown character", level_text("#####\n#@$x#\n#####\n"), "unknown grid character"),
        ("no goal", level_text("#####\n#@$ #\n#####\n"), "no goal"),
        ("too few blocks", level_text("######\n#@$..#\n######\n"), "only 1 blocks"),
        ("open wall", level_text("#####\n#@$. \n#####\n"), "open"),
        ("short row", level_text("#####\n#@$.\n#####\n"), "open"),
        ("unreachable goal", level_text("#######\n#@$.#.#\n#$####\n#######\n"), "cannot reach"),
        ("bad facing", level_text("#####\n#@$.#\n#####\n", "Name: Test\nFacing: Up\n"), "Facing"),
        ("bad light", level_text("#####\n#@$.#\n#####\n", "Name: Test\nLight: 1\n"), "Light"),
        ("light in a wall", level_text("#####\n#@$.#\n#####\n", "Name: Test\nLight: 0,0\n"), "not inside"),
        ("unknown header", level_text("#####\n#@$.#\n#####\n", "Name: Test\nColour: red\n"), "unknown header"),
        ("no name", "Facing: East\n\n#####\n#@$.#\n#####\n", "Name"),
    ]

    def test_each_broken_level_is_refused_with_its_reason(self):
        style = load_style()
        for name, text, reason in self.CASES:
            with self.subTest(name):
                with self.assertRaises(LevelError) as caught:
                    convert(text, "case.txt", style)
                self.assertIn(reason, str(caught.exception))

    def test_a_sound_level_converts(self):
        document = json.loads(convert(GOOD, "good.txt", load_style()))
        self.assertEqual((document["Width"], document["Height"]), (5, 3))
        self.assertEqual(document["Objects"][0]["Parameters"][0]["Value"], 2)  # East

    def test_a_light_line_keeps_its_colour(self):
        level = parse_level(level_text("#####\n#@$.#\n#####\n", "Name: Test\nLight: 2,1,10,20,30\n"))
        self.assertEqual(level.lights[0].color, (10, 20, 30))


class BuildsWallsAndSectors(unittest.TestCase):
    # Two rooms joined by a bent corridor: neither room can see into the other.
    BENT = level_text(
        "#######\n"
        "#@ $ .#\n"
        "#     #\n"
        "### ###\n"
        "  # #  \n"
        "  # ####\n"
        "  #    #\n"
        "  #### #\n"
        "   #   ##\n"
        "   # $ .#\n"
        "   #    #\n"
        "   ######\n")

    def setUp(self):
        self.document = json.loads(convert(self.BENT, "bent.txt", load_style()))

    def sector_of(self, x, y):
        for sector in self.document["Sectors"]:
            if sector["StartX"] <= x < sector["EndX"] and sector["StartY"] <= y < sector["EndY"]:
                return sector
        return None

    def test_every_wall_shape_shows_just_the_faces_towards_the_inside(self):
        self.assertEqual(len(set(WALL_KIND.values())), 16)
        inside = {(t["X"], t["Y"]) for t in self.document["Floor"]}
        for tile in self.document["Walls"]:
            params = {p["Name"]: p.get("Value") for p in tile["Parameters"]}
            if params["Texture"] in (1, 2):
                self.assertEqual(params["Type"], 0)  # a block shows every face, it moves
                continue
            sides = tuple(int((tile["X"] + dx, tile["Y"] + dy) in inside) for dx, dy in NEIGHBOURS)
            self.assertEqual(params["Type"], WALL_KIND[sides], (tile["X"], tile["Y"]))

    def test_sectors_cover_the_inside_and_rooms_out_of_sight_stay_hidden(self):
        sectors = self.document["Sectors"]
        blocks = [s["ID"] for s in sectors if (s["EndX"] - s["StartX"], s["EndY"] - s["StartY"]) == (1, 1)][:2]
        walls = sectors[-1]
        self.assertEqual((walls["StartX"], walls["StartY"], walls["EndX"], walls["EndY"]),
                         (0, 0, self.document["Width"], self.document["Height"]))
        for tile in self.document["Floor"]:
            sector = self.sector_of(tile["X"], tile["Y"])
            self.assertIsNot(sector, walls, (tile["X"], tile["Y"]))
            seen = {n["ID"] for n in sector["NextIDs"]}
            # Blocks keep the sector they started in, walls all share one: both are always seen.
            self.assertTrue(set(blocks) - {sector["ID"]} <= seen)
            self.assertIn(walls["ID"], seen)
        upper, lower = self.sector_of(1, 1), self.sector_of(5, 10)
        self.assertNotIn(lower["ID"], {n["ID"] for n in upper["NextIDs"]})
        self.assertNotIn(upper["ID"], {n["ID"] for n in lower["NextIDs"]})


if __name__ == "__main__":
    unittest.main()
