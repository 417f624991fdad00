"""Checks the game's sound effects and music loops; exits non-zero when any check fails.

Usage: /usr/bin/python3 tools/audio/check_audio.py [--data DIR] [--regen]

Effects: 16-bit PCM WAV, 44 100 Hz, mono or stereo, expected duration, peak below 0 dBFS and
loud enough, no DC, first and last samples near zero.
Music: Ogg Vorbis decoding to 44 100 Hz stereo, 60-120 s, under 2 MB, peak below 0 dBFS, RMS in
the intended range, no DC, and a seamless loop: the step from the last sample to the first is no
larger than ordinary sample-to-sample steps, shows no click, and the level does not jump.
--regen also renders everything again into a temporary folder and compares it with DIR.
"""

import argparse
import math
import os
import subprocess
import sys
import tempfile

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from audiofile import read_audio, read_wav  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.abspath(os.path.join(HERE, "..", ".."))
RATE = 44100

# Name -> allowed duration range in seconds.
EFFECTS = {
    "select.wav": (0.03, 0.12),
    "selected.wav": (0.12, 0.35),
    "push.wav": (0.2, 0.6),
    "cannot.wav": (0.08, 0.3),
    "goal.wav": (0.35, 1.0),
    "deadblock.wav": (0.4, 1.0),
}
MUSIC = ["theme.ogg", "ingame.ogg", "cistern.ogg", "deep.ogg"]
MUSIC_SECONDS = (60.0, 120.0)
MUSIC_MAX_BYTES = 2 * 1024 * 1024
MUSIC_RMS_DB = (-22.0, -14.0)
EFFECT_PEAK_DB = (-9.0, -0.5)
MUSIC_PEAK_DB = -0.5
DC_LIMIT = 0.002
EDGE_LIMIT = 0.01
SEAM_LEVEL_JUMP_DB = 6.0


def to_db(value):
    return 20.0 * math.log10(max(value, 1e-12))


def rms(signal):
    return math.sqrt(float(np.mean(np.square(signal))))


def loudness(samples):
    """Ungated loudness estimate (LUFS-like): K-weighting approximated in the frequency domain by
    a 38 Hz high-pass and a +4 dB shelf above about 1.5 kHz."""
    spectrum = np.fft.rfft(samples, axis=-1)
    f = np.fft.rfftfreq(samples.shape[-1], 1.0 / RATE)
    highpass = f ** 2 / np.sqrt((38.0 ** 2 - f ** 2) ** 2 + (f * 38.0 / 0.5) ** 2)
    gain = 10.0 ** (4.0 / 20.0)
    shelf = np.sqrt((1.0 + (gain * f / 1500.0) ** 2) / (1.0 + (f / 1500.0) ** 2))
    weighted = np.fft.irfft(spectrum * highpass * shelf, samples.shape[-1], axis=-1)
    power = float(np.sum(np.mean(weighted ** 2, axis=-1)))
    return -0.691 + 10.0 * math.log10(max(power, 1e-20))


class Report:
    def __init__(self):
        self.failures = []

    def require(self, ok, name, message):
        if not ok:
            self.failures.append(f"{name}: {message}")
        return ok


def check_effect(report, path, limits):
    name = os.path.basename(path)
    if not report.require(os.path.isfile(path), name, "missing"):
        return
    samples, rate, width = read_wav(path)
    if not report.require(width == 2, name, f"sample width {width * 8} bits, want 16"):
        return
    report.require(rate == RATE, name, f"sample rate {rate}, want {RATE}")
    report.require(samples.shape[0] in (1, 2), name, f"{samples.shape[0]} channels")
    duration = samples.shape[1] / rate
    lo, hi = limits
    report.require(lo <= duration <= hi, name, f"duration {duration:.3f} s outside {lo}-{hi} s")
    if samples.shape[1] == 0:
        return
    peak = to_db(np.abs(samples).max())
    report.require(EFFECT_PEAK_DB[0] <= peak <= EFFECT_PEAK_DB[1], name,
                   f"peak {peak:.2f} dBFS outside {EFFECT_PEAK_DB[0]} to {EFFECT_PEAK_DB[1]}")
    dc = np.abs(samples.mean(axis=1)).max()
    report.require(dc < DC_LIMIT, name, f"DC offset {dc:.4f}")
    edges = max(np.abs(samples[:, 0]).max(), np.abs(samples[:, -1]).max())
    report.require(edges < EDGE_LIMIT, name, f"starts or ends at {edges:.4f}, not near zero (click)")
    print(f"{name:14s} {duration:7.3f} s  {samples.shape[0]} ch  peak {peak:6.2f} dBFS  "
          f"rms {to_db(rms(samples)):6.2f} dBFS  {os.path.getsize(path):7d} bytes")


def check_seam(report, name, samples):
    """The loop wraps from the last sample to the first: that step must look like any other."""
    steps = np.abs(np.diff(samples, axis=1))
    ordinary = np.percentile(steps, 99.9, axis=1)
    seam = np.abs(samples[:, 0] - samples[:, -1])
    report.require(np.all(seam <= ordinary), name,
                   f"loop seam step {seam.max():.4f} larger than ordinary steps ({ordinary.min():.4f})")
    # A click shows as a spike in the second difference right at the join.
    joined = np.concatenate([samples[:, -256:], samples[:, :256]], axis=1)
    curvature = np.abs(np.diff(joined, 2, axis=1)).max(axis=1)
    usual = np.percentile(np.abs(np.diff(samples, 2, axis=1)), 99.99, axis=1)
    report.require(np.all(curvature <= usual), name, "click at the loop seam")
    window = RATE // 4
    jump = abs(to_db(rms(samples[:, -window:])) - to_db(rms(samples[:, :window])))
    report.require(jump <= SEAM_LEVEL_JUMP_DB, name, f"level jumps {jump:.1f} dB across the loop seam")
    return seam.max(), jump


def check_music(report, path):
    name = os.path.basename(path)
    if not report.require(os.path.isfile(path), name, "missing"):
        return
    size = os.path.getsize(path)
    report.require(size <= MUSIC_MAX_BYTES, name, f"{size} bytes, over {MUSIC_MAX_BYTES}")
    try:
        samples, rate, _ = read_audio(path)
    except subprocess.CalledProcessError:
        report.require(False, name, "does not decode as Ogg Vorbis")
        return
    report.require(rate == RATE, name, f"sample rate {rate}, want {RATE}")
    if not report.require(samples.shape[0] == 2, name, f"{samples.shape[0]} channels, want 2"):
        return
    duration = samples.shape[1] / rate
    report.require(MUSIC_SECONDS[0] <= duration <= MUSIC_SECONDS[1], name,
                   f"duration {duration:.1f} s outside {MUSIC_SECONDS[0]}-{MUSIC_SECONDS[1]} s")
    peak = to_db(np.abs(samples).max())
    report.require(peak <= MUSIC_PEAK_DB, name, f"peak {peak:.2f} dBFS, want at most {MUSIC_PEAK_DB}")
    level = to_db(rms(samples))
    report.require(MUSIC_RMS_DB[0] <= level <= MUSIC_RMS_DB[1], name,
                   f"RMS {level:.1f} dBFS outside {MUSIC_RMS_DB[0]} to {MUSIC_RMS_DB[1]}")
    dc = np.abs(samples.mean(axis=1)).max()
    report.require(dc < DC_LIMIT, name, f"DC offset {dc:.4f}")
    seam, jump = check_seam(report, name, samples)
    print(f"{name:14s} {duration:7.3f} s  2 ch  peak {peak:6.2f} dBFS  rms {level:6.2f} dBFS  "
          f"~{loudness(samples):6.1f} LUFS  {size:7d} bytes  seam step {seam:.4f}  seam level {jump:.1f} dB")


def compare_regenerated(report, data_dir):
    """Renders everything again and compares bytes; for music whose bytes differ (another CPU's
    maths can move an LSB, which the encoder then spreads), falls back to comparing the decoded
    audio, which must match to within -60 dB of the signal."""
    with tempfile.TemporaryDirectory() as tmp:
        subprocess.run([sys.executable, os.path.join(HERE, "generate.py"), "--out", tmp],
                       check=True, stdout=subprocess.DEVNULL)
        names = [os.path.join("sfx", n) for n in EFFECTS] + [os.path.join("music", n) for n in MUSIC]
        for rel in names:
            ours, fresh = os.path.join(data_dir, rel), os.path.join(tmp, rel)
            if not os.path.isfile(ours):
                continue
            with open(ours, "rb") as a, open(fresh, "rb") as b:
                if a.read() == b.read():
                    print(f"{rel}: regenerated byte-identical")
                    continue
            x, _, _ = read_audio(ours)
            y, _, _ = read_audio(fresh)
            same_shape = x.shape == y.shape
            error = to_db(rms(x - y)) - to_db(rms(x)) if same_shape else 0.0
            report.require(same_shape and error < -60.0, rel, "regenerated file differs")
            if same_shape:
                print(f"{rel}: bytes differ, decoded audio within {error:.1f} dB")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--data", default=os.path.join(REPO, "data"))
    parser.add_argument("--regen", action="store_true", help="also check that regenerating gives the same files")
    args = parser.parse_args()

    report = Report()
    for name, limits in EFFECTS.items():
        check_effect(report, os.path.join(args.data, "sfx", name), limits)
    for name in MUSIC:
        check_music(report, os.path.join(args.data, "music", name))
    if args.regen:
        compare_regenerated(report, args.data)

    for failure in report.failures:
        print("FAIL " + failure)
    print("audio check: " + ("FAILED" if report.failures else "ok"))
    return 1 if report.failures else 0


if __name__ == "__main__":
    sys.exit(main())
