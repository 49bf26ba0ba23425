#include "actor/ModelAnimation.h"

#include "core/MathUtil.h"
#include "display/MilkshapeReader.h"

#include <algorithm>

namespace
{
constexpr float DEGREES_PER_RADIAN = 57.29578f;

// A frame lies the fraction t between two keys' values. Beyond the keys, both are the nearest one's.
struct KeySpan
{
    CoreVector3 from, to;
    float t = 0;
};

KeySpan FindKeys(const std::vector<ModelKey>& keys, float fFrame)
{
    if (keys.empty())
        return {};
    const auto next = std::ranges::find_if(keys, [=](const ModelKey& key) { return key.fTime >= fFrame; });
    if (next == keys.begin())
        return {next->value, next->value};

    const ModelKey& previous = next[-1];
    if (next == keys.end())
        return {previous.value, previous.value};
    return {previous.value, next->value, (fFrame - previous.fTime) / (next->fTime - previous.fTime)};
}

CoreMatrix InterpolateRotation(const KeySpan& span)
{
    CoreMatrix matrix;
    if (span.from == span.to)
    {
        MatrixRotationXYZ(matrix, span.from);
        return matrix;
    }

    CoreQuaternion from, to, between;
    QuaternionFromEuler(from, span.from.x, span.from.y, span.from.z);
    QuaternionFromEuler(to, span.to.x, span.to.y, span.to.z);
    QuaternionSlerp(between, from, to, span.t);
    MatrixFromQuaternion(matrix, between);
    return matrix;
}

CoreMatrix MovedTo(CoreMatrix rotation, const CoreVector3& vPosition)
{
    rotation(3, 0) = vPosition.x;
    rotation(3, 1) = vPosition.y;
    rotation(3, 2) = vPosition.z;
    return rotation;
}

std::vector<ModelKey> ReadKeys(MilkshapeReader& reader, float fScale)
{
    std::vector<ModelKey> keys;
    for (int i = reader.ReadCount(); i > 0; --i)
    {
        ModelKey& key = keys.emplace_back();
        reader.ScanLine("%f %f %f %f", &key.fTime, &key.value.x, &key.value.y, &key.value.z);
        key.value *= fScale;
    }
    return keys;
}

ModelBone ReadBone(MilkshapeReader& reader)
{
    ModelBone bone;
    bone.sName = reader.ReadName();
    bone.sParentName = reader.ReadOptionalName();
    reader.ScanLine("%d %f %f %f %f %f %f", &bone.nFlags, &bone.Position.x, &bone.Position.y, &bone.Position.z,
                    &bone.Rotation.x, &bone.Rotation.y, &bone.Rotation.z);
    bone.Rotation *= DEGREES_PER_RADIAN;
    bone.PositionKeys = ReadKeys(reader, 1);
    bone.RotationKeys = ReadKeys(reader, DEGREES_PER_RADIAN);
    return bone;
}
} // namespace

CoreMatrix ModelBone::GetRestTransform() const
{
    CoreMatrix rotation;
    MatrixRotationXYZ(rotation, Rotation);
    return MovedTo(rotation, Position);
}

CoreMatrix ModelBone::GetKeyTransform(float fFrame) const
{
    const KeySpan position = FindKeys(PositionKeys, fFrame);
    return MovedTo(InterpolateRotation(FindKeys(RotationKeys, fFrame)),
                   position.from + (position.to - position.from) * position.t);
}

void ModelAnimation::LoadMilkshapeAsciiBones(const CStdStr& sPath)
{
    MilkshapeReader reader(sPath, "Model::", MilkshapeReader::REPORT_HEADER_LINE);
    for (int iCount; reader.FindSection("Bones: %d", iCount);)
    {
        Bones.clear();
        while (iCount--)
            Bones.push_back(ReadBone(reader));
    }

    nTotalFrames = 0;
    for (const ModelBone& bone : Bones)
        for (const std::vector<ModelKey>* pKeys : {&bone.PositionKeys, &bone.RotationKeys})
            for (const ModelKey& key : *pKeys)
                nTotalFrames = std::max(nTotalFrames, TruncateToInt(key.fTime));
}

int ModelAnimation::FindBoneByName(const CStdStr& sName) const
{
    const auto it = std::ranges::find(Bones, sName, &ModelBone::sName);
    return it == Bones.end() ? -1 : static_cast<int>(it - Bones.begin());
}
