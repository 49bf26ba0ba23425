"""Electro swing in D minor, in triplets. The band freezes before each chorus. Its music is an MP3 file."""
from kit import svg
from kit.palette import ACCENT, INK, ORANGE
from kit.score import CALM, PEAK, Score, Track, section
from kit.song import lettering, sky, write_song
from kit.synth import GUITAR, PIANO, Struck, Synth, clap, crash, hat, kick, snare, square, tom

BAND = dict(
    kick=Track(kick(pitch=52, decay=0.09), -1),
    clap=Track(clap(), -7, reverb=0.3),
    snare=Track(snare(pitch=230, decay=0.05), -8, reverb=0.3),
    ride=Track(hat(decay=0.06), -14, pan=0.3),
    toms=Track(tom, -5, "D2", reverb=0.3),
    crash=Track(crash(), -14),
    bass=Track(Struck(((1, 1), (2, 0.7), (3, 0.35), (4, 0.2), (5, 0.1)), decay=0.5, release=0.04), -2, "G1", duck=0.3),
    guitar=Track(GUITAR, -8, "F3", pan=-0.4, reverb=0.2, legato=0.4),
    piano=Track(PIANO, -5, "A3", pan=0.25, reverb=0.3),
    lead=Track(Synth(square, cutoff=2100, attack=0.015, vibrato=0.25, scoop=1), -1, "D4", reverb=0.35, legato=0.85),
    horns=Track(Synth(cutoff=3600, sweep=-2, sweep_time=0.025, resonance=1.4, voices=3, detune=0.09, scoop=0.9,
                      drive=1.2, vibrato=0.2), 0, "D4", reverb=0.35, duck=0.2, legato=0.8))

CLARINET = """
    D5 - . F5 - A5 G#5 - A5 F5 - . | D5 - - A4 - - . . . . . A4 | Bb4 - . D5 - G5 F#5 - G5 D5 - . |
    Bb4 - - G4 - - - - - . . . | A4 - . C#5 - E5 G5 - F5 E5 - . | F5 - E5 D5 - - A4 - - . . A4 |
    Bb4 - D5 F5 - - E5 - C#5 A4 - - | D5 - - - - - - - - . . ."""
PARADE = """
    A5 - - A5 - F5 - - D5 F5 - - | G5 - - G5 - D5 - - - . . . | G5 - - G5 - E5 - - C5 E5 - G5 |
    A5 - - F5 - - C5 - - . . . | Bb5 - - Bb5 - F5 - - D5 F5 - - | G5 - - G5 - E5 - - Bb4 D5 - E5 |
    F5 E5 D5 A4 - - C#5 - E5 A5 - - | D5 - - - - - - - - . . ."""
SWUNG = "x.. x.o x.. x.o"

intro = section(4, "Dm Dm Bb7 A7", energy=CALM, follow="piano", rising=True, piano="1.. x.. 5.. x.o", ride=SWUNG,
                toms="1.. 1.1 5.. 1.. > 1.. 1.1 8.5 555")
strut = section(8, "Dm Dm Gm Gm A7 Dm Bb7,A7 Dm", lead=CLARINET, bass="1535 | 8531", guitar="oxox", kick="xxxx",
                clap=".x.x", ride=SWUNG, crash="x|.|.|.|.|.|.|.", snare=". > ... ... x.o xox")
freeze = section(4, "Gm Dm E7 A7", stop=2, follow="piano",
                 piano="1.3 5.8 5.3 1.. | 1.3 5.8 t.8 5.. | x.. ..x ... x.. | xxxx", bass="1.5. | 1.5. | 1135 | 1111",
                 kick="xxxx", ride=SWUNG + " > .", horns=". > A4 Bb4 B4 C#5",
                 snare=".o.o | .o.o | o.o o.o o.o o.o | xxxx")
parade = strut.but(chords="Dm Gm C7 F Bb Em7b5 Dm,A7 Dm", energy=PEAK, follow="horns", horns=PARADE, lead=None,
                   piano="..x ... ..x ...", ride="x.o x.o xoo x.o", bass="1.. 5.. 8.. 5.1", crash="x|.|.|.")
lamp = section(4, "Dm Gm Bb7 A7", energy=CALM, lead="A5 - - G#5 | G5 - D5 - | F5 - Ab5 - | A5 - - .", bass="1353",
               clap=".x.x", ride=SWUNG, guitar="oooo")
end = section(1, "Dm6", energy=CALM, follow="horns", horns="D5 - - .", piano="x", bass="1-..", kick="x", crash="x")

SCORE = Score(116, BAND, [intro, strut, freeze, parade, lamp, freeze, parade, parade.but(lead=PARADE), end], hall=1.3)


def moth(x, y, scale, degrees):
    wing = (svg.element("path", d="M1,-2 C8,-14 20,-14 23,-9 C21,-1 12,3 1,1 Z", fill=ACCENT)
            + svg.element("path", d="M1,1 C10,2 16,4 14,10 C10,15 3,10 1,4 Z", fill=ORANGE)
            + svg.circle(14, -6, 2.4, "#4A1A1A")
            + svg.line([(0.5, -6), (2, -11), (6, -14)], ACCENT, 0.7))
    body = svg.element("ellipse", rx=1.8, ry=7, cy=1, fill="#FFF3C4")
    return svg.place(x, y, wing + svg.group(wing, transform="scale(-1 1)") + body, scale, degrees)


def halo(x, y, step):
    return svg.glow(x, y, 9 * step, ORANGE, 0.5) + "".join(
        svg.circle(x, y, i * step, "none", stroke=ACCENT, opacity=0.3 - i * 0.02) for i in range(1, 13))


def build(out):
    banner = (sky("#2E0E1C", "#5E1B26") + halo(144, 20, 13) + moth(144, 26, 1.25, 0)
              + "".join(moth(144 + side * dx, y, size, side * -turn) for side in (-1, 1)
                        for dx, y, size, turn in ((62, 26, 0.65, 25), (108, 32, 0.45, 45)))
              + lettering(144, 63, "MOTH PARADE", 28, "#FFF3C4")
              + svg.rect(4, 4, 280, 82, "none", stroke=ACCENT, stroke_width=1))
    flight = "".join(moth(*place) for place in ((450, 170, 2.2, 15), (340, 270, 1.4, 40), (220, 340, 1, 55),
                                                (110, 380, 0.7, 70)))
    background = sky(INK, "#33101F") + svg.group(halo(490, 100, 38) + flight, opacity=0.45)
    write_song(out, "Moth Parade", "Velvet Wick", "Electro swing", SCORE, banner, background, mines=True,
               encoding="mp3")
