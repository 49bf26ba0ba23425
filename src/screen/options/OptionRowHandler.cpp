/*
 * Links a row that a theme names to what it changes. One of the Set methods fills in the
 * definition's choices and, except for preferences, a parallel list of ModeChoice entries, so that
 * an index means the same in both. ImportOption then marks the choices that match the present
 * state, and ExportOption applies the selected ones. Preferences go by a ConfOption's index
 * instead, shifted by one when AddNextRowChoice has put its extra choice in front.
 */
#include "screen/options/OptionRowHandler.h"

#include "core/CoreException.h"
#include "core/PrefsManager.h"
#include "core/StringUtil.h"
#include "course/Course.h"
#include "course/Trail.h"
#include "rules/GameState.h"
#include "rules/Style.h"
#include "screen/options/ConfOption.h"
#include "screen/options/OptionRow.h"
#include "song/Character.h"
#include "song/Song.h"
#include "song/Steps.h"
#include "song/StepsUtil.h"
#include "theme/NoteSkinManager.h"
#include "theme/ThemeManager.h"

namespace
{
constexpr const char* LISTS_GROUP = "ScreenOptionsMaster";

CStdStr GetOptionName(const CStdStr& sName)
{
    return THEME->GetMetric("OptionNames", sName);
}
} // namespace

// Adds to both lists at once so that their indexes stay equal. The reference holds only until the
// next call, which may move the entries.
ModeChoice& OptionRowHandler::AddEntry(OptionRowData& def, const CStdStr& sText)
{
    def.choices.push_back(sText);
    return m_Entries.emplace_back();
}

void OptionRowHandler::SetList(OptionRowData& def, const CStdStr& sListName)
{
    m_Type = ROW_LIST;
    def.name = sListName;
    def.bOneChoiceForAllPlayers = false;
    if (sListName.EqualsNoCase("noteskins"))
        AddNoteSkins(def);
    else
        AddThemeList(def, sListName);
}

void OptionRowHandler::AddNoteSkins(OptionRowData& def)
{
    const std::vector<CStdStr> asSkins = NOTESKIN->GetNoteSkinNames();
    const std::vector<CStdStr> asShown = ReadableFolderNames(asSkins);
    for (size_t i = 0; i < asSkins.size(); ++i)
        AddEntry(def, asShown[i]).m_sModifiers = ToUpperCopy(asSkins[i]);
}

void OptionRowHandler::AddThemeList(OptionRowData& def, const CStdStr& sListName)
{
    m_DefaultEntry.Load(-1, THEME->GetMetric(LISTS_GROUP, sListName + "Default"));

    const std::vector<CStdStr> asPieces = SplitString(THEME->GetMetric(LISTS_GROUP, sListName), ",");
    if (asPieces.empty())
        CoreException::Throw("Parse error in ScreenOptionsMasterEntries::ListName%s", sListName.c_str());
    for (const CStdStr& sPiece : asPieces)
    {
        // The flags may stand anywhere among the pieces, but the number of columns only at the
        // front. "3,together" gives a shared row that reads columns 1 to 3 of the list.
        def.bOneChoiceForAllPlayers |= sPiece.EqualsNoCase("together");
        def.bMultiSelect |= sPiece.EqualsNoCase("multiselect");
    }

    const int iNumColumns = StringToInt(asPieces.front());
    for (int iColumn = 0; iColumn < iNumColumns; ++iColumn)
    {
        ModeChoice choice;
        choice.Load(0, THEME->GetMetric(LISTS_GROUP, FormatString("%s,%i", sListName.c_str(), iColumn + 1)));
        if (choice.m_sName.empty())
            CoreException::Throw("List \"%s\", col %i has no name", sListName.c_str(), iColumn);
        if (choice.IsPlayable())
            AddEntry(def, GetOptionName(choice.m_sName)) = choice;
    }
}

void OptionRowHandler::SetConf(OptionRowData& def, const CStdStr& sConfName)
{
    m_Type = ROW_CONFIG;
    m_pConf = ConfOption::Find(sConfName);
    if (!m_pConf)
        CoreException::Throw("Invalid Conf type \"%s\"", sConfName.c_str());
    def.name = m_pConf->GetName();
    def.bOneChoiceForAllPlayers = true;
    def.choices = m_pConf->MakeOptionsList();
}

void OptionRowHandler::SetSteps(OptionRowData& def)
{
    m_Type = ROW_STEPS;
    def.name = "Steps";
    def.bOneChoiceForAllPlayers = false;
    if (GAMESTATE->m_bInEditor)
        AddEntry(def, "");
    else if (GAMESTATE->IsCourseMode())
        AddTrails(def);
    else
        AddCharts(def);
}

void OptionRowHandler::AddTrails(OptionRowData& def)
{
    def.bOneChoiceForAllPlayers = PREFSMAN->m_bLockCourseDifficulties;
    std::vector<Trail*> vpTrails;
    if (GAMESTATE->m_pCurCourse && GAMESTATE->GetCurrentStyle())
        GAMESTATE->m_pCurCourse->GetTrails(vpTrails, GAMESTATE->GetCurrentStyle()->m_StepsType);
    for (Trail* pTrail : vpTrails)
        AddEntry(def, CourseDifficultyToThemedString(pTrail->m_CourseDifficulty)).m_pTrail = pTrail;
}

void OptionRowHandler::AddCharts(OptionRowData& def)
{
    std::vector<Steps*> vpSteps;
    if (GAMESTATE->m_pCurSong && GAMESTATE->GetCurrentStyle())
        GAMESTATE->m_pCurSong->GetSteps(vpSteps, GAMESTATE->GetCurrentStyle()->m_StepsType);
    StepsUtil::SortNotesArrayByDifficulty(vpSteps);

    for (Steps* pSteps : vpSteps)
    {
        const Difficulty dc = pSteps->GetDifficulty();
        // Edits all have the same difficulty, so their description tells them apart: one called
        // "Mine" with a meter of 9 reads "Mine (9)".
        const CStdStr sName = dc == DIFFICULTY_EDIT ? pSteps->GetDescription() : DifficultyToThemedString(dc);
        ModeChoice& entry = AddEntry(def, sName + FormatString(" (%d)", pSteps->GetMeter()));
        entry.m_pSteps = pSteps;
        entry.m_Difficulty = dc;
    }
}

void OptionRowHandler::SetCharacters(OptionRowData& def)
{
    m_Type = ROW_CHARACTERS;
    def.name = "Characters";
    def.bOneChoiceForAllPlayers = false;
    m_DefaultEntry.m_pCharacter = GAMESTATE->GetDefaultCharacter();
    AddEntry(def, GetOptionName("Off")) = m_DefaultEntry;
    const std::vector<Character*> vpCharacters = GAMESTATE->GetCharacters();
    std::vector<CStdStr> asFolders;
    for (const Character* pCharacter : vpCharacters)
        asFolders.push_back(pCharacter->m_sName);
    const std::vector<CStdStr> asShown = ReadableFolderNames(asFolders);
    for (size_t i = 0; i < vpCharacters.size(); ++i)
        AddEntry(def, asShown[i]).m_pCharacter = vpCharacters[i];
}

void OptionRowHandler::AddNextRowChoice(OptionRowData& def)
{
    // Both lists grow at the front, which keeps their indexes equal. This has to come after the
    // Set method, as SetConf would overwrite the choices.
    def.choices.insert(def.choices.begin(), GetOptionName("NextRow"));
    m_Entries.emplace(m_Entries.begin());
    m_iFirstRealChoice = 1;
}

void OptionRowHandler::ImportOption(OptionRow& row, PlayerNumber pn) const
{
    row.SelectNone(pn);
    if (m_Type != ROW_CONFIG)
        return ImportEntries(row, pn);

    const int iIndex = m_pConf->Get();
    // An index outside the choices leaves the row unselected. With three settings behind a
    // next-row choice, GetNumChoices is 4: index 2 selects choice 3, and index 3 selects nothing.
    if (iIndex >= 0 && iIndex < row.GetNumChoices() - m_iFirstRealChoice)
        row.SelectOnly(pn, m_iFirstRealChoice + iIndex);
}

// An entry that sets nothing would describe every state, so it is selected only when no other does.
void OptionRowHandler::ImportEntries(OptionRow& row, PlayerNumber pn) const
{
    bool bMatched = false;
    for (int i = 0; i < std::ssize(m_Entries); ++i)
    {
        const ModeChoice& entry = m_Entries[i];
        const bool bMatches = !entry.IsEmpty() && (row.IsShared() ? entry.DescribesCurrentModeForAllPlayers()
                                                                  : entry.DescribesCurrentMode(pn));
        bMatched |= bMatches;
        // With multi-select, each match is kept and an entry that sets nothing stays off.
        // Otherwise SelectOnly clears what an earlier entry had selected, so the last match wins,
        // even over an empty entry chosen before it.
        if (row.IsMultiSelect())
            row.SetSelected(pn, i, bMatches);
        else if (bMatches || (entry.IsEmpty() && !bMatched))
            row.SelectOnly(pn, i);
    }
}

int OptionRowHandler::ExportOption(const OptionRow& row, PlayerNumber pn) const
{
    // The next-row choice gives -1 here, which Put refuses as not in the list. Something must be
    // selected, or GetFirstSelectedChoice asserts.
    if (m_Type == ROW_CONFIG)
        return m_pConf->Put(row.GetFirstSelectedChoice(pn) - m_iFirstRealChoice);

    // The default comes first so that the selected entries can override it; when several are
    // selected, they apply in the row's order.
    m_DefaultEntry.Apply(pn);
    for (int iChoice : row.GetSelectedChoices(pn))
        m_Entries[iChoice].Apply(pn);
    return 0;
}

CStdStr OptionRowHandler::GetIconText(const OptionRow& row, PlayerNumber pn) const
{
    // The chart is the row's own text already; a box beside it would only repeat it.
    const std::vector<int> viSelected = row.GetSelectedChoices(pn);
    if (row.IsShared() || viSelected.empty() || m_Type == ROW_STEPS)
        return "";
    if (viSelected.size() > 1)
        return "Multi";
    // A list shows the entry's modifiers, which can differ from the choice's text: for a note
    // skin, the folder's name in capitals and not its readable form.
    return m_Type == ROW_LIST ? m_Entries[viSelected.front()].m_sModifiers : row.GetDef().choices[viSelected.front()];
}

CStdStr OptionRowHandler::GetScreen(int iChoice) const
{
    // Only a list's entries are looked up; a preference row has none for its choices.
    return m_Type == ROW_LIST ? m_Entries[iChoice].m_sScreen : "";
}
