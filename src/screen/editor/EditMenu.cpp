/*
 * Narrows a choice down from group to song to chart, and offers the actions that make sense for
 * the result. Refreshes run down the rows: the group fills the song list, the song sets the
 * banners, type and difficulty name a chart, and the last source row settles the actions. Charts
 * are not stored but looked up from the selections each time, so the rows must be refreshed when a
 * song's charts change.
 */
#include "screen/editor/EditMenu.h"

#include "rules/GameManager.h"
#include "rules/GameState.h"
#include "song/Song.h"
#include "song/SongManager.h"
#include "song/Steps.h"

namespace
{
constexpr const char* ROW_LABELS[] = {
    "Group", "Song", "Chart Type", "Difficulty", "Source Chart Type", "Source Difficulty", "Action"};
// Indexed by EditMenuAction, not by the position in m_Actions, so the order must match the enum.
constexpr const char* ACTION_NAMES[] = {"Edit Existing", "Delete Existing", "Create from Source by Copy",
                                        "Create from Souce by AutoGen", "Create with Blank"};
constexpr float VALUE_ZOOM = 0.8f;
} // namespace

EditMenu::EditMenu()
    : RowMenu("EditMenu", ROW_LABELS, VALUE_ZOOM),
      m_StepsTypes(GameManager::GetStepsTypesForGame(GAMESTATE->GetCurrentGame()))
{
    AddElement(m_GroupBanner, "GroupBanner");
    AddElement(m_SongBanner, "SongBanner");
    m_SongTextBanner.SetName("TextBanner");
    AddElement(m_SongTextBanner, "SongTextBanner");
    AddMeter(m_Meter, "Meter");
    AddMeter(m_SourceMeter, "SourceMeter");

    SONGMAN->GetGroupNames(m_sGroups);
    m_iSelection[ROW_DIFFICULTY] = m_iSelection[ROW_SOURCE_DIFFICULTY] = DIFFICULTY_EASY;
    ChangeToRow(ROW_GROUP);
    // This first refresh fills the song list and the actions, which are empty until then. The
    // difficulties are set before it because the chart lookups read them.
    OnRowValueChanged(ROW_GROUP);
    ChooseCurrentChart();
}

void EditMenu::AddMeter(DifficultyMeter& meter, const CStdStr& sElement)
{
    meter.SetName("EditDifficultyMeter", "DifficultyMeter");
    meter.Load();
    AddElement(meter, sElement);
}

void EditMenu::ChooseCurrentChart()
{
    Song* pSong = GAMESTATE->m_pCurSong;
    if (!pSong)
        return;
    // The group comes first: refreshing it replaces m_pSongs, the list in which the song is then
    // looked up.
    Choose(ROW_GROUP, m_sGroups, pSong->m_sGroupName);
    Choose(ROW_SONG, m_pSongs, pSong);

    if (const Steps* pSteps = GAMESTATE->m_pCurSteps[PLAYER_1])
    {
        // Set before the type is chosen, so that the chart lookup for that type already uses this
        // difficulty.
        m_iSelection[ROW_DIFFICULTY] = pSteps->GetDifficulty();
        Choose(ROW_STEPS_TYPE, m_StepsTypes, pSteps->m_StepsType);
    }
}

Steps* EditMenu::FindSteps(EditMenuRow typeRow, EditMenuRow difficultyRow) const
{
    const Song* pSong = GetSelectedSong();
    const auto dc = static_cast<Difficulty>(m_iSelection[difficultyRow]);
    return pSong ? pSong->GetStepsByDifficulty(GetChosen(typeRow, m_StepsTypes), dc, false) : nullptr;
}

int EditMenu::GetNumChoices(int iRow) const
{
    switch (iRow)
    {
    case ROW_GROUP: return static_cast<int>(m_sGroups.size());
    case ROW_SONG: return static_cast<int>(m_pSongs.size());
    case ROW_STEPS_TYPE:
    case ROW_SOURCE_STEPS_TYPE: return static_cast<int>(m_StepsTypes.size());
    case ROW_ACTION: return static_cast<int>(m_Actions.size());
    default: return NUM_DIFFICULTIES;
    }
}

// A chart that exists needs no source.
bool EditMenu::CanSelectRow(int iRow) const
{
    return (iRow != ROW_SOURCE_STEPS_TYPE && iRow != ROW_SOURCE_DIFFICULTY) || !GetSelectedSteps();
}

CStdStr EditMenu::RefreshRow(int iRow)
{
    switch (iRow)
    {
    case ROW_GROUP: ShowGroup(); return SongManager::ShortenGroupName(GetChosen(ROW_GROUP, m_sGroups));
    case ROW_SONG: ShowSong(); return "";
    case ROW_STEPS_TYPE:
    case ROW_SOURCE_STEPS_TYPE: return GameManager::StepsTypeToThemedString(GetChosen(iRow, m_StepsTypes));
    case ROW_DIFFICULTY: m_Meter.SetFromSteps(GetSelectedSteps()); return DifficultyToString(GetSelectedDifficulty());
    case ROW_SOURCE_DIFFICULTY:
        // This is the last row that the actions depend on, so the source and the action list are
        // brought up to date here, before the action row reads them.
        ShowSource();
        OfferActions();
        return DifficultyToString(static_cast<Difficulty>(m_iSelection[iRow]));
    default: return ACTION_NAMES[GetSelectedAction()];
    }
}

void EditMenu::ShowGroup()
{
    const CStdStr sGroup = GetChosen(ROW_GROUP, m_sGroups);
    m_GroupBanner.LoadFromGroup(sGroup);
    ClipToMetrics(m_GroupBanner, "GroupBanner");
    SONGMAN->GetSongs(m_pSongs, sGroup);
    // The old index may lie beyond the new list, as when index 12 was selected and the new group
    // holds five songs.
    m_iSelection[ROW_SONG] = 0;
}

void EditMenu::ShowSong()
{
    m_SongBanner.LoadFromSong(GetSelectedSong());
    ClipToMetrics(m_SongBanner, "SongBanner");
    m_SongTextBanner.SetFromSong(GetSelectedSong());
}

void EditMenu::ShowSource()
{
    const bool bHidden = GetSelectedSteps() != nullptr;
    for (const EditMenuRow row : {ROW_SOURCE_STEPS_TYPE, ROW_SOURCE_DIFFICULTY})
    {
        m_textLabel[row].SetHidden(bHidden);
        m_textValue[row].SetHidden(bHidden);
    }
    m_SourceMeter.SetFromSteps(GetSelectedSourceSteps());
    m_SourceMeter.SetHidden(bHidden);
}

void EditMenu::OfferActions()
{
    // If the source rows name the same empty place as the target, both lookups give null and only
    // the blank chart is offered.
    if (GetSelectedSteps())
        m_Actions = {ACTION_EDIT, ACTION_DELETE};
    else if (GetSelectedSourceSteps())
        m_Actions = {ACTION_COPY, ACTION_AUTOGEN, ACTION_BLANK};
    else
        m_Actions = {ACTION_BLANK};
    // The lists differ in length: index 2 is valid with three actions but not with two. Zero is
    // valid in each.
    m_iSelection[ROW_ACTION] = 0;
}
