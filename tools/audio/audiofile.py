"""Reads the game's audio files back as float arrays: 16-bit WAV directly, Ogg Vorbis through oggdec."""

import os
import subprocess
import tempfile
import wave

import numpy as np


def read_wav(path):
    """Returns (samples of shape (channels, n) scaled to -1..1, sample rate, sample width in bytes)."""
    with wave.open(path, "rb") as src:
        channels, width, rate = src.getnchannels(), src.getsampwidth(), src.getframerate()
        raw = src.readframes(src.getnframes())
    if width != 2:
        return np.zeros((channels, 0)), rate, width
    pcm = np.frombuffer(raw, dtype="<i2").reshape(-1, channels).T
    return pcm.astype(np.float64) / 32768.0, rate, width


def read_audio(path):
    if path.endswith(".ogg"):
        with tempfile.TemporaryDirectory() as tmp:
            decoded = os.path.join(tmp, "decoded.wav")
            subprocess.run(["oggdec", "--quiet", "--output", decoded, path], check=True)
            return read_wav(decoded)
    return read_wav(path)
