"""The menus' music. All three pieces are in A minor, like the sound effects, and share the motif E-A-B-C."""
from kit.mixer import render_loop
from kit.score import Score, Track, section
from kit.synth import PAD, PIANO, PLUCK, SUB_BASS, Bell, Synth, clap, crash, hat, kick, rim


def title():
    band = dict(
        kick=Track(kick(pitch=55), -3),
        clap=Track(clap(), -9, reverb=0.5),
        hat=Track(hat(decay=0.04), -17, pan=0.2),
        crash=Track(crash(), -17),
        bass=Track(Synth(cutoff=300, sweep=2.2, sweep_time=0.08, sub=0.5), -3, "E1", duck=0.5, legato=0.8),
        pad=Track(PAD, -6, "G3", reverb=0.5, duck=0.6),
        arp=Track(PLUCK, -8, "E3", echo=0.4, reverb=0.3, duck=0.3),
        lead=Track(Synth(cutoff=3200, sweep=1, voices=3, vibrato=0.15, release=0.2), -1, "A4", echo=0.3, reverb=0.5))
    call = section(8, "Am F C G Am F Dm Esus,E", pad="x", arp="158t 58t8 158t w8t5", bass=".1.1.1.1", kick="xxxx",
                   hat=".x.x.x.x", crash="x|.|.|.|.|.|.|.")
    theme = call.but(clap=".x.x > ..x...xx", bass="1.11 1.11 1.11 1.81", lead="""
        E4 - A4 - B4 C5 - - | - - A4 - C5 - F5 - | E5 - - D5 C5 - G4 - | B4 - - C5 D5 - - . |
        E4 - A4 - B4 C5 - - | - - A4 - C5 - A5 - | F5 - - E5 D5 - A4 - | B4 - - - G#4 - - .""")
    return Score(120, band, [theme, call], hall=2.2)


def menu():
    band = dict(
        kick=Track(kick(pitch=55, click=0.1), -3),
        snare=Track(rim(), -12, reverb=0.5),
        hat=Track(hat(), -18, pan=-0.2),
        bass=Track(SUB_BASS, -2, "E1", duck=0.4),
        keys=Track(Bell(brightness=1.6, decay=1.2), -2, "G3", reverb=0.4, echo=0.15, duck=0.3),
        pad=Track(PAD, -11, "C4", reverb=0.5, duck=0.6),
        lead=Track(Bell(ratio=3, brightness=1, decay=0.5, release=0.4), -4, "A4", echo=0.45, reverb=0.5))
    groove = section(8, "Am7 Am7 Fmaj7 Fmaj7 Dm7 Dm7 Em7 Em7", kick="xxxx", snare=".x.x", hat="o.xo o.x. o.xo o.xo",
                     bass="1--. ..1. ..8. 5.7. | 1--. ..1. ..1. .5..", keys="x--- --x- ---- .... | ..x- ..o. ..x- ----")
    tune = groove.but(pad="x|-", lead="""
        . E5 A5 B5 C6 - - - | . . B5 - G5 - E5 - | . E5 A5 B5 C6 - - - | . . E6 - C6 - A5 - |
        . D5 F5 A5 C6 - - - | . . A5 - F5 - E5 D5 | E5 - - G5 B5 - - - | .""")
    return Score(120, band, [groove, tune])


def results():
    band = dict(
        kick=Track(kick(pitch=55, click=0.05), -6),
        snare=Track(rim(), -14, reverb=0.8),
        hat=Track(hat(decay=0.03), -21, pan=0.2),
        bass=Track(SUB_BASS, -4, "E1"),
        pad=Track(PAD, -8, "G3", reverb=0.6, duck=0.25),
        keys=Track(Bell(brightness=1.2, release=0.4), -6, "C3", reverb=0.5),
        lead=Track(PIANO, -1, "A4", echo=0.2, reverb=0.7, legato=1))
    rest = section(8, "Fmaj7 G Em7 Am7 Dm7 G Cmaj7 Am7", kick="x... ...o x.o. ....", snare=".x.x", hat="xoxoxoxo",
                   bass="1--- ---1 5--- 1-..", pad="x", keys="158t-85-", lead="""
        E5 - A5 B5 C6 - - - | B5 - - G5 D5 - - - | E5 - G5 A5 B5 - D6 - | C6 - - B5 A5 - - - |
        F5 - A5 C6 E6 - D6 - | B5 - - G5 D6 - - - | C6 - B5 G5 E5 - G5 - | A5 - - - - - . .""")
    return Score(90, band, [rest], hall=2.4)


def build(out):
    for piece in (title, menu, results):
        out.sound(f"Sounds/_music {piece.__name__} loop.ogg", render_loop(piece()), "-q:a", "3")
