"""The game's six sound effects. Each function returns a finished float buffer (mono 1-D or
stereo (2, n)) already normalized, DC-free and faded at both ends."""

import numpy as np

import synth
from synth import SR, seconds

PEAK = synth.db(-3.0)


def finish(signal, fade_in_s=0.002, fade_out_s=0.01):
    """Removes DC and sub-bass rumble, fades the edges and normalizes the peak to -3 dBFS."""
    pad = seconds(0.05)
    padded = np.pad(signal, [(0, 0)] * (signal.ndim - 1) + [(pad, pad)])
    clean = synth.spectral_filter(padded, synth.highpass(30.0, 2))[..., pad:-pad]
    synth.edge_fades(clean, seconds(fade_in_s), seconds(fade_out_s))
    # Take out what is left of the mean with a smooth hump, so the ends stay at zero.
    hump = np.hanning(clean.shape[-1])
    clean = clean - clean.mean(axis=-1, keepdims=True) / hump.mean() * hump
    return clean * (PEAK / np.max(np.abs(clean)))


def noise_burst(rng, n, response):
    """Filtered noise without wrap-around: generated longer, filtered, then cut out."""
    pad = seconds(0.05)
    noise = synth.filtered_noise(rng, n + 2 * pad, response)
    return noise[pad:pad + n]


def select():
    """Menu cursor: a soft, short wooden-glass blip."""
    rng = np.random.default_rng(101)
    n = seconds(0.06)
    t = np.arange(n) / SR
    tone = synth.sweep_sine(1480.0, 1245.0, n, 0.012)
    tone += 0.18 * synth.sweep_sine(2960.0, 2490.0, n, 0.012) * np.exp(-t / 0.008)
    tone *= np.exp(-t / 0.016)
    tick = noise_burst(rng, n, synth.bandpass(2500.0, 7000.0)) * np.exp(-t / 0.0025) * 0.12
    return finish(tone + tick, 0.0015, 0.012)


def selected():
    """Confirm: two quick bell tones a fifth apart, the second one brighter."""
    rng = np.random.default_rng(102)
    n = seconds(0.2)
    chime = [(1.0, 1.0, 0.10), (2.0, 0.35, 0.05), (3.0, 0.12, 0.03), (5.04, 0.05, 0.015)]
    first = synth.partials(880.0, n, chime, rng)
    second = synth.partials(1318.5, n - seconds(0.055), chime, rng)
    out = 0.8 * first
    out[seconds(0.055):] += second
    return finish(out, 0.0015, 0.03)


def push():
    """A stone block grinding one cell over a stone floor: gritty noise with stick-slip bursts,
    a low thud as it starts to move and a smaller one as it comes to rest."""
    rng = np.random.default_rng(103)
    n = seconds(0.35)
    t = np.arange(n) / SR

    grit = noise_burst(rng, n, synth.bandpass(180.0, 2600.0, 2))
    rasp = noise_burst(rng, n, synth.bandpass(650.0, 1300.0, 3))
    slips = np.zeros(n)
    pos = seconds(0.01)
    while pos < n:
        slips[pos] = 0.6 + 0.8 * rng.random()
        pos += seconds(0.011 + 0.022 * rng.random())
    kernel = np.exp(-np.arange(seconds(0.03)) / seconds(0.005))
    texture = 0.35 + np.convolve(slips, kernel)[:n]
    body = synth.envelope(n, seconds(0.03), seconds(0.27), seconds(0.07))
    scrape = (0.55 * grit + 0.45 * rasp) * texture * body

    start_thud = synth.sweep_sine(95.0, 52.0, n, 0.05) * np.exp(-t / 0.085)
    start_thud += 0.5 * noise_burst(rng, n, synth.lowpass(380.0, 2)) * np.exp(-t / 0.02)
    rest = seconds(0.285)
    end_thud = np.zeros(n)
    tail = n - rest
    tt = np.arange(tail) / SR
    end_thud[rest:] = 0.45 * synth.sweep_sine(80.0, 55.0, tail, 0.03) * np.exp(-tt / 0.035)

    return finish(0.42 * scrape + 0.9 * start_thud + end_thud, 0.003, 0.03)


def cannot():
    """A blocked move: a dull, low knock with no ring."""
    rng = np.random.default_rng(104)
    n = seconds(0.15)
    t = np.arange(n) / SR
    knock = synth.sweep_sine(170.0, 92.0, n, 0.025) * np.exp(-t / 0.035)
    knock += 0.35 * synth.sweep_sine(340.0, 184.0, n, 0.025) * np.exp(-t / 0.016)
    knock += 0.5 * synth.sweep_sine(90.0, 60.0, n, 0.03) * np.exp(-t / 0.045)
    thump = noise_burst(rng, n, synth.lowpass(900.0, 2)) * np.exp(-t / 0.012) * 0.6
    return finish(knock + thump, 0.0015, 0.02)


def goal():
    """A block settles on a goal: a rising celesta arpeggio over a warm glow, in a small room."""
    rng = np.random.default_rng(105)
    n = seconds(0.6)
    out = np.zeros((2, n))
    celesta = [(1.0, 1.0, 0.32), (2.0, 0.22, 0.16), (3.0, 0.08, 0.08), (4.03, 0.05, 0.05)]
    notes = [74, 78, 81, 86]                      # D5 F#5 A5 D6
    for index, note in enumerate(notes):
        start = seconds(0.055 * index)
        tone = synth.partials(synth.midi_hz(note), n - start, celesta, rng, attack=0.003)
        out[:, start:] += synth.pan(0.55 * tone, -0.35 + 0.23 * index)
    t = np.arange(n) / SR
    glow_env = synth.envelope(n, seconds(0.02), n, 0) * np.exp(-t / 0.22)
    glow = (np.sin(2 * np.pi * synth.midi_hz(62) * t) + 0.6 * np.sin(2 * np.pi * synth.midi_hz(69) * t))
    out += synth.pan(0.22 * glow * glow_env, 0.0)
    shimmer = synth.partials(synth.midi_hz(98), n, [(1.0, 1.0, 0.12), (1.006, 1.0, 0.12)], rng, 0.01)
    out[:, seconds(0.165):] += synth.pan(0.06 * shimmer[:n - seconds(0.165)], 0.4)
    room = synth.reverb_ir(rng, 0.6, 0.5, 0.25, predelay_s=0.008)
    wet = synth.convolve_once(out, room)[:, :n]
    mix = out + 0.35 * wet
    mix *= synth.envelope(n, 0, seconds(0.45), seconds(0.15))
    return finish(mix, 0.002, 0.02)


def deadblock():
    """A block can no longer reach a goal: a low, hollow toll falling a minor third, soft enough
    to warn without alarm."""
    rng = np.random.default_rng(106)
    n = seconds(0.7)
    bell = [(1.0, 1.0, 0.28), (2.0, 0.3, 0.12), (2.76, 0.12, 0.07), (5.4, 0.03, 0.03)]
    out = np.zeros(n)
    for index, note in enumerate([45, 42]):            # A2, then F#2
        start = seconds(0.16 * index)
        out[start:] += (0.9 - 0.15 * index) * synth.partials(synth.midi_hz(note), n - start, bell, rng, attack=0.006)
    t = np.arange(n) / SR
    thud = synth.sweep_sine(70.0, 48.0, n, 0.04) * np.exp(-t / 0.06)
    mix = out + 0.5 * thud
    mix *= synth.envelope(n, 0, seconds(0.5), seconds(0.2))
    return finish(mix, 0.003, 0.05)


EFFECTS = {
    "select.wav": select,
    "selected.wav": selected,
    "push.wav": push,
    "cannot.wav": cannot,
    "goal.wav": goal,
    "deadblock.wav": deadblock,
}
