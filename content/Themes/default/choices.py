"""The screens on which players choose a style, a play mode or a difficulty."""
import math
from dataclasses import dataclass

from kit import svg, theme
from kit.palette import (ACCENT, BLUE, DIFFICULTIES, DIM, GREEN, INK, LINE, ORANGE, P1, P2, PANEL, PLAYERS, RAISED, RED, TEXT,
                         VIOLET, mix)


@dataclass
class Choice:
    name: str
    colour: str
    summary: str
    lines: tuple
    emblem: str  # drawn around the origin, within 260 x 130

    @property
    def title(self):
        return self.name.upper()


def pad(x, colour, diagonals=False):
    """A dance pad from above, 120 across."""
    panels = {(0, -1): 0, (1, 0): 90, (0, 1): 180, (-1, 0): 270} | ({(-1, -1): 315, (1, -1): 45} if diagonals else {})
    shape = svg.rect(-60, -60, 120, 120, INK, 10, stroke=colour, stroke_width=2)
    for column in (-1, 0, 1):
        for row in (-1, 0, 1):
            lit = (column, row) in panels
            shape += svg.rect(column * 37 - 17, row * 37 - 17, 34, 34, mix(INK, colour, 0.22) if lit else PANEL, 5)
            if lit:
                shape += svg.place(column * 37, row * 37, svg.arrow(0, 0, colour, size=31), degrees=panels[column, row])
    return svg.place(x, 0, shape)


def arrow_row(colours):
    return "".join(svg.arrow((i - 1.5) * 62, 0, colour, direction, 62)
                   for i, (colour, direction) in enumerate(zip(colours, ("left", "down", "up", "right"))))


def clash():
    bolt = [(8, -58), (-24, 8), (-4, 8), (-10, 58), (24, -12), (4, -12)]
    return (svg.arrow(-78, 0, P1, "right", 92) + svg.arrow(78, 0, P2, "left", 92)
            + svg.polygon(bolt, ACCENT, stroke=TEXT, stroke_width=2))


def tug():
    return (svg.rect(-124, 14, 160, 30, P1, 15) + svg.rect(12, 14, 112, 30, P2, 15) + svg.rect(8, 6, 14, 46, TEXT, 5)
            + svg.arrow(-44, -28, P1, "right", 60) + svg.arrow(72, -28, P2, "left", 60))


def chain():
    stops = [(-99 + 66 * i, 22 - 15 * i) for i in range(4)]
    return svg.line(stops, GREEN, 6) + "".join(
        svg.circle(x, y, 24, INK, stroke=GREEN, stroke_width=4) + svg.text(x, y, i, 28, spacing=0)
        for i, (x, y) in enumerate(stops, 1))


def battery():
    cells = "".join(svg.rect(-92 + 45 * i, -32, 39, 64, RED if i < 3 else LINE, 6) for i in range(4))
    return svg.rect(-104, -44, 198, 88, INK, 14, stroke=TEXT, stroke_width=4) + svg.rect(96, -16, 12, 32, TEXT, 4) + cells


def loop():
    angles = (2 * math.pi * i / 96 for i in range(97))
    points = [(116 * math.cos(a) / (1 + math.sin(a) ** 2), 70 * math.sin(2 * a) / (1 + math.sin(a) ** 2)) for a in angles]
    return svg.line(points, svg.across(VIOLET, BLUE), 16) + svg.line(points, TEXT, 2.5, opacity=0.85)


def steps(count, colour):
    """Like a chart: the more arrows, the harder."""
    directions = ("left", "down", "up", "right")
    columns = (1, 2, 0, 3, 1, 2, 3, 0)[:count]
    spacing = min(64, 250 / count)
    return "".join(svg.arrow((column - 1.5) * 60, (row - (count - 1) / 2) * spacing, colour, directions[column], 60)
                   for row, column in enumerate(columns))


STYLES = [
    Choice("Single", P1, "1 player · 4 panels", ("One pad and four arrows.", "The place to start."), pad(0, P1)),
    Choice("Versus", P2, "2 players · 4 panels each", ("Side by side, on the same song,", "each at their own difficulty."),
           pad(-68, P1) + pad(68, P2)),
    Choice("Double", ACCENT, "1 player · 8 panels", ("Both pads are yours.", "Travel from end to end."),
           pad(-61, ACCENT) + pad(61, ACCENT)),
    Choice("Couple", VIOLET, "2 players · 4 panels each", ("One routine for two,", "with a part for each dancer."),
           pad(-61, P1) + pad(61, P2) + svg.circle(0, -37, 19, INK, stroke=TEXT, stroke_width=2) + svg.text(0, -37, "&", 22, spacing=0)),
    Choice("Solo", GREEN, "1 player · 6 panels", ("One pad, with the two", "upper diagonals added."), pad(0, GREEN, True)),
]

MODES = [
    Choice("Regular", P1, "Pick your songs", ("Choose each song and its difficulty.", "Keep the life bar up to play on."),
           arrow_row((P1, ACCENT, ACCENT, P2))),
    Choice("Battle", ORANGE, "Combos earn attacks", ("Throw tricks at your rival's arrows.", "Alone, you face the computer."), clash()),
    Choice("Rave", P2, "Tug of war", ("Good steps pull the shared bar your way.", "Alone, you face the computer."), tug()),
    Choice("Nonstop", GREEN, "A set without a break", ("A course of songs, back to back,", "on a single life bar."), chain()),
    Choice("Oni", RED, "Every slip costs a life", ("A course with only a few lives.", "Lose them all and it is over."), battery()),
    Choice("Endless", VIOLET, "Dance until you drop", ("The songs keep coming", "for as long as you last."), loop()),
]

LEVELS = [Choice(name, DIFFICULTIES[name], summary, (), steps(arrows, DIFFICULTIES[name]))
          for name, summary, arrows in (("Beginner", "Your first steps", 2), ("Easy", "Follow the beat", 4),
                                        ("Medium", "Work up a sweat", 6), ("Hard", "For quick feet", 8))]


def lit_panel(width, height, choice, y, scale):
    """A panel with the choice's emblem in a pool of its light."""
    return (svg.panel(0, 0, width, height, 10) + svg.glow(width / 2, y, min(width / 2, y, height - y), choice.colour, 0.3)
            + svg.place(width / 2, y, choice.emblem, scale))


def description(x, y, choice, anchor):
    return (svg.text(x, y, choice.title, 38, svg.down(TEXT, choice.colour), anchor)
            + svg.text(x, y + 38, choice.summary.upper(), 14, ACCENT, anchor)
            + "".join(svg.label(x, y + 70 + 21 * i, line, 14, TEXT, anchor) for i, line in enumerate(choice.lines)))


def build_style(out):
    screen = "ScreenSelectStyle"
    theme.header(out, screen, "SELECT STYLE")
    out.redirect(f"Sounds/{screen} change", "_move")
    for number, style in enumerate(STYLES, 1):
        out.graphic(f"Graphics/{screen} icon{number}", 108, 72,
                    svg.panel(0, 0, 108, 72, fill=mix(PANEL, RAISED, 0.5), stroke=mix(LINE, style.colour, 0.5), stroke_width=1.5)
                    + svg.place(54, 27, style.emblem, 0.3) + svg.text(54, 58, style.title, 14))
        out.graphic(f"Graphics/{screen} picture{number}", 320, 244, lit_panel(320, 244, style, 122, 1.12))
        out.graphic(f"Graphics/{screen} info{number}", 268, 244, svg.panel(0, 0, 268, 244, 10) + description(22, 70, style, "start"))
    out.graphic(f"Graphics/{screen} explanation", 600, 18,
                svg.label(300, 8, "Press Start on the other side for Versus, Double and Couple.", 13))
    out.graphic(f"Graphics/{screen} warning", 600, 16, svg.label(300, 7, "Keep the floor around the pads clear.", 11, DIM))
    for kind, offer in (("doubles", "DOUBLE FOR 1 CREDIT"), ("joint", "2 PLAYERS, 1 CREDIT")):
        out.graphic(f"Graphics/{screen} {kind} premium", 180, 24,
                    svg.panel(0, 0, 180, 24, 12, mix(ACCENT, INK, 0.8), ACCENT) + svg.text(90, 12, offer, 13, ACCENT))


def build_list(out, screen, title, choices):
    theme.header(out, screen, title)
    for choice in choices:
        out.graphic(f"Graphics/{screen} Icon Part1 Choice{choice.name}", 220, 54,
                    svg.panel(0, 0, 220, 54) + svg.rect(10, 12, 4, 30, choice.colour, 2)
                    + svg.text(24, 19, choice.title, 19, TEXT, "start") + svg.label(24, 39, choice.summary, 12, DIM, "start"))
        out.graphic(f"Graphics/{screen} Preview Part1 Choice{choice.name}", 364, 370,
                    lit_panel(364, 370, choice, 120, 1.15) + description(182, 242, choice, "middle"))


def build_master(out):
    screen = "ScreenSelectMaster"
    out.redirect(f"Sounds/{screen} change", "_move")
    frame = svg.rect(8, 8, 220, 54, "none", 8, stroke=P1, stroke_width=2.5)
    out.graphic(f"Graphics/{screen} Cursor Part1", 236, 70,
                svg.blur(frame, 3) + frame + svg.rect(8, 8, 220, 54, P1, 8, opacity=0.12)
                + svg.line([(208, 28), (215, 35), (208, 42)], P1, 3))
    for element in ("more page1", "more page2", "explanation page1", "explanation page2"):
        out.redirect(f"Graphics/{screen} {element}", "_blank")
    build_list(out, "ScreenSelectPlayMode", "SELECT MODE", MODES)
    build_list(out, "ScreenSelectStyle5th", "SELECT STYLE", STYLES)


def build_difficulty(out):
    screen = "ScreenSelectDifficulty"
    theme.header(out, screen, "SELECT DIFFICULTY")
    out.redirect(f"Sounds/{screen} change", "_move")
    for number, choice in enumerate(LEVELS + MODES[3:], 1):
        out.graphic(f"Graphics/{screen} picture{number}", 144, 196, lit_panel(144, 196, choice, 98, 0.52))
        out.graphic(f"Graphics/{screen} info{number}", 144, 64, svg.panel(0, 0, 144, 64, 10)
                    + svg.text(72, 23, choice.title, 19, choice.colour) + svg.label(72, 45, choice.summary, 11.5, DIM))
    out.sheet(f"Graphics/{screen} explanation", 300, 20, [svg.label(0, 10, "Each player chooses a difficulty.", 14, TEXT, "start"),
                                                          svg.label(299, 10, "Courses are played together.", 14, TEXT, "end")])
    out.graphic(f"Graphics/{screen} more page1", 120, 20,
                svg.text(102, 10, "COURSES", 14, ACCENT, "end") + svg.line([(110, 5), (115, 10), (110, 15)], ACCENT, 2.5))
    out.graphic(f"Graphics/{screen} more page2", 120, 20,
                svg.text(18, 10, "SONGS", 14, ACCENT, "start") + svg.line([(10, 5), (5, 10), (10, 15)], ACCENT, 2.5))

    def tag(colour, words=""):
        return (svg.polygon([(21, 11), (29, 2), (37, 11)], colour) + svg.rect(2, 10, 54, 26, colour, 8)
                + svg.text(29, 23, words, 18, INK))

    out.sheet(f"Graphics/{screen} cursor", 58, 38, [tag(colour, f"P{n}") for n, colour in enumerate(PLAYERS, 1)], 2)
    out.sheet(f"Graphics/{screen} shadow", 58, 38, [tag(TEXT)] * 2, 2)
    out.sheet(f"Graphics/{screen} ok", 58, 38, [tag(colour, "OK") for colour in PLAYERS], 2)


def build(out):
    build_style(out)
    build_master(out)
    build_difficulty(out)
