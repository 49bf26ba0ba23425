"""Dub in G minor: a melodica over a deep bass, with long echoes."""
import math

from kit import svg
from kit.palette import ICE, INK, P1, mix
from kit.score import CALM, PEAK, Score, Track, section
from kit.song import lettering, sky, write_song
from kit.synth import GUITAR, SUB_BASS, Synth, crash, hat, kick, organ, pulse, rim, snare, tom

BAND = dict(
    kick=Track(kick(pitch=55, decay=0.08, click=0.15), -3),
    snare=Track(snare(pitch=260, decay=0.045), -7, reverb=0.5, echo=0.12),
    rim=Track(rim(), -10, echo=0.5, reverb=0.5, pan=-0.3),
    hat=Track(hat(decay=0.022), -15, pan=0.3),
    toms=Track(tom, -6, "G2", reverb=0.4),
    crash=Track(crash(), -15),
    bass=Track(SUB_BASS, 0, "F1", duck=0.3, legato=0.85),
    skank=Track(GUITAR, -6, "A#3", echo=0.3, reverb=0.5, pan=0.3, legato=0.5),
    bubble=Track(Synth(organ, cutoff=2500, voices=2, detune=0.05, release=0.03), -10, "F3", pan=-0.4, legato=0.6),
    horns=Track(Synth(cutoff=2600, sweep=-2, sweep_time=0.03, voices=3, scoop=0.6, attack=0.01), -1, "G3", reverb=0.4,
                echo=0.2),
    lead=Track(Synth(pulse, cutoff=3000, attack=0.015, voices=2, detune=0.05, vibrato=0.12), -1, "G4", echo=0.4,
               reverb=0.4))

MELODICA = """
    D5 - . Bb4,C5 D5 G5 F5 D5 | Eb5 - C5 - - - . . | D5 - . Bb4,C5 D5 F5 D5 Bb4 | C5 - A4 - - - . . |
    D5 - . Bb4,C5 D5 G5 A5 Bb5 | G5 - Eb5 - - - C5 Eb5 | D5 - Bb4 G4 A4 - C5 A4 | G4 - - - - - . ."""
HORNS = """
    G4 -,G4 Bb4 G4 Eb5 - D5 C5 | A4 -,A4 C5 A4 F4 - . . | F4 -,F4 Bb4 C5 D5 - C5 Bb4 | G4 - - - . D4 F4 F#4 |
    G4 -,G4 Bb4 G4 Eb5 - F5 G5 | F5 -,F5 C5 A4 F4 - A4 C5 | D5 -,D5 Bb4 G4 C5 - A4 F#4 | G4 - - - - - . ."""

intro = section(2, "Gm Cm,D7", energy=CALM, skank=".x.x.x.x", hat="xoxoxoxo", rim=".x.x",
                toms=". > .... .... 8.88 5.1.")
drift = section(8, "Gm Cm Gm F Gm Cm Gm,D7 Gm", lead=MELODICA, kick="x.x.", snare=".x.x", hat="x.xo x.xo x.xo xoxo",
                skank=".x.x.x.x", bass="1-.1 3.5. 1-.. ..5. | 1-.1 5.3. 1--. ....", crash="x|.|.|.|.|.|.|.",
                toms=". > .... .... .... 8851")
swell = drift.but(chords="Eb F Bb Gm Eb F Gm,D7 Gm", energy=PEAK, follow="horns", horns=HORNS, lead=None, kick="xxxx",
                  bubble=".o.o" * 4, hat="xoxo" * 4, bass="1-.1 1.5. 8-.5 3.1.")
ebb = section(4, "Gm Cm Gm D7", energy=CALM, follow="bass", bass="1--- ---. 5.3. 1.3. | 1--- ---- 5--- 3-1.",
              rim="...x | .x..", kick="x.x.", skank=".x...... | .....x..", hat="x.x.x.x.", lead="G5 - . . | .",
              toms=". > .... .... 8.88 5.1.")
end = section(1, "Gm", energy=CALM, lead="G4 - - .", skank="x...", bass="1-..", kick="x", crash="x")

SCORE = Score(90, BAND, [intro, drift, swell, ebb, swell.but(lead=HORNS, rim="...x ..x. .... ..x."), end], hall=2.2)


def sea(width, top, bottom, count, height):
    waves = ""
    for i in range(count):
        y = top + (bottom - top) * (i / count) ** 1.3
        crest = [(x, y + height * (1 + i / 2) * math.sin(x / width * (22 - 2 * i) + 2 * i))
                 for x in range(-4, width + 8, 4)]
        waves += svg.polygon(crest + [(width + 4, bottom + 9), (-4, bottom + 9)],
                             mix("#12808F", INK, (i + 1) / (count + 1)), stroke=P1, stroke_opacity=0.4,
                             stroke_width=0.8)
    return waves


def moon(x, y, radius):
    return svg.glow(x, y, 4 * radius, P1, 0.4) + svg.circle(x, y, radius, ICE)


def build(out):
    banner = (sky("#06324A", "#1BA8A8") + moon(240, 30, 15) + sea(288, 56, 90, 4, 1.6)
              + lettering(20, 32, "LOW TIDE", 32, anchor="start", spacing=4))
    background = sky(INK, "#0A3A52", INK) + svg.group(moon(470, 150, 34), opacity=0.6) + sea(640, 300, 480, 7, 2.5)
    write_song(out, "Low Tide", "Harbour Echo Club", "Dub", SCORE, banner, background)
