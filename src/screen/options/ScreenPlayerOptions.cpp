/*
 * Runs the page of player modifiers, marks the players whose selections would disqualify them, and
 * decides whether the song options come next. The preference sets two flags at construction: one
 * goes straight to the song options, the other offers them during the fade out. While the offer
 * stands, Input turns one more Start into m_bGoToOptions, which GoToNextScreen reads at the end.
 * Input also looks for the cancel code before the base class sees the press. Cancelling changes
 * the game state first and then reads the rows from it again.
 */
#include "screen/options/ScreenPlayerOptions.h"

#include "actor/ActorUtil.h"
#include "core/CoreLog.h"
#include "core/PrefsManager.h"
#include "core/StringUtil.h"
#include "rules/CodeDetector.h"
#include "rules/GameState.h"
#include "screen/GameSoundManager.h"
#include "screen/ScreenManager.h"
#include "screen/ScreenRequirements.h"
#include "screen/options/ShowSongOptions.h"
#include "theme/ThemeManager.h"

#include <algorithm>

REGISTER_SCREEN(ScreenPlayerOptions);

namespace
{
// Graphics, sounds and the exit metrics are looked up under this fixed name, while the rows and
// the cancel-all commands go by m_sName.
constexpr const char* GROUP = "ScreenPlayerOptions";
constexpr float MESSAGE_X = 320;
constexpr float MESSAGE_Y = 240;
constexpr float MESSAGE_FADE_SECONDS = 0.15f;
constexpr int MESSAGE_ACCEPTED_STATE = 1;
} // namespace

// The choices of charts are those of the style, and are rows before the constructor's body runs.
ScreenPlayerOptions::ScreenPlayerOptions(const CStdStr& sName)
    : ScreenOptionsMaster(ScreenRequirements::RequireStyle(sName)),
      m_bGoToOptions(PREFSMAN->m_iShowSongOptions == SONG_OPTIONS_SHOW),
      m_bAskOptionsMessage(!GAMESTATE->m_bInEditor && PREFSMAN->m_iShowSongOptions == SONG_OPTIONS_ASK)
{
    LOG->Trace("ScreenPlayerOptions::ScreenPlayerOptions()");
    LoadWayOut();
    SOUND->PlayOnceFromAnnouncer("player options intro");

    // Only human players get this sprite. CancelAll uses it without a test, so Input checks for a
    // human player before calling.
    for (PlayerNumber pn : HumanPlayers())
    {
        m_sprCancelAll[pn].LoadFromThemeGraphic(GROUP, FormatString("CancelAllP%d", pn + 1));
        ActorUtil::SetXYAndOnCommand(*m_sprCancelAll[pn], m_sName);
        AddChild(m_sprCancelAll[pn]);
    }
    // Options set before this screen opened may already disqualify a player, so the marks are
    // worked out before any press.
    UpdateDisqualified();
}

// In the editor, or with the song options hidden, the direct transition is used. When asking, the
// "option out" one is loaded together with its message. If the song options are always shown,
// m_Out stays as the base class left it.
void ScreenPlayerOptions::LoadWayOut()
{
    if (PREFSMAN->m_iShowSongOptions == SONG_OPTIONS_HIDE || GAMESTATE->m_bInEditor)
        m_Out.Load(THEME->GetPathB(GROUP, "direct out"));
    if (!m_bAskOptionsMessage)
        return;

    m_Out.Load(THEME->GetPathB(GROUP, "option out"));
    m_sprOptionsMessage.Load(THEME->GetPathG(GROUP, "options"));
    // The picture must not advance by itself, since its state tells whether the offer has been
    // accepted.
    m_sprOptionsMessage.EnableAnimation(false);
    m_sprOptionsMessage.SetXY(MESSAGE_X, MESSAGE_Y);
    m_sprOptionsMessage.SetDiffuseAlpha(0);
}

void ScreenPlayerOptions::Update(float fDeltaTime)
{
    ScreenOptionsMaster::Update(fDeltaTime);
    // Not being a child, the message has its tweens advanced only here.
    m_sprOptionsMessage.Update(fDeltaTime);
}

void ScreenPlayerOptions::DrawPrimitives()
{
    ScreenOptionsMaster::DrawPrimitives();
    m_sprOptionsMessage.Draw();
}

void ScreenPlayerOptions::Input(const ScreenInput& input)
{
    const bool bStart = input.MenuI.IsValid() && input.MenuI.button == MENU_BUTTON_START;
    // The offer opens when OfferSongOptions sets m_bAcceptedChoices and closes with the first
    // Start, which sets m_bGoToOptions. Repeats of a held Start don't count, so the button must be
    // pressed anew.
    if (bStart && input.IsFirstPress() && m_bAcceptedChoices && !m_bGoToOptions && !m_In.IsTransitioning())
        AcceptSongOptions();

    // The code's last press would otherwise move its row off the value that it has just been given.
    if (input.StyleI.IsValid() && GAMESTATE->IsHumanPlayer(input.StyleI.player) &&
        CodeDetector::EnteredCode(input.GameI.controller, CODE_CANCEL_ALL_PLAYER_OPTIONS))
        return CancelAll(input.StyleI.player);

    ScreenOptionsMaster::Input(input);
    // The base class goes first, because its handling of Start may change the selection that is
    // about to be tried on.
    if (bStart)
        UpdateDisqualified();
}

void ScreenPlayerOptions::HandleScreenMessage(ScreenMessage message)
{
    if (message == MSG_BeginFadingOut && m_bAskOptionsMessage && !IsTransitioning())
        OfferSongOptions();
    ScreenOptionsMaster::HandleScreenMessage(message);
}

void ScreenPlayerOptions::OfferSongOptions()
{
    m_bAcceptedChoices = true;
    m_sprOptionsMessage.BeginTweening(MESSAGE_FADE_SECONDS);
    m_sprOptionsMessage.SetDiffuseAlpha(1);
    // A tween without changes simply holds the message. For a transition of 2 seconds it holds
    // 1.7, between two fades of 0.15. For one of 0.2 seconds the result would be -0.1, so it is
    // raised to 0.
    m_sprOptionsMessage.BeginTweening(std::max(m_Out.GetLengthSeconds() - 2 * MESSAGE_FADE_SECONDS, 0.0f));
    m_sprOptionsMessage.BeginTweening(MESSAGE_FADE_SECONDS);
    m_sprOptionsMessage.SetDiffuseAlpha(0);
    m_sprOptionsMessage.SetZoomY(0);
}

void ScreenPlayerOptions::AcceptSongOptions()
{
    m_bGoToOptions = true;
    m_sprOptionsMessage.SetState(MESSAGE_ACCEPTED_STATE);
    SCREENMAN->PlayStartSound();
}

void ScreenPlayerOptions::CancelAll(PlayerNumber pn)
{
    SOUND->PlayOnce(THEME->GetPathS(GROUP, "cancel all"));
    // Init clears the player's choices, so the default modifiers are laid over a clean set.
    // Without the import further down, the rows would keep the old selections and write them back
    // on leaving.
    GAMESTATE->m_PlayerOptions[pn].Init();
    GAMESTATE->m_PlayerOptions[pn].FromString(PREFSMAN->m_sDefaultModifiers);
    ActorUtil::RunCommand(*m_sprCancelAll[pn], m_sName, "Show");
    ImportOptionsForPlayer(pn);
    UpdateDisqualified();
}

// The game state judges only the options in force, so the selections are tried on and taken off again.
void ScreenPlayerOptions::UpdateDisqualified()
{
    // This must be a copy, since the export writes over the original. The marks are set before the
    // copy is put back, while the tried selections are still in force.
    const PerPlayer<PlayerOptions> inForce = GAMESTATE->m_PlayerOptions;
    ExportOptions();
    for (PlayerNumber pn : HumanPlayers())
        m_sprDisqualify[pn]->SetHidden(!GAMESTATE->IsDisqualified(pn));
    GAMESTATE->m_PlayerOptions = inForce;
}

void ScreenPlayerOptions::GoToNextScreen()
{
    if (!GAMESTATE->m_bInEditor)
        GAMESTATE->AdjustFailType();
    // If the song options were not asked for, their own "NextScreen" is used, which passes over
    // them to whatever would follow.
    LeaveFor(THEME->GetMetric(m_bGoToOptions ? GROUP : "ScreenSongOptions", "NextScreen"));
}

void ScreenPlayerOptions::GoToPrevScreen()
{
    LeaveFor(THEME->GetMetric(GROUP, "PrevScreen"));
}
