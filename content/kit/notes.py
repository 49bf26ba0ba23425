"""What the note skins share. Shapes are drawn around the origin, pointing up, for a square of 64."""
from kit import svg
from kit.palette import DIM, INK, PANEL, TEXT, mix

SIZE = 64
WHITE = "#FFFFFF"
# A receptor plays one second of its animation in each beat, and a frame lasts a tenth of a second.
FRAMES_PER_BEAT = 10

# {button: degrees} of the dance panels that have a name.
DIRECTIONS = {name.capitalize(): degrees for name, degrees in svg.DEGREES.items()}
# For the two diagonal panels, which share their files, and so cannot point anywhere.
DIAMOND = [(0, -27), (27, 0), (0, 27), (-27, 0)]
LAMP = [(-15, -24), (15, -24), (24, -15), (24, 15), (15, 24), (-15, 24), (-24, 15), (-24, -15)]
# {name: (outline, the buttons that have it)}
DANCE_SHAPES = dict(arrow=(svg.ARROW, list(DIRECTIONS)), diamond=(DIAMOND, [""]))


def centred(shape, size=SIZE, degrees=0):
    return svg.place(size / 2, size / 2, shape, degrees=degrees)


def mark(outline):
    """The line that decorates a note of this outline."""
    if outline is svg.ARROW:
        return svg.ARROW_CHEVRON
    return [(x * 0.42, y * 0.42) for x, y in outline + outline[:1]]


def solid_note(outline, colour, rim=TEXT):
    face = svg.down(mix(colour, WHITE, 0.3), colour, mix(colour, INK, 0.35))
    return (svg.polygon(outline, INK, stroke=INK, stroke_width=7)
            + svg.polygon(outline, face, stroke=rim, stroke_width=2.5)
            + svg.line(mark(outline), WHITE, 3, opacity=0.9))


def receptor(outline, light=0):
    return (svg.polygon(outline, "none", stroke=INK, stroke_width=6, opacity=0.7)
            + svg.polygon(outline, mix(PANEL, DIM, 0.3 * light), fill_opacity=0.88,
                          stroke=mix(mix(DIM, PANEL, 0.12), WHITE, light), stroke_width=2.8 + 0.6 * light))


def pulsing_receptor(outline):
    """Frames that flash on the beat."""
    return [centred(receptor(outline, max(0, 1 - frame / 4) ** 1.5)) for frame in range(FRAMES_PER_BEAT)]


def flash(outline):
    """White, to be tinted by the judgment; for a square of 128."""
    shape = svg.polygon(outline, WHITE, stroke=WHITE, stroke_width=5)
    return (svg.glow(0, 0, 60, WHITE, 0.6) + svg.group(svg.blur(shape, 4), opacity=0.6)
            + svg.polygon(outline, WHITE, fill_opacity=0.3, stroke=WHITE, stroke_width=3))


def hold_parts(out, prefix, colours):
    """The body and the caps of a hold, given {"active": colour, "inactive": colour}."""
    half = 17
    for state, colour in colours.items():
        edge, middle = mix(colour, INK, 0.45), mix(colour, INK, 0.08)

        def tube(top, bottom):
            box = (SIZE / 2 - half, top, 2 * half, bottom - top)
            return (svg.rect(*box, "none", half, stroke=INK, stroke_width=5.5)
                    + svg.rect(*box, svg.across(edge, middle, middle, edge), half, stroke=TEXT, stroke_width=2))

        studs = "".join(svg.place(SIZE / 2, y, svg.polygon(DIAMOND, WHITE, opacity=0.3), 0.2) for y in (16, 48))
        out.graphic(f"{prefix}hold body {state}", SIZE, SIZE, tube(-SIZE, 2 * SIZE) + studs)
        out.graphic(f"{prefix}hold bottomcap {state}", SIZE, 32, tube(-SIZE, half + 6))
        out.graphic(f"{prefix}hold topcap {state}", SIZE, 32, tube(32 - half - 6, 2 * SIZE))


def turned(out, button, element, picture):
    """The element of a button as one of the folder's pictures, turned the way that the button points."""
    out.ini(f"{button} {element}.actor", dict(Actor=dict(File=picture, BaseRotationZDegrees=DIRECTIONS.get(button, 0))))
