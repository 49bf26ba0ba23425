"""Shapes in the game's style, as pieces of SVG to be added together. Keyword arguments become attributes, with
"_" for "-". A fill or stroke is a colour or a gradient."""
import math
import zlib
from xml.sax.saxutils import escape

from kit.palette import INK, LINE, P1, P2, PANEL, TEXT, mix

# The height of capitals, as a share of the font size.
CAP_HEIGHT = {"Play": 0.65, "Inter": 0.727}


class Gradient:
    """Evenly spaced colours, each "#RRGGBB" or "#RRGGBBAA"."""

    def __init__(self, tag, colours, **geometry):
        stops = "".join(element("stop", offset=i / (len(colours) - 1), stop_color=colour[:7],
                                stop_opacity=int(colour[7:] or "FF", 16) / 255) for i, colour in enumerate(colours))
        self.name = f"g{zlib.crc32(element(tag, stops, **geometry).encode())}"
        self.definition = element(tag, stops, id=self.name, **geometry)

    def __str__(self):
        return f"url(#{self.name})"


def element(tag, children="", **attributes):
    definitions = "".join(value.definition for value in attributes.values() if isinstance(value, Gradient))
    written = " ".join(f'{key.replace("_", "-")}="{value}"' for key, value in attributes.items())
    return f"{definitions}<{tag} {written}>{children}</{tag}>"


def across(*colours):
    return Gradient("linearGradient", colours, x2=1, y2=0)


def down(*colours):
    return Gradient("linearGradient", colours, x2=0, y2=1)


def diagonal(*colours):
    return Gradient("linearGradient", colours, x2=1, y2=1)


def outward(*colours):
    return Gradient("radialGradient", colours)


NEON = across(P1, P2)


def group(children, **attributes):
    return element("g", children, **attributes)


def place(x, y, children, scale=1, degrees=0):
    return group(children, transform=f"translate({x} {y}) rotate({degrees}) scale({scale})")


def rect(x, y, width, height, fill, radius=0, **attributes):
    return element("rect", x=x, y=y, width=width, height=height, rx=radius, fill=fill, **attributes)


def circle(x, y, radius, fill, **attributes):
    return element("circle", cx=x, cy=y, r=radius, fill=fill, **attributes)


def polygon(points, fill, **attributes):
    return element("polygon", points=" ".join(f"{x:.2f},{y:.2f}" for x, y in points), fill=fill,
                   stroke_linejoin="round", **attributes)


def line(points, stroke, width=1, **attributes):
    return element("polyline", points=" ".join(f"{x:.2f},{y:.2f}" for x, y in points), fill="none", stroke=stroke,
                   stroke_width=width, stroke_linejoin="round", stroke_linecap="round", **attributes)


def text(x, y, words, size, fill=TEXT, anchor="middle", font="Play", weight=700, spacing=None, **attributes):
    """y is the middle of the capitals. The anchor is "start", "middle" or "end". Play is spaced out a little."""
    if spacing is None:
        spacing = size * 0.05 if font == "Play" else 0
    return element("text", escape(str(words)), x=x, y=y + size * CAP_HEIGHT[font] / 2, font_family=font,
                   font_weight=weight, font_size=size, text_anchor=anchor, letter_spacing=spacing, fill=fill,
                   **attributes)


def label(x, y, words, size, fill=TEXT, anchor="middle", weight=500, **attributes):
    """Running text, in Inter."""
    return text(x, y, words, size, fill, anchor, "Inter", weight, **attributes)


def panel(x, y, width, height, radius=8, fill=PANEL, stroke=LINE, stroke_width=1, opacity=0.92):
    """A rounded box whose outline lies inside the given size."""
    inset = stroke_width / 2
    return rect(x + inset, y + inset, width - stroke_width, height - stroke_width, fill, radius, fill_opacity=opacity,
                stroke=stroke, stroke_width=stroke_width)


def blur(children, radius):
    name = f"blur{radius}"
    return (element("filter", element("feGaussianBlur", stdDeviation=radius), id=name, x=-1, y=-1, width=3, height=3)
            + group(children, filter=f"url(#{name})"))


def glow(x, y, radius, colour, opacity=1):
    """A soft light that has faded to nothing at its radius."""
    fade = [f"{colour}{round(255 * (1 - (i / 8) ** 2) ** 3):02X}" for i in range(9)]
    return circle(x, y, radius, outward(*fade), opacity=opacity)


def star(x, y, radius, fill, points=5, inner=0.45, **attributes):
    corners = [(radius * (inner if i % 2 else 1), math.pi * i / points) for i in range(2 * points)]
    return polygon([(x + r * math.sin(angle), y - r * math.cos(angle)) for r, angle in corners], fill, **attributes)


# An arrow that points up, around the origin, 56 across.
ARROW = [(0, -27), (27, 0), (18, 9), (9, 0), (9, 27), (-9, 27), (-9, 0), (-18, 9), (-27, 0)]
ARROW_CHEVRON = [(-14, -1), (0, -15), (14, -1)]
DEGREES = dict(up=0, right=90, down=180, left=270)


def arrow(x, y, colour, direction="up", size=64):
    """The game's arrow, for a square of this size."""
    shape = (polygon(ARROW, INK, stroke=INK, stroke_width=6)
             + polygon(ARROW, down(mix(colour, "#FFFFFF", 0.25), mix(colour, INK, 0.3)), stroke=TEXT, stroke_width=2.5)
             + line(ARROW_CHEVRON, TEXT, 3, opacity=0.85))
    return place(x, y, shape, size / 64, DEGREES[direction])
