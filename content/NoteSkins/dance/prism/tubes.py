"""Dark notes outlined in neon. The receptors, mines and explosions are the default skin's."""
import colorsys

from kit import notes, svg
from kit.notes import SIZE, WHITE, centred
from kit.palette import INK, P1, VIOLET, mix

FRAMES = 16


def hue(turn):
    return "#" + "".join(f"{round(channel * 255):02X}" for channel in colorsys.hsv_to_rgb(turn, 0.72, 1))


def tube_note(outline, colour):
    shape = (svg.polygon(outline, INK, stroke=INK, stroke_width=10)
             + svg.polygon(outline, svg.down(mix(colour, INK, 0.45), mix(colour, INK, 0.8)), stroke=colour, stroke_width=6)
             + svg.polygon(outline, "none", stroke=mix(colour, WHITE, 0.8), stroke_width=1.8)
             + svg.line(notes.mark(outline), colour, 3))
    return svg.place(0, 0, shape, 0.96)


def build(out):
    for name, (outline, buttons) in notes.DANCE_SHAPES.items():
        out.sheet(f"_{name} tube", SIZE, SIZE, [centred(tube_note(outline, hue(i / FRAMES))) for i in range(FRAMES)], 4)
        for button in buttons:
            for element in ("tap note", "tap addition", "hold head active", "hold head inactive"):
                notes.turned(out, button, element, f"_{name} tube")

    states = dict(active=P1, inactive=mix(VIOLET, INK, 0.25))
    notes.hold_parts(out, "_tube ", states)
    for button in [*notes.DIRECTIONS, ""]:
        for element in (f"hold {part} {state}" for part in ("body", "topcap", "bottomcap") for state in states):
            out.redirect(f"{button} {element}", "_tube " + element)
