"""A course's banner has the name of its file, which leaves no room for hints."""
from kit import svg
from kit.palette import BLUE, GREEN, INK, ORANGE, P1, P2, RED, TEXT, VIOLET, mix
from kit.song import BANNER_HEIGHT, BANNER_WIDTH, lettering

COURSES = (("Morning Run", "NONSTOP · 4 SONGS", GREEN, BLUE), ("Night Shift", "NONSTOP · 4 SONGS", BLUE, P2),
           ("Four Lives", "ONI · 5 SONGS", RED, ORANGE), ("Round the Clock", "ENDLESS", VIOLET, P1))


def build(out):
    chevrons = "".join(svg.line([(x, -5), (x + 34, 45), (x, 95)], TEXT, 12, opacity=0.02 + x / 2200)
                       for x in range(0, BANNER_WIDTH, 32))
    for title, kind, first, second in COURSES:
        ground = svg.rect(0, 0, BANNER_WIDTH, BANNER_HEIGHT, svg.diagonal(mix(first, INK, 0.55), mix(second, INK, 0.2)))
        words = lettering(144, 37, title.upper(), 25) + svg.text(144, 64, kind, 12, spacing=2)
        out.picture(f"{title}.png", BANNER_WIDTH, BANNER_HEIGHT, ground + chevrons + words, scale=2)
