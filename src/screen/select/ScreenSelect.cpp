/*
 * Builds a menu from the theme's metrics, with a ModeChoice and a background for each entry, and
 * GetSelectionIndex tells which entry a player is on. Once the choices are made, the style is set
 * first, while the screen is still up; MSG_GoToNextScreen then applies them in full and opens the
 * next screen. Hidden codes run beside the menu and apply choices of their own.
 */
#include "screen/select/ScreenSelect.h"

#include "core/CoreException.h"
#include "core/CoreLog.h"
#include "core/StringUtil.h"
#include "input/LightsManager.h"
#include "rules/GameState.h"
#include "rules/Style.h"
#include "screen/GameSoundManager.h"
#include "screen/ScreenManager.h"
#include "song/UnlockSystem.h"
#include "theme/ThemeManager.h"

namespace
{
// A code need not end on a menu button, so the menu input cannot tell who entered it.
PlayerNumber GetControllersPlayer(GameController controller)
{
    const Style* pStyle = GAMESTATE->m_pCurStyle;
    // Without a style the controller's number is taken as the player's.
    return pStyle ? pStyle->ControllerToPlayerNumber(controller) : static_cast<PlayerNumber>(controller);
}

// The commands of a code that a ModeChoice doesn't know.
void RunCodeAction(const CStdStr& sAction)
{
    // The action "unlock,12;sound,x" unlocks code 12 and plays the sound x. A command without an
    // argument is skipped, and so is any other name.
    for (const CStdStr& sCommand : SplitString(sAction, ";"))
    {
        const std::vector<CStdStr> asWords = SplitString(sCommand, ",");
        if (asWords.size() < 2)
            continue;
        if (asWords[0].EqualsNoCase("unlock"))
            UNLOCKMAN->UnlockCode(StringToInt(asWords[1]));
        else if (asWords[0].EqualsNoCase("sound"))
            SOUND->PlayOnce(THEME->GetPathS(asWords[1]));
    }
}
} // namespace

ScreenSelect::ScreenSelect(const CStdStr& sName) : ScreenWithMenuElements(sName)
{
    LOG->Trace("ScreenSelect::ScreenSelect()");
    LoadChoices();
    LoadCodes();
    // Selections are looked up with at(), which would throw later on an empty list.
    if (m_aModeChoices.empty())
        CoreException::Throw("Screen \"%s\" does not set any choices", m_sName.c_str());
    LIGHTSMAN->SetLightsMode(LIGHTSMODE_MENU);
}

ScreenSelect::~ScreenSelect()
{
    LOG->Trace("ScreenSelect::~ScreenSelect()");
}

void ScreenSelect::LoadChoices()
{
    for (const CStdStr& sChoice : SplitString(THEME->GetMetric(m_sName, "ChoiceNames"), ","))
    {
        ModeChoice choice;
        choice.m_sName = sChoice;
        // The names "Easy,Hard" read the metrics ChoiceEasy and ChoiceHard, numbered 0 and 1.
        // Backgrounds are added in the same order, so one index serves both lists.
        choice.Load(static_cast<int>(m_aModeChoices.size()), THEME->GetMetric(m_sName, "Choice" + sChoice));
        m_aModeChoices.push_back(choice);

        const CStdStr sOwnBackground = THEME->GetPathB(m_sName, choice.m_sName, true);
        m_apChoiceBackgrounds.push_back(std::make_unique<BGAnimation>());
        m_apChoiceBackgrounds.back()->LoadFromAniDir(sOwnBackground.empty() ? THEME->GetPathB(m_sName, "background")
                                                                            : sOwnBackground);
    }
}

void ScreenSelect::LoadCodes()
{
    const int iNumCodes = THEME->GetCountOfMetrics(m_sName, "NumCodes", "Code");
    for (int n = 1; n <= iNumCodes; ++n)
    {
        HiddenCode hidden;
        // A code that doesn't load is left out, but the others keep the numbers of their metrics.
        if (!hidden.code.Load(THEME->GetMetric(m_sName, FormatString("Code%d", n))))
            continue;
        hidden.sAction = THEME->GetMetric(m_sName, FormatString("Code%dAction", n));
        hidden.choice.Load(n - 1, hidden.sAction);
        m_aCodes.push_back(std::move(hidden));
    }
}

BGAnimation* ScreenSelect::GetChoiceBackground() const
{
    const PlayerNumber pn = GAMESTATE->m_MasterPlayer;
    return pn == PLAYER_INVALID ? nullptr : m_apChoiceBackgrounds.at(GetSelectionIndex(pn)).get();
}

void ScreenSelect::Update(float fDeltaTime)
{
    if (IsFirstUpdate())
    {
        SOUND->PlayOnceFromAnnouncer(m_sName + " intro");
        PlayScreenMusic();
    }
    Screen::Update(fDeltaTime);
    // The backgrounds are not added as children, so the selected one is updated and drawn by hand.
    // It is drawn before the children to lie behind them.
    if (BGAnimation* pBackground = GetChoiceBackground())
        pBackground->Update(fDeltaTime);
}

void ScreenSelect::DrawPrimitives()
{
    if (BGAnimation* pBackground = GetChoiceBackground())
        pBackground->Draw();
    Screen::DrawPrimitives();
}

void ScreenSelect::Input(const ScreenInput& input)
{
    // Stands before the transition check, so coins and joins count even during a transition.
    // Either can change what may be chosen, until the choice is final.
    if (input.MenuI.button == MENU_BUTTON_COIN || HandleJoinInput(input))
    {
        if (input.IsFirstPress() && !IsChoiceFinal())
            UpdateSelectableChoices();
        return;
    }
    if (IsTransitioning())
        return;

    // A code does not use up the press, which still reaches the menu.
    HandleCodes(input);
    Screen::Input(input);
}

void ScreenSelect::HandleCodes(const ScreenInput& input)
{
    if (!input.GameI.IsValid())
        return;

    for (const HiddenCode& hidden : m_aCodes)
    {
        if (!hidden.code.EnteredCode(input.GameI.controller))
            continue;
        LOG->Trace("entered code for '%s'", hidden.sAction.c_str());
        RunCodeAction(hidden.sAction);
        // With no player to apply it to, the choice is dropped, though the commands above have
        // run.
        if (const PlayerNumber pn = GetControllersPlayer(input.GameI.controller); pn != PLAYER_INVALID)
            hidden.choice.Apply(pn);
    }
}

void ScreenSelect::MenuBack(PlayerNumber)
{
    SOUND->StopMusic();
    Back(MSG_GoToPrevScreen);
}

void ScreenSelect::HandleScreenMessage(ScreenMessage message)
{
    switch (message)
    {
    case MSG_BeginFadingOut: SetStyleFromChoices(); break;
    case MSG_ChoicesMade:
        m_bChoicesMade = true;
        SetStyleFromChoices();
        // The transition may already be under way and must not start again.
        if (!IsTransitioning())
            StartTransitioning(MSG_GoToNextScreen);
        break;
    case MSG_GoToNextScreen: return CommitChoices();
    }
    Screen::HandleScreenMessage(message);
}

void ScreenSelect::SetStyleFromChoices()
{
    // A choice without a style leaves the current one alone. When several players' choices have
    // one, the last player's stands.
    for (const PlayerNumber pn : HumanPlayers())
        if (const Style* pStyle = m_aModeChoices.at(GetSelectionIndex(pn)).m_pStyle)
            GAMESTATE->m_pCurStyle = pStyle;
    SCREENMAN->RefreshCreditsText();
}

void ScreenSelect::CommitChoices()
{
    for (const PlayerNumber pn : HumanPlayers())
        m_aModeChoices.at(GetSelectionIndex(pn)).Apply(pn);

    const PlayerNumber master = GAMESTATE->m_MasterPlayer;
    const int iChoice = GetSelectionIndex(master == PLAYER_INVALID ? PLAYER_1 : master);
    const CStdStr& sScreen = m_aModeChoices.at(iChoice).m_sScreen;
    // A screen named by the choice itself comes first. Otherwise the metric counts from 1, so
    // choice 0 leads to NextScreen1.
    if (sScreen.empty())
        return SCREENMAN->SetNewScreenNamedBy(m_sName, FormatString("NextScreen%d", iChoice + 1));
    SCREENMAN->SetNewScreen(sScreen);
}
