"""Fast pop in E major. A synthetic voice hums the tune, and the lyrics have a syllable for each of its notes."""
import random

from kit import svg
from kit.palette import ACCENT, ICE, INK, P1, P2, TEXT, VIOLET
from kit.score import CALM, PEAK, Score, Track, section
from kit.song import lettering, sky, write_song
from kit.synth import GUITAR, PAD, PIANO, Synth, crash, hat, kick, riser, snare, tom, voice

BAND = dict(
    kick=Track(kick(pitch=55, decay=0.07, click=0.3), -2),
    snare=Track(snare(pitch=200, decay=0.07), -5, reverb=0.35),
    hat=Track(hat(decay=0.035), -14, pan=0.25),
    toms=Track(tom, -6, "E2", reverb=0.3),
    crash=Track(crash(), -12),
    riser=Track(riser, -15, legato=1),
    bass=Track(Synth(cutoff=450, sweep=2, sweep_time=0.06, drive=1.5, sub=0.4, release=0.02), -3, "E1", duck=0.35),
    guitar=Track(GUITAR, -8, "E3", pan=-0.4, echo=0.2, reverb=0.2),
    piano=Track(PIANO, -6, "G#3", pan=0.2, reverb=0.35, duck=0.2),
    strings=Track(PAD, -9, "B3", reverb=0.5, duck=0.5),
    brass=Track(Synth(cutoff=4000, sweep=1.2, voices=5, detune=0.16, scoop=0.4), 0, "E4", echo=0.2, reverb=0.35,
                legato=0.8),
    lead=Track(Synth(voice, cutoff=6000, attack=0.02, vibrato=0.3, scoop=0.8, sustain=0.9, release=0.08), -0.5, "E4",
               echo=0.2, reverb=0.45))

RIFF = """
    E5 C#5 E5 A5 - G#5 F#5 E5 | F#5 D#5 F#5 B5 - A5 G#5 F#5 | G#5 D#5 G#5 B5 - G#5 F#5 D#5 |
    E5 - C#5 - . C#5,D#5 E5 G#5 | A5 F#5 A5 C#6 - B5 A5 F#5 | B5 F#5 D#5 F#5 - A5 G#5 F#5 |
    E5 - B4 E5 - G#5 F#5 - | E5 - - - . . . ."""
VERSE = """
    G#4 - G#4 B4 - G#4 F#4 E4 | F#4 - - - . . . . | G#4 - G#4 C#5 - B4 G#4 E4 | A4 - - - . . . . |
    G#4 - G#4 B4 - E5 D#5 C#5 | B4 - - - . . . . | C#5 - B4 A4 - G#4 E4 G#4 | F#4 - - - - - . ."""
CHORUS = """
    C#5 - E5 - F#5 E5 - C#5 | D#5 - B4 - - - . . | B4 - D#5 - F#5 G#5 - D#5 | E5 - C#5 - - - . . |
    C#5 - E5 - A5 G#5 - E5 | F#5 - D#5 - B4 - F#5 - | G#5 - - F#5 E5 - D#5 - | E5 - - - - - . ."""
CHANGES = "A B G#m C#m F#m B E,B E"
FILL = ". > .... .... 8.88 5.1."

intro = section(4, "A B G#m C#m", energy=CALM, follow="piano", rising=True, piano="x--x--x-", hat="xoxoxoxo",
                kick="x.x.", toms=FILL)
riff = section(8, CHANGES, follow="brass", brass=RIFF, kick="xxxx", snare=".x.x", hat="o.xo" * 4, bass="18181818",
               strings="x", crash="x|.|.|.", toms=FILL)
verse = section(8, "E B C#m A E G#m A B", lead=VERSE, kick="x...xx..", snare=".x.x", hat="xoxoxoxo", bass="11111115",
                guitar="1585t585", crash="x|.|.|.|.|.|.|.", toms=FILL, lyrics=(
                    "Folded from a morning page", "Scribbled on and thrown away",
                    "Caught the wind above the street", "Now the town is at my feet"))
climb = section(4, "F#m G#m A Bsus,B", energy=CALM, lead="A4 - C#5 - | B4 - D#5 - | C#5 - E5 - | F#5 - - .",
                strings="x", piano="xxxx", kick="xxxx > xxx.", bass="1-.1", riser="x|-|-|-",
                lyrics=("Higher, higher", "Here I go"), snare=". | oooo | oooooooo | xoxo xoxo xxxx x...")
chorus = riff.but(energy=PEAK, follow="lead", lead=CHORUS, brass=None, piano="x--x--x-", guitar="1585" * 4, lyrics=(
    "Paper comet, keep burning", "All the night sky is turning",
    "Light as air and a long way from home", "Never on my own"))
second_verse = verse.but(piano="x", lyrics=("Rain may come and bend my wing", "I can weather anything",
                                            "Every crease is where I've been", "Fold me up and try again"))
end = section(1, "E", energy=CALM, follow="brass", brass="E5 - - .", piano="x", bass="1-..", kick="x", crash="x")

SCORE = Score(162, BAND, [intro, riff, verse, climb, chorus, second_verse, climb, chorus, riff.but(energy=PEAK), end])


def stars(width, height, count):
    chance = random.Random(7)
    return "".join(svg.star(chance.uniform(0, width), chance.uniform(0, height), chance.uniform(1, 3), TEXT, 4, 0.3,
                            opacity=chance.uniform(0.3, 0.9)) for _ in range(count))


def comet(x, y, scale):
    tail = "".join(svg.polygon([(-14, dy / 4), (-260, dy * 2 - 5), (-260, dy * 2 + 5)],
                               svg.across(colour + "00", colour))
                   for dy, colour in ((-7, P1), (0, ACCENT), (7, P2)))
    plane = (svg.polygon([(28, 0), (-14, 3), (-17, 13)], VIOLET) + svg.polygon([(28, 0), (-24, -17), (-14, -2)], TEXT)
             + svg.polygon([(28, 0), (-14, -2), (-17, 13), (-10, 3)], "#C9C2F5")
             + svg.polygon([(28, 0), (-10, 3), (-12, 19)], ICE))
    return svg.place(x, y, tail + plane, scale, -12)


def build(out):
    banner = (sky("#2B1170", "#8A2BB8") + stars(288, 90, 40) + comet(250, 44, 1.1)
              + svg.place(14, 38, lettering(0, 0, "PAPER COMET", 26, anchor="start"), degrees=-7))
    background = sky(INK, "#2B1160") + stars(640, 480, 90) + svg.group(comet(500, 170, 2.4), opacity=0.5)
    write_song(out, "Paper Comet", "Juno Kite", "Pop", SCORE, banner, background)
