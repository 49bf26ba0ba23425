/*
 * Plays the opening transition only when the preference is SONG_OPTIONS_ASK, and leaves in either
 * direction for the screen named by the theme's metrics, so the theme alone decides what comes
 * before and after.
 */
#include "screen/options/ScreenSongOptions.h"

#include "core/PrefsManager.h"
#include "screen/options/ShowSongOptions.h"
#include "theme/ThemeManager.h"

REGISTER_SCREEN(ScreenSongOptions);

namespace
{
constexpr const char* GROUP = "ScreenSongOptions";
} // namespace

ScreenSongOptions::ScreenSongOptions(const CStdStr& sName) : ScreenOptionsMaster(sName)
{
    if (PREFSMAN->m_iShowSongOptions != SONG_OPTIONS_ASK)
        return;
    m_In.Load(THEME->GetPathB(GROUP, "option in"));
    m_In.StartTransitioning(MSG_None);
}

void ScreenSongOptions::GoToNextScreen()
{
    LeaveFor(THEME->GetMetric(GROUP, "NextScreen"));
}

void ScreenSongOptions::GoToPrevScreen()
{
    LeaveFor(THEME->GetMetric(GROUP, "PrevScreen"));
}
