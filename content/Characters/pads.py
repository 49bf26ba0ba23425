"""The dance pads and the steps on them, for the how-to-play screen and the beginner helper.

The helper zooms the pads by 23 and marks the panels 80 units to each side and 60 above and below. That fits these
pads when DancePadAngle is 48 and the players stand at -160 and 160."""
from _milkshape import material, mesh, model_file, pebble, plate
from _skeleton import STANDING, Pose, animate
from kit import svg
from kit.palette import INK, LINE, P1, P2, PANEL, RAISED

PANEL_SIZE = 80 / 23
PAD_OFFSET = 160 / 23
STRIDE = 80 / 20  # the dancer is zoomed by 20
# A step begins 0.4 beats early and plays 45 frames to a beat.
LIFT, LAND, LEAVE, END = 9, 18, 26, 42


def top_picture():
    picture = svg.rect(0, 0, 256, 256, LINE) + svg.rect(4, 4, 248, 248, INK, 8, stroke=svg.NEON, stroke_width=3)
    arrows = {(0, 1): ("left", P1), (2, 1): ("right", P1), (1, 0): ("up", P2), (1, 2): ("down", P2)}
    for column in range(3):
        for row in range(3):
            x, y = 48 + 80 * column, 48 + 80 * row
            direction, colour = arrows.get((column, row), (None, LINE))
            picture += svg.rect(x - 37, y - 37, 74, 74, RAISED if direction else PANEL, 7,
                                stroke=colour, stroke_width=2)
            if direction:
                picture += svg.arrow(x, y, colour, direction, 60)
    return picture


def pads(*offsets):
    half = PANEL_SIZE * 128 / 80
    slab = pebble(half + 0.25, 0.3, half + 0.25, 0.12, 8, 32).painted((0.004, 0.004)).at(0, -0.36, 0)
    top = plate((-half, 0, -half), (-half, 0, half), (half, 0, half), (half, 0, -half))
    shapes = [shape.at(x, 0, 0) for x in offsets for shape in (slab, top)]
    return model_file([mesh("pad", 0, shapes)], [material("pad", "DancePad.png", 0.2)])


def step(lifted, landed):
    return model_file(frames=animate([(0, STANDING), (LIFT, lifted), (LAND, landed), (LEAVE, landed),
                                      ((LEAVE + END) // 2, lifted.but(hips=(0, -0.1, 0))), (END, STANDING)]))


def one_foot(x, z):
    """Of the right foot."""
    arms = dict(left_hand=(-3.6, 1.2, 0.4 * z - 0.6), right_hand=(3.8, 1.2, -0.4 * z - 0.6))
    return (Pose(hips=(0.1 * x, 0, 0.15 * z), right_foot=((1.2 + x) / 2, 1.3, z / 2)),
            Pose(hips=(0.3 * x, -0.6, 0.42 * z), lean=(0, 0, x), right_foot=(x, 0, z), **arms))


def build(out):
    out.picture("DancePad.png", 256, 256, top_picture(), scale=2)
    out.text("DancePad-ZAR.txt", pads(0))
    out.text("DancePads-ZAR.txt", pads(-PAD_OFFSET, PAD_OFFSET))

    spread = Pose(hips=(0, -1.1, 0), left_foot=(-STRIDE, 0, 0), right_foot=(STRIDE, 0, 0), left_hand=(-5.2, 2, 0),
                  right_hand=(5.2, 2, 0))
    steps = dict(right=one_foot(STRIDE, 0), left=[pose.mirrored() for pose in one_foot(STRIDE, 0)],
                 up=one_foot(0.6, -STRIDE), down=[pose.mirrored() for pose in one_foot(0.6, STRIDE)],
                 jumplr=(spread.but(hips=(0, 1.1, 0), left_foot=(-2.4, 1.4, 0), right_foot=(2.4, 1.4, 0)), spread))
    for name, poses in steps.items():
        out.text(f"BeginnerHelper_step-{name}.bones.txt", step(*poses))
