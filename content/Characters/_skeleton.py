"""The skeleton that the dancer and the step animations share. A pose says where the hips, hands and feet are, and
the limbs bend to suit. The dancer stands on the origin and faces -z; its left is -x."""
import math
from dataclasses import dataclass, fields, replace

import numpy as np
from scipy.spatial.transform import Rotation

HIP_HEIGHT = 6.3
ANKLE_HEIGHT = 0.9
LEG = 2.9  # each of its two bones
ARM = 2.0
HIP = (0.95, 0, 0)  # these three are measured from the middle of the hips
SHOULDER = (2.05, 3.5, 0)
NECK = (0, 4.4, 0)
SIDES = {"left": -1, "right": 1}


@dataclass
class Pose:
    hips: tuple = (0, 0, 0)  # from where they are when standing
    lean: tuple = (0, 0, 0)  # degrees about x, y and z
    head: tuple = (0, 0, 0)
    left_foot: tuple = (-1.2, 0, 0)
    right_foot: tuple = (1.2, 0, 0)
    left_hand: tuple = (-3.0, 0.1, -0.6)  # hands move with the body
    right_hand: tuple = (3.0, 0.1, -0.6)

    def mirrored(self):
        def across(point):
            return -point[0], point[1], point[2]

        def turned(angles):
            return angles[0], -angles[1], -angles[2]

        return Pose(across(self.hips), turned(self.lean), turned(self.head), across(self.right_foot),
                    across(self.left_foot), across(self.right_hand), across(self.left_hand))

    def but(self, **changes):
        return replace(self, **changes)


STANDING = Pose()


def turn(degrees):
    return Rotation.from_euler("xyz", degrees, degrees=True).as_matrix()


def unit(vector):
    return vector / np.linalg.norm(vector)


def limb(start, goal, length, bend_toward):
    """Two bones that hang along their own -y and reach for the goal, and the point that they get to."""
    along = unit(goal - start)
    reach = min(np.linalg.norm(goal - start), 1.99 * length)
    hinge = unit(np.cross(along, bend_toward))
    joint = start + along * reach / 2 + np.cross(hinge, along) * math.sqrt(length ** 2 - reach ** 2 / 4)
    end = start + along * reach

    def bone(top, bottom):
        up = unit(top - bottom)
        return top, np.column_stack([hinge, up, np.cross(hinge, up)])

    return bone(start, joint), bone(joint, end), end


def solve(pose):
    """{bone: (position, rotation matrix)}"""
    hips, lean = np.add(pose.hips, (0, HIP_HEIGHT, 0)), turn(pose.lean)
    bones = dict(body=(hips, lean), head=(hips + lean @ NECK, lean @ turn(pose.head)))
    for side, sign in SIDES.items():
        flip = np.array([sign, 1, 1])
        hand = hips + lean @ getattr(pose, f"{side}_hand")
        bones[f"{side} arm"], bones[f"{side} forearm"], _ = limb(hips + lean @ (flip * SHOULDER), hand, ARM,
                                                                 lean @ (flip * (0.6, -0.4, 1)))
        foot = np.add(getattr(pose, f"{side}_foot"), (0, ANKLE_HEIGHT, 0))
        bones[f"{side} thigh"], bones[f"{side} shin"], ankle = limb(hips + lean @ (flip * HIP), foot, LEG,
                                                                    flip * (0.25, 0, -1))
        bones[f"{side} foot"] = ankle, turn((0, -12 * sign, 0))
    return bones


BONES = list(solve(STANDING))


def animate(keys):
    """Every frame of a movement that eases from pose to pose: [(frame, pose)], beginning at frame 0."""
    frames = []
    for (start, first), (end, second) in zip(keys, keys[1:]):
        for frame in range(end - start):
            amount = (1 - math.cos(math.pi * frame / (end - start))) / 2
            frames.append(Pose(*(np.multiply(getattr(first, part.name), 1 - amount)
                                 + np.multiply(getattr(second, part.name), amount) for part in fields(Pose))))
    return [solve(pose) for pose in frames + [keys[-1][1]]]


def cycle(frames_each, poses):
    """Through the poses at an even pace, and back to the first."""
    return animate([(i * frames_each, pose) for i, pose in enumerate(poses + poses[:1])])
