"""The game's two music loops, by output file name."""

import ingame
import theme


class Piece:
    def __init__(self, title, render):
        self.title = title
        self.render = render


PIECES = {
    "theme.ogg": Piece("Vellmarch - Theme", theme.render),
    "ingame.ogg": Piece("Vellmarch - Deep Halls", ingame.render),
}
