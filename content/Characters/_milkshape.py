"""Shapes, and the Milkshape ASCII files that hold them. Y is up, and faces are wound counter-clockwise."""
import math
from dataclasses import dataclass

import numpy as np

HEADER = "// MilkShape 3D ASCII\n\nFrames: {frames}\nFrame: 1\n\n"


@dataclass
class Shape:
    points: np.ndarray
    normals: np.ndarray
    triangles: list
    uvs: np.ndarray = None

    def at(self, x, y, z):
        return Shape(self.points + (x, y, z), self.normals, self.triangles, self.uvs)

    def painted(self, uv):
        """In the colour of one spot of the texture."""
        return Shape(self.points, self.normals, self.triangles, np.tile(uv, (len(self.points), 1)))

    def mapped(self, uv_of_point):
        return Shape(self.points, self.normals, self.triangles, np.array([uv_of_point(*p) for p in self.points]))


def pebble(rx, ry, rz, roundness=1.0, rings=10, sides=16):
    """An ellipsoid, which becomes a box with soft edges as the roundness nears 0."""
    latitude, longitude = np.meshgrid(np.linspace(-math.pi / 2, math.pi / 2, rings + 1),
                                      np.linspace(0, 2 * math.pi, sides, endpoint=False), indexing="ij")
    unit = np.stack([np.cos(latitude) * np.sin(longitude), np.sin(latitude), np.cos(latitude) * np.cos(longitude)],
                    axis=-1).reshape(-1, 3).round(9)
    triangles = []
    for ring in range(rings):
        for side in range(sides):
            a, b = ring * sides + side, ring * sides + (side + 1) % sides
            triangles += [(a, b, b + sides), (a, b + sides, a + sides)]
    radii = np.array([rx, ry, rz])
    normals = np.sign(unit) * abs(unit) ** (2 - roundness) / radii
    return Shape(np.sign(unit) * abs(unit) ** roundness * radii, normals, triangles)


def capsule(radius, length):
    """Hangs down from the origin."""
    shape = pebble(radius, radius, radius, rings=7, sides=10)
    shape.points[shape.points[:, 1] < 0, 1] -= length
    return shape


def plate(*corners):
    """A flat rectangle that shows the whole texture. The corners: top left, bottom left, bottom right, top right."""
    points = np.array(corners, float)
    normal = np.cross(points[1] - points[0], points[2] - points[1])
    return Shape(points, np.tile(normal, (4, 1)), [(0, 1, 2), (0, 2, 3)], np.array([(0, 0), (0, 1), (1, 1), (1, 0)]))


def numbers(values):
    return " ".join(f"{value:.4f}" for value in values)


def counted(lines):
    return f"{len(lines)}\n" + "".join(line + "\n" for line in lines)


def mesh(name, material, shapes, bone=-1):
    """A mesh that follows one bone is given in that bone's own space."""
    vertices, normals, triangles = [], [], []
    for shape in shapes:
        for triangle in shape.triangles:
            corners = " ".join(str(len(vertices) + corner) for corner in triangle)
            triangles.append(f"0 {corners} {corners} 1")
        vertices += [f"0 {numbers(point)} {numbers(uv)} {bone}" for point, uv in zip(shape.points, shape.uvs)]
        normals += [numbers(normal / np.linalg.norm(normal)) for normal in shape.normals]
    return f'"{name}" 0 {material}\n' + counted(vertices) + counted(normals) + counted(triangles)


def material(name, texture, glow=0.0):
    """White, so that the texture gives the colour whether the model is lit or cel-shaded."""
    greys = (0.8, 0.8, 0.25, glow)  # ambient, diffuse, specular, emissive
    return (f'"{name}"\n' + "".join(numbers((grey, grey, grey, 1)) + "\n" for grey in greys)
            + f'40\n1\n"{texture}"\n""\n')


def euler(rotation):
    """The angles about x, then y, then z of a rotation matrix."""
    return (math.atan2(rotation[2, 1], rotation[2, 2]), math.asin(np.clip(-rotation[2, 0], -1, 1)),
            math.atan2(rotation[1, 0], rotation[0, 0]))


def bones_section(frames):
    """Each frame is {bone: (position, rotation matrix)} in the model's space, so the bones have no parents."""
    bones = [f'"{name}"\n""\n0 0 0 0 0 0 0\n'
             + counted([f"{time} {numbers(frame[name][0])}" for time, frame in enumerate(frames)])
             + counted([f"{time} {numbers(euler(frame[name][1]))}" for time, frame in enumerate(frames)])
             for name in (frames[0] if frames else ())]
    return f"Bones: {len(bones)}\n" + "".join(bones)


def model_file(meshes=(), materials=(), frames=()):
    return (HEADER.format(frames=len(frames)) + f"Meshes: {len(meshes)}\n" + "".join(meshes)
            + f"\nMaterials: {len(materials)}\n" + "".join(materials) + "\n" + bones_section(frames))
