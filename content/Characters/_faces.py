"""The robot's face, and the portraits that are made from it."""
from kit import svg
from kit.palette import INK, PANEL, RAISED, TEXT, VIOLET, mix

LIMBS = mix(VIOLET, INK, 0.3)

# In the order of a head picture's frames.
MOODS = ("calm", "cheeky", "fierce", "hurt", "beaten", "happy")


def features(mood, colour):
    """Eyes and mouth, within 60 x 40 around the origin."""
    def stroke(path):
        return svg.element("path", d=path, fill="none", stroke=colour, stroke_width=4, stroke_linecap="round",
                           stroke_linejoin="round")

    def pair(eye):
        return svg.place(-15, -5, eye) + svg.group(svg.place(-15, -5, eye), transform="scale(-1 1)")

    open_eye, arch = svg.rect(-5, -9, 10, 18, colour, 5), stroke("M-7 3 Q0 -9 7 3")
    smile, grin = stroke("M-7 11 Q0 17 7 11"), svg.element("path", d="M-9 8 H9 A9 9 0 0 1 -9 8", fill=colour)
    return {
        "calm": pair(open_eye) + smile,
        "blink": pair(stroke("M-6 1 H6")) + smile,
        "cheeky": svg.place(-15, -5, open_eye) + svg.place(15, -5, arch) + grin,
        "fierce": pair(svg.polygon([(-7, -8), (7, -1), (7, 7), (-7, 7)], colour)) + stroke("M-7 13 H7"),
        "hurt": pair(stroke("M-6 -6 L6 0 L-6 6")) + svg.circle(0, 13, 4, colour),
        "beaten": pair(stroke("M-6 -6 L6 6 M6 -6 L-6 6")) + stroke("M-7 15 Q0 9 7 15"),
        "happy": pair(arch) + grin,
    }[mood]


def head(mood, light, trim):
    """Within 116 x 116 around the origin."""
    return (svg.line([(0, -28), (0, -44)], LIMBS, 4) + svg.circle(0, -47, 7, trim)
            + svg.rect(-56, -8, 112, 40, trim, 10)
            + svg.rect(-46, -30, 92, 80, svg.down(TEXT, mix(TEXT, RAISED, 0.3)), 26, stroke=INK, stroke_width=2)
            + svg.rect(-37, -17, 74, 56, INK, 18) + svg.place(0, 10, features(mood, light)))


def portraits(out, folder, title, light, trim):
    def backdrop(width, height, radius):
        return (svg.rect(0, 0, width, height, svg.down(RAISED, PANEL), radius)
                + svg.glow(width / 2, width / 2, width / 2, trim, 0.5))

    out.sheet(f"{folder}/head", 40, 40, [svg.place(20, 21, head(mood, light, trim), 0.34) for mood in MOODS], 3)
    # Under 100 pixels: a larger square would be taken for a diagonal banner.
    out.picture(f"{folder}/icon.png", 96, 96, backdrop(96, 96, 12) + svg.place(48, 50, head("calm", light, trim), 0.72))
    arms = "".join(svg.line([(90 + 26 * side, 156), (90 + 54 * side, elbow), (90 + 68 * side, hand)], LIMBS, 11)
                   + svg.circle(90 + 68 * side, hand, 12, TEXT)
                   for side, elbow, hand in ((-1, 168, 188), (1, 160, 136)))
    out.picture(f"{folder}/card.png", 180, 260,
                backdrop(180, 260, 12) + arms + svg.rect(58, 142, 64, 80, svg.down(TEXT, mix(TEXT, RAISED, 0.4)), 24)
                + svg.arrow(90, 180, light, size=42) + svg.place(90, 86, head("cheeky", light, trim), 1.1, -6)
                + svg.rect(2, 210, 176, 48, INK, 10) + svg.text(90, 234, title, 24)
                + svg.rect(1, 1, 178, 258, "none", 11, stroke=svg.diagonal(light, trim), stroke_width=2))
