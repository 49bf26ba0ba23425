"""Short, soft sound effects. All are in A minor, like the menu music, and lie well under the songs."""
import numpy as np

from kit.output import SAMPLE_RATE

SEMITONES = dict(C=0, D=2, E=4, F=5, G=7, A=9, B=11)


def frequency(note):
    """Of a note such as "A4"."""
    return 440 * 2 ** ((SEMITONES[note[0]] - 9) / 12 + int(note[1]) - 4)


def timeline(seconds):
    return np.arange(round(seconds * SAMPLE_RATE)) / SAMPLE_RATE


def at_level(samples, peak):
    return samples * (peak / abs(samples).max())


def bell(note, seconds, brightness):
    t = timeline(seconds)
    phase = 2 * np.pi * frequency(note) * t
    envelope = np.minimum(t / 0.002, 1) * np.exp(-5 * t / seconds) * (1 - t / seconds)
    return np.sin(phase + brightness * envelope * np.sin(2 * phase)) * envelope


def chime(notes, step=0.06, ring=0.35, brightness=1.2, peak=0.25):
    """Notes such as "A4 C5 E5", one every `step` seconds, each ringing for `ring`. A step of 0 makes a chord."""
    notes = notes.split()
    samples = np.zeros(round((step * len(notes) + ring) * SAMPLE_RATE) + 1)
    for i, note in enumerate(notes):
        tone = bell(note, ring, brightness)
        start = round(i * step * SAMPLE_RATE)
        samples[start:start + len(tone)] += tone
    return at_level(samples, peak)


def tick(note="A5", peak=0.18):
    return chime(note, step=0, ring=0.07, brightness=0.8, peak=peak)


def sweep(first, last, seconds=0.3, peak=0.2):
    """A glide from one note to another."""
    t = timeline(seconds)
    pitch = np.geomspace(frequency(first), frequency(last), len(t))
    return at_level(np.sin(2 * np.pi * np.cumsum(pitch) / SAMPLE_RATE) * np.sin(np.pi * t / seconds) ** 2, peak)


def puff(seconds=0.1, smoothing=4, peak=0.2):
    """A burst of noise; more smoothing makes it duller."""
    t = timeline(seconds)
    noise = np.convolve(np.random.default_rng(1).uniform(-1, 1, len(t)), np.ones(smoothing), "same")
    return at_level(noise * np.exp(-5 * t / seconds) * (1 - t / seconds), peak)


def silence(seconds=0.1):
    return timeline(seconds) * 0
