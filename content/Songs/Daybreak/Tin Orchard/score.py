"""A chip tune in C major, which goes up a tone for its last chorus. Its charts are in the DWI format."""
from kit import svg
from kit.palette import ACCENT, BLUE, GREEN, INK, RED, TEXT
from kit.score import CALM, PEAK, Score, Track, section
from kit.song import sky, write_song
from kit.synth import Synth, chip_noise, kick, pulse, square, thin_pulse, tom, triangle

BAND = dict(
    kick=Track(kick(pitch=62, decay=0.05, click=0.3), -3),
    snare=Track(chip_noise(rate=7000, decay=0.05), -6),
    hat=Track(chip_noise(rate=40000, decay=0.012), -16, pan=0.2),
    crash=Track(chip_noise(rate=20000, decay=0.2), -13, reverb=0.5),
    toms=Track(tom, -7, "C3"),
    bass=Track(Synth(triangle, cutoff=9000, drive=1.3, sustain=1, release=0.01), -2, "A1", legato=0.8),
    arp=Track(Synth(thin_pulse, cutoff=7000, decay=0.05, sustain=0.4, release=0.01), -10, "G3", pan=-0.4, echo=0.2),
    stabs=Track(Synth(square, cutoff=5000, decay=0.08, sustain=0.2, release=0.02), -8, "E4", pan=0.4, legato=0.6),
    lead=Track(Synth(pulse, cutoff=9000, vibrato=0.3, scoop=0.5, sustain=0.7, release=0.02), 0, "C5", echo=0.22,
               reverb=0.12, legato=0.85))

STROLL = """
    E5 G5 . E5 C5 - D5 E5 | F5 A5 . F5 C5 - . . | D5 G5 . D5 B4 - C5 D5 | E5 - C5 - G4 - . . |
    E5 G5 . E5 C5 - D5 E5 | F5 A5 . C6 A5 - G5 F5 | E5 - G5 E5 D5 - B4 D5 | C5 - - - . . . ."""
CELLAR = """
    A4 - C5 E5 A5 - G5 E5 | G5 - E5 - B4 - - - | A4 - C5 F5 A5 - G5 F5 | E5 - - - . C5 D5 E5 |
    F5 - D5 A4 F5 - E5 D5 | E5 - C5 A4 E5 - D5 C5 | D5 - F#5 - A5 - C6 - | B5 - - - G5,A5 B5 . ."""
HARVEST = """
    C6 - A5 F5 - A5 C6 - | B5 - G5 D5 - G5 B5 - | B5 A5 G5 E5 - G5 B5 - | A5 - - - . E5,F5 G5 A5 |
    F5 - A5 D6 - C6 A5 - | G5 - B5 D6 - B5 G5 - | C6 - G5 E5 G5 - D6 - | C6 - - - - - . ."""

intro = section(4, "C F G G", energy=CALM, follow="bass", arp="1358" * 4, bass="1.5. | 1.5. | 1.5. | 1115",
                hat="xoxoxoxo", kick="x.x.", snare=". > .... x... x.x. xxx.")
stroll = section(8, "C F G C C F C,G C", lead=STROLL, bass="1.5.1.55", stabs=".x.x.x.x", kick="x...xx..", snare=".x.x",
                 hat="x.xo" * 4, crash="x|.|.|.|.|.|.|.", toms=". > .... .... 8.85 5.1.")
cellar = stroll.but(chords="Am Em F C Dm Am D7 G", lead=CELLAR, bass="11.11.58", arp="1585" * 4, kick="x..x.x..")
harvest = stroll.but(chords="F G Em Am Dm G C,G C", energy=PEAK, lead=HARVEST, bass="18181818", kick="xxxx",
                     arp="1358 t853" * 2, crash="x|.|.|.")
pause = section(4, "F G Ab,Bb A", energy=CALM, lead="A5 - F5 - | B5 - G5 - | C6 - D6 - | C#6 - - .", arp="1358" * 4,
                bass="1", hat="xxxx", snare=". > xxxx | x.x. x.x. xxxx x...")
end = section(1, "C", energy=CALM, transpose=2, lead="C6 - - .", arp="1358 t... .... ....", bass="1-..", kick="x",
              crash="x")

SCORE = Score(150, BAND, [intro, stroll, cellar, harvest, stroll.but(arp="1585" * 4), harvest, pause,
                          harvest.but(transpose=2), end], hall=1, echo_beats=0.5)

TREE = ("..ggggg..", ".gggrggg.", "ggrgggggg", "gggggggrg", "ggggrgggg", ".grggggg.", "..ggtgg..", "....t....",
        "....t....", "...ttt...")
CLOUD = ("...www....", ".wwwwwww..", "wwwwwwwwww")
LETTERS = dict(T="yyyyy ..y.. ..y.. ..y.. ..y..", I="yyy .y. .y. .y. yyy", N="y...y yy..y y.y.y y..yy y...y",
               O=".yyy. y...y y...y y...y .yyy.", R="yyyy. y...y yyyy. y..y. y...y", C=".yyyy y.... y.... y.... .yyyy",
               H="y...y y...y yyyyy y...y y...y", A=".yyy. y...y yyyyy y...y y...y", D="yyyy. y...y y...y y...y yyyy.")
COLOURS = dict(g=GREEN, r=RED, t="#B8BCD9", w=TEXT, y=ACCENT, k=INK)


def pixels(x, y, rows, size):
    return "".join(svg.rect(x + i * size, y + j * size, size, size, COLOURS[cell], shape_rendering="crispEdges")
                   for j, row in enumerate(rows) for i, cell in enumerate(row) if cell != ".")


def orchard(width, ground, size):
    trees = "".join(pixels(x, ground - len(TREE) * size, TREE, size) for x in range(2 * size, width, 12 * size))
    return trees + svg.rect(0, ground, width, 200, "#1C6B4A")


def build(out):
    title = [".".join(LETTERS.get(letter, ". . . . .").split()[row] for letter in "TIN ORCHARD") for row in range(5)]
    banner = (sky("#1D2B8F", BLUE) + orchard(288, 84, 3) + pixels(28, 20, [row.replace("y", "k") for row in title], 4)
              + pixels(26, 18, title, 4))
    clouds = "".join(pixels(x, y, CLOUD, 10) for x, y in ((60, 120), (330, 70), (490, 190)))
    background = sky(INK, "#16206B") + svg.group(clouds, opacity=0.12) + svg.group(orchard(640, 440, 9), opacity=0.35)
    write_song(out, "Tin Orchard", "Pocket Engine", "Chip tune", SCORE, banner, background, chart_format="dwi")
