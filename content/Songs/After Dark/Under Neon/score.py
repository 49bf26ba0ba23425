"""Synthwave in E minor, with a huge snare and a bass that never rests."""
import random

from kit import svg
from kit.palette import ACCENT, INK, P1, P2, TEXT
from kit.score import CALM, PEAK, Score, Track, section
from kit.song import sky, write_song
from kit.synth import PAD, Bell, Synth, crash, hat, kick, riser, snare, square, tom

BAND = dict(
    kick=Track(kick(pitch=48, decay=0.12), -1),
    snare=Track(snare(pitch=165, decay=0.14), -4, reverb=0.8),
    hat=Track(hat(), -16, pan=-0.25),
    toms=Track(tom, -4, "E2", reverb=0.7),
    crash=Track(crash(), -14),
    riser=Track(riser, -15, reverb=0.5, legato=1),
    bass=Track(Synth(cutoff=330, sweep=2.3, sweep_time=0.07, resonance=1.5, sub=0.35, release=0.02), -2, "A1", duck=0.6,
               legato=0.8),
    pad=Track(PAD, -6, "G3", reverb=0.6, duck=0.55),
    arp=Track(Synth(square, cutoff=1200, sweep=2, decay=0.1, sustain=0.2), -10, "E4", echo=0.45, reverb=0.3, pan=0.3),
    bells=Track(Bell(ratio=3, brightness=1.6, release=0.4), -2, "E5", echo=0.35, reverb=0.6),
    lead=Track(Synth(cutoff=3800, sweep=-1.6, sweep_time=0.04, voices=3, detune=0.1, vibrato=0.25, scoop=0.7,
                     release=0.2),
               0, "E4", echo=0.3, reverb=0.55))

RAIN = """
    B4 - E5 - G5 F#5 - E5 | - - B4 - - - . . | C5 - E5 - G5 F#5 - E5 | - - G5 - - - . . |
    C5 - E5 - A5 G5 - E5 | - - C5 - E5 - G5 - | F#5 - - D5 B4 - D5 - | F#5 - - - - - . ."""
SIGNS = """
    G5 -,G5 - E5 G5 - A5 B5 | A5 -,A5 - F#5 D5 - . . | G5 -,G5 - E5 G5 - B5 D6 | B5 - - - . B5 A5 G5 |
    E5 -,E5 - C5 E5 - G5 B5 | A5 -,A5 - F#5 D5 - E5 F#5 | G5 - F#5 E5 - D5 B4 D5 | E5 - - - - - . ."""
FILL = ". > .... .... 88.5 5.11"

intro = section(4, "Em Em Cmaj7 D", energy=CALM, follow="kick", rising=True, bass="11111111", pad="x", kick="x.x.",
                hat="xoxoxoxo", toms=FILL)
street = section(8, "Em Em Cmaj7 Cmaj7 Am7 Am7 Bm Bm", follow="bells", bells=RAIN, bass="1111 1111 1111 1181",
                 pad="x|-", kick="x.x. | x...xx..", snare=".x.x", hat="xoxoxoxo", crash="x|.|.|.|.|.|.|.", toms=FILL)
signs = street.but(chords="C D Em G C D Em,Bm Em", energy=PEAK, follow="lead", lead=SIGNS, bells=None, kick="xxxx",
                   pad="x", arp="8531" * 4, hat="xoxo" * 4, crash="x|.|.|.")
alley = section(4, "Am7 Bm Cmaj7 D", energy=CALM, follow="bells",
                bells="E5 - C5 - | F#5 - D5 - | G5 - E5 B5 | A5 - - .", pad="x", arp="1358" * 4, bass="1", kick="x...",
                hat="xxxx", riser=".|.|x|-", toms=FILL)
end = section(1, "Em", energy=CALM, lead="E5 - - .", pad="x", bass="1-..", kick="x", crash="x")

SCORE = Score(104, BAND, [intro, street, signs, alley, signs, signs.but(bells=SIGNS), end], hall=2.6)


def skyline(width, ground, scale, colour, seed):
    chance = random.Random(seed)
    city, x = "", 0
    while x < width:
        across, up = chance.randint(3, 6), chance.randint(3, 10)
        city += svg.rect(x, ground - 4 * up * scale, (4 * across + 2) * scale, 200 * scale, colour)
        city += "".join(svg.rect(x + (2 + 4 * i) * scale, ground - (4 * j - 2) * scale, 1.6 * scale, 1.6 * scale,
                                 chance.choice((ACCENT, P1, P2)), opacity=0.6)
                        for i in range(across) for j in range(1, up + 1) if chance.random() < 0.22)
        x += (4 * across + 3) * scale
    return city


def neon(x, y, words, size, colour):
    def tube(stroke, width):
        return svg.text(x, y, words, size, "none", stroke=stroke, stroke_width=width, stroke_linejoin="round",
                        spacing=3)
    return svg.blur(tube(colour, 5), 4) + tube(colour, 2.4) + tube(TEXT, 0.9)


def build(out):
    banner = (sky(INK, "#3A0F4D", "#B0287A") + skyline(288, 96, 0.9, "#150C30", 1) + neon(84, 33, "UNDER", 32, P1)
              + neon(213, 33, "NEON", 32, P2))
    background = (sky(INK, "#24104A", "#7A2068") + svg.glow(400, 380, 260, P2, 0.3)
                  + svg.group(skyline(640, 420, 3.4, "#24124A", 5), opacity=0.6) + skyline(640, 490, 2.8, "#0F0A26", 3))
    write_song(out, "Under Neon", "Relay Nine", "Synthwave", SCORE, banner, background, mines=True)
