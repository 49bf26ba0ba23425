/*
 * Turns the jukebox into a page with a time limit. The game state is prepared before the base
 * constructor picks a song; then a delayed MSG_BeginFadingOut is posted, which is handed to the
 * jukebox as MSG_NotesEnded to start its out transition. The MSG_GoToNextScreen at the end is
 * handled here, so that the attract loop goes on instead of another jukebox opening.
 */
#include "screen/attract/ScreenDemonstration.h"

#include "core/CoreLog.h"
#include "core/PrefsManager.h"
#include "rules/GameManager.h"
#include "rules/GameState.h"
#include "screen/ScreenManager.h"
#include "sound/CoreSoundManager.h"
#include "theme/ThemeManager.h"

#include <algorithm>

REGISTER_SCREEN(ScreenDemonstration);

namespace
{
constexpr const char* GROUP = "ScreenDemonstration";

void MuteOnSilentRound()
{
    if (!GAMESTATE->IsTimeForAttractSounds())
        SOUNDMAN->SetPrefs(0);
}

// A game that Pause has muted stays silent: the sound manager keeps that apart from the volume.
void RestoreVolume()
{
    SOUNDMAN->SetPrefs(PREFSMAN->m_fSoundVolume);
}
} // namespace

// A null style is left for PrepareForJukebox, which then picks no song. The constructor recognises
// that case by m_pCurSong, so the song must be cleared here.
bool ScreenDemonstration::PrepareForDemonstration()
{
    GAMESTATE->m_pCurStyle = GameManager::GetDemonstrationStyleForGame(GAMESTATE->GetCurrentGame());
    GAMESTATE->m_PlayMode = PLAY_MODE_REGULAR;
    // What an earlier screen left may not suit the style.
    GAMESTATE->m_pCurSong = nullptr;
    GAMESTATE->m_pCurCourse = nullptr;
    MuteOnSilentRound();
    return true;
}

ScreenDemonstration::ScreenDemonstration(const CStdStr& sName) : ScreenJukebox(sName, PrepareForDemonstration())
{
    LOG->Trace("ScreenDemonstration::ScreenDemonstration()");
    if (!GAMESTATE->m_pCurSong)
    {
        GoToNextScreen();
        return;
    }

    m_DemonstrationOverlay.LoadFromAniDir(THEME->GetPathB(GROUP, "overlay"));
    AddChild(&m_DemonstrationOverlay);
    // The base has already added these transitions, so the new overlay would be drawn over them if
    // they did not move behind it in the list.
    MoveToTail(&m_SongIn);
    MoveToTail(&m_SongOut);
    PostScreenMessage(MSG_BeginFadingOut, std::max(THEME->GetMetricF(GROUP, "SecondsToShow"), 0.0f));
}

void ScreenDemonstration::GoToNextScreen()
{
    StopSounds();
    GAMESTATE->Reset();
    RestoreVolume();
    SCREENMAN->SetNewScreenNamedBy(GROUP, "NextScreen");
}

void ScreenDemonstration::HandleScreenMessage(ScreenMessage message)
{
    // The first two cases return, but the focus cases break, so that the base gets those messages
    // as well.
    switch (message)
    {
    case MSG_BeginFadingOut: return ScreenJukebox::HandleScreenMessage(MSG_NotesEnded);
    case MSG_GoToNextScreen: return GoToNextScreen();
    case MSG_GainFocus: MuteOnSilentRound(); break;
    case MSG_LoseFocus: RestoreVolume(); break;
    }
    ScreenJukebox::HandleScreenMessage(message);
}
