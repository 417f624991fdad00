"""Play music: A minor / C major, 84 BPM, 28 bars of 4/4 (80.0 s), looping.

Form: A (bars 1-8) harp pulse, pads and bass, a few vibraphone notes from bar 5; B (9-16) a soft
flute melody over a moving bass, with a borrowed B-flat chord for colour; C (17-24) a fuller pulse,
vibraphone then flute in answer; D (25-28) the pulse rests and bells float over the pads, then the
pulse comes back in time for the loop to start again.
"""

import synth
import voices
from arrangement import Arrangement

BPM = 84
BARS = 28

FMAJ7, EM7, DM9, AM9 = [53, 57, 60, 64], [52, 55, 59, 62], [53, 57, 60, 64], [55, 59, 60, 64]
AMADD9, G6, DM7, GADD9 = [57, 59, 60, 64], [55, 59, 62, 64], [53, 57, 60, 62], [55, 57, 59, 62]
CMAJ7, BBMAJ7, F_A, ESUS, E = [52, 55, 59, 60], [53, 57, 58, 62], [53, 57, 60, 65], [52, 57, 59, 64], [52, 56, 59, 64]
C_E, E7 = [52, 55, 60, 64], [52, 56, 59, 62]

# Bar -> list of (beat, beats, voicing, bass root).
CHORDS = {
    1: [(0, 4, FMAJ7, 41)], 2: [(0, 4, EM7, 40)], 3: [(0, 4, DM9, 38)], 4: [(0, 4, AMADD9, 33)],
    5: [(0, 4, FMAJ7, 41)], 6: [(0, 4, G6, 43)], 7: [(0, 4, EM7, 40)], 8: [(0, 4, AM9, 33)],
    9: [(0, 4, DM7, 38)], 10: [(0, 4, GADD9, 43)], 11: [(0, 4, CMAJ7, 36)], 12: [(0, 4, FMAJ7, 41)],
    13: [(0, 4, BBMAJ7, 34)], 14: [(0, 4, F_A, 33)], 15: [(0, 4, DM9, 38)], 16: [(0, 2, ESUS, 40), (2, 2, E, 40)],
    17: [(0, 4, AM9, 33)], 18: [(0, 4, FMAJ7, 41)], 19: [(0, 4, C_E, 40)], 20: [(0, 4, G6, 43)],
    21: [(0, 4, AM9, 33)], 22: [(0, 4, FMAJ7, 41)], 23: [(0, 4, DM9, 38)], 24: [(0, 2, ESUS, 40), (2, 2, E7, 40)],
    25: [(0, 4, FMAJ7, 41)], 26: [(0, 4, EM7, 40)], 27: [(0, 4, DM9, 38)], 28: [(0, 4, AMADD9, 33)],
}

# Pulse patterns: indices into the chord's tones an octave up (4 = the lowest tone again, an octave higher).
PULSE_A = [0, 1, 2, 3, 2, 1, 2, 1]
PULSE_B = [0, 2, 1, 3, 0, 2, 1, 3]
PULSE_C = [0, 1, 2, 3, 4, 3, 2, 1]
PULSE_D = [0, 2, 3, 2]


def pulse_plan(bar):
    """(pattern, step in beats, level) for the harp in this bar, or None when it rests."""
    if bar <= 8:
        return PULSE_A, 0.5, 0.85 if bar <= 4 else 0.75
    if bar <= 16:
        return PULSE_B, 0.5, 0.7
    if bar <= 24:
        return PULSE_C, 0.5, 0.75
    if bar == 27:
        return PULSE_D, 1.0, 0.45
    if bar == 28:
        return PULSE_A, 0.5, 0.65
    return None


VIBES = [
    (5, [(0, 1.5, 76), (1.5, 0.5, 79), (2, 2, 81)]),
    (6, [(0, 1, 79), (1, 1, 76), (2, 2, 74)]),
    (7, [(0.5, 1, 71), (1.5, 1, 74), (2.5, 1.5, 76)]),
    (8, [(0, 3, 71)]),
    (17, [(0, 0.5, 76), (0.5, 0.5, 81), (1, 1.5, 83), (2.5, 1.5, 84)]),
    (18, [(0, 1, 81), (1, 1, 79), (2, 2, 76)]),
    (19, [(0.5, 0.5, 79), (1, 1, 84), (2, 1, 83), (3, 1, 79)]),
    (20, [(0, 2, 81), (2, 2, 74)]),
]

FLUTE = [
    (9, [(0, 1.5, 81), (1.5, 0.5, 79, 0.85), (2, 2, 77),
         (4.5, 0.5, 74, 0.8), (5, 1, 76, 0.9), (6, 2, 79)]),
    (11, [(0, 1, 72), (1, 2.5, 71, 0.9), (6, 1, 69, 0.8), (7, 1, 72, 0.9)]),
    (13, [(0, 2, 74), (2, 1, 77, 0.9), (3, 1, 81),
          (4, 1.5, 79), (5.5, 0.5, 77, 0.85), (6, 2, 72, 0.85)]),
    (15, [(0, 1.5, 76), (1.5, 0.5, 77, 0.85), (2, 1, 76, 0.9), (3, 1, 74, 0.85),
          (4, 2, 71, 0.9), (6, 1.75, 68, 0.8)]),
    (21, [(0, 1.5, 72, 0.9), (1.5, 0.5, 71, 0.8), (2, 2, 76),
          (4, 1.5, 81), (5.5, 0.5, 79, 0.85), (6, 2, 76, 0.9)]),
    (23, [(0, 1, 77), (1, 1, 76, 0.9), (2, 1, 74, 0.9), (3, 1, 72, 0.85),
          (4, 1, 74, 0.85), (5, 1, 71, 0.8), (6, 1.75, 68, 0.75)]),
]

BELLS = [(25, 0, 84, 0.7), (25, 1.5, 81, 0.5), (25, 3, 76, 0.5),
         (26, 0, 83, 0.6), (26, 1.5, 79, 0.45), (26, 3, 74, 0.45),
         (27, 0, 81, 0.55), (27, 1.5, 77, 0.45), (27, 3, 76, 0.4),
         (28, 0, 83, 0.5), (28, 2, 76, 0.4),
         (4, 3, 83, 0.35), (12, 3.5, 84, 0.35), (16, 3.5, 80, 0.3)]


def bass_line(bar, beat, beats, chord, root):
    """(beat, beats, note) of the bass for one chord, busier in B and C, sparse in D. The fifth
    above the root is only used when the chord contains it; otherwise the octave stands in."""
    if bar >= 25 or bar <= 4 or beats < 4:
        return [(beat, beats, root)]
    if bar <= 8:
        return [(beat, 2.5, root), (beat + 2.5, 1.5, root)]
    fifth = root + 7 if (root + 7) % 12 in {n % 12 for n in chord} else root + 12
    if bar <= 16:
        return [(beat, 2.5, root), (beat + 2.5, 1.0, fifth), (beat + 3.5, 0.5, root + 12)]
    return [(beat, 1.5, root), (beat + 1.5, 1.0, root + 12), (beat + 2.5, 1.5, fifth)]


def render():
    arr = Arrangement(BPM, BARS, seed=8002)
    rng = arr.rng
    arr.strip("pad", -16.5, room=0.4)
    arr.strip("bass", -8.0, room=0.06)
    arr.strip("harp", -5.0, room=0.3, echo=0.16)
    arr.strip("vibes", -5.0, room=0.4, echo=0.25)
    arr.strip("flute", -3.0, room=0.3, echo=0.12)
    arr.strip("bells", -3.0, room=0.55, echo=0.3)
    arr.strip("perc", -4.0, room=0.2)

    for bar, items in CHORDS.items():
        for beat, beats, chord, root in items:
            length = arr.beats(beats) + arr.beats(0.3)
            pad_level = 0.8 if bar >= 25 else 1.0
            for note in chord:
                arr.add("pad", bar, beat, voices.pad(rng, note, length, attack_s=1.0 if beats >= 4 else 0.5,
                                                     release_s=1.8, dark=800.0, bright=2200.0, detune=7.0),
                        pad_level)
            soft = 0.7 if bar >= 25 else 1.0
            for b, n_beats, note in bass_line(bar, beat, beats, chord, root):
                arr.add("bass", bar, b, voices.bass(rng, note, arr.beats(n_beats) - arr.beats(0.15), attack_s=0.03,
                                                    release_s=0.3, decay_s=1.2, sustain=0.55), soft)

        plan = pulse_plan(bar)
        if plan:
            pattern, step, level = plan
            chord = items[0][2]
            tones = [t + 12 for t in sorted(chord)] + [sorted(chord)[0] + 24]
            for i, index in enumerate(pattern):
                beat = i * step
                if len(items) > 1 and beat >= items[1][0]:
                    later = items[1][2]
                    tones = [t + 12 for t in sorted(later)] + [sorted(later)[0] + 24]
                accent = 1.0 if i % 4 == 0 else 0.72 + 0.12 * rng.random()
                position = -0.35 + 0.7 * (index / 4.0)
                arr.add("harp", bar, beat, voices.pluck(rng, tones[index], arr.beats(step * 1.8), position,
                                                        tone_hz=2000.0, sustain_s=1.1), level * accent)

        if bar <= 24:
            for off in (0.5, 1.5, 2.5, 3.5):
                arr.add("perc", bar, off, voices.shaker(rng, 0.6 + 0.3 * rng.random(), 0.25))
            if bar >= 17:
                for off in (0.75, 2.25, 3.75):
                    arr.add("perc", bar, off, voices.shaker(rng, 0.3 + 0.15 * rng.random(), -0.3))
            if 9 <= bar <= 24:
                arr.add("perc", bar, 0, voices.soft_kick(rng, 0.9))
                if bar >= 17:
                    arr.add("perc", bar, 2.5, voices.soft_kick(rng, 0.55))

    for bar, notes in VIBES:
        for beat, beats, note in notes:
            arr.add("vibes", bar, beat, voices.vibes(rng, note, arr.beats(beats), pan_pos=0.2))

    for bar, notes in FLUTE:
        phrase, offset = voices.lead(rng, notes, arr.beat, pan_pos=-0.1, harmonics=(1.0, 0.15, 0.08, 0.04, 0.02),
                                     breath=0.05, vibrato_cents=10.0)
        arr.add_at("flute", arr.at(bar) + offset, phrase)

    for bar, beat, note, velocity in BELLS:
        arr.add("bells", bar, beat, voices.bell(rng, note, arr.beats(1), decay_s=2.0, pan_pos=-0.3), velocity)

    room = synth.reverb_ir(rng, 3.5, 2.2, 1.4, predelay_s=0.025)
    echo = synth.echo_ir(arr.beats(0.75) / synth.SR, 0.35, 4)
    return arr.master(room, echo, echo_room=0.5, air_db=5.0)
