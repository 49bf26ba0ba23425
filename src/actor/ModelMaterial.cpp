/*
 * Reads the materials of a Milkshape file and loads the textures they name, looking for them
 * relative to the model's folder. All reads advance one reader, so the order of the calls mirrors
 * the order of the lines in the file and must stay as it is.
 */
#include "actor/ModelMaterial.h"

#include "core/CoreException.h"
#include "core/PathUtil.h"
#include "display/MilkshapeReader.h"
#include "file/CoreFileManager.h"

namespace
{
void LoadTexture(AnimatedTexture& texture, const CStdStr& sModelPath, const CStdStr& sName)
{
    // A material need not name a texture; it then stays unloaded.
    if (sName.empty())
        return;

    CStdStr sPath = ConvertBackslashesCopy(GetPathDirName(sModelPath) + sName);
    CollapsePathDots(sPath);
    if (!IsRegularFile(sPath))
        CoreException::Throw("'%s' references a texture '%s' that does not exist", sModelPath.c_str(), sPath.c_str());
    texture.Load(sPath);
}

ModelMaterial ReadMaterial(MilkshapeReader& reader)
{
    ModelMaterial material;
    material.sName = reader.ReadName();
    for (CoreColor* c : {&material.Ambient, &material.Diffuse, &material.Specular, &material.Emissive})
        reader.ScanLine("%f %f %f %f", &c->r, &c->g, &c->b, &c->a);
    reader.ScanLine("%f", &material.fShininess);
    reader.ScanLine("%f", &material.fTransparency);
    for (AnimatedTexture* pTexture : {&material.DiffuseTexture, &material.AlphaTexture})
        LoadTexture(*pTexture, reader.GetPath(), reader.ReadOptionalName());
    return material;
}
} // namespace

std::vector<ModelMaterial> ReadMilkshapeMaterials(const CStdStr& sPath)
{
    MilkshapeReader reader(sPath, "Model::LoadMilkshapeAscii", MilkshapeReader::REPORT_HEADER_LINE);
    std::vector<ModelMaterial> materials;
    for (int iCount; reader.FindSection("Materials: %d", iCount);)
    {
        // A later section replaces what an earlier one gave, so the last one in the file counts.
        materials.clear();
        while (iCount--)
            materials.push_back(ReadMaterial(reader));
    }
    return materials;
}
