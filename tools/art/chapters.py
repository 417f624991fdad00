"""The world's texture and decal arrays in layer order: chapter I's pictures first, so their numbers never
move, then the flooded cistern's (chapter II), then the frozen deep's (chapter III)."""
import cistern
import decals
import frost
import surfaces

T = surfaces.T


def wall_layers():
    return surfaces.wall_layers() + cistern.wall_layers() + frost.wall_layers()


def floor_layers():
    return surfaces.floor_layers() + cistern.floor_layers() + frost.floor_layers()


def ceiling_layers():
    return surfaces.ceiling_layers() + cistern.ceiling_layers() + frost.ceiling_layers()


def wall_decals():
    return decals.wall_decals() + cistern.wall_decals() + frost.wall_decals()


def floor_decals():
    return decals.floor_decals() + cistern.floor_decals() + frost.floor_decals()


def ceiling_decals():
    return decals.ceiling_decals() + cistern.ceiling_decals() + frost.ceiling_decals()
