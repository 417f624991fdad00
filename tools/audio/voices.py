"""Instrument voices for the music. Each returns a stereo (2, n) buffer for one note or phrase,
including its release tail; lengths are in samples, pitches are MIDI note numbers."""

import math

import numpy as np

import synth
from synth import SR, seconds


def _saw_amplitudes(freq, cutoff, max_harmonics=48):
    """Sawtooth-like spectrum with a soft low-pass roll-off, cut below the band limit."""
    count = max(1, min(max_harmonics, int(synth.NYQUIST_GUARD / freq)))
    n = np.arange(1, count + 1)
    return (1.0 / n) / np.sqrt(1.0 + (n * freq / cutoff) ** 4)


def pad(rng, note, length, attack_s=1.2, release_s=2.0, dark=700.0, bright=1800.0, detune=8.0,
        width=0.7, swell_s=None):
    """A warm, slowly breathing chord pad voice: four detuned band-limited saws spread across the
    stereo field, cross-faded from a dark to a brighter spectrum as the note opens up."""
    freq = synth.midi_hz(note)
    total = length + seconds(release_s)
    phases = rng.random(48) * synth.TWO_PI
    dark_table = synth.harmonic_table(_saw_amplitudes(freq, dark), phases)
    lift_table = synth.harmonic_table(_saw_amplitudes(freq, bright), phases) - dark_table
    t = np.arange(total) / SR
    swell = swell_s or max(0.5, length / SR * 0.6)
    openness = 0.5 - 0.5 * np.cos(np.pi * np.minimum(t / swell, 1.0))
    out = np.zeros((2, total))
    for index, cents in enumerate((-detune, -detune / 3.0, detune / 3.0, detune)):
        f = freq * 2.0 ** (cents / 1200.0)
        start = rng.random()
        base, lift = synth.table_osc([dark_table, lift_table], f, total, start)
        voice = base + lift * openness
        out += synth.pan(voice, width * (index / 1.5 - 1.0))
    env = synth.envelope(total, seconds(attack_s), length, seconds(release_s))
    return out * env * 0.25


def bell(rng, note, length, decay_s=2.2, pan_pos=0.0, brightness=1.0):
    """Celesta / glass bell: mostly harmonic partials, upper ones fading faster, plus one slightly
    stretched partial for the glassy shimmer."""
    freq = synth.midi_hz(note)
    spec = [(1.0, 1.0, decay_s), (2.0, 0.32 * brightness, decay_s * 0.45),
            (3.0, 0.1 * brightness, decay_s * 0.25), (4.07, 0.07 * brightness, decay_s * 0.14),
            (6.1, 0.025 * brightness, decay_s * 0.07)]
    total = max(length, seconds(decay_s * 2.5))
    tone = synth.partials(freq, total, spec, rng, attack=0.003)
    detuned = synth.partials(freq * 1.0025, total, spec[:2], rng, attack=0.003)
    tone = tone + 0.25 * detuned
    tone *= synth.envelope(total, 0, total - seconds(0.3), seconds(0.3))
    return synth.pan(tone * 0.5, pan_pos)


def vibes(rng, note, length, pan_pos=0.0):
    """Soft mallet tone (vibraphone-like): fundamental plus a two-octave partial, gentle tremolo."""
    freq = synth.midi_hz(note)
    decay = 1.8
    spec = [(1.0, 1.0, decay), (4.0, 0.22, decay * 0.3), (10.0, 0.04, decay * 0.08), (2.0, 0.06, decay * 0.5)]
    total = max(length, seconds(decay * 2.2))
    tone = synth.partials(freq, total, spec, rng, attack=0.004)
    t = np.arange(total) / SR
    tone *= 1.0 - 0.12 * (0.5 - 0.5 * np.cos(synth.TWO_PI * 4.8 * t))
    tone *= synth.envelope(total, 0, max(length, seconds(0.6)), total - max(length, seconds(0.6)))
    return synth.pan(tone * 0.5, pan_pos)


def pluck(rng, note, length, pan_pos=0.0, tone_hz=2400.0, sustain_s=0.9):
    """Soft plucked string (harp / nylon): harmonic partials whose decay speeds up with their
    number, shaped by the pluck position."""
    freq = synth.midi_hz(note)
    count = max(1, min(24, int(8000.0 / freq)))
    spec = []
    for n in range(1, count + 1):
        amp = abs(math.sin(math.pi * n * 0.18)) / n ** 1.1 / math.sqrt(1.0 + (n * freq / tone_hz) ** 4)
        spec.append((float(n), amp, sustain_s / (1.0 + 0.35 * (n - 1) ** 1.2)))
    release = seconds(0.12)
    total = length + release
    tone = synth.partials(freq, total, spec, rng, attack=0.0025)
    tone *= synth.envelope(total, 0, length, release)
    return synth.pan(tone * 0.6, pan_pos)


def bass(rng, note, length, attack_s=0.04, release_s=0.35, decay_s=1.5, sustain=0.6):
    """Round sine bass with a touch of second and third harmonic so it carries on small speakers."""
    freq = synth.midi_hz(note)
    total = length + seconds(release_s)
    t = np.arange(total) / SR
    phase = rng.random() * synth.TWO_PI
    tone = (np.sin(synth.TWO_PI * freq * t + phase) + 0.22 * np.sin(2 * synth.TWO_PI * freq * t + 2 * phase) +
            0.06 * np.sin(3 * synth.TWO_PI * freq * t + 3 * phase))
    tone *= synth.envelope(total, seconds(attack_s), length, seconds(release_s), decay_s, sustain)
    return synth.pan(tone * 0.5, 0.0)


def lead(rng, notes, beat, pan_pos=0.0, harmonics=(1.0, 0.2, 0.09, 0.035, 0.015), breath=0.035,
         vibrato_cents=14.0, release_s=0.35, glide_s=0.045):
    """A breathy ocarina / soft flute playing a legato phrase. `notes` is a list of
    (start beat, length in beats, MIDI note[, velocity]) relative to the phrase start; `beat` is
    the beat length in samples. Returns (buffer, sample offset of the phrase start)."""
    first = notes[0][0]
    end = max(n[0] + n[1] for n in notes)
    length = int(round((end - first) * beat))
    total = length + seconds(release_s)
    pitch = np.full(total, float(notes[0][2]))
    level = np.zeros(total)
    accents = np.zeros(total)
    for item in sorted(notes):
        start, dur, note = item[0], item[1], item[2]
        velocity = item[3] if len(item) > 3 else 1.0
        a = int(round((start - first) * beat))
        b = int(round((start + dur - first) * beat))
        pitch[a:] = note           # held through any rest that follows
        level[a:b] = velocity
        accents[a:min(a + seconds(0.09), total)] += np.linspace(0.18, 0.0, min(seconds(0.09), total - a))
    # Glide between pitches and soften level steps.
    pitch = synth.smooth(pitch, seconds(glide_s))
    level[length:] = 0.0
    level = synth.smooth(level, seconds(0.06))
    t = np.arange(total) / SR
    vib_depth = vibrato_cents * np.minimum(1.0, np.maximum(0.0, t - 0.35) / 0.6)
    vibrato = vib_depth * np.sin(synth.TWO_PI * 5.1 * t + rng.random() * 6.0)
    freq = 440.0 * 2.0 ** ((pitch - 69.0 + vibrato / 100.0) / 12.0)
    top = max(synth.midi_hz(n[2]) for n in notes)
    amps = [a if (i + 1) * top < synth.NYQUIST_GUARD else 0.0 for i, a in enumerate(harmonics)]
    table = synth.harmonic_table(amps)
    tone = synth.table_osc(table, freq, total)
    air = synth.filtered_noise(rng, total, synth.bandpass(1200.0, 5000.0, 2))
    env = synth.envelope(total, seconds(0.08), length, seconds(release_s))
    shaped = env * level * (1.0 + accents)
    out = (tone + breath * air * (1.0 + 2.5 * accents)) * shaped
    return synth.pan(out * 0.45, pan_pos), int(round(first * beat))


def drum(rng, length_s=1.2, pitch_hz=72.0, low_hz=46.0, decay_s=0.45, pan_pos=0.0):
    """A deep, distant frame drum: a sine thump falling in pitch plus a muffled skin noise."""
    total = seconds(length_s)
    t = np.arange(total) / SR
    body = synth.sweep_sine(pitch_hz, low_hz, total, 0.08) * np.exp(-t / decay_s)
    skin = synth.filtered_noise(rng, total, synth.bandpass(60.0, 500.0, 2)) * np.exp(-t / 0.05) * 0.35
    out = body + skin
    out[:seconds(0.002)] *= synth.fade_curve(seconds(0.002))
    out *= synth.envelope(total, 0, total - seconds(0.2), seconds(0.2))
    return synth.pan(out * 0.6, pan_pos)


def drip(rng, pan_pos):
    """A water drop in a cave: a short sine chirp rising in pitch."""
    total = seconds(0.09)
    base = 900.0 + rng.random() * 900.0
    t = np.arange(total) / SR
    chirp = synth.sweep_sine(base, base * 2.2, total, 0.02) * np.exp(-t / 0.018)
    chirp[:seconds(0.001)] *= synth.fade_curve(seconds(0.001))
    chirp *= synth.envelope(total, 0, total - seconds(0.02), seconds(0.02))
    return synth.pan(chirp * 0.4, pan_pos)


def shaker(rng, velocity=1.0, pan_pos=0.0):
    """A very soft brushed shaker tick."""
    total = seconds(0.09)
    t = np.arange(total) / SR
    hiss = synth.filtered_noise(rng, total, synth.bandpass(5000.0, 11000.0, 2))
    env = (1.0 - np.exp(-t / 0.006)) * np.exp(-t / 0.022)
    env *= synth.envelope(total, 0, total - seconds(0.02), seconds(0.02))
    return synth.pan(hiss * env * 0.2 * velocity, pan_pos)


def soft_kick(rng, velocity=1.0):
    """A muted low heartbeat thump, felt more than heard."""
    total = seconds(0.5)
    t = np.arange(total) / SR
    body = synth.sweep_sine(95.0, 50.0, total, 0.04) * np.exp(-t / 0.16)
    body[:seconds(0.003)] *= synth.fade_curve(seconds(0.003))
    body *= synth.envelope(total, 0, total - seconds(0.1), seconds(0.1))
    return synth.pan(body * 0.6 * velocity, 0.0)


def wind(rng, length, slow_cycles):
    """Loop-length cave air: band-passed stereo noise whose level and colour drift with slow
    modulations that complete whole cycles within the loop (so it loops seamlessly)."""
    low = synth.filtered_noise(rng, length, synth.bandpass(180.0, 900.0, 2), channels=2)
    high = synth.filtered_noise(rng, length, synth.bandpass(900.0, 3200.0, 2), channels=2)
    phase = np.arange(length) / length
    a, b = slow_cycles
    swell = 0.55 + 0.3 * np.sin(synth.TWO_PI * a * phase) + 0.15 * np.sin(synth.TWO_PI * b * phase + 1.3)
    tilt = 0.5 + 0.5 * np.sin(synth.TWO_PI * b * phase + 0.4)
    return (low * (1.0 - 0.6 * tilt) + 0.5 * high * tilt) * swell
