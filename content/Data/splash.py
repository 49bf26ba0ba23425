from kit import logo, svg
from kit.palette import DIM, INK, P2

WIDTH, HEIGHT = 520, 250


def build(out):
    out.picture("splash.png", WIDTH, HEIGHT,
                svg.rect(0, 0, WIDTH, HEIGHT, svg.down(INK, "#2A1560")) + svg.glow(380, 220, 240, P2, 0.25)
                + svg.place((WIDTH - logo.WIDTH) / 2, 40, logo.logo()) + svg.label(WIDTH / 2, 208, "Loading…", 15, DIM)
                + svg.rect(0, HEIGHT - 3, WIDTH, 3, svg.NEON))
