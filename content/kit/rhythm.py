"""When a chart steps. Every step is a note of the score: a level takes the tune first, and then as much of the drums
and of the accompaniment as it can bear."""
from dataclasses import dataclass
from typing import NamedTuple

from kit.score import BAR, BEAT, CALM

PHRASE = 4 * BAR
# Players get this long to find the beat.
COUNT_IN = 2 * BAR

HALVES, QUARTERS, EIGHTHS, ALL = range(4)
TUNE, DRUMS, BAND = "tune", "drums", "band"
DRUM_TRACKS = ("kick", "snare", "clap", "toms")


class Layer(NamedTuple):
    source: str
    finest: int
    beats: str = "x"  # in which beats of a phrase it counts; repeats


@dataclass(frozen=True)
class Level:
    name: str
    layers: tuple  # for calm, steady and peak sections
    shortest_gap: float  # in seconds
    longest_run: int = 1000  # of steps that are less than a beat apart
    shortest_hold: int = None  # a note of the tune that lasts so many ticks is held
    jump_every: int = None  # ticks, at the peaks; a crash is a jump anywhere
    jump_room: int = BEAT  # free ticks on both sides of a jump
    mines: bool = False
    crossovers: bool = False


BEGINNER = Level("Beginner", shortest_gap=0.6, layers=(
    [Layer(BAND, HALVES, "x... x.x.")],
    [Layer(BAND, HALVES, "x.x. x.x. x.x. x...")],
    [Layer(BAND, HALVES)]))
EASY = Level("Easy", shortest_gap=0.3, shortest_hold=3 * BEAT, jump_every=2 * PHRASE, layers=(
    [Layer(TUNE, QUARTERS, "x.x. xxx."), Layer(BAND, HALVES)],
    [Layer(TUNE, QUARTERS, "xxx."), Layer(BAND, QUARTERS, "x.x. xxx.")],
    [Layer(TUNE, QUARTERS, "xxxx xxx."), Layer(BAND, QUARTERS, "xxx. xxx. xxxx xxx.")]))
MEDIUM = Level("Medium", shortest_gap=0.16, longest_run=3, shortest_hold=2 * BEAT, jump_every=2 * BAR, layers=(
    [Layer(TUNE, EIGHTHS), Layer(BAND, QUARTERS, "x.x. xxx.")],
    [Layer(TUNE, EIGHTHS), Layer(BAND, QUARTERS)],
    [Layer(TUNE, EIGHTHS), Layer(BAND, QUARTERS), Layer(BAND, EIGHTHS, ".... ..x.")]))
HARD = Level("Hard", shortest_gap=0.11, longest_run=15, shortest_hold=2 * BEAT, jump_every=2 * BAR, mines=True,
             layers=(
    [Layer(TUNE, ALL), Layer(BAND, QUARTERS)],
    [Layer(TUNE, ALL), Layer(DRUMS, EIGHTHS), Layer(BAND, QUARTERS), Layer(BAND, EIGHTHS, "x.x. xxx.")],
    [Layer(TUNE, ALL), Layer(DRUMS, EIGHTHS), Layer(BAND, QUARTERS), Layer(BAND, EIGHTHS, "xxxx xxx."),
     Layer(BAND, ALL, ".... ..x.")]))
CHALLENGE = Level("Challenge", shortest_gap=0.08, shortest_hold=3 * BEAT, jump_every=BAR, jump_room=BEAT // 2,
                  mines=True, crossovers=True, layers=(
    [Layer(TUNE, ALL), Layer(BAND, QUARTERS), Layer(BAND, EIGHTHS, "..x. xxx.")],
    [Layer(TUNE, ALL), Layer(DRUMS, ALL), Layer(BAND, EIGHTHS, "xxxx xxx."), Layer(BAND, ALL, ".... ..x.")],
    [Layer(TUNE, ALL), Layer(DRUMS, ALL), Layer(BAND, EIGHTHS), Layer(BAND, ALL, "..x. ..x. ..x. xxx.")]))


class Step(NamedTuple):
    tick: int
    pitch: int = 0  # of the tune, if it has a note here
    hold: int = 0
    jump: bool = False
    mine: int = 0  # ticks after the step


def fineness(tick):
    if tick % BEAT == 0:
        return QUARTERS if tick % (2 * BEAT) else HALVES
    is_straight_or_swung = tick % BEAT in (BEAT // 2, 2 * BEAT // 3)
    return EIGHTHS if is_straight_or_swung else ALL


def counts(layer, tick):
    beats = layer.beats.replace(" ", "")
    return fineness(tick) <= layer.finest and beats[tick // BEAT % len(beats)] == "x"


class Listener:
    """Hears one section as a player of one level would."""

    def __init__(self, score, part, level):
        self.part, self.level = part, level
        self.notes = {name: part.notes(name, score.band[name]) for name in part.parts}
        self.tune = {note.tick: note for note in self.notes.get(part.follow, [])}
        self.sources = {TUNE: sorted(self.tune), DRUMS: self.onsets(DRUM_TRACKS, 1), BAND: self.onsets(self.notes, 0)}
        self.shortest_gap = level.shortest_gap / score.tick_seconds(part)

    def onsets(self, names, weakest):
        return sorted({note.tick for name in names for note in self.notes.get(name, []) if note.strength >= weakest})

    def hold_at(self, tick):
        note, shortest = self.tune.get(tick), self.level.shortest_hold
        if not (note and shortest):
            return 0
        if self.part.energy == CALM:
            shortest = 2 * BEAT
        # It ends on a beat or half way through one, in time for the next step.
        return (note.length - BEAT // 2) // (BEAT // 2) * (BEAT // 2) if note.length >= shortest else 0

    def has_room(self, steps, tick):
        return all(tick <= step.tick - self.shortest_gap or
                   tick >= step.tick + max(self.shortest_gap, step.hold and step.hold + BEAT // 2) for step in steps)

    def layered(self):
        steps = []
        for layer in self.level.layers[self.part.energy]:
            for tick in sorted(self.sources[layer.source], key=fineness):
                if counts(layer, tick) and self.has_room(steps, tick):
                    from_tune = layer.source == TUNE
                    steps.append(Step(tick, self.tune[tick].pitch, self.hold_at(tick)) if from_tune else Step(tick))
        return sorted(steps)

    def with_breaths(self, steps):
        """Breaks up long runs by leaving out a step that is off the beat."""
        kept, run = [], 0
        for step in steps:
            run = run + 1 if kept and step.tick - kept[-1].tick < BEAT else 1
            if run >= self.level.longest_run and step.tick % BEAT and not step.hold:
                run = 0
            else:
                kept.append(step)
        return kept

    def wants_jump(self, tick):
        every = self.level.jump_every
        return every and (tick in self.onsets(["crash"], 1) or self.part.energy != CALM and
                          tick % (every * (3 - self.part.energy)) == 0)

    def with_jumps(self, steps):
        """A jump takes the place of the accompaniment's steps around it, but never of the tune's."""
        for jump in [step for step in steps if self.wants_jump(step.tick)]:
            near = [step for step in steps if 0 < abs(step.tick - jump.tick) < self.level.jump_room]
            if not any(step.pitch for step in near):
                steps = [step._replace(jump=True) if step is jump else step for step in steps if step not in near]
        return steps

    def with_mines(self, steps):
        """On a drum that sounds during a hold, when the free foot is tempted."""
        def mine(step):
            return next((tick - step.tick for tick in self.sources[DRUMS]
                         if BEAT // 2 <= tick - step.tick <= step.hold - BEAT // 2), 0)
        return [step._replace(mine=mine(step)) for step in steps]

    def steps(self, mines):
        steps = self.with_jumps(self.with_breaths(self.layered()))
        return self.with_mines(steps) if mines and self.level.mines else steps


def phrases(score, level, mines):
    """(first tick, steps timed from it) for every four bars that have any."""
    last = -BAR
    for start, part in score.placed():
        listener = Listener(score, part, level)
        earliest = max(COUNT_IN, last + listener.shortest_gap)
        steps = [step for step in listener.steps(mines) if start + step.tick >= earliest]
        for first in range(0, part.bars * BAR, PHRASE):
            phrase = tuple(step._replace(tick=step.tick - first) for step in steps if 0 <= step.tick - first < PHRASE)
            if phrase:
                last = start + first + phrase[-1].tick
                yield start + first, phrase
