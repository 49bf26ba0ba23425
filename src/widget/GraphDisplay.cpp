/*
 * Draws a picture cut off along a curve of samples, as a row of textured quads. Loading sets a
 * flat curve, and stage statistics give a new target. Update then blends from the old samples to
 * the new, and every change of the shown samples rebuilds the vertices that DrawPrimitives
 * submits. Until a texture is loaded, both the rebuild and the drawing return early.
 */
#include "widget/GraphDisplay.h"

#include "display/CoreDisplay.h"
#include "display/CoreTexture.h"
#include "display/SharedTexture.h"
#include "rules/StageStats.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float MORPH_SECONDS = 1;
} // namespace

void GraphDisplay::Load(const CStdStr& sTexturePath, float fInitialHeight)
{
    m_pTexture = LoadSharedTexture(sTexturePath);
    SetWidth(m_pTexture->GetImageWidth());
    SetHeight(m_pTexture->GetImageHeight());

    m_fMorph = 1;
    m_fShown.fill(fInitialHeight);
    UpdateVertices();
}

void GraphDisplay::LoadFromStageStats(const StageStats& stats, PlayerNumber pn)
{
    // The morph starts from what is on screen, so a call in mid-morph continues without a jump.
    m_fMorph = 0;
    m_fOld = m_fShown;
    std::ranges::transform(stats.GetLifeRecord(pn, NUM_SAMPLES), m_fNew.begin(),
                           [](float fLife) { return std::clamp(fLife, 0.f, 1.f); });
    UpdateVertices();
}

void GraphDisplay::Update(float fDeltaTime)
{
    ActorFrame::Update(fDeltaTime);
    // The exact comparison works because the clamp below ends on exactly 1. A finished morph then
    // costs no rebuild.
    if (m_fMorph == 1)
        return;

    m_fMorph = std::clamp(m_fMorph + fDeltaTime / MORPH_SECONDS, 0.f, 1.f);
    for (int i = 0; i < NUM_SAMPLES; ++i)
        m_fShown[i] = std::lerp(m_fOld[i], m_fNew[i], m_fMorph);
    UpdateVertices();
}

void GraphDisplay::UpdateVertices()
{
    if (!m_pTexture)
        return;

    // Both alignments count in halves: 0 at the left or top, 2 at the right or bottom.
    const float fLeft = -m_fUnzoomedWidth * static_cast<float>(m_HorizAlign) / 2;
    // The y of value 0: the full height when aligned to the top, half of it when centred, and 0
    // when aligned to the bottom.
    const float fBottom = m_fUnzoomedHeight * (1 - static_cast<float>(m_VertAlign) / 2);
    const RectF& image = *m_pTexture->GetTextureCoordRect(0);

    const auto MakeVertex = [&](int iSample, float fValue)
    {
        // 100 samples have 99 gaps, so sample 99 lands exactly on the right edge.
        const float fAcross = iSample / (NUM_SAMPLES - 1.f);
        CoreSpriteVertex vertex;
        vertex.p = {fLeft + m_fUnzoomedWidth * fAcross, fBottom - m_fUnzoomedHeight * fValue, 0};
        // The texture coordinates follow the position, so the picture is cropped and not squashed:
        // a value of 0.25 shows its lowest quarter.
        vertex.t = {std::lerp(image.left, image.right, fAcross), std::lerp(image.bottom, image.top, fValue)};
        vertex.c = CoreColor(1, 1, 1, 1);
        return vertex;
    };

    // 99 quads of four vertices fill the array exactly. Neighbours repeat the edge they share.
    auto itVertex = m_Vertices.begin();
    for (int i = 0; i + 1 < NUM_SAMPLES; ++i)
    {
        *itVertex++ = MakeVertex(i, m_fShown[i]);
        *itVertex++ = MakeVertex(i, 0);
        *itVertex++ = MakeVertex(i + 1, 0);
        *itVertex++ = MakeVertex(i + 1, m_fShown[i + 1]);
    }
}

void GraphDisplay::DrawPrimitives()
{
    if (!m_pTexture)
        return;
    DISPLAY->ClearAllTextures();
    DISPLAY->SetTexture(0, m_pTexture.get());
    DISPLAY->SetTextureModeModulate();
    SetGlobalRenderStates();
    DISPLAY->DrawQuads(m_Vertices.data(), static_cast<int>(m_Vertices.size()));
    DISPLAY->SetTexture(0, nullptr);
}
