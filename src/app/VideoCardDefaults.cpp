/*
 * Finds a video card's row in a table of driver name patterns and stores its renderer order, size,
 * depths and texture limit in the preferences. The card is looked up on each call, but the
 * preferences are written only if the renderer list is empty or the driver's name differs from the
 * remembered one. Apply stores that name with the settings, which is why later calls with the same
 * driver leave the player's own choices alone.
 */
#include "app/VideoCardDefaults.h"

#include "core/CoreLog.h"
#include "core/PrefsManager.h"
#include "core/Regex.h"

#include <algorithm>

namespace
{
struct VideoCardDefaults
{
    // A regular expression, not a wildcard: in "Voodoo *5" the star repeats the space, so it fits
    // both "Voodoo5" and "Voodoo 5".
    const char* szDriverPattern;
    // Separated by commas, in the order in which StartDisplay tries them.
    const char* szRenderers;
    int iWidth;
    int iHeight;
    int iDisplayColorDepth;
    int iTextureColorDepth;
    int iMovieColorDepth;
    int iMaxTextureResolution;
    bool bSmoothLines;
};

// The first match wins, and the last row matches anything.
constexpr VideoCardDefaults CARDS[] = {
    {"Xbox", "d3d,opengl", 600, 400, 32, 32, 32, 2048, true},
    {"Voodoo *5", "d3d,opengl", 640, 480, 32, 32, 32, 2048, true},
    {"Voodoo|3dfx", "d3d,opengl", 640, 480, 16, 16, 16, 256, false},
    {"Radeon.* 7|Wonder 7500|ArcadeVGA", "d3d,opengl", 640, 480, 16, 16, 16, 2048, true},
    {"GeForce|Radeon|Wonder 9", "opengl,d3d", 640, 480, 32, 32, 32, 2048, true},
    {"TNT|Vanta|M64", "opengl,d3d", 640, 480, 16, 16, 16, 2048, true},
    {"G200|G250|G400", "d3d,opengl", 640, 480, 16, 16, 16, 2048, false},
    {"Savage", "d3d", 640, 480, 16, 16, 16, 2048, false},
    {"XPERT@PLAY|IIC|RAGE PRO|RAGE LT PRO", "d3d", 320, 240, 16, 16, 16, 256, false},
    {"RAGE MOBILITY-M1", "d3d,opengl", 400, 300, 16, 16, 16, 256, false},
    {"Mobility M3", "d3d,opengl", 640, 480, 16, 16, 16, 1024, false},
    {"Intel.*82810|Intel.*82815", "opengl,d3d", 512, 384, 16, 16, 16, 512, false},
    {"Intel*Extreme Graphics", "d3d", 640, 480, 16, 16, 16, 1024, false},
    {"Intel.*", "d3d,opengl", 640, 480, 16, 16, 16, 1024, false},
    {"Trident Video Accelerator CyberBlade|VIA.*VT|SiS 6*", "d3d,opengl", 640, 480, 16, 16, 16, 2048, false},
    {"VIA/S3G KM400/KN400", "d3d,opengl", 640, 480, 16, 16, 16, 2048, false},
    {"OpenGL", "opengl", 640, 480, 16, 16, 16, 2048, true},
    {"", "opengl,d3d", 640, 480, 16, 16, 16, 2048, false},
};

// Narrow patterns must stand above wide ones: "Radeon 7500" fits "Radeon.* 7" and gets 16 bits,
// though the "Radeon" of the next row would fit it too and give 32.
const VideoCardDefaults& FindCard(const CStdStr& sDriverName)
{
    const auto Matches = [&](const VideoCardDefaults& card)
    { return Regex(card.szDriverPattern).IsMatch(sDriverName); };
    // The search stops short of the last row. If nothing matches, find_if returns that end, which
    // is the last row itself, so the result can always be dereferenced.
    const VideoCardDefaults& card = *std::find_if(std::begin(CARDS), std::end(CARDS) - 1, Matches);
    LOG->Trace("Card matches '%s'.", *card.szDriverPattern ? card.szDriverPattern : "(unknown card)");
    return card;
}

// Overwrites the player's size and depths, but leaves windowed mode, refresh rate and vsync as
// they are.
void Apply(const VideoCardDefaults& card, const CStdStr& sDriverName)
{
    PREFSMAN->m_sVideoRenderers = card.szRenderers;
    PREFSMAN->m_iDisplayWidth = card.iWidth;
    PREFSMAN->m_iDisplayHeight = card.iHeight;
    PREFSMAN->m_iDisplayColorDepth = card.iDisplayColorDepth;
    PREFSMAN->m_iTextureColorDepth = card.iTextureColorDepth;
    PREFSMAN->m_iMovieColorDepth = card.iMovieColorDepth;
    PREFSMAN->m_iMaxTextureResolution = card.iMaxTextureResolution;
    PREFSMAN->m_bSmoothLines = card.bSmoothLines;
    PREFSMAN->m_sLastSeenVideoDriver = sDriverName;
}
} // namespace

void ApplyVideoCardDefaults(const CStdStr& sDriverName)
{
    // Both are references into PREFSMAN, so after Apply they show the new values, and the last log
    // line names the list now in effect.
    const CStdStr& sLastSeen = PREFSMAN->m_sLastSeenVideoDriver;
    const CStdStr& sRenderers = PREFSMAN->m_sVideoRenderers;
    LOG->Trace("Last seen video driver: %s", sLastSeen.c_str());
    const VideoCardDefaults& card = FindCard(sDriverName);

    // Emptying the renderer list therefore brings all the defaults back, even with the same card.
    if (sRenderers.empty())
    {
        LOG->Trace("Applying defaults for %s.", sDriverName.c_str());
        Apply(card, sDriverName);
    }
    else if (sLastSeen != sDriverName)
    {
        // Has to be logged before Apply, which overwrites the name that sLastSeen refers to.
        LOG->Trace("Video card has changed from %s to %s.  Applying new defaults.", sLastSeen.c_str(),
                   sDriverName.c_str());
        Apply(card, sDriverName);
    }
    else if (!sRenderers.EqualsNoCase(card.szRenderers))
    {
        // With the same driver, a differing list is taken as the user's choice and kept; a
        // difference in case alone doesn't count.
        LOG->Warn("Video renderer list has been changed from '%s' to '%s'", card.szRenderers, sRenderers.c_str());
        return;
    }
    LOG->Info("Video renderers: '%s'", sRenderers.c_str());
}
