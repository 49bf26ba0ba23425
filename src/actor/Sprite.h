#pragma once

#include "actor/Actor.h"
#include "display/CoreTextureID.h"

#include <array>
#include <memory>
#include <vector>

class CoreTexture;

struct SpriteState
{
    int iFrameIndex;
    float fDelay;
};

// u and v of the corners top-left, bottom-left, bottom-right and top-right.
using TexCoords = std::array<float, 8>;

// A textured rectangle, animated through states that each show one frame of the texture's grid.
// It draws nothing until it is loaded. Drawing never allocates. Copies share the texture.
class Sprite : public Actor
{
public:
    // An image, a movie or a ".sprite" file; a path serves as the ID. Throws CoreException for a broken ".sprite"
    // file, and returns false when the user chose to ignore its missing texture.
    virtual bool Load(const CoreTextureID& id);
    virtual bool LoadAsBackground(const CoreTextureID& id);
    virtual bool LoadFromTexture(const CoreTextureID& id);
    virtual bool LoadFromSpriteFile(const CoreTextureID& id);
    static CoreTextureID MakeBannerTextureID(CoreTextureID id);
    void UnloadTexture();
    CoreTexture* GetTexture() const { return m_pTexture.get(); }
    CStdStr GetTexturePath() const;

    int GetNumStates() const override { return static_cast<int>(m_States.size()); }
    int GetState() const { return m_iCurState; }
    // An index out of range is reported in a dialog and clamped.
    void SetState(int iState) override;
    float GetAnimationLengthSeconds() const override;
    void SetSecondsIntoAnimation(float fSeconds) override;
    void EnableAnimation(bool b) override;

    // Showing another part of the texture than the current frame. The Image forms take fractions of the picture,
    // which need not fill its texture.
    void SetCustomTextureRect(const RectF& rect);
    void SetCustomTextureCoords(const TexCoords& coords);
    void SetCustomImageRect(const RectF& rect);
    void SetCustomImageCoords(TexCoords coords);
    void StopUsingCustomCoords() { m_bUsingCustomTexCoords = false; }
    void StretchTexCoords(float fDeltaU, float fDeltaV);
    void SetTexCoordVelocity(float fX, float fY);
    RectF GetCurrentTextureCoordRect() const;
    TexCoords GetActiveTextureCoords() const;

    // Fills the size with the picture, and with every picture loaded later, cutting off what overflows.
    void ScaleToClipped(float fWidth, float fHeight);

    void Update(float fDeltaTime) override;
    bool EarlyAbortDraw() override { return !m_pTexture && !m_bDrawWithoutTexture; }
    void DrawPrimitives() override;
    void HandleCommand(const ParsedCommand& command) override;

protected:
    static constexpr float NO_CLIP_SIZE = -1;

    CStdStr m_sSpritePath;
    std::shared_ptr<CoreTexture> m_pTexture; // one reference of the texture manager
    bool m_bDrawWithoutTexture = false;
    std::vector<SpriteState> m_States;
    int m_iCurState = 0;
    float m_fSecsIntoState = 0;
    bool m_bUsingCustomTexCoords = false;
    TexCoords m_CustomTexCoords{};
    float m_fRememberedClipWidth = NO_CLIP_SIZE;
    float m_fRememberedClipHeight = NO_CLIP_SIZE;
    float m_fTexCoordVelocityX = 0;
    float m_fTexCoordVelocityY = 0;

private:
    void ReplaceStates(std::vector<SpriteState> states);
    void AdvanceState();
    void CropImageToCover(float fWidth, float fHeight);
    void DrawFaded(const TweenState& state);
    void DrawQuad(const TweenState& state);
};

// Whether a picture is a square one whose banner art lies at 45 degrees.
bool IsDiagonalBanner(int iWidth, int iHeight);
