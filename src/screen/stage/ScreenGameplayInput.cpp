// The gameplay screen's buttons: steps, the two ways to leave, and the keyboard's F keys.
#include "core/CoreLog.h"
#include "core/PrefsManager.h"
#include "input/InputFilter.h"
#include "screen/ScreenManager.h"
#include "screen/stage/ScreenGameplay.h"

namespace
{
bool IsBackHeldLongEnough(const ScreenInput& input)
{
    // Without the delay the first press is enough, and the repeats of a held button do not count
    // again.
    if (!PREFSMAN->m_bDelayedEscape)
        return input.IsFirstPress();
    // A keyboard key counts from its slow repeats on, other devices only once the fast repeats
    // begin.
    return input.type == IET_FAST_REPEAT || (input.type == IET_SLOW_REPEAT && input.DeviceI.device == DEVICE_KEYBOARD);
}
} // namespace

void ScreenGameplay::Input(const ScreenInput& input)
{
    // Without a song or course there are no sides, and the step code below needs one.
    if (m_Sides.empty() || input.type == IET_LEVEL_CHANGED)
        return;
    // This comes before releases are filtered out, because letting go of Start or Back has work to
    // do there. In the outro it is skipped, so nobody can back out twice.
    if (input.MenuI.IsValid() && m_StagePhase != STAGE_PHASE_OUTRO && HandleLeavingInput(input))
        return;
    if (input.type == IET_RELEASE)
        return;

    if (input.IsKey(KEY_F1))
        ToggleAutoPlay();
    else if (input.IsKey(KEY_F11) || input.IsKey(KEY_F12))
        m_textDebug.ShowDontPush();

    if (input.IsFirstPress() && input.StyleI.IsValid() && GAMESTATE->IsHumanPlayer(input.StyleI.player))
    {
        // Stepping shows that the player still dances, so it cancels giving up, even under
        // autoplay, where the step itself is ignored.
        AbortGiveUp();
        if (!PREFSMAN->m_bAutoPlay)
            FindSide(input.StyleI.player)->GetPlayer().Step(input.StyleI.col, input.DeviceI.ts);
    }
}

// Holding Start gives up the song; Back leaves without a result. True when the input was one of those.
bool ScreenGameplay::HandleLeavingInput(const ScreenInput& input)
{
    // A Start button that is also a step in the current style counts as a step.
    if (input.MenuI.button == MENU_BUTTON_START && !input.StyleI.IsValid())
    {
        if (input.type == IET_RELEASE)
        {
            AbortGiveUp();
        }
        else if (input.IsFirstPress() && m_GiveUpTimer.IsZero())
        {
            m_textDebug.ShowKeepHolding();
            m_GiveUpTimer.SetNow();
        }
        return true;
    }
    if (input.MenuI.button != MENU_BUTTON_BACK)
        return false;

    if (IsBackHeldLongEnough(input))
        BackOut(input.MenuI.player);
    else if (PREFSMAN->m_bDelayedEscape && input.IsFirstPress())
        m_textDebug.ShowKeepHolding();
    else if (PREFSMAN->m_bDelayedEscape && input.type == IET_RELEASE)
        m_textDebug.FadeOut();
    return true;
}

void ScreenGameplay::BackOut(PlayerNumber pn)
{
    LOG->Trace("Player %i went back", pn + 1);
    // The outro comes first, so late song messages are dropped. The queue is emptied before the
    // transition starts, so MSG_BackOut cannot be among what is thrown away.
    BeginOutro();
    SCREENMAN->PlayBackSound();
    StopSounds();
    ClearMessageQueue();
    m_Back.StartTransitioning(MSG_BackOut);
}

void ScreenGameplay::AbortGiveUp()
{
    if (m_GiveUpTimer.IsZero())
        return;
    m_textDebug.FadeOut(0.5f);
    m_GiveUpTimer.SetZero();
}

void ScreenGameplay::ToggleAutoPlay()
{
    PREFSMAN->m_bAutoPlay = !PREFSMAN->m_bAutoPlay;
    UpdateAutoPlayText();

    // Shift matters only when switching on; switching off gives human players PC_HUMAN either way.
    const PlayerController computer = INPUTFILTER->IsEitherKeyPressed(KEY_LSHIFT, KEY_RSHIFT) ? PC_CPU : PC_AUTOPLAY;
    for (PlayerNumber pn : HumanPlayers())
        GAMESTATE->m_PlayerControl[pn] = PREFSMAN->m_bAutoPlay ? computer : PC_HUMAN;
}
