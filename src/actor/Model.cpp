#include "actor/Model.h"

#include "actor/ModelManager.h"
#include "actor/Shading.h"
#include "core/CoreException.h"
#include "core/PathUtil.h"
#include "display/CoreCompiledGeometry.h"
#include "display/CoreDisplay.h"
#include "display/CoreModelGeometry.h"
#include "file/IniFile.h"

#include <algorithm>

namespace
{
constexpr float FRAMES_PER_SECOND = 30;
constexpr float MIN_VISIBLE_ALPHA = 0.001f;
constexpr float OUTLINE_WIDTH = 4;
constexpr CoreColor NO_LIGHT(0, 0, 0, 0);

// Of a matrix that only turns and moves.
CoreMatrix InvertRigid(CoreMatrix matrix)
{
    const CoreMatrix moveBack = MatrixTranslation(-matrix(3, 0), -matrix(3, 1), -matrix(3, 2));
    matrix(3, 0) = matrix(3, 1) = matrix(3, 2) = 0;
    return MatrixMultiply(matrix.GetTranspose(), moveBack);
}

void UsePlainGrey()
{
    DISPLAY->SetMaterial(NO_LIGHT, {0.2f, 0.2f, 0.2f, 1}, {0.7f, 0.7f, 0.7f, 1}, {0.2f, 0.2f, 0.2f, 1}, 1);
    DISPLAY->SetSphereEnvironmentMapping(false);
}

void UseMaterial(const ModelMaterial& material, const CoreColor& tint)
{
    DISPLAY->SetMaterial(material.Emissive * tint, material.Ambient * tint, material.Diffuse * tint, material.Specular,
                         material.fShininess);

    const AnimatedTexture& texture = material.DiffuseTexture;
    DISPLAY->SetTexture(0, texture.GetCurrentTexture());
    DISPLAY->SetTextureModeModulate();
    DISPLAY->SetSphereEnvironmentMapping(texture.IsSphereMapped());
    if (const CoreVector2 vScroll = texture.GetScroll(); vScroll != CoreVector2())
    {
        DISPLAY->SetTextureWrapping(true);
        DISPLAY->TextureTranslate(vScroll.x, vScroll.y, 0);
    }

    if (const CoreTexture* pAlpha = material.AlphaTexture.GetCurrentTexture())
    {
        DISPLAY->SetTexture(1, pAlpha);
        DISPLAY->SetSphereEnvironmentMapping(material.AlphaTexture.IsSphereMapped());
        DISPLAY->SetTextureModeAdd();
        DISPLAY->SetTextureFiltering(true);
    }
}

// Sphere mapping is kept for each unit, and must not reach the sprites that are drawn next.
void FinishMaterial(const ModelMaterial* pMaterial)
{
    DISPLAY->SetSphereEnvironmentMapping(false);
    if (pMaterial && pMaterial->AlphaTexture.GetCurrentTexture())
    {
        DISPLAY->ClearAllTextures();
        DISPLAY->SetSphereEnvironmentMapping(false);
    }
}
} // namespace

void Model::ReleaseGeometry::operator()(CoreModelGeometry* pGeometry) const
{
    MODELMAN->UnloadModel(pGeometry);
}

Model::Model()
{
    m_bTextureWrap = true;
    SetUseZBuffer(true);
    m_CullMode = CULL_BACK;
}

Model::~Model() = default;

void Model::Clear()
{
    m_pGeometry.reset();
    m_vBoneStates.clear();
    m_Materials.clear();
    m_mapNameToAnimation.clear();
    m_pCurAnimation = nullptr;
    m_pTempGeometry.reset();
    m_vTempMeshes.clear();
}

void Model::Load(const CStdStr& sPath)
{
    const CStdStr sExtension = GetFileExtension(sPath);
    if (sExtension.EqualsNoCase("txt"))
        LoadPieces(sPath, sPath, sPath);
    else if (sExtension.EqualsNoCase("model"))
        LoadFromModelFile(sPath);
}

void Model::LoadFromModelFile(const CStdStr& sPath)
{
    Clear();
    IniFile ini;
    if (!ini.ReadFile(sPath))
        CoreException::Throw("Model::LoadFromModelFile: Could not open \"%s\": %s", sPath.c_str(),
                             ini.GetError().c_str());

    const auto ReadPath = [&](const char* szKey)
    {
        CStdStr sFile;
        if (!ini.GetValue("Model", szKey, sFile))
            CoreException::Throw("The model file '%s' is missing the value [Model] %s.", sPath.c_str(), szKey);
        return GetPathDirName(sPath) + sFile;
    };
    const CStdStr sMeshes = ReadPath("Meshes");
    const CStdStr sMaterials = ReadPath("Materials");
    LoadPieces(sMeshes, sMaterials, ReadPath("Bones"));
}

void Model::LoadPieces(const CStdStr& sMeshesPath, const CStdStr& sMaterialsPath, const CStdStr& sBonesPath)
{
    Clear();
    m_pGeometry.reset(MODELMAN->LoadMilkshapeAscii(sMeshesPath));
    if (m_pGeometry->HasAnyPerVertexBones())
    {
        m_vTempMeshes = m_pGeometry->m_Meshes;
        m_pTempGeometry = DISPLAY->CreateCompiledGeometry();
        m_pTempGeometry->Set(m_vTempMeshes);
    }

    LoadMilkshapeAscii(sMaterialsPath);
    LoadMilkshapeAsciiBones("default", sBonesPath);
    PlayAnimation("default");
}

void Model::LoadMilkshapeAscii(const CStdStr& sPath)
{
    m_Materials = ReadMilkshapeMaterials(sPath);
}

void Model::LoadMilkshapeAsciiBones(const CStdStr& sName, const CStdStr& sPath)
{
    ModelAnimation loaded;
    loaded.LoadMilkshapeAsciiBones(sPath);

    const ModelAnimation& stored = m_mapNameToAnimation[sName] = std::move(loaded);
    if (&stored == m_pCurAnimation)
        BindRestPose();
}

void Model::SetDefaultAnimation(const CStdStr& sName, float fRate)
{
    m_sDefaultAnimation = sName;
    m_fDefaultAnimationRate = fRate;
}

void Model::PlayAnimation(const CStdStr& sName, float fRate)
{
    const auto it = m_mapNameToAnimation.find(sName);
    if (it == m_mapNameToAnimation.end())
        return;

    m_fCurFrame = 0;
    m_fCurAnimationRate = fRate;
    if (m_pCurAnimation == &it->second)
        return;
    m_pCurAnimation = &it->second;
    BindRestPose();
}

const Model::ModelBoneState* Model::FindBoneState(int iBone) const
{
    return iBone >= 0 && iBone < std::ssize(m_vBoneStates) ? &m_vBoneStates[iBone] : nullptr;
}

void Model::BindRestPose()
{
    m_vBoneStates.clear();
    for (const ModelBone& bone : m_pCurAnimation->Bones)
    {
        ModelBoneState state{};
        state.iParent = m_pCurAnimation->FindBoneByName(bone.sParentName);
        state.relativeBase = state.absoluteBase = bone.GetRestTransform();
        // A parent must come before its children.
        if (const ModelBoneState* pParent = FindBoneState(state.iParent))
            state.absoluteBase = MatrixMultiply(pParent->absoluteBase, state.relativeBase);
        else
            state.iParent = NO_BONE;
        state.inverseBase = InvertRigid(state.absoluteBase);
        m_vBoneStates.push_back(state);
    }
    SetBones();
    UpdateTempGeometry();
}

void Model::AdvanceFrame(float fDeltaTime)
{
    if (EarlyAbortDraw() || !m_pCurAnimation)
        return;

    m_fCurFrame += fDeltaTime * m_fCurAnimationRate * FRAMES_PER_SECOND;
    if (m_fCurFrame >= m_pCurAnimation->nTotalFrames)
    {
        if (m_bRevertToDefaultAnimation && !m_sDefaultAnimation.empty())
            PlayAnimation(m_sDefaultAnimation, m_fDefaultAnimationRate);
        else
            m_fCurFrame -= m_pCurAnimation->nTotalFrames;
    }
    SetBones();
    UpdateTempGeometry();
}

void Model::SetBones()
{
    for (size_t i = 0; i < m_vBoneStates.size(); ++i)
    {
        const ModelBone& bone = m_pCurAnimation->Bones[i];
        ModelBoneState& state = m_vBoneStates[i];
        if (bone.PositionKeys.empty() && bone.RotationKeys.empty())
        {
            state.absoluteFinal = state.absoluteBase;
            continue;
        }

        state.absoluteFinal = MatrixMultiply(state.relativeBase, bone.GetKeyTransform(m_fCurFrame));
        if (const ModelBoneState* pParent = FindBoneState(state.iParent))
            state.absoluteFinal = MatrixMultiply(pParent->absoluteFinal, state.absoluteFinal);
    }
}

void Model::UpdateTempGeometry()
{
    if (!m_pTempGeometry)
        return;

    for (size_t iMesh = 0; iMesh < m_vTempMeshes.size(); ++iMesh)
    {
        const std::vector<CoreModelVertex>& vRest = m_pGeometry->m_Meshes[iMesh].Vertices;
        for (size_t i = 0; i < vRest.size(); ++i)
        {
            CoreModelVertex& vertex = m_vTempMeshes[iMesh].Vertices[i] = vRest[i];
            if (const ModelBoneState* pBone = FindBoneState(vertex.nBoneIndex))
            {
                Vec3TransformCoord(vertex.p, vertex.p, pBone->inverseBase);
                Vec3TransformCoord(vertex.p, vertex.p, pBone->absoluteFinal);
                Vec3TransformNormal(vertex.n, vertex.n, pBone->absoluteFinal);
            }
        }
    }
    m_pTempGeometry->Change(m_vTempMeshes);
}

void Model::Update(float fDeltaTime)
{
    Actor::Update(fDeltaTime);
    AdvanceFrame(fDeltaTime);
    for (ModelMaterial& material : m_Materials)
    {
        material.DiffuseTexture.Update(fDeltaTime);
        material.AlphaTexture.Update(fDeltaTime);
    }
}

bool Model::EarlyAbortDraw()
{
    return !m_pGeometry || m_pGeometry->m_Meshes.empty();
}

void Model::DrawPrimitives()
{
    const CoreColor& diffuse = m_pDrawState->diffuse[CORNER_TOP_LEFT];
    const CoreColor& glow = m_pDrawState->glow;
    if (diffuse.a < MIN_VISIBLE_ALPHA && glow.a < MIN_VISIBLE_ALPHA)
        return;

    SetGlobalRenderStates();
    DISPLAY->Scale(1, -1, 1);
    if (diffuse.a > 0)
        DrawLitPass(diffuse);
    if (glow.a > MIN_GLOW_ALPHA)
        DrawGlowPass(glow);
}

const ModelMaterial* Model::FindMaterial(const ModelMesh& mesh) const
{
    const int iMaterial = mesh.nMaterialIndex;
    return iMaterial >= 0 && iMaterial < std::ssize(m_Materials) ? &m_Materials[iMaterial] : nullptr;
}

void Model::DrawLitPass(const CoreColor& diffuse) const
{
    for (int i = 0; i < std::ssize(m_pGeometry->m_Meshes); ++i)
    {
        const ModelMaterial* pMaterial = FindMaterial(m_pGeometry->m_Meshes[i]);
        DISPLAY->TexturePushMatrix();
        DISPLAY->ClearAllTextures();
        if (pMaterial)
            UseMaterial(*pMaterial, diffuse);
        else
            UsePlainGrey();
        DrawMesh(i);
        FinishMaterial(pMaterial);
        DISPLAY->TexturePopMatrix();
    }
}

void Model::DrawGlowPass(const CoreColor& glow) const
{
    for (int i = 0; i < std::ssize(m_pGeometry->m_Meshes); ++i)
    {
        DISPLAY->SetMaterial(NO_LIGHT, glow, NO_LIGHT, NO_LIGHT, 1);
        DISPLAY->ClearAllTextures();
        if (const ModelMaterial* pMaterial = FindMaterial(m_pGeometry->m_Meshes[i]))
            DISPLAY->SetTexture(0, pMaterial->DiffuseTexture.GetCurrentTexture());
        DISPLAY->SetTextureModeGlow(GLOW_WHITEN);
        DrawMesh(i);
    }
}

void Model::DrawMesh(int iMesh) const
{
    DISPLAY->PushMatrix();
    if (const ModelBoneState* pBone = FindBoneState(m_pGeometry->m_Meshes[iMesh].nBoneIndex))
        DISPLAY->MultMatrixLocal(pBone->absoluteFinal);
    const auto& pCompiled = m_pTempGeometry ? m_pTempGeometry : m_pGeometry->m_pCompiledGeometry;
    DISPLAY->DrawCompiledGeometry(pCompiled.get(), iMesh, m_pGeometry->m_Meshes);
    DISPLAY->PopMatrix();
}

void Model::DrawCelShaded()
{
    SetGlow({0, 0, 0, 1});
    SetDiffuseAlpha(0);
    DISPLAY->SetPolygonMode(POLYGON_LINE);
    DISPLAY->SetLineWidth(OUTLINE_WIDTH);
    Draw();

    SetDiffuseAlpha(1);
    DISPLAY->ClearZBuffer();
    SetGlow({1, 1, 1, 0});
    DISPLAY->SetPolygonMode(POLYGON_FILL);
    Draw();
}

void Model::HandleCommand(const ParsedCommand& command)
{
    static const CommandTable<Model> COMMANDS = {
        {"play",
         [](Model& model, CommandArgs& args) { model.PlayAnimation(args.GetArgString(1), args.GetArgFloat(2)); }},
    };
    if (!RunCommandFromTable(COMMANDS, *this, command))
        Actor::HandleCommand(command);
}

int Model::GetNumStates() const
{
    int iMost = 0;
    for (const ModelMaterial& material : m_Materials)
        iMost = std::max(iMost, material.DiffuseTexture.GetNumStates());
    return iMost;
}

void Model::SetState(int iState)
{
    for (ModelMaterial& material : m_Materials)
    {
        material.DiffuseTexture.SetState(iState);
        material.AlphaTexture.SetState(iState);
    }
}

float Model::GetAnimationLengthSeconds() const
{
    float fLongest = 0;
    for (const ModelMaterial& material : m_Materials)
        fLongest = std::max(fLongest, material.DiffuseTexture.GetAnimationLengthSeconds());
    return fLongest;
}

void Model::SetSecondsIntoAnimation(float fSeconds)
{
    for (ModelMaterial& material : m_Materials)
    {
        material.DiffuseTexture.SetSecondsIntoAnimation(fSeconds);
        material.AlphaTexture.SetSecondsIntoAnimation(fSeconds);
    }
}
