"""Draws a waveform and a spectrogram of each audio file into PNGs for a visual check.

Usage: /usr/bin/python3 tools/audio/preview.py [--data DIR] [--out DIR]   (default out: build/audio)
"""

import argparse
import glob
import os
import sys

import numpy as np
from PIL import Image, ImageDraw

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from audiofile import read_audio  # noqa: E402

REPO = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
WIDTH, WAVE_H, SPEC_H = 1600, 200, 400


def waveform(samples):
    img = Image.new("RGB", (WIDTH, WAVE_H * samples.shape[0]), (16, 16, 24))
    draw = ImageDraw.Draw(img)
    n = samples.shape[1]
    edges = np.linspace(0, n, WIDTH + 1).astype(int)
    for c, channel in enumerate(samples):
        mid = WAVE_H * c + WAVE_H // 2
        if n < WIDTH * 4:
            xs = np.arange(n) * (WIDTH - 1) / max(1, n - 1)
            draw.line(list(zip(xs, mid - channel * WAVE_H / 2)), fill=(170, 210, 255))
            draw.line([(0, mid), (WIDTH, mid)], fill=(60, 60, 60))
            continue
        for x in range(WIDTH):
            seg = channel[edges[x]:max(edges[x + 1], edges[x] + 1)]
            lo, hi = seg.min(), seg.max()
            rms = np.sqrt(np.mean(seg ** 2))
            draw.line([(x, mid - hi * WAVE_H / 2), (x, mid - lo * WAVE_H / 2)], fill=(90, 140, 220))
            draw.line([(x, mid - rms * WAVE_H / 2), (x, mid + rms * WAVE_H / 2)], fill=(170, 210, 255))
        draw.line([(0, mid), (WIDTH, mid)], fill=(60, 60, 60))
        for level in (0.7079, -0.7079):
            y = mid - level * WAVE_H / 2
            draw.line([(0, y), (WIDTH, y)], fill=(110, 50, 50))
    return img


def spectrogram(samples, rate):
    mono = samples.mean(axis=0)
    size = 4096 if len(mono) > rate * 2 else 1024
    hop = max(1, (len(mono) - size) // WIDTH) if len(mono) > size else 1
    frames = []
    window = np.hanning(size)
    padded = np.pad(mono, (0, size))
    for x in range(WIDTH):
        start = min(x * hop, len(mono))
        frames.append(np.abs(np.fft.rfft(padded[start:start + size] * window)))
    mag = np.array(frames).T
    level = 20 * np.log10(mag + 1e-12)
    level -= level.max()
    freqs = np.fft.rfftfreq(size, 1.0 / rate)
    # Log-frequency axis from 40 Hz to 16 kHz, 75 dB of range below the loudest bin.
    rows = np.geomspace(40, 16000, SPEC_H)[::-1]
    idx = np.clip(np.searchsorted(freqs, rows), 0, len(freqs) - 1)
    norm = np.clip((level[idx] + 75) / 75, 0, 1)
    rgb = np.stack([np.clip(norm * 1.6, 0, 1), np.clip(norm * 1.6 - 0.6, 0, 1),
                    np.clip(np.sin(norm * np.pi) * 0.8 + np.clip(norm * 3 - 2, 0, 1), 0, 1)], axis=-1) * 255
    return Image.fromarray(rgb.astype(np.uint8))


def sheet(samples, rate):
    wave_img, spec_img = waveform(samples), spectrogram(samples, rate)
    img = Image.new("RGB", (WIDTH, wave_img.height + spec_img.height), (0, 0, 0))
    img.paste(wave_img, (0, 0))
    img.paste(spec_img, (0, wave_img.height))
    return img


def seam(samples, rate):
    """The last and first 20 ms of a loop side by side, joined where the loop wraps."""
    span = rate // 50
    joined = np.concatenate([samples[:, -span:], samples[:, :span]], axis=1)
    img = waveform(joined / max(1e-9, np.abs(joined).max()))
    draw = ImageDraw.Draw(img)
    draw.line([(WIDTH // 2, 0), (WIDTH // 2, img.height)], fill=(200, 80, 80))
    return img


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--data", default=os.path.join(REPO, "data"))
    parser.add_argument("--out", default=os.path.join(REPO, "build", "audio"))
    parser.add_argument("--zoom", nargs=2, type=float, metavar=("START", "LENGTH"),
                        help="also draw this stretch of each music file (seconds)")
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    files = sorted(glob.glob(os.path.join(args.data, "sfx", "*.wav")) +
                   glob.glob(os.path.join(args.data, "music", "*.ogg")))
    for path in files:
        samples, rate, _ = read_audio(path)
        stem = os.path.join(args.out, os.path.basename(path).rsplit(".", 1)[0])
        target = stem + ".png"
        sheet(samples, rate).save(target)
        if path.endswith(".ogg"):
            seam(samples, rate).save(stem + "_seam.png")
            if args.zoom:
                a, b = (int(v * rate) for v in args.zoom)
                sheet(samples[:, a:a + b], rate).save(stem + "_zoom.png")
        print(target)


if __name__ == "__main__":
    main()
