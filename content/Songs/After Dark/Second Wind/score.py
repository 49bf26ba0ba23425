"""Drum and bass in F minor. It drops to half its tempo, stops for breath and sets off again. The hardest song, and
locked at first: see Data/Unlocks.dat."""
import math

from kit import svg
from kit.palette import ACCENT, INK, ORANGE, RED, TEXT
from kit.score import CALM, PEAK, Score, Track, section
from kit.song import lettering, sky, write_song
from kit.synth import PAD, PIANO, PLUCK, Synth, crash, hat, kick, riser, snare

BAND = dict(
    kick=Track(kick(pitch=56, decay=0.06, click=0.35), -2),
    snare=Track(snare(pitch=215, decay=0.055), -3, reverb=0.2),
    hat=Track(hat(decay=0.028), -12, pan=0.2),
    crash=Track(crash(), -12),
    riser=Track(riser, -12, reverb=0.4, legato=1),
    bass=Track(Synth(cutoff=420, sweep=1.8, sweep_time=0.2, resonance=1.6, voices=3, detune=0.2, drive=2, sub=0.7,
                     sustain=1),
               -1, "C#1", duck=0.5),
    pad=Track(PAD, -8, "Ab3", reverb=0.7, duck=0.4),
    piano=Track(PIANO, -2, "F3", echo=0.2, reverb=0.6, legato=1),
    pluck=Track(PLUCK, -3, "F4", echo=0.35, reverb=0.3),
    lead=Track(Synth(cutoff=5200, sweep=1, resonance=1.3, voices=5, detune=0.15, scoop=0.5, vibrato=0.2), 0, "F4",
               echo=0.25, reverb=0.45, duck=0.2, legato=0.85))

CHASE = """
    F5 . C5 F5 . Ab5 G5 Eb5 | F5 . C5 . Ab4 Bb4 C5 . | F5 . Db5 F5 . Ab5 Bb5 Ab5 | G5 . Eb5 . Bb4 C5 Eb5 . """
GALE = """
    Ab5 - - F5 - Ab5 C6 - | Bb5 - - G5 - Eb5 G5 Bb5 | C6 - - Ab5 - F5 G5 Ab5 | G5 - - - Eb5 - C5 - |
    Ab5 - - F5 - Ab5 Db6 - | Bb5 - - G5 - Bb5 Eb6 - | C6 - Bb5 Ab5 - G5 Eb5 G5 | F5 - - - - - . ."""
RESPITE = "Ab5 F5 Ab5 C6 Bb5 - G5 - | C6 Ab5 G5 Ab5 G5 - - - | Ab5 F5 Ab5 Db6 Bb5 - Eb6 - | C6 - F5 - G5 - C6 -"
CHANGES = "Db Eb Fm Cm Db Eb Fm,Cm Fm"
BREAK = ".... x..o .o.. x... | .... x..o .o.. x.o. > .... x..o x.xx x.x."

intro = section(8, "Fm Fm Db Eb", energy=CALM, rising=True, follow="piano", piano="1-5-8-t- | 9-8-5---", pad="x",
                hat="xoxoxoxo", kick="x...", snare=". > .x.x | .x.x | xxxx | x.x. x.x. xxxx x...", riser=". > x|-|-|-")
chase = section(8, "Fm Fm Db Eb", follow="pluck", pluck=CHASE, kick="x....x.. | x....x.x", snare=BREAK,
                hat="x.xo x.x. x.xo x.xo", bass="1----1-- | 1--8-7-5", crash="x|.|.|.|.|.|.|.")
gale = chase.but(chords=CHANGES, energy=PEAK, follow="lead", lead=GALE, pluck=None, pad="x", hat="xoxo" * 4,
                 bass="1----1-8", crash="x|.|.|.")
breath = section(4, "Db,Eb Fm,Cm Db,Eb Csus,C", bpm=90, stop=1, energy=CALM, follow="piano", pad="xx > x-x-",
                 bass="1-1-", piano=RESPITE, kick="x...x... > x.xx", snare=".o.o > .o.x", hat="xoxoxoxo > xoxoxox.",
                 crash="x|.|.|.")
gather = section(4, "Db Db Eb C", rising=True, follow="pluck", pluck="1.5.8.5. | 15851585 | 15851585 | 1358t-..",
                 pad="x", kick="xxxx > xxx.", riser="x|-|-|-", snare="oooo | oooooooo | xoxoxoxo | xoxo xoxo xxxx x...")
end = section(1, "Fm", energy=CALM, lead="F5", pad="x", piano="x", bass="1--.", kick="x", crash="x")

SCORE = Score(180, BAND, [intro, chase, chase.but(pad="x"), gale, breath, gather, gale, chase.but(pad="x"),
                          gale.but(piano="x--x--x-"), end], hall=2.2)


def gusts(width, height, count, weight):
    def streak(i):
        start = (i * 0.618 % 1 - 0.3) * width
        xs = (start + step * width / 60 for step in range(36))
        return [(x, height * ((i + 0.5) / count + 0.12 * math.sin(x / width * 6 + i / count))) for x in xs]
    colours = (ACCENT, ORANGE, TEXT, RED)
    return "".join(svg.line(streak(i), svg.across(colours[i % 4] + "00", colours[i % 4]), weight * (1 + i % 3),
                            opacity=0.6)
                   for i in range(count))


def build(out):
    title = svg.group(lettering(154, 45, "SECOND WIND", 31, shadow="#3A0612"), transform="skewX(-13)")
    banner = svg.rect(0, 0, 288, 90, svg.across("#4A0A24", "#C8203C", "#F0702A")) + gusts(288, 90, 16, 0.6) + title
    background = (sky(INK, "#3A0C26", INK) + svg.glow(520, 240, 320, RED, 0.25)
                  + svg.group(gusts(640, 480, 22, 1.2), opacity=0.4))
    write_song(out, "Second Wind", "Pocket Engine", "Drum and bass", SCORE, banner, background, mines=True)
