"""Piano house in D major: the song to start with."""
from kit import svg
from kit.palette import ACCENT, INK, ORANGE, P2
from kit.score import CALM, PEAK, Score, Track, section
from kit.song import lettering, sky, write_song
from kit.synth import PAD, PIANO, Bell, Synth, clap, crash, hat, kick, organ, riser, snare, square

BAND = dict(
    kick=Track(kick(pitch=49), -1),
    clap=Track(clap(), -7, reverb=0.4),
    snare=Track(snare(), -10, reverb=0.3),
    hat=Track(hat(), -18, pan=-0.3),
    open_hat=Track(hat(decay=0.07), -14, pan=0.2),
    crash=Track(crash(), -13),
    riser=Track(riser, -14, reverb=0.4, legato=1),
    bass=Track(Synth(organ, cutoff=500, sweep=1.5, decay=0.15, sustain=0.5, sub=0.4), -3, "F#1", duck=0.4),
    piano=Track(PIANO, -3, "A3", reverb=0.35, duck=0.25),
    strings=Track(PAD, -9, "D4", reverb=0.6, duck=0.65),
    bells=Track(Bell(ratio=2, brightness=1.8, decay=0.6, release=0.3), -2, "D5", echo=0.3, reverb=0.4),
    lead=Track(Synth(square, cutoff=2600, sweep=1.3, voices=3, detune=0.08, vibrato=0.15), 0, "D4", echo=0.25,
               reverb=0.4, duck=0.15))

STABS = "x-.x -.x- ..x- .x-. | x-.x -.x- ..x. x-x."
VERSE_TUNE = """
    F#5 - . F#5 E5 - D5 - | B4 - D5 - - - . . | F#5 - . F#5 E5 - D5 - | E5 - - - - - . . |
    F#5 - . F#5 A5 - F#5 - | G5 - F#5 - D5 - . B4 | D5 - F#5 - E5 - D5 - | C#5 - - - . . . ."""
CHORUS_TUNE = """
    B4 - D5 - G5 - F#5 E5 | - - C#5 - A4 - . . | A4 - C#5 - F#5 - E5 D5 | - - B4 - - - . . |
    B4 - D5 - G5 - A5 B5 | - - A5 - E5 - G5 - | F#5 - - E5 D5 - E5 - | D5 - - - - - . ."""

intro = section(4, "Gmaj7 A F#m7 Bm7", energy=CALM, follow="piano", rising=True, piano=STABS, kick="xxxx",
                hat="o.xo", clap=". > .x.x | ..x...xx")
verse = section(8, "Bm7 Gmaj7 D A", follow="bells", bells=VERSE_TUNE, kick="xxxx", clap=".x.x", hat="ooxo" * 4,
                bass="1..1 ..1. ..8. .1..", piano=".x.. | .x...x..", crash="x|.|.|.|.|.|.|.")
lift = section(4, "Em7 F#m7 Gmaj7 Asus,A", rising=True, strings="x", kick="xxxx > xxx.", bass=".1.1.1.1",
               lead="E4 G4 B4 - | F#4 A4 C#5 - | G4 B4 D5 - | D5 - E5 - C#5 - . .", riser="x|-|-|-",
               snare=".o.o | oooo | oooooooo | oooo oooo xxxx x...")
chorus = section(8, "Gmaj7 A F#m7 Bm7 Gmaj7 A D D", energy=PEAK, lead=CHORUS_TUNE, piano=STABS, strings="x",
                 kick="xxxx", clap=".x.x", hat="oo.o" * 4, open_hat=".x.x.x.x", bass="1.8. .18. 1.8. .15.",
                 crash="x|.|.|.", snare=". > .... .... ..x. xxx.")
dawn = section(4, "Gmaj7 A F#m7 Bm7", energy=CALM, follow="bells", bells=CHORUS_TUNE, strings="x", piano="x--o--o-",
               hat="xoxo", crash="x|.|.|.")
end = section(1, "D", energy=CALM, follow="piano", piano="x", strings="x", bass="1-..", kick="x", crash="x")

SCORE = Score(122, BAND, [intro, verse, lift, chorus, dawn, lift, chorus, chorus.but(bells="1.5. 8.5. t.8. 5.8."), end])


def sunrise(x, y, radius):
    rays = "".join(svg.place(x, y, svg.polygon([(0, 0), (-45, -700), (45, -700)], ACCENT, opacity=0.1), degrees=angle)
                   for angle in range(-80, 81, 16))
    return rays + svg.glow(x, y, 3 * radius, ORANGE, 0.7) + svg.circle(x, y, radius, svg.down("#FFF3C4", ORANGE))


def hills(y, scale, colour):
    ridge = [(0, 4), (40, -8), (75, 2), (120, -5), (170, 6), (215, 3), (250, -7), (288, 0), (288, 200), (0, 200)]
    return svg.place(0, y, svg.polygon(ridge, colour), scale)


def build(out):
    banner = (sky("#3A2A8C", P2, ORANGE) + sunrise(200, 78, 24) + hills(78, 1, "#2A1450")
              + lettering(16, 34, "FIRST LIGHT", 31, anchor="start", shadow="#2A1450"))
    background = (sky(INK, "#2A1B63", "#7A2F6B", "#7A2F6B") + svg.group(sunrise(430, 365, 52), opacity=0.55)
                  + hills(360, 2.23, "#24144A") + hills(410, 3.4, "#130C2E"))
    write_song(out, "First Light", "Marigold Avenue", "Piano house", SCORE, banner, background)
