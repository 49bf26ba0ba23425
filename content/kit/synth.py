"""Instruments. Each is called with a frequency and a length in seconds, and gives one note as an array of two rows,
left and right. A note's attack is on its first sample, and it may ring on after its length. Levels are the mixer's
business."""
import functools
from dataclasses import dataclass

import numpy as np
from scipy import signal

from kit.output import SAMPLE_RATE

HIGHEST_PARTIAL = 17000
TABLE_SIZE = 4096
CUTOFFS = np.geomspace(60, 18000, 34)


def timeline(seconds):
    return np.arange(round(seconds * SAMPLE_RATE)) / SAMPLE_RATE


def filtered(samples, kind, frequency, order=2):
    """The kind is "lowpass", "highpass" or "bandpass", which takes a pair of frequencies."""
    sections = signal.butter(order, frequency, kind, fs=SAMPLE_RATE, output="sos")
    return signal.sosfilt(sections, samples).astype(np.float32)


def opening(samples, lowest):
    """The sound through a low-pass filter that opens from this frequency until it lets everything by."""
    stages = [filtered(samples, "lowpass", cutoff) for cutoff in np.geomspace(lowest, 9000, 7)] + [samples]
    position = np.linspace(0, len(stages) - 1, samples.shape[-1])
    return sum(stage * np.maximum(1 - abs(position - i), 0) for i, stage in enumerate(stages))


def panned(samples, pan=0):
    """From -1, left, to 1, right."""
    angle = (pan + 1) * np.pi / 4
    return np.outer([np.cos(angle), np.sin(angle)], samples)


def noise(t, width=0):
    middle, side = np.random.default_rng(len(t)).standard_normal((2, len(t)))
    return np.array([middle + width * side, middle - width * side])


def gate(t, seconds, attack, release):
    return np.minimum(t / attack, 1) * np.clip(1 - (t - seconds) / release, 0, 1) ** 2


def cycles(frequencies):
    return np.cumsum(frequencies) / SAMPLE_RATE


# Waves give the strength of the harmonics n of a note.

def saw(n, _frequency):
    return 1 / n


def square(n, _frequency):
    return n % 2 / n


def triangle(n, _frequency):
    return np.sin(n * np.pi / 2) / n ** 2


def pulse(n, _frequency):
    return np.sin(n * np.pi / 4) / n


def thin_pulse(n, _frequency):
    return np.sin(n * np.pi / 8) / n


def organ(n, _frequency):
    return sum(level * (n == harmonic) for harmonic, level in {1: 1, 2: 0.7, 3: 0.8, 4: 0.3, 6: 0.25, 8: 0.15}.items())


def voice(n, frequency):
    """An open "ah"."""
    formants = ((750, 160, 1), (1200, 180, 0.7), (2900, 300, 0.6), (3900, 400, 0.3))
    return (0.12 + sum(level / (1 + ((n * frequency - centre) / width) ** 2) for centre, width, level in formants)) / n


@functools.cache
def wave_tables(wave, frequency, resonance):
    """One cycle of the wave through a four-pole filter at each of the CUTOFFS. It holds no harmonic that would alias,
    and moving between its rows sweeps the filter."""
    n = np.arange(1, min(int(HIGHEST_PARTIAL / frequency), TABLE_SIZE // 8) + 1)
    s = 1j * n * frequency / CUTOFFS[:, None]
    spectrum = -1j * wave(n, frequency) / ((s * s + s / resonance + 1) * (s * s + 1.6 * s + 1))
    return np.fft.irfft(np.pad(spectrum, ((0, 0), (1, 0))), TABLE_SIZE).astype(np.float32) * TABLE_SIZE / 2


@dataclass(frozen=True)
class Synth:
    """Detuned oscillators through a resonant filter, which starts `sweep` octaves from its cutoff and settles."""
    wave: object = saw
    cutoff: float = 4000
    sweep: float = 0
    sweep_time: float = 0.15
    resonance: float = 0.8
    attack: float = 0.003
    decay: float = 0.3
    sustain: float = 0.8
    release: float = 0.06
    voices: int = 1
    detune: float = 0.12  # semitones, like the next two
    vibrato: float = 0
    scoop: float = 0
    drive: float = 0
    sub: float = 0  # a pure fundamental beside the filter

    def __call__(self, frequency, seconds):
        t = timeline(seconds + self.release)
        bend = self.vibrato * np.clip((t - 0.15) * 4, 0, 1) * np.sin(2 * np.pi * 5.5 * t) - self.scoop * np.exp(-t * 35)
        phase = cycles(frequency * 2 ** (bend / 12))
        tone = self.oscillators(frequency, phase, self.cutoff * 2 ** (self.sweep * np.exp(-t / self.sweep_time)))
        if self.drive:
            tone = np.tanh(tone * self.drive)
        tone += self.sub * np.sin(2 * np.pi * phase)
        level = self.sustain + (1 - self.sustain) * np.exp(-t / self.decay)
        return tone * level * gate(t, seconds, self.attack, self.release)

    def oscillators(self, frequency, phase, cutoff):
        tables = wave_tables(self.wave, frequency, self.resonance)
        position = np.interp(np.log(cutoff), np.log(CUTOFFS), np.arange(len(CUTOFFS))).clip(0, len(CUTOFFS) - 1.001)
        row, blend = position.astype(int), position % 1
        random = np.random.default_rng(round(frequency))
        tone = 0
        for spread in np.linspace(-1, 1, self.voices) if self.voices > 1 else [0]:
            detuned = phase * 2 ** (spread * self.detune / 12) + abs(spread) * random.random()
            column = (detuned * TABLE_SIZE).astype(int) % TABLE_SIZE
            tone += panned(tables[row, column] * (1 - blend) + tables[row + 1, column] * blend, 0.7 * spread)
        return tone / np.sqrt(self.voices)


@dataclass(frozen=True)
class Bell:
    """One sine wave bent by another: an electric piano at a ratio of 1, glass and metal at others."""
    ratio: float = 1
    brightness: float = 2
    decay: float = 0.8
    release: float = 0.15

    def __call__(self, frequency, seconds):
        t = timeline(seconds + self.release)
        phase = 2 * np.pi * frequency * t
        depth = self.brightness * min(1, 2500 / (frequency * self.ratio)) * np.exp(-2 * t / self.decay)
        tone = np.array([np.sin(phase * tuning + depth * np.sin(phase * self.ratio)) for tuning in (0.999, 1.001)])
        return tone * np.exp(-t / self.decay) * gate(t, seconds, 0.001, self.release)


@dataclass(frozen=True)
class Struck:
    """A string or a bar: partials of (ratio, level), of which the higher die sooner."""
    partials: tuple
    decay: float
    damping: float = 0.6
    release: float = 0.08

    def __call__(self, frequency, seconds):
        t = timeline(seconds + self.release)
        tone = sum(panned(level * np.sin(2 * np.pi * frequency * ratio * t)
                          * np.exp(-t * ratio ** self.damping / self.decay), 0.3 * np.sin(frequency * ratio))
                   for ratio, level in self.partials if frequency * ratio < HIGHEST_PARTIAL)
        return tone * gate(t, seconds, 0.001, self.release)


PIANO = Struck(tuple((n * (1 + 0.0002 * n * n) * string, abs(np.sin(n * np.pi / 7.5)) / n ** 1.25)
                     for n in range(1, 15) for string in (0.9994, 1.0008)), decay=1.3)
GUITAR = Struck(tuple((n, np.sin(n * np.pi / 5.3) / n ** 1.1) for n in range(1, 20)), decay=0.7, damping=0.9)
MARIMBA = Struck(((1, 1), (3.98, 0.55), (9.9, 0.2)), decay=0.28, damping=1, release=0.3)
PAD = Synth(cutoff=1900, attack=0.25, sustain=1, release=0.5, voices=4, detune=0.14)
PLUCK = Synth(cutoff=700, sweep=3.4, sweep_time=0.09, resonance=1.2, decay=0.14, sustain=0.1, release=0.12, voices=3)
SUPERSAW = Synth(cutoff=6500, sweep=1, voices=7, detune=0.22, sustain=0.7, release=0.12)
SUB_BASS = Synth(triangle, cutoff=900, drive=1.6, sustain=0.9, release=0.03)


def drum(length):
    """Makes a function of time and settings into one of the settings alone, which gives an instrument."""
    def decorate(sound):
        def instrument(**settings):
            t = timeline(length)
            return lambda _frequency, _seconds: np.ones((2, 1)) * sound(t, **settings) * gate(t, length / 2, 0.0003,
                                                                                              length / 2)
        return instrument
    return decorate


def thump(t, pitch, drop, drop_time, decay):
    return np.sin(2 * np.pi * cycles(pitch * (1 + drop * np.exp(-t / drop_time)))) * np.exp(-t / decay)


def metal(t, width):
    ring = sum(np.sin(2 * np.pi * frequency * t) for frequency in np.random.default_rng(3).uniform(3500, 13000, 40))
    return noise(t, width) + ring / 6


@drum(0.4)
def kick(t, pitch=50, decay=0.11, click=0.2):
    beater = filtered(noise(t), "bandpass", (1500, 7000)) * np.exp(-t / 0.005)
    return np.tanh(1.8 * thump(t, pitch, 3.5, 0.018, decay)) + click * 2 * beater


@drum(0.4)
def snare(t, pitch=190, decay=0.06):
    wires = filtered(noise(t, 0.3), "bandpass", (900, 9000)) * np.exp(-t / decay)
    return np.tanh(1.2 * thump(t, pitch, 0.6, 0.01, 0.045) + wires)


@drum(0.35)
def clap(t):
    hands = sum((t >= start) * np.exp(-abs(t - start) / decay) * level
                for start, decay, level in ((0, 0.005, 1), (0.009, 0.004, 0.7), (0.018, 0.055, 0.6)))
    return np.tanh(2 * filtered(noise(t, 0.5), "bandpass", (800, 4500)) * hands)


@drum(0.12)
def rim(t):
    return np.tanh(thump(t, 460, 0, 1, 0.018) + thump(t, 1700, 0, 1, 0.012) + 0.5 * noise(t) * np.exp(-t / 0.004))


@drum(0.4)
def hat(t, decay=0.018):
    return filtered(metal(t, 0.3), "bandpass", (6500, 14000)) * np.exp(-t / decay)


@drum(2.5)
def crash(t):
    return filtered(metal(t, 0.9), "bandpass", (3000, 12000), 1) * np.exp(-t / 0.55)


@drum(0.3)
def chip_noise(t, rate=9000, decay=0.04):
    """The grainy hiss of an early sound chip."""
    grains = np.sign(noise(t)[0])[(t * rate).astype(int)]
    return filtered(grains, "bandpass", (rate / 20, 12000)) * np.exp(-t / decay)


def tom(frequency, _seconds):
    t = timeline(0.35)
    skin = thump(t, frequency, 0.7, 0.04, 0.1) + 0.25 * noise(t)[0] * np.exp(-t / 0.008)
    return panned(np.tanh(1.5 * skin) * gate(t, 0.2, 0.0003, 0.15), np.clip(np.log2(150 / frequency), -0.5, 0.5))


def riser(_frequency, seconds):
    t = timeline(seconds)
    rush = opening(filtered(noise(t, 1), "bandpass", (350, 11000)), 500)
    return rush * (t / seconds) * gate(t, seconds - 0.03, 0.01, 0.03)
