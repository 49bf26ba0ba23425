"""Two-step in C minor, for marimba and glass bells."""
import random

from kit import svg
from kit.palette import GREEN, ICE, INK, P1, VIOLET
from kit.score import CALM, PEAK, Score, Track, section
from kit.song import lettering, sky, write_song
from kit.synth import MARIMBA, PAD, Bell, Synth, clap, crash, hat, kick, rim, riser, square

BAND = dict(
    kick=Track(kick(pitch=52, decay=0.08), -2),
    clap=Track(clap(), -6, reverb=0.35),
    snare=Track(rim(), -10, reverb=0.3, pan=-0.2),
    hat=Track(hat(decay=0.025), -13, pan=0.25),
    crash=Track(crash(), -15, reverb=0.4),
    riser=Track(riser, -15, reverb=0.5, legato=1),
    bass=Track(Synth(square, cutoff=200, sweep=2.2, sweep_time=0.1, resonance=1.8, sub=0.4), -2, "F1", duck=0.4),
    keys=Track(Bell(brightness=1.8, decay=0.9), -5, "G3", reverb=0.4, duck=0.3),
    pad=Track(PAD, -10, "C4", reverb=0.8, duck=0.5),
    marimba=Track(MARIMBA, -1, "C4", echo=0.15, reverb=0.3),
    lead=Track(Bell(ratio=4, brightness=2.2, decay=0.7, release=0.4), 0, "C5", echo=0.3, reverb=0.55))

VINES = """
    C5 . G4 C5 . Eb5 D5 Bb4 | C5 . G4 . Eb4,F4 G4 . . | C5 . Ab4 C5 . Eb5 G5 Eb5 | F5 . Eb5 . C5,Bb4 C5 . . |
    C5 . Ab4 C5 . F5 Eb5 C5 | Ab4 . F4 . Ab4,Bb4 C5 . . | D5 . Bb4 D5 . G5 F5 D5 | Bb4 . G4 . Bb4,C5 D5 . ."""
BLOOM = """
    G5 -,Eb5 - C5 Eb5 G5 C6 - | Bb5 -,F5 - D5 F5 - . . | F5 -,D5 - Bb4 D5 F5 Bb5 - | G5 - - - . Eb5 F5 G5 |
    Ab5 -,G5 - F5 Eb5 - C5 Eb5 | F5 -,D5 - Bb4 F5 - G5 Bb5 | G5 -,Eb5 - D5 Eb5 - D5 Bb4 | C5 - - - - - . ."""

intro = section(4, "Cm7 Cm7 Abmaj7 Abmaj7", energy=CALM, follow="marimba", marimba=VINES, pad="x|-", hat="o.x.o.x.",
                snare=".x.x")
grow = section(8, "Cm7 Cm7 Abmaj7 Abmaj7 Fm7 Fm7 Gm7 Gm7", follow="marimba", marimba=VINES, clap=".x.x",
               kick="x... .... ..x. .... | x... ..x. ..x. ....", hat="o.xo ..x. o.xo .oxo", keys="x--. ..o. .... ....",
               snare=". | .... .... .x.. ..xo", bass="1--. ..1. ..8. .5.. | 1--. ..1. ..5. 7.8.",
               crash="x|.|.|.|.|.|.|.")
reach = section(4, "Fm7 Gm7 Abmaj7 Bbsus,Bb", rising=True, follow="marimba",
                marimba="1.5.8.5. | 1.5.8.t. | 1358t853 | 1358t-..", pad="x", kick="xxxx > xxx.", riser="x|-|-|-",
                snare="oooo | oooooooo | xoxoxoxo | xoxo xoxo xxxx x...")
bloom = grow.but(chords="Abmaj7 Bb Gm7 Cm7 Fm7 Bb Cm7 Cm7", energy=PEAK, follow="lead", lead=BLOOM, marimba=None,
                 keys="x-.x -.x- ..x- ..o.", pad="x", hat="ooxo ooxo o.xo ooxo", crash="x|.|.|.")
dew = section(4, "Abmaj7 Bb Gm7 Cm7", energy=CALM, lead="G5 - C6 - | Bb5 | F5 - Bb5 - | G5", pad="x", keys="1585t585",
              snare=".x.x", crash="x|.|.|.")
end = section(1, "Cm7", energy=CALM, lead="C6", keys="x", bass="1-..", kick="x", crash="x")

SCORE = Score(132, BAND, [intro, grow, reach, bloom, dew, grow.but(pad="x|-"), reach,
                          bloom.but(marimba=".1.5.8.5"), end], hall=2.4)


def flower(x, y, size, colour, turn):
    petal = (svg.polygon([(0, 0), (-3.4, -7), (0, -14), (3.4, -7)], colour, fill_opacity=0.35, stroke=ICE,
                         stroke_width=0.3)
             + svg.polygon([(0, 0), (0, -14), (3.4, -7)], ICE, opacity=0.25))
    petals = "".join(svg.place(0, 0, petal, degrees=turn + 360 * i / 7) for i in range(7))
    return svg.line([(x, y), (x, 500)], colour, size / 2, opacity=0.5) + svg.place(x, y, petals, size)


def garden(width, ground, count, size):
    chance = random.Random(2)
    return "".join(flower((i + 0.5) * width / count,
                          ground - chance.uniform(0, 12) * size - abs(i + 0.5 - count / 2) ** 2 * size,
                          size * chance.uniform(0.8, 1.5), (GREEN, P1, VIOLET)[i % 3], chance.uniform(0, 50))
                   for i in range(count))


def build(out):
    banner = sky("#07301F", "#137A5B") + garden(288, 88, 11, 1.1) + lettering(144, 28, "GLASS GARDEN", 28, ICE)
    background = sky(INK, "#0A2A2E", "#0E4038") + svg.group(garden(640, 460, 11, 3.2), opacity=0.45)
    write_song(out, "Glass Garden", "Marigold Avenue", "Two-step", SCORE, banner, background)
