"""Where a chart steps. The dancer's feet alternate and never reach too far; a phrase that comes again is danced the
same way, or mirrored when it starts on the other foot."""
import collections
import itertools
import math
import random
from typing import NamedTuple

from kit.rhythm import PHRASE
from kit.score import BAR, BEAT

LEFT, RIGHT = 0, 1
# Left, down, up and right, in panels.
SINGLE = ((-1, 0), (0, -1), (0, 1), (1, 0))
DOUBLE = tuple((x + middle, y) for middle in (-1.5, 1.5) for x, y in SINGLE)
# From a side panel to the nearer up or down panel of the other pad.
REACH = 2.3
QUICK_REACH = 2.01


class Stance(NamedTuple):
    feet: tuple  # the columns of the left and the right foot
    turn: int  # the foot that moves next


class Dancer:
    def __init__(self, pad, crossovers, seed):
        self.pad, self.seed = pad, seed
        self.crossovers = crossovers and pad is SINGLE
        self.stance = Stance((0, 3) if pad is SINGLE else (3, 4), LEFT)
        self.learnt = collections.defaultdict(list)
        self.side = 1

    def distance(self, first, second):
        return math.dist(self.pad[first], self.pad[second])

    def crossing(self, feet):
        return self.pad[feet[LEFT]][0] - self.pad[feet[RIGHT]][0]

    def options(self, stance, step, gap, may_cross):
        """The stances that this step can lead to."""
        columns = range(len(self.pad))
        if step.jump:
            placings = itertools.permutations(columns, 2)
        else:
            placings = [(column, stance.feet[RIGHT]) if stance.turn == LEFT else (stance.feet[LEFT], column)
                        for column in columns]
        reach = QUICK_REACH if gap < BEAT // 2 else REACH
        for feet in placings:
            if not 0 < self.distance(*feet) <= REACH or max(map(self.distance, feet, stance.feet)) > reach:
                continue
            # In a crossover the foot in the middle is a pivot, and stays.
            crosses_over = self.crossing(feet) == 1 and not step.jump and (
                feet == stance.feet and self.pad[feet[stance.turn]][0] == 0 or
                may_cross and self.crossing(stance.feet) < 0 and self.pad[feet[stance.turn]][0] != 0)
            if self.crossing(feet) < 0 or self.crossing(feet) == 0 and not step.jump or crosses_over:
                yield Stance(feet, 1 - stance.turn)

    def moments(self, phrase):
        """Each step, the ticks since the one before, and whether there is time to cross over and back."""
        gaps = [BEAT // 2] + [second.tick - first.tick for first, second in zip(phrase, phrase[1:])]
        for i, step in enumerate(phrase):
            turn = phrase[i:i + 3]
            is_even_run = len(turn) == 3 and all(BEAT // 2 <= gap <= BEAT for gap in gaps[i:i + 3])
            yield step, gaps[i], self.crossovers and is_even_run and not any(s.jump or s.hold for s in turn)

    def whim(self, phrase, step, columns):
        """A liking from 0 to 1 that is the same wherever the same bar of music is heard."""
        bar = [(other.tick % BAR, other.pitch) for other in phrase if other.tick // BAR == step.tick // BAR]
        return random.Random(f"{self.seed} {bar} {step.tick % (2 * BAR)} {columns}").random()

    def invent(self, phrase):
        stance, pitch, pressed, stances = self.stance, 0, [], []
        self.side = -self.side

        def awkwardness(option):
            columns = struck(step, option)
            rise = math.copysign(1, step.pitch - pitch) if step.pitch and pitch and step.pitch != pitch else 0
            against_tune = -0.25 * rise * self.pad[columns[0]][1]
            monotony = sum(0.3 * pressed[-6:].count(column) for column in columns) / len(columns)
            crossing = 0.25 if self.crossing(option.feet) > 0 else 0
            astray = self.astray(step, option, is_first=not stances)
            return self.whim(phrase, step, columns) + against_tune + monotony + crossing + astray

        for step, gap, may_cross in self.moments(phrase):
            stance = min(self.options(stance, step, gap, may_cross), key=awkwardness)
            stances.append(stance)
            pressed += struck(step, stance)
            pitch = step.pitch or pitch
        return stances

    def astray(self, step, stance, is_first):
        """On two pads a phrase travels out to one side and back. On one it begins on a side panel, which any phrase
        can lead into."""
        if self.pad is SINGLE:
            return 3 * abs(self.pad[struck(step, stance)[0]][1]) if is_first else 0
        goal = 2 * self.side * math.sin(math.pi * min(1.15 * step.tick / PHRASE, 1))
        return 1.2 * max(abs(sum(self.pad[foot][0] for foot in stance.feet) / 2 - goal) - 0.4, 0)

    def recall(self, phrase, columns):
        """The stances of these columns, if they can be danced from here."""
        stance, stances = self.stance, []
        for (step, gap, may_cross), wanted in zip(self.moments(phrase), columns):
            stance = next((option for option in self.options(stance, step, gap, may_cross)
                           if sorted(struck(step, option)) == sorted(wanted)), None)
            if not stance:
                return None
            stances.append(stance)
        return stances

    def mirrored(self, column):
        x, y = self.pad[column]
        return self.pad.index((-x, y))

    def dance(self, phrase):
        """The stance after each step."""
        key = tuple((step.tick, step.hold, step.jump) for step in phrase)
        stances = next(filter(None, (self.recall(phrase, columns) for columns in self.learnt[key])), None)
        if not stances:
            stances = self.invent(phrase)
            columns = [struck(*moment) for moment in zip(phrase, stances)]
            self.learnt[key] += [[list(map(self.mirrored, row)) for row in columns], columns]
        self.stance = stances[-1]
        return stances


def struck(step, stance):
    """The columns of the step that led to this stance."""
    return stance.feet if step.jump else (stance.feet[1 - stance.turn],)


def choreograph(phrases, pad, crossovers, seed):
    """{tick: {column: "1" a tap, "2" and "3" the ends of a hold, "M" a mine}}"""
    dancer = Dancer(pad, crossovers, seed)
    rows = collections.defaultdict(dict)
    for start, phrase in phrases:
        for step, stance in zip(phrase, dancer.dance(phrase)):
            tick = start + step.tick
            for column in struck(step, stance):
                rows[tick][column] = "2" if step.hold else "1"
                if step.hold:
                    rows[tick + step.hold][column] = "3"
            if step.mine:
                free = set(range(len(pad))) - set(stance.feet)
                rows[tick + step.mine][min(free, key=lambda c: dancer.distance(c, stance.feet[stance.turn]))] = "M"
    return dict(rows)
