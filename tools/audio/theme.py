"""Menu theme: D minor, 70 BPM, 24 bars of 4/4 (82.3 s), looping.

Form: intro (bars 1-4, drone and rippling bells), melody A (5-12, ocarina), melody B (13-20,
higher, with distant drums), outro (21-24, the bells recall the opening motif) leading back to the
intro. Cave air and water drops run underneath the whole loop.
"""

import numpy as np

import synth
import voices
from arrangement import Arrangement

BPM = 70
BARS = 24

# Chord per bar: list of (beat, length in beats, pad voicing, bass note).
DM, BB_D, GM_D = [50, 57, 62, 65], [50, 58, 62, 65], [50, 58, 62, 67]
BB, C, F_A, GM = [50, 58, 62, 65], [52, 60, 64, 67], [53, 57, 60, 65], [50, 58, 62, 67]
ASUS, A = [50, 57, 62, 64], [49, 57, 61, 64]
CHORDS = {
    1: [(0, 4, DM, 38)], 2: [(0, 4, BB_D, 38)], 3: [(0, 4, GM_D, 38)], 4: [(0, 2, ASUS, 33), (2, 2, A, 33)],
    5: [(0, 4, DM, 38)], 6: [(0, 4, BB, 34)], 7: [(0, 4, C, 36)], 8: [(0, 4, A, 33)],
    9: [(0, 4, DM, 38)], 10: [(0, 4, GM, 31)], 11: [(0, 2, BB, 34), (2, 2, A, 33)], 12: [(0, 4, DM, 38)],
    13: [(0, 4, BB, 34)], 14: [(0, 4, F_A, 33)], 15: [(0, 4, GM, 31)], 16: [(0, 4, DM, 38)],
    17: [(0, 4, BB, 34)], 18: [(0, 4, C, 36)], 19: [(0, 2, ASUS, 33), (2, 2, A, 33)], 20: [(0, 4, A, 33)],
    21: [(0, 4, DM, 38)], 22: [(0, 4, BB_D, 38)], 23: [(0, 4, GM_D, 38)], 24: [(0, 2, ASUS, 33), (2, 2, A, 33)],
}

# Melody phrases: (first bar, [(beat from that bar, beats, note[, velocity]), ...]).
MELODY = [
    (5, [(0, 1.5, 74), (1.5, 0.5, 76), (2, 1, 77), (3, 1, 69, 0.85),
         (4, 2.5, 74), (6.5, 0.5, 72, 0.85), (7, 0.75, 70, 0.8)]),
    (7, [(0, 1.5, 72), (1.5, 0.5, 74), (2, 1, 76), (3, 1, 67, 0.85),
         (4, 1, 69, 0.85), (5, 1, 73), (6, 1.75, 76)]),
    (9, [(0, 1.5, 74), (1.5, 0.5, 76), (2, 1, 77), (3, 1, 81),
         (4, 2, 79), (6, 0.5, 77, 0.9), (6.5, 0.5, 76, 0.85), (7, 0.75, 74, 0.8)]),
    (11, [(0, 1, 77), (1, 1, 74, 0.9), (2, 1, 76), (3, 1, 73, 0.9), (4, 3, 74, 0.9)]),
    (13, [(0, 1, 77), (1, 0.5, 74, 0.85), (1.5, 0.5, 77, 0.9), (2, 2, 82),
          (4, 1.5, 81), (5.5, 0.5, 79, 0.9), (6, 1, 77), (7, 0.75, 72, 0.8)]),
    (15, [(0, 1, 70, 0.85), (1, 1, 74, 0.9), (2, 2, 79),
          (4, 1.5, 77), (5.5, 0.5, 76, 0.9), (6, 1, 74), (7, 0.75, 69, 0.8)]),
    (17, [(0, 1, 70, 0.85), (1, 1, 74, 0.9), (2, 1, 77), (3, 1, 82),
          (4, 1.5, 81), (5.5, 0.5, 79, 0.9), (6, 1, 76), (7, 0.75, 72, 0.8)]),
    (19, [(0, 1.5, 74), (1.5, 0.5, 76), (2, 2, 73),
          (4, 1.5, 76), (5.5, 0.5, 77, 0.9), (6, 1.75, 76, 0.85)]),
]

# Bells: (bar, beat, note, velocity[, ring time in seconds]).
RIPPLE = [0, 1, 2, 3, 4, 3, 2, 1]


def ripple(bar, chord, velocity, count=8):
    """Eighth-note arpeggio over the chord's upper notes, an octave above the pad."""
    tones = sorted(chord)[1:] + [sorted(chord)[1] + 12, sorted(chord)[2] + 12]
    tones = [t + 12 for t in tones]
    return [(bar, i * 0.5, tones[RIPPLE[i]], velocity * (1.0 if i % 4 == 0 else 0.72), 1.5) for i in range(count)]


def bell_part():
    notes = []
    notes += ripple(1, DM, 1.0, 7) + ripple(2, BB_D, 0.95, 7) + ripple(3, GM_D, 0.9, 7)
    notes += [(4, 0, 76, 0.8), (4, 1, 74, 0.6), (4, 2, 73, 0.8), (4, 3, 69, 0.6)]
    notes += [(8, 3.5, 81, 0.5), (12, 3, 86, 0.55), (12, 3.5, 81, 0.45), (16, 3.5, 77, 0.45)]
    notes += [(20, 3.5, 81, 0.45)]
    # Outro: the opening motif, slower and higher, fading toward the loop point.
    notes += [(21, 0, 86, 0.95), (21, 1.5, 88, 0.75), (21, 2, 89, 0.85), (21, 3, 81, 0.7)]
    notes += [(22, 0, 86, 0.85), (22, 2.5, 84, 0.65), (22, 3, 82, 0.65)]
    notes += [(23, 0, 79, 0.75), (23, 1, 82, 0.65), (23, 2, 86, 0.7)]
    notes += [(24, 0, 85, 0.7), (24, 2, 88, 0.65), (24, 3, 81, 0.6)]
    return notes


DRUMS = [(1, 0, 1.0), (5, 0, 0.8), (9, 0, 0.8), (13, 0, 1.0), (13, 2.5, 0.45), (14, 0, 0.6),
         (15, 0, 0.8), (15, 2.5, 0.45), (16, 0, 0.6), (17, 0, 1.0), (17, 2.5, 0.45), (18, 0, 0.6),
         (19, 0, 0.8), (19, 2.5, 0.5), (19, 3, 0.4), (20, 0, 0.7), (21, 0, 0.9)]


def render():
    arr = Arrangement(BPM, BARS, seed=7001)
    rng = arr.rng
    arr.strip("pad", -14.0, room=0.45)
    arr.strip("high", -15.0, room=0.6)
    arr.strip("drone", -13.0, room=0.3)
    arr.strip("bass", -7.0, room=0.08)
    arr.strip("lead", -1.0, room=0.35, echo=0.18)
    arr.strip("bells", -4.0, room=0.55, echo=0.3)
    arr.strip("drums", -4.0, room=0.6)
    arr.strip("air", -31.0, room=0.15)
    arr.strip("drips", 0.0, room=0.9, echo=0.2)

    for bar, items in CHORDS.items():
        for beat, beats, chord, root in items:
            length = arr.beats(beats) + arr.beats(0.35)
            attack = 1.2 if beats >= 4 else 0.6
            for note in chord:
                arr.add("pad", bar, beat, voices.pad(rng, note, length, attack_s=attack, release_s=2.2,
                                                     dark=900.0, bright=2800.0))
            arr.add("bass", bar, beat, voices.bass(rng, root, arr.beats(beats) - arr.beats(0.1),
                                                   attack_s=0.08, release_s=0.6, decay_s=2.5, sustain=0.55))
            if 13 <= bar <= 20:
                for note in chord[1:]:
                    arr.add("high", bar, beat, voices.pad(rng, note + 12, length, attack_s=attack, release_s=2.2,
                                                           dark=1400.0, bright=3200.0, detune=11.0))

    # Drone on D for the intro and outro: eight bars across the loop point, in two long notes.
    for bar in (21, 1):
        for note in (38, 50):
            arr.add("drone", bar, 0, voices.pad(rng, note, arr.beats(16), attack_s=3.0, release_s=4.0,
                                                dark=400.0, bright=900.0, detune=5.0, swell_s=6.0))

    for start_bar, notes in MELODY:
        phrase, offset = voices.lead(rng, notes, arr.beat, pan_pos=0.05,
                                     harmonics=(1.0, 0.3, 0.15, 0.08, 0.04, 0.02))
        arr.add_at("lead", arr.at(start_bar) + offset, phrase)

    for bar, beat, note, velocity, *ring in bell_part():
        arr.add("bells", bar, beat, voices.bell(rng, note, arr.beats(1), decay_s=ring[0] if ring else 2.4,
                                                pan_pos=0.45 * np.sin(note * 1.7)), velocity)

    for bar, beat, velocity in DRUMS:
        arr.add("drums", bar, beat, voices.drum(rng, pan_pos=-0.15), velocity)

    arr.add_at("air", 0, voices.wind(rng, arr.length, (6, 4)))

    pos = arr.beats(1.3)
    while pos < arr.length - arr.beats(1):
        arr.add_at("drips", pos, voices.drip(rng, rng.random() * 1.6 - 0.8), 0.5 + 0.5 * rng.random())
        pos += int(synth.SR * (2.2 + 4.5 * rng.random()))

    room = synth.reverb_ir(rng, 5.0, 3.4, 2.0, predelay_s=0.035)
    echo = synth.echo_ir(arr.beats(0.75) / synth.SR, 0.42, 5)
    return arr.master(room, echo, echo_room=0.6, air_db=4.0)
