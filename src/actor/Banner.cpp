/*
 * Shows the picture that belongs to a song, group, course, character or menu entry, and scrolls it
 * where the theme asks for that. The methods that load for a purpose only choose a path; they end
 * in Load, which clears the scroll state, puts the fallback in place of an empty path and leaves
 * the reading to Sprite. Roulette and random turn scrolling on after that, and Update then moves
 * the texture window.
 */
#include "actor/Banner.h"

#include "core/PrefsManager.h"
#include "course/Course.h"
#include "display/CoreTextureManager.h"
#include "song/BannerCache.h"
#include "song/Character.h"
#include "song/Song.h"
#include "song/SongManager.h"
#include "theme/ThemeManager.h"
#include "theme/ThemeMetric.h"

#include <cmath>

namespace
{
const ThemeMetric<bool> SCROLL_RANDOM("Banner", "ScrollRandom");
const ThemeMetric<bool> SCROLL_ROULETTE("Banner", "ScrollRoulette");
constexpr float SCROLL_WIDTHS_PER_SECOND = 0.5f;
} // namespace

// A count rather than a flag, so that these objects can nest, as they do when Load calls itself.
Banner::AnySizeAllowed::AnySizeAllowed()
{
    ++TEXTUREMAN->m_iNoWarnings;
}

Banner::AnySizeAllowed::~AnySizeAllowed()
{
    --TEXTUREMAN->m_iNoWarnings;
}

Banner::Banner()
{
    if (PREFSMAN->m_iBannerCache == BANNER_CACHE_OFF)
        return;

    // The wheel passes these while it spins, when there is no time to read a file.
    TEXTUREMAN->CacheTexture(MakeBannerTextureID(GetFallbackPath()));
    for (const char* szName : {"all music", "roulette", "random", "Sort", "Mode"})
        TEXTUREMAN->CacheTexture(MakeBannerTextureID(THEME->GetPathG("Banner", szName)));
}

CStdStr Banner::GetFallbackPath()
{
    return THEME->GetPathG("Common", "fallback banner");
}

bool Banner::Load(const CoreTextureID& id)
{
    const CoreTextureID bannerID = MakeBannerTextureID(id.filename.empty() ? CoreTextureID(GetFallbackPath()) : id);
    // Update leaves custom texture coordinates behind, which would shift the next picture.
    if (m_bScrolling)
        StopUsingCustomCoords();
    m_bScrolling = false;
    m_fPercentScrolling = 0;

    const AnySizeAllowed anySize;
    TEXTUREMAN->VolatileTexture(bannerID);
    const bool bLoaded = Sprite::Load(bannerID);
    // A file that is no picture shows what no banner shows, not the blank that stands in for it.
    if (m_pTexture && m_pTexture->IsStandIn() && bannerID.filename != CoreTextureID(GetFallbackPath()).filename)
        return Load(GetFallbackPath());
    return bLoaded;
}

void Banner::LoadFallback()
{
    Load(GetFallbackPath());
}

void Banner::LoadFromSong(const Song* pSong)
{
    Load(pSong && pSong->HasBanner() ? pSong->GetBannerPath() : "");
}

void Banner::LoadFromGroup(const CStdStr& sGroup)
{
    Load(SONGMAN->GetGroupBannerPath(sGroup));
}

void Banner::LoadFromCourse(const Course* pCourse)
{
    Load(pCourse ? pCourse->m_sBannerPath : "");
}

void Banner::LoadIconFromCharacter(const Character& character)
{
    const CStdStr sIcon = character.GetIconPath();
    Load(sIcon.empty() ? character.GetCardPath() : sIcon);
}

void Banner::LoadAllMusic()
{
    Load(THEME->GetPathG("Banner", "All"));
}

void Banner::LoadSort()
{
    Load(THEME->GetPathG("Banner", "Sort"));
}

void Banner::LoadMode()
{
    Load(THEME->GetPathG("Banner", "Mode"));
}

void Banner::LoadRoulette()
{
    Load(THEME->GetPathG("Banner", "roulette"));
    // Must follow Load, which clears the flag.
    m_bScrolling = SCROLL_ROULETTE;
}

void Banner::LoadRandom()
{
    Load(THEME->GetPathG("Banner", "random"));
    m_bScrolling = SCROLL_RANDOM;
}

void Banner::Update(float fDeltaTime)
{
    Sprite::Update(fDeltaTime);
    if (!m_bScrolling || !m_pTexture)
        return;

    // fmod keeps the offset below 1: at 0.9, a step of 0.4 seconds adds 0.2 and gives 0.1. A full
    // turn takes two seconds.
    m_fPercentScrolling = std::fmod(m_fPercentScrolling + fDeltaTime * SCROLL_WIDTHS_PER_SECOND, 1.f);
    const RectF& frame = *m_pTexture->GetTextureCoordRect(0);
    SetCustomTextureRect({m_fPercentScrolling, frame.top, m_fPercentScrolling + 1, frame.bottom});
}
