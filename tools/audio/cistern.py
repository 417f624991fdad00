"""Chapter II, the flooded cistern: D minor, 63 BPM, 16 bars of 4/4 (61.0 s), looping.

Slow and damp: dark pads that swell and ebb like water, a low bass on the downbeats, a plucked
figure that falls away into a long echo, bell tones far off in the vault, and drops of water all
through. No percussion but the drops.
"""

import synth
import voices
from arrangement import Arrangement

BPM = 63
BARS = 16

DM9, BBMAJ7, GM9, ASUS = [50, 57, 60, 64], [50, 57, 58, 62], [46, 53, 57, 62], [50, 52, 57, 64]
FMAJ7, C_E, A7 = [48, 53, 57, 64], [52, 55, 60, 64], [49, 55, 57, 64]

# Bar -> list of (beat, beats, voicing, bass root).
CHORDS = {
    1: [(0, 4, DM9, 38)], 2: [(0, 4, BBMAJ7, 34)], 3: [(0, 4, GM9, 31)], 4: [(0, 4, ASUS, 33)],
    5: [(0, 4, DM9, 38)], 6: [(0, 4, FMAJ7, 41)], 7: [(0, 4, C_E, 40)], 8: [(0, 2, ASUS, 33), (2, 2, A7, 33)],
    9: [(0, 4, BBMAJ7, 34)], 10: [(0, 4, FMAJ7, 41)], 11: [(0, 4, GM9, 31)], 12: [(0, 4, DM9, 38)],
    13: [(0, 4, BBMAJ7, 34)], 14: [(0, 4, GM9, 31)], 15: [(0, 4, ASUS, 33)], 16: [(0, 2, ASUS, 33), (2, 2, A7, 33)],
}

# The falling figure: (bar, [(beat, note, velocity), ...]), left to ring into the echo.
FIGURE = [
    (2, [(0, 74, 0.8), (0.5, 72, 0.6), (1, 69, 0.65), (2.5, 65, 0.5)]),
    (4, [(0, 76, 0.75), (0.5, 74, 0.55), (1, 69, 0.6), (3, 64, 0.45)]),
    (6, [(0, 77, 0.8), (0.5, 76, 0.6), (1, 72, 0.6), (2.5, 69, 0.5)]),
    (8, [(0, 76, 0.7), (1, 73, 0.6), (2, 69, 0.55)]),
    (10, [(0, 81, 0.7), (0.5, 77, 0.55), (1, 76, 0.6), (2.5, 72, 0.5)]),
    (12, [(0, 77, 0.75), (0.5, 74, 0.55), (1, 72, 0.6), (2.5, 69, 0.5)]),
    (14, [(0, 74, 0.7), (0.5, 70, 0.55), (1, 69, 0.6), (3, 65, 0.45)]),
]

BELLS = [(1, 2, 86, 0.3), (5, 0, 84, 0.35), (9, 2, 81, 0.35), (11, 0, 86, 0.3), (13, 1, 84, 0.3), (15, 2.5, 81, 0.3)]


def render():
    arr = Arrangement(BPM, BARS, seed=8102)
    rng = arr.rng
    arr.strip("pad", -15.0, room=0.5)
    arr.strip("bass", -9.0, room=0.1)
    arr.strip("pluck", -6.0, room=0.4, echo=0.45)
    arr.strip("bells", -8.0, room=0.7, echo=0.3)
    arr.strip("drops", -9.0, room=0.6, echo=0.35)
    arr.strip("air", -27.0, room=0.3)

    for bar, items in CHORDS.items():
        for beat, beats, chord, root in items:
            length = arr.beats(beats) + arr.beats(0.4)
            for note in chord:
                arr.add("pad", bar, beat, voices.pad(rng, note, length, attack_s=1.6 if beats >= 4 else 0.7,
                                                     release_s=2.2, dark=520.0, bright=1300.0, detune=9.0))
            arr.add("bass", bar, beat, voices.bass(rng, root, arr.beats(beats) - arr.beats(0.3), attack_s=0.08,
                                                   release_s=0.5, decay_s=2.0, sustain=0.5))

    for bar, notes in FIGURE:
        for beat, note, velocity in notes:
            arr.add("pluck", bar, beat, voices.pluck(rng, note, arr.beats(1.5), pan_pos=0.25 - 0.1 * (note % 5),
                                                     tone_hz=1500.0, sustain_s=1.4), velocity)

    for bar, beat, note, velocity in BELLS:
        arr.add("bells", bar, beat, voices.bell(rng, note, arr.beats(1), decay_s=2.6, pan_pos=-0.4,
                                                brightness=0.7), velocity)

    # Drops of water at uneven places, a few each bar, never on a downbeat (where the loop joins).
    for bar in range(1, BARS + 1):
        for _ in range(2 + int(rng.integers(0, 3))):
            beat = float(rng.integers(1, 16)) / 4.0
            arr.add("drops", bar, beat, voices.drip(rng, -0.8 + 1.6 * rng.random()), 0.6 + 0.4 * rng.random())

    arr.add_at("air", 0, voices.wind(rng, arr.length, (2, 5)))

    room = synth.reverb_ir(rng, 4.0, 3.0, 1.6, predelay_s=0.04)
    echo = synth.echo_ir(arr.beats(1.5) / synth.SR, 0.45, 5)
    return arr.master(room, echo, echo_room=0.6, air_db=2.0)
