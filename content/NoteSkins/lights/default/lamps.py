"""A lamp for each of the cabinet's lights, coloured by where it is on the cabinet."""
from kit import notes
from kit.notes import SIZE, centred
from kit.palette import ACCENT, P1, P2

# {place: (colour, lights)}
PLACES = dict(Marquee=(ACCENT, ("UpLeft", "UpRight", "LrLeft", "LrRight")), Buttons=(P1, ("Left", "Right")),
              Bass=(P2, ("Left", "Right")))


def build(out):
    out.graphic("_flash", 128, 128, centred(notes.flash(notes.LAMP), 128))
    for place, (colour, lights) in PLACES.items():
        out.graphic("_" + place, SIZE, SIZE, centred(notes.solid_note(notes.LAMP, colour)))
        for light in lights:
            for element in ("tap note", "tap addition", "hold head active", "hold head inactive"):
                out.redirect(f"{place}{light} {element}", "_" + place)
            for element in ("tap explosion dim", "tap explosion bright"):
                out.redirect(f"{place}{light} {element}", "_flash")
