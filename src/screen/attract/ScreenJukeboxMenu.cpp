/*
 * Passes the buttons to a selector and, on Start, tries its choices on ScreenJukebox::SetSong
 * before it leaves for the jukebox. The style in the game state stays null while the menu is in
 * use, so that both sides can work it, and is set only for the attempt and the way out.
 */
#include "screen/attract/ScreenJukeboxMenu.h"

#include "actor/ActorUtil.h"
#include "core/CoreLog.h"
#include "rules/GameState.h"
#include "screen/GameSoundManager.h"
#include "screen/ScreenManager.h"
#include "screen/attract/ScreenJukebox.h"
#include "theme/ThemeManager.h"

REGISTER_SCREEN(ScreenJukeboxMenu);

ScreenJukeboxMenu::ScreenJukeboxMenu(const CStdStr& sName) : ScreenWithMenuElements(sName)
{
    LOG->Trace("ScreenJukeboxMenu::ScreenJukeboxMenu()");
    GAMESTATE->m_pCurStyle = nullptr;
    GAMESTATE->m_bSideJoined.fill(true);
    AddChild(&m_Selector);

    m_textExplanation.LoadFromFont(THEME->GetPathF("Common normal"));
    m_textExplanation.SetText(THEME->GetMetric("ScreenJukeboxMenu", "ExplanationText"));
    ActorUtil::SetXYAndOnCommand(m_textExplanation, m_sName, "Explanation");
    AddChild(&m_textExplanation);

    SortByDrawOrder();
    PlayScreenMusic();
}

ScreenJukeboxMenu::~ScreenJukeboxMenu()
{
    LOG->Trace("ScreenJukeboxMenu::~ScreenJukeboxMenu()");
}

// Drops input during a transition, so the selection can't change after MenuStart has copied it.
void ScreenJukeboxMenu::Input(const ScreenInput& input)
{
    LOG->Trace("ScreenJukeboxMenu::Input()");
    if (!IsTransitioning())
        Screen::Input(input);
}

void ScreenJukeboxMenu::MenuStart(PlayerNumber)
{
    if (IsTransitioning())
        return;

    // SetSong reads the style, group and difficulty from the game state, so they are written
    // before it is called. The modifiers flag is read later, when ScreenJukebox is constructed.
    GAMESTATE->m_pCurStyle = m_Selector.GetSelectedStyle();
    GAMESTATE->m_sChosenGroup = m_Selector.GetSelectedGroup();
    GAMESTATE->m_ChosenDifficulty.fill(m_Selector.GetSelectedDifficulty());
    GAMESTATE->m_bJukeboxModifiers = m_Selector.WantsModifiers();
    // The song found here only proves that one exists: ScreenJukebox draws again when it opens.
    if (!ScreenJukebox::SetSong(false))
    {
        // A style for one would shut the other side's buttons out of the menu.
        GAMESTATE->m_pCurStyle = nullptr;
        SCREENMAN->PlayInvalidSound();
        SCREENMAN->SystemMessage("No songs available with these settings");
        return;
    }

    SOUND->StopMusic();
    SCREENMAN->PlayStartSound();
    StartTransitioning(MSG_GoToNextScreen);
}

void ScreenJukeboxMenu::MenuBack(PlayerNumber)
{
    StartTransitioning(MSG_GoToPrevScreen);
    SOUND->StopMusic();
}
