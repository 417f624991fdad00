"""Small offline synthesizer: voices, envelopes, filters, loop-aware effects and file output.

Everything works on float64 numpy arrays at 44 100 Hz. Mono signals are 1-D, stereo signals have
shape (2, n). Randomness always comes from a caller-seeded numpy Generator, so renders repeat exactly.
"""

import math
import os
import subprocess
import tempfile
import wave

import numpy as np

SR = 44100
TWO_PI = 2.0 * math.pi


# ---------------------------------------------------------------------------------------------
# Pitch, level and panning

def midi_hz(note):
    return 440.0 * 2.0 ** ((note - 69) / 12.0)


def db(gain_db):
    return 10.0 ** (gain_db / 20.0)


def pan(mono, position):
    """Constant-power pan; position -1 is hard left, +1 hard right."""
    angle = (position + 1.0) * math.pi / 4.0
    return np.stack([mono * math.cos(angle), mono * math.sin(angle)])


def seconds(n):
    return int(round(n * SR))


# ---------------------------------------------------------------------------------------------
# Envelopes

def fade_curve(n):
    """Raised-cosine rise from 0 to 1 over n samples (smooth enough to never click)."""
    if n <= 0:
        return np.ones(0)
    return 0.5 - 0.5 * np.cos(math.pi * (np.arange(n) + 0.5) / n)


def envelope(total, attack, hold, release, decay=None, sustain=1.0):
    """Attack / optional decay to sustain / hold / release envelope, `total` samples long.

    `hold` counts from the start (the note length); the release begins there and falls
    exponentially over `release` samples, bent so that it reaches exactly zero at its end.
    """
    env = np.zeros(total)
    a = min(attack, total)
    env[:a] = fade_curve(a)
    body_end = min(hold, total)
    if body_end > a:
        t = np.arange(body_end - a) / SR
        if decay:
            env[a:body_end] = sustain + (1.0 - sustain) * np.exp(-t / decay)
        else:
            env[a:body_end] = 1.0
    level = env[body_end - 1] if body_end > 0 else 0.0
    rel_n = min(release, total - body_end)
    if rel_n > 0:
        r = np.arange(1, rel_n + 1) / rel_n
        env[body_end:body_end + rel_n] = level * (np.exp(-5.0 * r) - math.exp(-5.0)) / (1.0 - math.exp(-5.0))
    return env


def smooth(signal, width):
    """Triangular moving average (two box filters) of a 1-D signal, edges held constant."""
    half = max(1, width // 2)
    out = signal
    for _ in range(2):
        padded = np.concatenate([np.full(half, out[0]), out, np.full(half, out[-1])])
        sums = np.concatenate([[0.0], np.cumsum(padded)])
        out = (sums[2 * half:] - sums[:-2 * half])[:len(signal)] / (2 * half)
    return out


def edge_fades(signal, fade_in, fade_out):
    """Multiplies the first and last samples by short raised-cosine ramps (in place, returns it)."""
    sig = signal if signal.ndim == 2 else signal[np.newaxis, :]
    if fade_in > 0:
        sig[:, :fade_in] *= fade_curve(fade_in)
    if fade_out > 0:
        sig[:, -fade_out:] *= fade_curve(fade_out)[::-1]
    return signal


# ---------------------------------------------------------------------------------------------
# Oscillators (all band-limited: no partial is ever placed above 18 kHz)

NYQUIST_GUARD = 18000.0
TABLE_SIZE = 4096


def harmonic_table(amplitudes, phases=None):
    """One cycle of a waveform built from the given harmonic amplitudes (harmonic 1 first)."""
    k = np.arange(TABLE_SIZE) / TABLE_SIZE
    table = np.zeros(TABLE_SIZE + 1)
    for index, amp in enumerate(amplitudes):
        if amp == 0.0:
            continue
        phase = 0.0 if phases is None else phases[index]
        table[:TABLE_SIZE] += amp * np.sin(TWO_PI * (index + 1) * k + phase)
    table[TABLE_SIZE] = table[0]
    return table


def table_osc(tables, freq, n, phase0=0.0):
    """Reads one wavetable (or a list sharing one phase) at a constant frequency or along a
    per-sample frequency curve."""
    if np.isscalar(freq):
        phase = phase0 + freq * np.arange(n) / SR
    else:
        phase = phase0 + np.concatenate(([0.0], np.cumsum(freq[:n - 1]))) / SR
    pos = (phase - np.floor(phase)) * TABLE_SIZE
    i0 = pos.astype(np.int64)
    frac = pos - i0
    read = [table[i0] + (table[i0 + 1] - table[i0]) * frac for table in
            (tables if isinstance(tables, list) else [tables])]
    return read if isinstance(tables, list) else read[0]


def partials(freq, n, spec, rng=None, attack=0.002):
    """Sum of decaying sine partials; spec is a list of (ratio, amplitude, decay seconds)."""
    t = np.arange(n) / SR
    out = np.zeros(n)
    for ratio, amp, decay in spec:
        f = freq * ratio
        if f >= NYQUIST_GUARD:
            continue
        phase = 0.0 if rng is None else rng.random() * TWO_PI
        out += amp * np.sin(TWO_PI * f * t + phase) * np.exp(-t / decay)
    a = seconds(attack)
    out[:a] *= fade_curve(a)
    return out


def sweep_sine(f_start, f_end, n, glide):
    """Sine whose frequency moves exponentially from f_start toward f_end with time constant glide."""
    t = np.arange(n) / SR
    freq = f_end + (f_start - f_end) * np.exp(-t / glide)
    phase = np.concatenate(([0.0], np.cumsum(freq[:-1]))) / SR
    return np.sin(TWO_PI * phase)


# ---------------------------------------------------------------------------------------------
# Filters in the frequency domain. Applied to a whole buffer they are circular, which is exactly
# what a seamless loop wants; for one-shot sounds the caller pads the buffer first.

def spectral_filter(signal, response):
    """Filters a mono or stereo buffer with a magnitude response given as a function of Hz."""
    n = signal.shape[-1]
    spectrum = np.fft.rfft(signal, axis=-1)
    freqs = np.fft.rfftfreq(n, 1.0 / SR)
    spectrum *= response(freqs)
    return np.fft.irfft(spectrum, n, axis=-1)


def lowpass(cutoff, order=2):
    return lambda f: 1.0 / np.sqrt(1.0 + (f / cutoff) ** (2 * order))


def highpass(cutoff, order=2):
    def response(f):
        ratio = np.divide(cutoff, f, out=np.full_like(f, np.inf), where=f > 0)
        return 1.0 / np.sqrt(1.0 + ratio ** (2 * order))
    return response


def high_shelf(corner, gain_db):
    """First-order shelf: unity below the corner, rising to gain_db well above it."""
    gain = db(gain_db)
    return lambda f: np.sqrt((1.0 + (gain * f / corner) ** 2) / (1.0 + (f / corner) ** 2))


def bandpass(low, high, order=2):
    hp, lp = highpass(low, order), lowpass(high, order)
    return lambda f: hp(f) * lp(f)


def filtered_noise(rng, n, response, channels=1):
    noise = rng.random((channels, n)) * 2.0 - 1.0
    out = spectral_filter(noise, response)
    out /= np.sqrt(np.mean(out ** 2)) + 1e-12
    return out[0] if channels == 1 else out


# ---------------------------------------------------------------------------------------------
# Room and echo, built as impulse responses and applied by circular convolution

def reverb_ir(rng, length_s, rt60, damping_rt60, predelay_s=0.02, early=6):
    """Stereo impulse response of a diffuse room: decorrelated noise with a frequency-dependent
    exponential decay (highs die after damping_rt60), a few early reflections and a predelay."""
    n = seconds(length_s)
    t = np.arange(n) / SR
    low = filtered_noise(rng, n, lowpass(1800.0, 1), channels=2)
    high = filtered_noise(rng, n, highpass(1800.0, 1), channels=2)
    ir = low * 10.0 ** (-3.0 * t / rt60) + 0.6 * high * 10.0 ** (-3.0 * t / damping_rt60)
    ir[:, :seconds(0.004)] *= fade_curve(seconds(0.004))
    ir[:, -seconds(0.05):] *= fade_curve(seconds(0.05))[::-1]
    for _ in range(early):
        tap = seconds(0.005 + rng.random() * 0.07)
        ir[:, tap] += (rng.random(2) * 2.0 - 1.0) * 6.0
    ir /= np.sqrt(np.sum(ir ** 2, axis=1, keepdims=True))
    pre = seconds(predelay_s)
    return np.concatenate([np.zeros((2, pre)), ir], axis=1)


def echo_ir(delay_s, feedback, taps, ping_pong=True):
    """Stereo impulse response of a (ping-pong) feedback delay, truncated after `taps` repeats."""
    step = seconds(delay_s)
    ir = np.zeros((2, step * taps + 1))
    for k in range(1, taps + 1):
        gain = feedback ** (k - 1)
        if ping_pong:
            ir[(k - 1) % 2, k * step] = gain
        else:
            ir[:, k * step] = gain
    return ir


def convolve_loop(send, ir):
    """Circular convolution of a loop buffer with a stereo impulse response: the tail that runs
    past the end of the loop lands at its start, so the loop point stays seamless. The send is
    summed to mono first, as the room hears one source."""
    n = send.shape[-1]
    mono = send.mean(axis=0) if send.ndim == 2 else send
    spec = np.fft.rfft(mono, n)
    return np.stack([np.fft.irfft(spec * np.fft.rfft(ir[c], n), n) for c in range(2)])


def convolve_once(signal, ir):
    """Linear convolution for one-shot sounds (the output is longer by the IR length)."""
    mono = signal.mean(axis=0) if signal.ndim == 2 else signal
    n = len(mono) + ir.shape[1] - 1
    spec = np.fft.rfft(mono, n)
    return np.stack([np.fft.irfft(spec * np.fft.rfft(ir[c], n), n) for c in range(2)])


# ---------------------------------------------------------------------------------------------
# Loop mixing

class LoopMix:
    """Named stereo buses of a fixed loop length; anything written past the end wraps to the start."""

    def __init__(self, length):
        self.length = length
        self.buses = {}

    def bus(self, name):
        if name not in self.buses:
            self.buses[name] = np.zeros((2, self.length))
        return self.buses[name]

    def add(self, name, start, stereo):
        buf = self.bus(name)
        pos = start % self.length
        done = 0
        total = stereo.shape[1]
        while done < total:
            chunk = min(total - done, self.length - pos)
            buf[:, pos:pos + chunk] += stereo[:, done:done + chunk]
            done += chunk
            pos = 0


def loop_limiter(signal, ceiling, block=512):
    """Look-ahead peak limiter for a loop: per-block gain that keeps every sample under the
    ceiling, widened to neighbouring blocks and interpolated, all computed circularly."""
    n = signal.shape[-1]
    blocks = -(-n // block)
    padded = np.concatenate([signal, signal[:, :blocks * block - n]], axis=1)
    peaks = np.abs(padded).max(axis=0).reshape(blocks, block).max(axis=1)
    need = np.minimum(1.0, ceiling / np.maximum(peaks, 1e-12))
    need = np.minimum(need, np.minimum(np.roll(need, 1), np.roll(need, -1)))
    need = np.minimum(need, np.minimum(np.roll(need, 2), np.roll(need, -2)))
    centers = np.arange(blocks) * block + block / 2.0
    xs = np.concatenate([[centers[-1] - blocks * block], centers, [centers[0] + blocks * block]])
    ys = np.concatenate([[need[-1]], need, [need[0]]])
    gain = np.interp(np.arange(n), xs, ys)
    return signal * gain


# ---------------------------------------------------------------------------------------------
# Measurement

def rms_db(signal):
    return 20.0 * math.log10(math.sqrt(float(np.mean(np.square(signal)))) + 1e-12)


def peak_db(signal):
    return 20.0 * math.log10(float(np.max(np.abs(signal))) + 1e-12)


# ---------------------------------------------------------------------------------------------
# Output

def to_int16(signal):
    clipped = np.clip(signal, -1.0, 32767.0 / 32768.0)
    return np.round(clipped * 32768.0).astype("<i2")


def write_wav(path, signal):
    """16-bit PCM WAV, mono for 1-D input and stereo for (2, n) input."""
    pcm = to_int16(signal)
    channels = 1 if pcm.ndim == 1 else 2
    frames = pcm if channels == 1 else pcm.T.copy()
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with wave.open(path, "wb") as out:
        out.setnchannels(channels)
        out.setsampwidth(2)
        out.setframerate(SR)
        out.writeframes(frames.tobytes())


OGG_QUALITY = "3"
OGG_SERIAL = "20240601"


def write_ogg(path, signal, title, quality=OGG_QUALITY):
    """Ogg Vorbis through oggenc with fixed quality and stream serial, so output bytes repeat."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        wav_path = os.path.join(tmp, "render.wav")
        write_wav(wav_path, signal)
        subprocess.run(["oggenc", "--quiet", "--quality", quality, "--serial", OGG_SERIAL,
                        "--title", title, "--artist", "Vellmarch team",
                        "--output", path, wav_path], check=True)
