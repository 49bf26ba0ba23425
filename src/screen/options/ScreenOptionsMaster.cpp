/*
 * Turns a theme's metrics into the rows of an options page, and carries selections between those
 * rows and the settings behind them. The constructor reads the flags, parses each named line into
 * a definition and a handler, and gives the definitions to Set. From then on a handler and its row
 * share an index, and import, export and icons all rely on that pairing. Export gathers effect
 * bits from the handlers, stores the next screen's name and then applies the effects.
 * GoToNextScreen uses the stored name, so an export has to come before it.
 */
#include "screen/options/ScreenOptionsMaster.h"

#include "app/GamePrefs.h"
#include "app/Graphics.h"
#include "core/Assert.h"
#include "core/CoreException.h"
#include "core/CoreLog.h"
#include "core/PrefsManager.h"
#include "core/StringUtil.h"
#include "rules/GameState.h"
#include "screen/GameSoundManager.h"
#include "screen/ScreenManager.h"
#include "screen/options/ConfOption.h"
#include "song/SongManager.h"
#include "sound/CoreSoundManager.h"
#include "theme/ThemeManager.h"

REGISTER_SCREEN(ScreenOptionsMaster);

ScreenOptionsMaster::ScreenOptionsMaster(const CStdStr& sName) : ScreenOptions(sName)
{
    LOG->Trace("ScreenOptionsMaster::ScreenOptionsMaster(%s)", sName.c_str());
    if (const CStdStr sMusic = THEME->GetPathS(sName, "music", true); !sMusic.empty())
        SOUND->PlayMusic(sMusic);

    const std::vector<CStdStr> asLineNames = SplitString(THEME->GetMetric(sName, "LineNames"), ",");
    if (asLineNames.empty())
        CoreException::Throw("%s::LineNames is empty.", sName.c_str());

    // The flags decide who is playing and how the rows begin, so they come first.
    const InputMode mode = ApplyMenuFlags();
    std::vector<OptionRowData> defs;
    // Each call of ParseLine appends one handler, so the third name in LineNames gives defs[2],
    // m_Handlers[2] and later m_Rows[2].
    for (int i = 0; i < std::ssize(asLineNames); ++i)
        defs.push_back(ParseLine(i, asLineNames[i]));
    Set(mode, defs);
}

// An unknown flag is passed over without an error. If several flags set the navigation, the last
// one wins; if none does, m_Navigation keeps the value it had from the base class.
ScreenOptions::InputMode ScreenOptionsMaster::ApplyMenuFlags()
{
    InputMode mode = INPUT_PER_PLAYER;
    for (const CStdStr& sFlag : SplitString(ToLowerCopy(THEME->GetMetric(m_sName, "OptionMenuFlags")), ";"))
    {
        if (sFlag == "together")
            mode = INPUT_TOGETHER;
        else if (sFlag == "forceallplayers")
        {
            GAMESTATE->m_bSideJoined.fill(true);
            GAMESTATE->m_MasterPlayer = PLAYER_1;
        }
        else if (sFlag == "qnnavigation")
            m_Navigation = NAV_QN;
        else if (sFlag == "toggle" || sFlag == "firstchoicegoesdown")
            m_Navigation = PREFSMAN->m_bArcadeOptionsNavigation ? NAV_TOGGLE_ARCADE : NAV_TOGGLE_FIVE_BUTTON;
    }
    return mode;
}

// Also adds the line's handler.
OptionRowData ScreenOptionsMaster::ParseLine(int iLine, const CStdStr& sLineName)
{
    // The line's name is appended to "Line", so the name "Speed" reads the metric "LineSpeed".
    const std::vector<ParsedCommand> commands = ParseCommands(THEME->GetMetric(m_sName, "Line" + sLineName));
    if (commands.empty())
        CoreException::Throw("Parse error in %s::Line%i", m_sName.c_str(), iLine + 1);

    OptionRowData def;
    // The reference holds only until the next handler is appended, because the vector may then
    // move its elements. Nothing else is appended before this method returns.
    OptionRowHandler& handler = m_Handlers.emplace_back();
    // One line may hold several commands. They all fill the same definition and handler, in the
    // order written.
    for (const ParsedCommand& command : commands)
    {
        CommandArgs args(command);
        const CStdStr& sKind = args.GetArgString(0);
        if (sKind.EqualsNoCase("list"))
            handler.SetList(def, args.GetArgString(1));
        else if (sKind.EqualsNoCase("conf"))
            handler.SetConf(def, args.GetArgString(1));
        else if (sKind.EqualsNoCase("steps"))
            handler.SetSteps(def);
        else if (sKind.EqualsNoCase("characters"))
            handler.SetCharacters(def);
        else
            CoreException::Throw("Unexpected type '%s' in %s::Line%i", sKind.c_str(), m_sName.c_str(), iLine);
        args.CheckArgCount();
    }
    // In this mode the base class takes choice 0 of every row as "move down" and counts a row's
    // own choices from 1, so each row needs the extra choice.
    if (m_Navigation == NAV_TOGGLE_ARCADE)
        handler.AddNextRowChoice(def);
    return def;
}

void ScreenOptionsMaster::ImportOptions()
{
    for (size_t i = 0; i < m_Handlers.size(); ++i)
    {
        OptionRow& row = *m_Rows[i];
        for (PlayerNumber pn : ALL_PLAYERS)
        {
            // A shared row is read once, through player 1, even if only player 2 is playing. The
            // other rows are read for each human player.
            if (row.IsShared() ? pn == PLAYER_1 : GAMESTATE->IsHumanPlayer(pn))
                m_Handlers[i].ImportOption(row, pn);
        }
    }
}

// Shared rows are left out, since reading them again would also change what the other player sees.
// SettleSelections has to follow the import, and OnChange comes last so that it meets the settled
// selections.
void ScreenOptionsMaster::ImportOptionsForPlayer(PlayerNumber pn)
{
    if (!GAMESTATE->IsHumanPlayer(pn))
        return;
    for (size_t i = 0; i < m_Handlers.size(); ++i)
    {
        if (!m_Rows[i]->IsShared())
            m_Handlers[i].ImportOption(*m_Rows[i], pn);
    }
    SettleSelections(pn);
    OnChange(pn);
}

void ScreenOptionsMaster::ExportOptions()
{
    const int iNumRows = static_cast<int>(m_Handlers.size());
    int iEffects = 0;
    for (int i = 0; i < iNumRows; ++i)
    {
        CHECKPOINT_M(FormatString("%i/%i", i, iNumRows));
        for (PlayerNumber pn : HumanPlayers())
            iEffects |= m_Handlers[i].ExportOption(*m_Rows[i], pn);
    }
    // The name is chosen before the effects are applied, because a change of game clears it. In
    // the other order the cleared name would be filled in again.
    m_sNextScreen = ChooseNextScreen();
    ApplyEffects(iEffects);
}

// Player 1's cursor decides, whoever pressed Start. If the focused choice names no screen, the
// metric "NextScreen" is used.
CStdStr ScreenOptionsMaster::ChooseNextScreen() const
{
    const int iRow = GetCurrentRow(PLAYER_1);
    // EXIT_ROW is -1 and has no handler, so it must be ruled out before the row serves as an
    // index.
    const CStdStr sChosen = iRow == EXIT_ROW ? "" : m_Handlers[iRow].GetScreen(m_Rows[iRow]->GetFocus(PLAYER_1));
    return sChosen.empty() ? THEME->GetMetric(m_sName, "NextScreen") : sChosen;
}

void ScreenOptionsMaster::ApplyEffects(int iEffects)
{
    if (iEffects & (EFFECT_GRAPHICS | EFFECT_THEME))
        ApplyGraphicOptions();
    if (iEffects & EFFECT_SAVE_PREFS)
    {
        LOG->Trace("ROW_CONFIG used; saving ...");
        // Both, whatever the first gives.
        const bool bSavedGlobal = PREFSMAN->SaveGlobalPrefsToDisk();
        if (!SaveGamePrefsToDisk() || !bSavedGlobal)
            SCREENMAN->ReportFailedSave("the options");
    }
    // With an empty name LeaveFor does nothing outside the editor, so no further screen is
    // requested on top of the reset.
    if (iEffects & EFFECT_CHANGE_GAME)
    {
        ResetToInitialScreen();
        m_sNextScreen.clear();
    }
    if (iEffects & EFFECT_SOUND_VOLUME)
        SOUNDMAN->SetPrefs(PREFSMAN->m_fSoundVolume);
    if (iEffects & EFFECT_AUTOGEN)
        SONGMAN->RegenerateAutogenSteps();
}

void ScreenOptionsMaster::RefreshIcons()
{
    for (PlayerNumber pn : HumanPlayers())
    {
        for (int i = 0; i < std::ssize(m_Handlers); ++i)
            SetOptionIcon(pn, i, m_Handlers[i].GetIconText(*m_Rows[i], pn));
    }
}

void ScreenOptionsMaster::GoToNextScreen()
{
    // A page that a row opens leads back to this menu.
    if (!m_sNextScreen.empty() && m_sNextScreen != THEME->GetMetric(m_sName, "NextScreen"))
        ComeBackToThisRow();
    LeaveFor(m_sNextScreen);
}

void ScreenOptionsMaster::GoToPrevScreen()
{
    LeaveFor(THEME->GetMetric(m_sName, "PrevScreen"));
}

// The editor is tested first, so there the screen closes even when the name is empty, and a given
// name is ignored.
void ScreenOptionsMaster::LeaveFor(const CStdStr& sScreen)
{
    if (GAMESTATE->m_bInEditor)
        SCREENMAN->PopScreen();
    else if (!sScreen.empty())
        SCREENMAN->SetNewScreen(sScreen);
}
