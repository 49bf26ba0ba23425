from kit import svg
from kit.palette import ACCENT, P1, P2, TEXT

WIDTH, HEIGHT = 440, 140


def logo():
    """Four arrows over the game's name."""
    arrows = zip((P1, ACCENT, ACCENT, P2), ("left", "down", "up", "right"))
    return ("".join(svg.arrow(WIDTH / 2 + (i - 1.5) * 56, 26, colour, direction, 46)
                    for i, (colour, direction) in enumerate(arrows))
            + svg.text(WIDTH / 2, 100, "TORVELL 2", 76, svg.across(P1, TEXT, P2)))
