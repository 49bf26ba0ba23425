#pragma once

#include "actor/Actor.h"
#include "actor/ModelAnimation.h"
#include "actor/ModelMaterial.h"
#include "display/ModelMesh.h"

#include <map>
#include <memory>

class CoreCompiledGeometry;
class CoreModelGeometry;

// A textured, lit 3-D model with a skeleton, read from Milkshape ASCII files. Its y axis points up. The meshes are
// shared through MODELMAN and never changed; materials and animations are its own. Load errors throw CoreException.
// A material or a bone that a mesh names but the model lacks counts as none.
class Model : public Actor
{
public:
    Model();
    ~Model() override;

    // A ".txt" file that holds everything, or a ".model" file that names three. Its bones become the animation
    // "default", which starts to play.
    void Load(const CStdStr& sPath);
    void LoadFromModelFile(const CStdStr& sPath);
    void LoadPieces(const CStdStr& sMeshesPath, const CStdStr& sMaterialsPath, const CStdStr& sBonesPath);
    // Only the materials.
    void LoadMilkshapeAscii(const CStdStr& sPath);
    // Adds or replaces an animation.
    void LoadMilkshapeAsciiBones(const CStdStr& sName, const CStdStr& sPath);
    void Clear();

    // From its start, at 30 frames a second times the rate. An unknown name does nothing.
    void PlayAnimation(const CStdStr& sName, float fRate = 1);
    void SetDefaultAnimation(const CStdStr& sName, float fRate = 1);
    const CStdStr& GetDefaultAnimation() const { return m_sDefaultAnimation; }
    float GetCurFrame() const { return m_fCurFrame; }

    // Like Draw, with a black outline. It clears the depth buffer.
    void DrawCelShaded();

    void Update(float fDeltaTime) override;
    bool EarlyAbortDraw() override;
    void DrawPrimitives() override;
    void HandleCommand(const ParsedCommand& command) override;

    // These concern the materials' textures, not the bones.
    int GetNumStates() const override;
    void SetState(int iState) override;
    float GetAnimationLengthSeconds() const override;
    void SetSecondsIntoAnimation(float fSeconds) override;

    // An animation that ends is followed by the default one instead of looping.
    bool m_bRevertToDefaultAnimation = false;

private:
    struct ModelBoneState
    {
        int iParent;
        CoreMatrix relativeBase;
        CoreMatrix absoluteBase;
        CoreMatrix inverseBase; // takes a vertex into the bone's own space
        CoreMatrix absoluteFinal;
    };

    struct ReleaseGeometry
    {
        void operator()(CoreModelGeometry* pGeometry) const;
    };

    void BindRestPose();
    void AdvanceFrame(float fDeltaTime);
    void SetBones();
    void UpdateTempGeometry();
    const ModelBoneState* FindBoneState(int iBone) const;
    const ModelMaterial* FindMaterial(const ModelMesh& mesh) const;
    void DrawLitPass(const CoreColor& diffuse) const;
    void DrawGlowPass(const CoreColor& glow) const;
    void DrawMesh(int iMesh) const;

    std::unique_ptr<CoreModelGeometry, ReleaseGeometry> m_pGeometry;
    std::vector<ModelMaterial> m_Materials;
    std::map<CStdStr, ModelAnimation> m_mapNameToAnimation;
    const ModelAnimation* m_pCurAnimation = nullptr;
    std::vector<ModelBoneState> m_vBoneStates; // one for each bone of the playing animation

    // The skinned copy, when there are vertices that follow bones of their own.
    std::unique_ptr<CoreCompiledGeometry> m_pTempGeometry;
    std::vector<ModelMesh> m_vTempMeshes;

    float m_fCurFrame = 0;
    CStdStr m_sDefaultAnimation;
    float m_fDefaultAnimationRate = 1;
    float m_fCurAnimationRate = 1;
};
