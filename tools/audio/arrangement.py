"""Arrangement framework for the seamless music loops.

A piece is written on a bar/beat grid whose beat is a whole number of samples, so the loop is an
exact number of bars. Notes, echoes and room tails that run past the last bar wrap around to the
first one; the loop's last sample therefore flows straight into its first.
"""

import numpy as np

import synth
from synth import SR


class Bus:
    """Mixer strip: level plus how much goes to the room and to the echo."""

    def __init__(self, gain_db, room=0.0, echo=0.0):
        self.gain = synth.db(gain_db)
        self.room = room
        self.echo = echo


class Arrangement:
    """A loop of `bars` bars at `bpm`, with named buses and a beat grid (bars count from 1)."""

    def __init__(self, bpm, bars, seed, beats_per_bar=4):
        beat = SR * 60 / bpm
        if beat != int(beat) or (beat / 4) != int(beat / 4):
            raise ValueError(f"{bpm} BPM does not put sixteenths on whole samples")
        self.beat = int(beat)
        self.beats_per_bar = beats_per_bar
        self.bars = bars
        self.mix = synth.LoopMix(self.beat * beats_per_bar * bars)
        self.rng = np.random.default_rng(seed)
        self.strips = {}

    @property
    def length(self):
        return self.mix.length

    def at(self, bar, beat=0.0):
        return int(round(((bar - 1) * self.beats_per_bar + beat) * self.beat))

    def beats(self, count):
        return int(round(count * self.beat))

    def strip(self, name, gain_db, room=0.0, echo=0.0):
        self.strips[name] = Bus(gain_db, room, echo)

    def add(self, bus, bar, beat, stereo, gain=1.0):
        self.mix.add(bus, self.at(bar, beat), stereo * gain)

    def add_at(self, bus, sample, stereo, gain=1.0):
        self.mix.add(bus, sample, stereo * gain)

    def master(self, room_ir, echo_ir, echo_room=0.5, air_db=0.0, rms_target_db=-18.0, ceiling_db=-1.5):
        """Sums the buses, adds echo and room (both wrapped around the loop), removes rumble, opens
        up the top by air_db and sets the level: RMS to the target, peaks held under the ceiling."""
        dry = np.zeros((2, self.length))
        room_send = np.zeros((2, self.length))
        echo_send = np.zeros((2, self.length))
        for name, buffer in self.mix.buses.items():
            strip = self.strips[name]
            signal = buffer * strip.gain
            dry += signal
            room_send += signal * strip.room
            echo_send += signal * strip.echo
        echoes = synth.convolve_loop(echo_send, echo_ir)
        room_send += echoes * echo_room
        out = dry + echoes + synth.convolve_loop(room_send, room_ir)
        rumble, air = synth.highpass(28.0, 2), synth.high_shelf(3000.0, air_db)
        out = synth.spectral_filter(out, lambda f: rumble(f) * air(f))
        out *= synth.db(rms_target_db) / np.sqrt(np.mean(out ** 2))
        return synth.loop_limiter(out, synth.db(ceiling_db))
