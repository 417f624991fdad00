"""The game's music loops, by output file name: the menu theme and one piece per chapter."""

import cistern
import deep
import ingame
import theme


class Piece:
    def __init__(self, title, render, quality="3"):
        self.title = title
        self.render = render
        # oggenc's quality; a piece that keeps its loop seam clean at a lower one is smaller.
        self.quality = quality


PIECES = {
    "theme.ogg": Piece("Vellmarch - Theme", theme.render),
    "ingame.ogg": Piece("Vellmarch - Deep Halls", ingame.render),
    "cistern.ogg": Piece("Vellmarch - The Flooded Cistern", cistern.render),
    "deep.ogg": Piece("Vellmarch - The Frozen Deep", deep.render, quality="0"),
}
