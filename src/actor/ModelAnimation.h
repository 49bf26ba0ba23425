#pragma once

#include "core/CStdStr.h"
#include "core/CoreMath.h"

#include <vector>

// A position, or angles in degrees, at a time in frames.
struct ModelKey
{
    float fTime = 0;
    CoreVector3 value;
};

struct ModelBone
{
    // Relative to the parent.
    CoreMatrix GetRestTransform() const;
    // Relative to the rest pose. The first and the last key hold beyond their times; a kind of key that the bone
    // has none of leaves it at rest.
    CoreMatrix GetKeyTransform(float fFrame) const;

    int nFlags = 0;
    CStdStr sName;
    CStdStr sParentName; // empty for a root
    CoreVector3 Position;
    CoreVector3 Rotation; // degrees
    std::vector<ModelKey> PositionKeys;
    std::vector<ModelKey> RotationKeys;
};

// A skeleton and one movement of it.
struct ModelAnimation
{
    // Throws CoreException for a file that is missing or malformed.
    void LoadMilkshapeAsciiBones(const CStdStr& sPath);
    // -1 when there is none.
    int FindBoneByName(const CStdStr& sName) const;

    std::vector<ModelBone> Bones;
    int nTotalFrames = 0;
};
