"""Trance in F sharp minor. A movie plays behind its peaks."""
import random

from kit import svg
from kit.palette import BLUE, INK, P1, P2
from kit.score import CALM, PEAK, Score, Track, section
from kit.song import BACKGROUND, lettering, movie, sky, write_song
from kit.synth import PAD, PLUCK, SUPERSAW, Synth, clap, crash, hat, kick, riser, snare

BPM = 140
MOVIE = "tunnel.avi"

BAND = dict(
    kick=Track(kick(pitch=46, decay=0.1, click=0.3), -1),
    clap=Track(clap(), -8, reverb=0.5),
    snare=Track(snare(pitch=220), -9, reverb=0.4),
    hat=Track(hat(), -18, pan=0.3),
    open_hat=Track(hat(decay=0.06), -14, pan=-0.2),
    crash=Track(crash(), -13, reverb=0.3),
    riser=Track(riser, -12, reverb=0.5, legato=1),
    bass=Track(Synth(cutoff=260, sweep=2.8, sweep_time=0.05, sub=0.4, release=0.02), -3, "E1", duck=0.5, legato=0.8),
    acid=Track(Synth(cutoff=600, sweep=2.5, sweep_time=0.08, resonance=5, drive=1.5), -3, "C#3", echo=0.3, duck=0.3,
               legato=0.7),
    pad=Track(PAD, -7, "A3", reverb=0.7, duck=0.8),
    arp=Track(PLUCK, -8, "C#4", echo=0.45, reverb=0.4, duck=0.5),
    lead=Track(SUPERSAW, 1, "F#4", echo=0.3, reverb=0.55, duck=0.35, legato=0.8))

ANTHEM = """
    C#5 - F#5 C#5 - A5 G#5 - | F#5 - - D5 - A4 D5 - | C#5 - E5 C#5 - A5 G#5 - | E5 - - - B4 - . . |
    C#5 - F#5 C#5 - A5 B5 - | A5 - - F#5 - D5 F#5 - | B5 - A5 F#5 - D5 F#5 - | G#5 - - - - - . ."""
CHORDS = "F#m D A E F#m D Bm C#"
ROLLING = ".111" * 4

intro = section(4, "F#m", energy=CALM, follow="kick", rising=True, kick="xxxx", bass=".1.1.1.1", arp="1585" * 4,
                open_hat=". > .x.x.x.x | .x.x.x.x", scene=BACKGROUND)
drive = section(8, "F#m F#m D E", follow="acid", acid="1.8. 1.5. 8.1. 3.5. | 1.8. 1.5. 8.t8 5-..", kick="xxxx",
                clap=".x.x", bass=ROLLING, hat="xo.o" * 4, open_hat=".x.x.x.x", crash="x|.|.|.|.|.|.|.",
                snare=". > .... .... x.x. xxx.")
space = section(8, CHORDS, energy=CALM, pad="x", arp="158t 8585" * 2, crash="x|.|.|.|.|.|.|.", hat="x.o.x.o.",
                scene=BACKGROUND, lead="C#5 - A5 - | F#5 | C#5 - A5 G#5 | E5 | C#5 - B5 - | A5 | B5 - F#5 - | G#5")
climb = section(4, "D E C#sus C#", rising=True, follow="acid", acid="1.1.8.1. | 1.1.8.1. | 11811181 | 1181188.",
                pad="x", kick="xxxx > xxx.", riser="x|-|-|-",
                snare="oooo | oooooooo | oooo oooo oooo oooo | xoxo xoxo xxxx x...")
anthem = drive.but(chords=CHORDS, energy=PEAK, follow="lead", lead=ANTHEM, acid=None, pad="x", crash="x|.|.|.",
                   scene=MOVIE)
finale = anthem.but(arp="158t 8585" * 2, scene=None)
end = section(1, "F#m", energy=CALM, lead="F#5 - - .", pad="x", kick="x", crash="x", bass="1-..", scene=BACKGROUND)

SCORE = Score(BPM, BAND, [intro, drive, climb, anthem, space, climb, anthem, finale, end], hall=2.6)


def traces(width, height, count, scale, opacity):
    """The tracks of a circuit board."""
    chance = random.Random(4)
    board = ""
    for i in range(count):
        x, y = (i * 0.618 % 1 - 0.1) * width, (i + 0.5) * height / count
        run, bend = chance.uniform(15, 45) * scale, chance.choice((-9, 9)) * scale
        points = [(x, y), (x + run, y), (x + run + abs(bend), y + bend), (x + 2 * run, y + bend)]
        colour = chance.choice((P1, P1, BLUE, P2))
        board += svg.line(points, colour, 0.9 * scale) + "".join(
            svg.circle(*point, 2 * scale, INK, stroke=colour, stroke_width=scale) for point in (points[0], points[-1]))
    return svg.group(board, opacity=opacity)


def tunnel(phase):
    rings = ""
    for i in range(10):
        depth = (i + 2 * phase) / 10
        ring = svg.star(0, 0, 14 * 36 ** depth, "none", 3, 1, stroke=(P1, P2)[i % 2], stroke_width=1 + 4 * depth,
                        opacity=0.4 * min(depth, 1))
        rings += svg.place(320, 240, ring, degrees=60 * phase + 25 * depth)
    return sky(INK, "#101A4D", INK) + rings


def build(out):
    banner = (sky("#0A1240", "#1B35A8") + traces(288, 90, 22, 1, 0.7) + svg.rect(22, 28, 244, 34, INK, 4, opacity=0.85,
              stroke=P1) + lettering(144, 45, "NIGHT CIRCUIT", 27))
    background = sky(INK, "#101A4D", INK) + svg.glow(420, 240, 300, BLUE, 0.2) + traces(640, 480, 34, 2, 0.28)
    write_song(out, "Night Circuit", "Relay Nine", "Trance", SCORE, banner, background, mines=True)
    movie(out, MOVIE, 4 * 60 / BPM, tunnel)
