"""Plays a score: balances its tracks by measured loudness, adds the side-chain, the echo and the hall, and brings the
whole to a set loudness under a ceiling."""
import functools

import numpy as np
from scipy import ndimage, signal

from kit.output import SAMPLE_RATE
from kit.score import pitch_of
from kit.synth import filtered, noise, opening, timeline

# In LUFS.
SONG_LOUDNESS = -15
MENU_LOUDNESS = -19
# Leaves room for what a lossy encoder adds to the peaks.
CEILING = 0.78
TAIL_SECONDS = 2.5
# Tracks that stay above this note lose their rumble, which leaves the bottom to the kick and the bass.
BASS_RANGE = pitch_of("C3")
# The ear's weighting of ITU-R BS.1770, at our sample rate.
WEIGHTING = np.array([[1.53084, -2.65098, 1.16908, 1, -1.66366, 0.71260], [1, -2, 1, 1, -1.98917, 0.98920]])


def samples_in(seconds):
    return round(seconds * SAMPLE_RATE)


def loudness(sound):
    """In LUFS, of the stretches in which it plays."""
    block = samples_in(0.4)
    # Digital silence would decay into subnormal numbers, which are very slow.
    power = (signal.sosfilt(WEIGHTING, sound + 1e-9) ** 2).sum(axis=0)
    blocks = power[:len(power) // block * block].reshape(-1, block).mean(axis=1)
    blocks = blocks[blocks > blocks.max() / 1000]
    return 10 * np.log10(blocks[blocks > blocks.mean() / 10].mean()) - 0.691


def at_loudness(sound, target):
    return sound * np.float32(10 ** ((target - loudness(sound)) / 20))


def add(sound, start, addition):
    room = sound[:, start:start + addition.shape[1]]
    room += addition[:, :room.shape[1]]


def play_track(score, name, length):
    track = score.band[name]
    balance = np.array([[1 - max(track.pan, 0)], [1 + min(track.pan, 0)]])

    @functools.cache
    def tone(pitch, seconds):
        sound = track.instrument(440 * 2 ** ((pitch - 69) / 12), seconds) * balance
        is_high = track.lowest and pitch_of(track.lowest) >= BASS_RANGE
        return filtered(sound, "highpass", 170 if is_high else 25)

    sound = np.zeros((2, length), np.float32)
    for start, part in score.placed():
        for note in part.notes(name, track):
            seconds = note.length * score.tick_seconds(part) * track.legato
            add(sound, samples_in(score.seconds_at(start + note.tick)), tone(note.pitch, seconds) * note.strength)
    return at_loudness(sound, track.level)


def side_chain(score, length):
    """1 on each kick, falling to 0 within most of a beat."""
    t = timeline(min(0.3, 42 / score.bpm))
    dip = np.minimum(t / 0.004, 1) * np.cos(np.pi / 2 * t / t[-1]) ** 2
    curve = np.zeros((1, length), np.float32)
    for start, part in score.placed():
        for note in part.notes("kick", score.band["kick"]):
            add(curve, samples_in(score.seconds_at(start + note.tick)), dip[None] * note.strength)
    return np.minimum(curve, 1)


def echoes(sound, seconds):
    """Duller repeats that bounce between left and right."""
    source = filtered(sound.mean(axis=0) + 1e-9, "bandpass", (300, 4000), 1)
    repeats = np.zeros_like(sound)
    for number in range(1, 6):
        add(repeats[number % 2][None], samples_in(number * seconds), source[None] * 0.5 ** (number - 1))
    return repeats


def reverberation(sound, seconds):
    t = timeline(seconds)
    bands = (((250, 1800), 1), ((1800, 7000), 0.55))
    response = sum(filtered(noise(t, 1), "bandpass", band) * 1000 ** (-t / (seconds * share)) for band, share in bands)
    response *= np.clip((t - 0.02) / 0.02, 0, 1)
    response /= np.sqrt((response ** 2).sum() / 2) * 2
    return signal.oaconvolve(sound, response.astype(np.float32), axes=1)[:, :sound.shape[1]]


def open_filters(score, sound):
    for start, end, part in zip(score.starts, score.starts[1:], score.sections):
        if part.rising:
            span = sound[:, samples_in(score.seconds_at(start)):samples_in(score.seconds_at(end))]
            span += (opening(span, 700) - span) * np.minimum(np.arange(span.shape[1]) / samples_in(0.02), 1)


def mix(score):
    length = samples_in(score.seconds_at(score.starts[-1]) + TAIL_SECONDS)
    pump = side_chain(score, length)
    drums, tones, to_echo, to_hall = np.zeros((4, 2, length), np.float32)
    for name, track in score.band.items():
        sound = play_track(score, name, length)
        sound *= 1 - track.duck * pump
        bus = tones if track.lowest else drums
        bus += sound
        to_echo += track.echo * sound
        to_hall += track.reverb * sound
    repeats = echoes(to_echo, score.echo_beats * 60 / score.bpm)
    tones += (repeats + reverberation(to_hall + 0.3 * repeats, score.hall)) * (1 - 0.4 * pump)
    open_filters(score, tones)
    return drums + tones


def mastered(sound, target):
    """As stereo pairs. The limiter looks ahead, and round from the end to the start."""
    sound = at_loudness(sound, target)
    window = samples_in(0.012)
    gain = CEILING / np.maximum(abs(sound).max(axis=0), CEILING)
    gain = ndimage.uniform_filter1d(ndimage.minimum_filter1d(gain, 2 * window, mode="wrap"), window, mode="wrap")
    return (sound * gain).T


def render_song(score):
    """Beat 0 is on the first sample."""
    sound = mix(score)
    fade = samples_in(TAIL_SECONDS / 2)
    sound[:, -fade:] *= np.linspace(1, 0, fade)
    return mastered(sound, SONG_LOUDNESS)


def render_loop(score):
    """What rings on at the end is heard over the start, so that the join cannot be."""
    sound, tail = np.split(mix(score), [samples_in(score.seconds_at(score.starts[-1]))], axis=1)
    add(sound, 0, tail * np.linspace(1, 0, tail.shape[1], dtype=np.float32))
    return mastered(sound, MENU_LOUDNESS)
