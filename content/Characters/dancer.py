"""Pip, the house dancer: a small robot in headphones."""
from _faces import LIMBS, features, portraits
from _milkshape import capsule, material, mesh, model_file, pebble, plate
from _skeleton import ARM, BONES, LEG, SIDES, STANDING, Pose, cycle
from kit import svg
from kit.palette import ACCENT, INK, P1, P2, TEXT, VIOLET, mix

SUIT = mix(TEXT, VIOLET, 0.35)
PAINTS = (TEXT, SUIT, LIMBS, P1, P2, ACCENT)
PAINT, FACE, BADGE = range(3)  # the materials
HALF_BEAT = 7  # frames; a dance at its own rate suits about 128 beats a minute

ATTACKS = (("wave", "2x", "dizzy"), ("tipsy", "brake", "blink"), ("bumpy,drunk", "reverse", "mini,tornado"))


def paint(shape, colour):
    return shape.painted(((PAINTS.index(colour) + 0.5) / len(PAINTS), 0.5))


def parts():
    """{bone: its painted shapes}"""
    shapes = dict(
        body=[paint(pebble(1.85, 2.15, 1.4, 0.65), SUIT).at(0, 2.1, 0), paint(pebble(1.7, 0.7, 1.3, 0.7), P2),
              paint(pebble(0.9, 0.6, 0.9), LIMBS).at(0, 4.3, 0)],
        head=[paint(pebble(2.9, 2.35, 2.3, 0.55, 14, 24), TEXT).at(0, 2.5, 0),
              paint(capsule(0.13, 1.2), LIMBS).at(0, 5.9, 0), paint(pebble(0.5, 0.5, 0.5), ACCENT).at(0, 6.1, 0),
              paint(pebble(3.1, 2.55, 0.6, 0.55, 14, 24), P2).at(0, 2.55, 0),
              *(paint(pebble(1.3, 0.14, 0.2, 0.5, 4, 8), LIMBS).at(0, y, 2.22) for y in (1.9, 2.5, 3.1))])
    for side, sign in SIDES.items():
        shapes["head"] += [paint(pebble(0.6, 1.3, 1.3, 0.8), P2).at(3.0 * sign, 2.4, 0),
                           paint(pebble(0.25, 0.7, 0.7), P1).at(3.55 * sign, 2.4, 0)]
        shapes[f"{side} arm"] = [paint(capsule(0.42, ARM), LIMBS), paint(pebble(0.7, 0.7, 0.7), P1)]
        shapes[f"{side} forearm"] = [paint(capsule(0.42, ARM), LIMBS),
                                     paint(pebble(0.8, 0.85, 0.8), TEXT).at(0, -ARM, 0)]
        shapes[f"{side} thigh"] = [paint(capsule(0.52, LEG), LIMBS)]
        shapes[f"{side} shin"] = [paint(capsule(0.52, LEG), LIMBS), paint(pebble(0.68, 0.68, 0.68), TEXT)]
        shapes[f"{side} foot"] = [paint(pebble(0.9, 0.75, 1.45, 0.7), P1).at(0, -0.05, -0.45),
                                  paint(pebble(0.98, 0.22, 1.55, 0.55), TEXT).at(0, -0.68, -0.45)]
    return shapes


def model():
    visor = pebble(2.35, 1.7, 0.8, 0.5, 12, 24).mapped(lambda x, y, z: (0.5 - x / 4.8, 0.5 - y / 3.6)).at(0, 2.4, -1.75)
    badges = [plate((side, 3.2, -1.45 * side), (side, 1.2, -1.45 * side), (-side, 1.2, -1.45 * side),
                    (-side, 3.2, -1.45 * side)) for side in (1, -1)]
    meshes = [mesh(bone, PAINT, shapes, BONES.index(bone)) for bone, shapes in parts().items()]
    meshes += [mesh("visor", FACE, [visor], BONES.index("head")), mesh("badges", BADGE, badges, BONES.index("body"))]
    materials = [material("paint", "paint.png", 0.15), material("face", "face.ini", 1),
                 material("badge", "badge.png", 1)]
    return model_file(meshes, materials, cycle(1, [STANDING]))


def textures(out):
    out.picture("Pip/paint.png", 16 * len(PAINTS), 16,
                "".join(svg.rect(16 * i, 0, 16, 16, colour) for i, colour in enumerate(PAINTS)))
    out.picture("Pip/badge.png", 64, 64, svg.arrow(32, 32, P1, size=60), scale=2)
    for mood in ("calm", "blink", "happy"):
        out.picture(f"Pip/face-{mood}.png", 80, 60, svg.rect(0, 0, 80, 60, INK) + svg.place(40, 30, features(mood, P1)),
                    scale=3)
    frames = {}
    for i, (mood, seconds) in enumerate((("calm", 2.6), ("blink", 0.12), ("calm", 1.8), ("happy", 1.4))):
        frames |= {f"Frame{i:04}": f"face-{mood}.png", f"Delay{i:04}": seconds}
    out.ini("Pip/face.ini", dict(AnimatedTexture=frames))


def both_ways(*poses):
    return [*poses, *(pose.mirrored() for pose in poses)]


def dip(pose, depth=0.7):
    """Down on the beat, with a nod."""
    x, y, z = pose.hips
    return pose.but(hips=(x, y - depth, z), head=(pose.head[0] - 10, *pose.head[1:]))


def movements():
    fists = Pose(left_hand=(-2.4, 2.2, -2.2), right_hand=(2.4, 2.2, -2.2))
    wide = fists.but(left_foot=(-2.2, 0, 0), right_foot=(2.2, 0, 0), hips=(0, -0.2, 0))
    sway = Pose(hips=(0.3, -0.15, 0), lean=(0, 0, 2), head=(0, 8, -4))
    tap = fists.but(hips=(-0.5, 0, 0), lean=(0, 8, -3), right_foot=(1.6, 0.9, -0.8))

    step_out = wide.but(hips=(1.1, -0.1, 0), lean=(0, -14, 7), right_hand=(5.6, 4.2, -1), left_hand=(-0.6, 2.6, -2.4))
    clap = Pose(hips=(1.6, -0.1, 0), left_foot=(0.3, 0.5, 0.3), right_foot=(2.2, 0, 0), head=(0, 0, -8),
                left_hand=(-0.75, 3, -2.9), right_hand=(0.75, 3, -2.9))
    point_up = wide.but(hips=(-0.8, -0.2, 0), lean=(0, -8, -9), head=(10, -18, 0), right_hand=(5.1, 6.2, -0.8),
                        left_hand=(-2.4, 0.6, -0.4))
    point_down = point_up.but(hips=(0.8, -0.9, 0), lean=(-10, 20, 8), head=(-10, 14, 0), right_hand=(-0.4, 1, -2.3))
    knee_up = Pose(hips=(-0.4, 0.1, 0), lean=(-4, -14, 0), right_foot=(1.1, 2.4, -1.6), left_hand=(-1.8, 3.6, -2.8),
                   right_hand=(3.2, 1, 1.6))
    cheer = Pose(hips=(0, 1.8, 0), head=(12, 0, 0), left_foot=(-2.8, 2.3, 0.4), right_foot=(2.8, 2.3, 0.4),
                 left_hand=(-5, 6.1, -0.6), right_hand=(5, 6.1, -0.6))

    side_step = both_ways(dip(step_out), step_out, dip(clap),
                          clap.but(left_hand=(-2.2, 3, -2.4), right_hand=(2.2, 3, -2.4)))
    disco = both_ways(point_down, point_up, point_down, point_up)
    march = both_ways(dip(fists), knee_up)
    jumps = [dip(wide, 1.2), cheer] * 2
    return {
        "Rest/sway": cycle(30, both_ways(sway)),
        "WarmUp/tap": cycle(HALF_BEAT, both_ways(dip(fists, 0.5), tap, dip(fists, 0.5), tap)),
        "Dance/side step": cycle(HALF_BEAT, side_step * 2 + march * 3 + jumps),
        "Dance/disco": cycle(HALF_BEAT, disco * 2 + side_step + march + jumps),
    }


def build(out):
    out.ini("Pip/character.ini", dict(Character={f"Level{level}Attack{number}": attack
                                                 for level, attacks in enumerate(ATTACKS, 1)
                                                 for number, attack in enumerate(attacks, 1)}))
    portraits(out, "Pip", "PIP", P1, P2)
    textures(out)
    out.text("Pip/model.txt", model())
    for name, frames in movements().items():
        out.text(f"Pip/{name}.bones.txt", model_file(frames=frames))
