#pragma once

#include "actor/ActorFrame.h"
#include "display/CoreSpriteVertex.h"
#include "rules/PlayerNumber.h"

#include <array>
#include <memory>

class CoreTexture;
struct StageStats;

// A player's life over a stage: a picture, cut off at the life line. It is as large as the picture's pixels.
class GraphDisplay : public ActorFrame
{
public:
    // Starts as a flat line at this height, 0 to 1.
    void Load(const CStdStr& sTexturePath, float fInitialHeight);
    // Morphs there within a second.
    void LoadFromStageStats(const StageStats& stats, PlayerNumber pn);

    void Update(float fDeltaTime) override;
    void DrawPrimitives() override;

private:
    static constexpr int NUM_SAMPLES = 100;
    using Samples = std::array<float, NUM_SAMPLES>;

    void UpdateVertices();

    Samples m_fShown{};
    Samples m_fNew{};
    Samples m_fOld{};
    float m_fMorph = 1; // 0 at the old values, 1 at the new
    std::array<CoreSpriteVertex, (NUM_SAMPLES - 1) * 4> m_Vertices;
    std::shared_ptr<CoreTexture> m_pTexture;
};
