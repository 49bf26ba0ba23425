#include "actor/FadingBanner.h"

#include "core/PrefsManager.h"
#include "display/CoreTextureManager.h"
#include "file/CoreFileManager.h"
#include "song/BannerCache.h"
#include "song/SongManager.h"
#include "theme/ThemeMetric.h"

#include <utility>

namespace
{
const ThemeMetric<float> FADE_SECONDS("FadingBanner", "FadeSeconds");
}

FadingBanner::FadingBanner()
{
    for (Banner& banner : m_Banner)
        AddChild(&banner);
}

void FadingBanner::ScaleToClipped(float fWidth, float fHeight)
{
    for (Banner& banner : m_Banner)
        banner.ScaleToClipped(fWidth, fHeight);
}

Banner& FadingBanner::BeforeChange()
{
    for (Banner& banner : m_Banner)
    {
        banner.StopTweening();
        banner.SetDiffuse({1, 1, 1, 1});
    }

    m_iIndexFront = 1 - m_iIndexFront;
    m_Banner[m_iIndexFront].BeginTweening(FADE_SECONDS);
    m_Banner[m_iIndexFront].SetDiffuse({1, 1, 1, 0});

    // Loading makes this frame a long one, which would use up the fade.
    m_bSkipNextBannerUpdate = true;
    return m_Banner[1 - m_iIndexFront];
}

void FadingBanner::LoadFromGroup(const CStdStr& sGroup)
{
    LoadFromCachedBanner(SONGMAN->GetGroupBannerPath(sGroup));
}

bool FadingBanner::LoadFromCachedBanner(const CStdStr& sPath)
{
    if (sPath.empty())
    {
        LoadFallback();
        return false;
    }
    if (GetLatestBanner().GetTexturePath() == sPath)
        return false;

    const bool bReduced = PREFSMAN->m_iBannerCache != BANNER_CACHE_FULL;
    const CoreTextureID id = bReduced ? BANNERCACHE->LoadCachedBanner(sPath) : Sprite::MakeBannerTextureID(sPath);
    if (TEXTUREMAN->IsTextureRegistered(id))
    {
        Load(id);
        return bReduced;
    }

    if (IsRegularFile(sPath))
        Load(sPath);
    else
        LoadFallback();
    return false;
}

void FadingBanner::Update(float fDeltaTime)
{
    Actor::Update(fDeltaTime);
    if (std::exchange(m_bSkipNextBannerUpdate, false))
        return;
    for (Banner& banner : m_Banner)
        banner.Update(fDeltaTime);
}

void FadingBanner::DrawPrimitives()
{
    m_Banner[1 - m_iIndexFront].Draw();
    m_Banner[m_iIndexFront].Draw();
}
