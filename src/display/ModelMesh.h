#pragma once

#include "core/CStdStr.h"
#include "core/CoreMath.h"

#include <array>
#include <cstdint>
#include <vector>

constexpr int8_t NO_BONE = -1;
constexpr int8_t NO_MATERIAL = -1;

struct CoreModelVertex
{
    CoreVector3 p{0, 0, 0}; // position
    CoreVector3 n{0, 0, 0}; // normal
    CoreVector2 t{0, 0};    // texture coordinate
    int8_t nBoneIndex = NO_BONE;
};

// Three indices into the vertices of its own mesh.
using ModelTriangle = std::array<uint16_t, 3>;

// One part of a model. Either the mesh follows one bone as a whole, or its vertices name their own.
struct ModelMesh
{
    CStdStr sName;
    int8_t nMaterialIndex = NO_MATERIAL;
    std::vector<CoreModelVertex> Vertices;
    int8_t nBoneIndex = NO_BONE;
    std::vector<ModelTriangle> Triangles;
};
