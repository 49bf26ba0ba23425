"""How music is written down. A score is a band of tracks and a list of sections, each with its chords and a pattern
for every track that plays in it.

A pattern is bars of four beats, joined by "|". It repeats to fill its section; the bars after a ">" replace the last
ones. A bar is shared evenly among its steps, so eight make eighth notes and twelve make triplets. In any pattern "-"
lengthens the note before it and "." is a rest.

    "A4 - C5,D5 E5"      a tune: steps are words, and a comma divides a step
    "x..o x... x.o. x..."  a rhythm: steps are letters; "x" strikes the drum or the whole chord, "o" does so softly
    "1.8. 1.8. 5.7. 8-.."  a figure on the chord: root, 3rd, 5th, 7th, 8ve, 9th, tenth and twelfth ("t", "w")

Chords are a word to a bar, again divided by commas: "Am F C G,E7".
"""
import re
from dataclasses import dataclass, field
from typing import NamedTuple

# Time is counted in ticks, which are also the rows of a chart.
BEAT = 48
BAR = 4 * BEAT

CALM, STEADY, PEAK = range(3)
SOFT = 0.5

SEMITONES = dict(C=0, D=2, E=4, F=5, G=7, A=9, B=11)
ACCIDENTALS = {"": 0, "#": 1, "b": -1}
CHORDS = {"": (0, 4, 7), "m": (0, 3, 7), "7": (0, 4, 7, 10), "m7": (0, 3, 7, 10), "maj7": (0, 4, 7, 11),
          "m6": (0, 3, 7, 9), "sus": (0, 5, 7), "m7b5": (0, 3, 6, 10)}
NOTE_NAME = re.compile(r"([A-G])([#b]?)(\d)")
CHORD_NAME = re.compile(r"([A-G])([#b]?)(.*)")


class Note(NamedTuple):
    tick: int
    length: int
    pitch: int  # 69 is A4; 0 for a drum
    strength: float


@dataclass(frozen=True)
class Track:
    """An instrument and its place in the mix."""
    instrument: object
    level: float  # how loud it is while it plays, in decibels beside the other tracks
    lowest: str = None  # chords and roots lie in the octave from this note up; a drum has none
    reverb: float = 0
    echo: float = 0
    duck: float = 0  # how far it gives way to the kick
    pan: float = 0
    legato: float = 0.92


def pitch_of(name):
    letter, accidental, octave = NOTE_NAME.fullmatch(name).groups()
    return SEMITONES[letter] + ACCIDENTALS[accidental] + 12 * (int(octave) + 1)


def chord_pitches(chord, step, lowest):
    letter, accidental, quality = CHORD_NAME.fullmatch(chord).groups()
    root, tones = SEMITONES[letter] + ACCIDENTALS[accidental], CHORDS[quality]
    if step in "xo":
        return [lowest + (root + tone - lowest) % 12 for tone in tones]
    degrees = {"1": 0, "3": tones[1], "5": tones[2], "7": (*tones, 12)[3], "8": 12, "9": 14, "t": tones[1] + 12,
               "w": tones[2] + 12}
    return [lowest + (root - lowest) % 12 + degrees[step]]


def steps_of(pattern, bars):
    """(tick, length, step) for every step of a pattern that is played for so many bars."""
    body, _, ending = pattern.partition(">")
    ending = ending.split("|") if ending else []
    is_tune = NOTE_NAME.search(pattern)
    for number, bar in enumerate((body.split("|") * bars)[:bars - len(ending)] + ending):
        words = bar.split() if is_tune else "".join(bar.split())
        assert len(words) in (1, 2, 4, 8, 12, 16, 32), f'"{bar}" does not fill a bar'
        for i, word in enumerate(words):
            steps = word.split(",")
            length = BAR // len(words) // len(steps)
            for j, step in enumerate(steps):
                yield number * BAR + (i * len(steps) + j) * length, length, step


@dataclass(frozen=True)
class Section:
    bars: int
    chords: str
    parts: dict  # {track: pattern}
    energy: int = STEADY  # how hard the charts work here
    follow: str = "lead"  # the track whose tune the charts dance to
    rising: bool = False  # a filter opens across the section
    transpose: int = 0
    bpm: float = None  # where it differs from the score's
    stop: int = 0  # everything waits on the last beat, for so many beats
    lyrics: tuple = ()  # lines that share the section evenly
    scene: str = None  # a picture or movie that becomes the background

    def but(self, **changes):
        """A variation: other settings, or other patterns. None silences a track."""
        settings = {key: changes.pop(key, value) for key, value in vars(self).items()}
        parts = {name: pattern for name, pattern in (self.parts | changes).items() if pattern}
        return Section(**settings | dict(parts=parts))

    def chord_at(self, tick):
        bars = self.chords.split()
        shares = bars[tick // BAR % len(bars)].split(",")
        return shares[tick % BAR * len(shares) // BAR]

    def pitches(self, tick, step, track):
        if not track.lowest:
            return [0]
        if NOTE_NAME.fullmatch(step):
            return [pitch_of(step) + self.transpose]
        return [pitch + self.transpose for pitch in chord_pitches(self.chord_at(tick), step, pitch_of(track.lowest))]

    def notes(self, name, track):
        """What a track plays here, timed from the start of the section."""
        notes, sounding = [], []
        for tick, length, step in steps_of(self.parts.get(name, "."), self.bars):
            if step == "-":
                sounding = [note._replace(length=note.length + length) for note in sounding]
                continue
            notes += sounding
            pitches = [] if step == "." else self.pitches(tick, step, track)
            sounding = [Note(tick, length, pitch, SOFT if step == "o" else 1) for pitch in pitches]
        return notes + sounding


def section(bars, chords, **settings_and_parts):
    return Section(bars, chords, {}).but(**settings_and_parts)


@dataclass
class Score:
    bpm: float
    band: dict  # {name: Track}; the one called "kick" makes the others duck
    sections: list
    hall: float = 1.8  # seconds of reverberation
    echo_beats: float = 0.75
    starts: list = field(init=False)  # the tick of each section, and of the end

    def __post_init__(self):
        self.starts = [0]
        for part in self.sections:
            assert part.parts.keys() <= self.band.keys(), f"The band lacks {part.parts.keys() - self.band.keys()}"
            self.starts.append(self.starts[-1] + part.bars * BAR)

    def placed(self):
        return zip(self.starts, self.sections)

    def tick_seconds(self, part):
        return 60 / (part.bpm or self.bpm) / BEAT

    def tempos(self):
        """{tick: BPM}"""
        changes, last = {}, None
        for start, part in self.placed():
            if (part.bpm or self.bpm) != last:
                last = changes[start] = part.bpm or self.bpm
        return changes

    def stops(self):
        """{tick: seconds}"""
        return {start + part.bars * BAR - BEAT: round(part.stop * BEAT * self.tick_seconds(part), 3)
                for start, part in self.placed() if part.stop}

    def seconds_at(self, tick):
        playing = sum(min(tick - start, part.bars * BAR) * self.tick_seconds(part)
                      for start, part in self.placed() if start < tick)
        return playing + sum(seconds for start, seconds in self.stops().items() if start < tick)
