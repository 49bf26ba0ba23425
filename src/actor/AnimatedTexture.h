#pragma once

#include "core/CStdStr.h"
#include "core/CoreMath.h"

#include <memory>
#include <vector>

class CoreTexture;

// A texture of a model's material: one image, or an INI file's sequence of images, which may also scroll.
class AnimatedTexture
{
public:
    // It must be empty. Throws CoreException for a broken INI file.
    void Load(const CStdStr& sPath);
    void Unload() { *this = {}; }

    // Moves on by one frame at most.
    void Update(float fDeltaTime);
    int GetNumStates() const { return static_cast<int>(m_vFrames.size()); }
    void SetState(int iState);
    float GetAnimationLengthSeconds() const { return SumDelays(GetNumStates()); }
    void SetSecondsIntoAnimation(float fSeconds);
    float GetSecondsIntoAnimation() const { return SumDelays(m_iCurState) + m_fSecsIntoFrame; }

    // Null while it is empty.
    CoreTexture* GetCurrentTexture() const;
    bool IsSphereMapped() const { return m_bSphereMapped; }
    // How far it has scrolled, in texture coordinates.
    CoreVector2 GetScroll() const;

private:
    struct AnimatedTextureFrame
    {
        std::shared_ptr<CoreTexture> pTexture;
        float fDelay;
    };

    void LoadFromIni(const CStdStr& sPath);
    void AddFrame(const CStdStr& sPath, float fDelay);
    float SumDelays(int iNumFrames) const;

    bool m_bSphereMapped = false;
    CoreVector2 m_vTexVelocity; // in one round of the frames
    int m_iCurState = 0;
    float m_fSecsIntoFrame = 0;
    std::vector<AnimatedTextureFrame> m_vFrames;
};
