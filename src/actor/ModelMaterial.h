#pragma once

#include "actor/AnimatedTexture.h"
#include "core/CoreColor.h"

// How the meshes that name it reflect light, and what they are covered with.
struct ModelMaterial
{
    CStdStr sName;
    CoreColor Ambient, Diffuse, Specular, Emissive;
    float fShininess = 0;
    float fTransparency = 0; // not used in drawing
    AnimatedTexture DiffuseTexture;
    AnimatedTexture AlphaTexture; // added to the diffuse one
};

// Those of a Milkshape ASCII file, with their textures loaded. Throws CoreException.
std::vector<ModelMaterial> ReadMilkshapeMaterials(const CStdStr& sPath);
