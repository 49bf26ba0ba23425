"""Solid arrows in the colours of the note lengths. Each picture points up and is turned for the other panels."""
from kit import notes
from kit.notes import SIZE, centred
from kit.palette import NOTE_LENGTHS, P1



def build_shape(out, name, outline, buttons):
    def element(element_name, picture):
        for button in buttons:
            notes.turned(out, button, element_name, f"_{name} {picture}")

    for length, colour in NOTE_LENGTHS.items():
        out.graphic(f"_{name} note {length}", SIZE, SIZE, centred(notes.solid_note(outline, colour)))
        # What a modifier has added to the chart has a cyan rim.
        out.graphic(f"_{name} added {length}", SIZE, SIZE, centred(notes.solid_note(outline, colour, P1)))
        element(f"tap note {length}", f"note {length}")
        element(f"tap addition {length}", f"added {length}")
        element(f"hold head inactive {length}", f"note {length}")
        element(f"hold head active {length}", f"note {length}")

    out.graphic(f"_{name} waiting", SIZE, SIZE, centred(notes.receptor(outline)))
    out.sheet(f"_{name} pulse", SIZE, SIZE, notes.pulsing_receptor(outline), 5)
    element("receptor waiting", "waiting")
    element("receptor go", "pulse")

    # Explosions must be plain pictures, so each button has its own.
    for button in buttons:
        picture = f"_flash {button or name}"
        out.graphic(picture, 128, 128, centred(notes.flash(outline), 128, notes.DIRECTIONS.get(button, 0)))
        for explosion in ("tap explosion dim", "tap explosion bright", "hold explosion"):
            out.redirect(f"{button} {explosion}", picture)


def build(out):
    for name, (outline, buttons) in notes.DANCE_SHAPES.items():
        build_shape(out, name, outline, buttons)
