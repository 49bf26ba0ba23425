/*
 * Lets the player pick a song and a chart, then opens the step editor on it, creates a new chart
 * or deletes one. MenuStart reads the choice from m_Selector and puts the song, style and chart
 * into GAMESTATE, where DeleteCurrentSteps finds them again once its prompt is answered. Creating
 * and deleting change the song in memory first, then save it and refresh the selector. Only
 * editing leaves the screen, through MSG_GoToNextScreen.
 */
#include "screen/editor/ScreenEditMenu.h"

#include "core/CoreLog.h"
#include "rules/GameManager.h"
#include "rules/GameState.h"
#include "screen/GameSoundManager.h"
#include "screen/ScreenManager.h"
#include "screen/editor/EditorSession.h"
#include "song/Song.h"
#include "song/Steps.h"
#include "theme/ThemeManager.h"

REGISTER_SCREEN(ScreenEditMenu);

ScreenEditMenu::ScreenEditMenu(const CStdStr& sName) : ScreenRowMenu(sName)
{
    LOG->Trace("ScreenEditMenu::ScreenEditMenu()");
    AddChild(&m_Selector);
    SortByDrawOrder();
}

void ScreenEditMenu::HandleScreenMessage(ScreenMessage message)
{
    if (message == MSG_GoToNextScreen)
        SCREENMAN->SetNewScreen("ScreenEdit");
    else
        ScreenRowMenu::HandleScreenMessage(message);
}

void ScreenEditMenu::MenuStart(PlayerNumber)
{
    Song* pSong = m_Selector.GetSelectedSong();
    if (!pSong)
        return SCREENMAN->PlayInvalidSound();

    GAMESTATE->m_pCurSong = pSong;
    GAMESTATE->m_pCurStyle = GameManager::GetEditorStyleForStepsType(m_Selector.GetSelectedStepsType());
    GAMESTATE->m_pCurSteps[PLAYER_1] = m_Selector.GetSelectedSteps();
    // Holds for every action, so without music a chart can't be created or deleted here either.
    if (!pSong->HasMusic())
        return SCREENMAN->Prompt(MSG_None, "This song is missing a music file\nand cannot be edited");

    switch (m_Selector.GetSelectedAction())
    {
    case EditMenu::ACTION_EDIT:
        SOUND->StopMusic();
        SCREENMAN->PlayStartSound();
        return StartTransitioning(MSG_GoToNextScreen);
    case EditMenu::ACTION_DELETE:
        return SCREENMAN->Prompt(MSG_None, "These notes will be lost permanently.\n\nContinue with delete?",
                                 PROMPT_YES_NO, ANSWER_NO, [this] { DeleteCurrentSteps(); });
    // The remaining actions all make a new chart, and CreateSteps tells them apart.
    default: return CreateSteps(*pSong);
    }
}

void ScreenEditMenu::CreateSteps(Song& song)
{
    const StepsType st = m_Selector.GetSelectedStepsType();
    auto pSteps = std::make_unique<Steps>();
    const char* szMessage = nullptr;
    switch (m_Selector.GetSelectedAction())
    {
    case EditMenu::ACTION_COPY:
        pSteps->CopyFrom(m_Selector.GetSelectedSourceSteps(), st);
        szMessage = "Steps created from copy.";
        break;
    case EditMenu::ACTION_AUTOGEN:
        pSteps->AutogenFrom(m_Selector.GetSelectedSourceSteps(), st);
        pSteps->DeAutogen();
        szMessage = "Steps created from AutoGen.";
        break;
    default:
        pSteps->CreateBlank(st);
        pSteps->SetMeter(1);
        szMessage = "Blank Steps created.";
    }
    // Set after the switch, so that the difficulty chosen in the menu has the last word over
    // anything the copy or the generated chart brought along.
    pSteps->SetDifficulty(m_Selector.GetSelectedDifficulty());
    // The song takes over the chart, and pSteps is empty from here on.
    song.AddSteps(std::move(pSteps));

    if (EditorSession::SaveSong(song, szMessage))
        SOUND->PlayOnce(THEME->GetPathS("ScreenEditMenu create"));
    // Done after a failed save too, because the chart is already part of the song in memory.
    m_Selector.RefreshAll();
}

void ScreenEditMenu::DeleteCurrentSteps()
{
    Song& song = *GAMESTATE->m_pCurSong;
    // The exchange clears the current chart before RemoveSteps runs, so GAMESTATE is not left with
    // a pointer to a removed chart.
    song.RemoveSteps(std::exchange(GAMESTATE->m_pCurSteps[PLAYER_1], nullptr));
    EditorSession::SaveSong(song, "");
    m_Selector.RefreshAll();
}
