"""Renders every sound effect and music loop of the game.

Usage: /usr/bin/python3 tools/audio/generate.py [--out DIR] [--only NAME ...]
DIR defaults to the repository's data/ folder; files go to DIR/sfx/ and DIR/music/.
"""

import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import music  # noqa: E402
import sfx  # noqa: E402
import synth  # noqa: E402

REPO = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(REPO, "data"), help="data folder to write into")
    parser.add_argument("--only", nargs="*", help="file names to render (default: all)")
    args = parser.parse_args()

    wanted = set(args.only) if args.only else None
    for name, make in sfx.EFFECTS.items():
        if wanted is None or name in wanted:
            path = os.path.join(args.out, "sfx", name)
            signal = make()
            synth.write_wav(path, signal)
            print(f"{path}: {signal.shape[-1] / synth.SR:.3f} s, peak {synth.peak_db(signal):.1f} dBFS, "
                  f"rms {synth.rms_db(signal):.1f} dBFS")
    for name, piece in music.PIECES.items():
        if wanted is None or name in wanted:
            path = os.path.join(args.out, "music", name)
            signal = piece.render()
            synth.write_ogg(path, signal, piece.title, piece.quality)
            print(f"{path}: {signal.shape[-1] / synth.SR:.3f} s, peak {synth.peak_db(signal):.1f} dBFS, "
                  f"rms {synth.rms_db(signal):.1f} dBFS")


if __name__ == "__main__":
    main()
