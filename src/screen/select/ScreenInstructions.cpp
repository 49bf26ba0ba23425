/*
 * Slides a picture for the play mode in from the left and, on Start, out to the right. When no
 * instructions are wanted, the constructor moves on without loading it.
 */
#include "screen/select/ScreenInstructions.h"

#include "core/CoreException.h"
#include "core/CoreLog.h"
#include "core/PrefsManager.h"
#include "rules/GameState.h"
#include "theme/ThemeManager.h"

#include <algorithm>

REGISTER_SCREEN(ScreenInstructions);

namespace
{
constexpr float SCREEN_WIDTH = 640;
constexpr float CENTER_Y = 240;

bool AreInstructionsWanted()
{
    const auto IsNovice = [](PlayerNumber pn) { return GAMESTATE->m_ChosenDifficulty[pn] <= DIFFICULTY_EASY; };
    // One novice among the players is enough.
    return PREFSMAN->m_bHowToPlay &&
           (GAMESTATE->m_PlayMode != PLAY_MODE_REGULAR || std::ranges::any_of(HumanPlayers(), IsNovice));
}
} // namespace

ScreenInstructions::ScreenInstructions(const CStdStr& sName) : ScreenWithMenuElements(sName)
{
    LOG->Trace("ScreenInstructions::ScreenInstructions()");
    if (!AreInstructionsWanted())
    {
        Screen::HandleScreenMessage(MSG_GoToNextScreen);
        return;
    }
    // An unset mode differs from the regular one, so it passes the check above and gets here
    // whenever the preference is on.
    if (GAMESTATE->m_PlayMode == PLAY_MODE_INVALID)
        CoreException::Throw(
            "The PlayMode has not been set.  A theme must set the PlayMode before showing ScreenInstructions.");

    m_sprHowToPlay.Load(THEME->GetPathG(m_sName, PlayModeToString(GAMESTATE->m_PlayMode)));
    m_sprHowToPlay.SetXY(-SCREEN_WIDTH, CENTER_Y);
    // Nothing changes during this first tween, so the picture waits at x -640 for 0.4 seconds
    // before it slides to 320.
    m_sprHowToPlay.BeginTweening(0.4f);
    m_sprHowToPlay.BeginTweening(0.6f, TWEEN_DECELERATE);
    m_sprHowToPlay.SetX(SCREEN_WIDTH / 2);
    AddChild(&m_sprHowToPlay);

    SortByDrawOrder();
    PlayScreenMusic();
}

void ScreenInstructions::Input(const ScreenInput& input)
{
    if (!IsTransitioning())
        Screen::Input(input);
}

void ScreenInstructions::MenuStart(PlayerNumber)
{
    StartTransitioning(MSG_GoToNextScreen);
    // Start can come during the slide in, whose remainder is dropped.
    m_sprHowToPlay.StopTweening();
    m_sprHowToPlay.BeginTweening(0.3f, TWEEN_ACCELERATE);
    // Half a width beyond the edge hides a centred picture completely: one 640 wide stops at 960.
    m_sprHowToPlay.SetX(SCREEN_WIDTH + m_sprHowToPlay.GetUnzoomedWidth() / 2);
}

void ScreenInstructions::MenuBack(PlayerNumber)
{
    Back(MSG_GoToPrevScreen);
}
