"""A score's charts, and the two formats that they are written in."""
import bisect
import math
from typing import NamedTuple

from kit.footwork import DOUBLE, SINGLE, choreograph
from kit.rhythm import BEGINNER, CHALLENGE, EASY, HARD, MEDIUM, phrases
from kit.score import BAR, BEAT

LEVELS = {SINGLE: (BEGINNER, EASY, MEDIUM, HARD, CHALLENGE), DOUBLE: (EASY, MEDIUM, HARD)}
BURST_SECONDS = 10

DWI_LEVELS = dict(Beginner="BEGINNER", Easy="BASIC", Medium="ANOTHER", Hard="MANIAC", Challenge="SMANIAC")
DWI_PANELS = {(): "0", (0,): "4", (1,): "2", (2,): "8", (3,): "6", (0, 1): "1", (0, 2): "7", (0, 3): "B", (1, 2): "A",
              (1, 3): "3", (2, 3): "9"}
DWI_SPACINGS = {BEAT // 2: "{}", BEAT // 4: "({})", BEAT // 6: "[{}]", 1: "`{}'"}


class Chart(NamedTuple):
    pad: tuple
    level: str
    meter: int
    rows: dict

    def bars(self):
        """The first tick of each bar, and the widest spacing that reaches all its rows."""
        for start in range(0, max(self.rows) + 1, BAR):
            yield start, math.gcd(BEAT, *(tick for tick in self.rows if start <= tick < start + BAR))


def meter(score, rows, pad):
    """By the arrows in a second, over the whole song and in its hardest stretch."""
    times = [score.seconds_at(tick) for tick in sorted(rows) for cell in rows[tick].values() if cell in "12"]
    average = len(times) / (times[-1] - times[0])
    burst = max(bisect.bisect(times, time + BURST_SECONDS) - i for i, time in enumerate(times)) / BURST_SECONDS
    travel = 0.5 if pad is DOUBLE else 0
    return max(1, round(1.2 * average + 0.5 * burst - 0.3 + travel))


def make_charts(score, seed, mines):
    for pad, levels in LEVELS.items():
        for level in levels:
            rows = choreograph(phrases(score, level, mines), pad, level.crossovers, f"{seed} {level.name}")
            yield Chart(pad, level.name, meter(score, rows, pad), rows)


def tags(**values):
    return "".join(f"#{name}:{value};\n" for name, value in values.items() if value != "")


def pairs(values, unit, scale=1):
    return ",".join(f"{tick / unit:.3f}={value * scale:.3f}" for tick, value in values.items())


def qn_notes(chart):
    def row(tick):
        return "".join(chart.rows.get(tick, {}).get(column, "0") for column in range(len(chart.pad))) + "\n"

    bars = ("".join(map(row, range(start, start + BAR, spacing))) for start, spacing in chart.bars())
    kind = "dance-single" if chart.pad is SINGLE else "dance-double"
    return tags(NOTES=f"{kind}::{chart.level}:{chart.meter}::\n" + ",\n".join(bars))


def qn_file(score, charts, first_beat_seconds, **header):
    return (tags(**header, OFFSET=f"{-first_beat_seconds:.3f}", BPMS=pairs(score.tempos(), BEAT),
                 STOPS=pairs(score.stops(), BEAT)) + "".join(map(qn_notes, charts)))


def dwi_pad(chart, first_column):
    def panels(tick, cells):
        row = chart.rows.get(tick, {})
        return DWI_PANELS[tuple(panel for panel in range(4) if row.get(first_column + panel, "0") in cells)]

    def row(tick):
        held = panels(tick, "2")
        return panels(tick, "123") + ("" if held == "0" else "!" + held)

    lines = []
    for start, widest in chart.bars():
        spacing = next(spacing for spacing in DWI_SPACINGS if widest % spacing == 0)
        lines.append("\n" + DWI_SPACINGS[spacing].format("".join(map(row, range(start, start + BAR, spacing)))))
    return "".join(lines)


def dwi_notes(chart):
    pads = ":".join(dwi_pad(chart, column) for column in range(0, len(chart.pad), 4))
    return tags(**{"SINGLE" if chart.pad is SINGLE else "DOUBLE": f"{DWI_LEVELS[chart.level]}:{chart.meter}:{pads}"})


def dwi_file(score, charts, first_beat_seconds, **header):
    """The format has no mines."""
    sixteenth = BEAT // 4
    changes = score.tempos()
    return (tags(**header, GAP=round(first_beat_seconds * 1000), BPM=changes.pop(0),
                 CHANGEBPM=pairs(changes, sixteenth), FREEZE=pairs(score.stops(), sixteenth, 1000))
            + "".join(map(dwi_notes, charts)))
