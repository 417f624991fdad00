"""Chapter III, the frozen deep: E minor with a raised sixth, 70 BPM, 18 bars of 4/4 (61.7 s), looping.

Cold and glassy: high bell clusters that glitter and fade, a thin bright pad, a slow vibraphone
line, a soft pulse of low fifths, and icy wind over everything. No drums.
"""

import synth
import voices
from arrangement import Arrangement

BPM = 70
BARS = 18

EM9, CMAJ7S11, G6, D_F, AM9, B7SUS = ([52, 59, 62, 66], [55, 59, 62, 66], [55, 59, 62, 64], [54, 57, 62, 66],
                                       [57, 60, 64, 71], [54, 57, 59, 64])
CSHARP_M7B5 = [49, 55, 59, 64]

CHORDS = {
    1: [(0, 4, EM9, 40)], 2: [(0, 4, EM9, 40)], 3: [(0, 4, CMAJ7S11, 36)], 4: [(0, 4, G6, 43)],
    5: [(0, 4, EM9, 40)], 6: [(0, 4, D_F, 42)], 7: [(0, 4, CMAJ7S11, 36)], 8: [(0, 4, B7SUS, 35)],
    9: [(0, 4, AM9, 45)], 10: [(0, 4, CSHARP_M7B5, 37)], 11: [(0, 4, CMAJ7S11, 36)], 12: [(0, 4, G6, 43)],
    13: [(0, 4, EM9, 40)], 14: [(0, 4, D_F, 42)], 15: [(0, 4, AM9, 45)], 16: [(0, 4, B7SUS, 35)],
    17: [(0, 4, EM9, 40)], 18: [(0, 4, B7SUS, 35)],
}

# Glittering bell clusters: (bar, beat, [notes], velocity).
GLITTER = [(1, 0, [88, 91, 95], 0.35), (3, 2, [86, 90, 93], 0.3), (5, 0, [88, 93, 95], 0.35),
           (7, 2.5, [90, 93, 98], 0.28), (9, 0, [88, 91, 96], 0.32), (11, 1, [86, 91, 95], 0.3),
           (13, 0, [88, 91, 95], 0.35), (15, 2, [88, 93, 97], 0.3), (17, 0, [86, 90, 95], 0.3)]

VIBES = [
    (5, [(0, 2, 76), (2, 1, 79), (3, 1, 78)]), (6, [(0, 3, 74)]),
    (7, [(0, 1, 71), (1, 1, 74), (2, 2, 78)]), (8, [(0, 3, 76)]),
    (13, [(0, 2, 79), (2, 1, 78), (3, 1, 76)]), (14, [(0, 2, 74), (2, 2, 73)]),
    (15, [(0, 1, 72), (1, 1, 76), (2, 2, 83)]), (16, [(0, 3, 78)]),
]


def render():
    arr = Arrangement(BPM, BARS, seed=8203)
    rng = arr.rng
    arr.strip("pad", -17.0, room=0.55)
    arr.strip("pulse", -12.0, room=0.2)
    arr.strip("vibes", -6.0, room=0.5, echo=0.3)
    arr.strip("bells", -7.0, room=0.7, echo=0.4)
    arr.strip("air", -22.0, room=0.2)

    for bar, items in CHORDS.items():
        for beat, beats, chord, root in items:
            length = arr.beats(beats) + arr.beats(0.3)
            for note in chord:
                arr.add("pad", bar, beat, voices.pad(rng, note + 12, length, attack_s=1.4, release_s=2.4,
                                                     dark=1400.0, bright=3600.0, detune=5.0, width=0.9))
            for b in (0, 1.5, 3):
                note = root if b != 1.5 else root + 7
                arr.add("pulse", bar, beat + b, voices.bass(rng, note, arr.beats(1.2), attack_s=0.05, release_s=0.6,
                                                            decay_s=0.8, sustain=0.3), 0.8 if b == 0 else 0.5)

    for bar, beat, notes, velocity in GLITTER:
        for i, note in enumerate(notes):
            arr.add("bells", bar, beat + 0.25 * i, voices.bell(rng, note, arr.beats(1), decay_s=3.0,
                                                              pan_pos=-0.6 + 0.6 * i, brightness=1.2), velocity)

    for bar, notes in VIBES:
        for beat, beats, note in notes:
            arr.add("vibes", bar, beat, voices.vibes(rng, note, arr.beats(beats), pan_pos=-0.15))

    arr.add_at("air", 0, voices.wind(rng, arr.length, (3, 7)))

    room = synth.reverb_ir(rng, 4.5, 3.4, 2.6, predelay_s=0.03)
    echo = synth.echo_ir(arr.beats(0.75) / synth.SR, 0.4, 5)
    return arr.master(room, echo, echo_room=0.5, air_db=6.0)
