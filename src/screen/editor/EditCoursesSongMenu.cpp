/*
 * Turns one course entry into row selections and builds a new entry from them on request. The
 * selected type governs the rest: through one table it decides which rows can be selected, how
 * they are coloured and which fields of the new entry get filled. The song list belongs to the
 * chosen group and is refilled when the group row is refreshed, so a group must be in place before
 * a song can be chosen.
 */
#include "screen/editor/EditCoursesSongMenu.h"

#include "core/StringUtil.h"
#include "song/Song.h"
#include "song/SongManager.h"

namespace
{
constexpr const char* ROW_LABELS[] = {"Group",           "Song", "Type", "Difficulty", "Low Meter", "High Meter",
                                      "Best/Worst Value"};
constexpr float VALUE_ZOOM = 0.6f;

// Indexed by entry type, then by Row, so both orders must match their enums. The Type column is 1
// throughout, which keeps the type changeable whatever the entry is.
constexpr bool ROW_ENABLED_FOR_TYPE[NUM_COURSE_ENTRY_TYPES][EditCoursesSongMenu::NUM_ROWS] = {
    {1, 1, 1, 1, 1, 1, 0}, // fixed
    {0, 0, 1, 1, 1, 1, 0}, // random
    {1, 0, 1, 1, 1, 1, 0}, // random within a group
    {0, 0, 1, 0, 0, 0, 1}, // best
    {0, 0, 1, 0, 0, 0, 1}, // worst
};
constexpr CoreColor LABEL_ENABLED{1, 1, 1, 1};
constexpr CoreColor LABEL_DISABLED{0.4f, 0.4f, 0.4f, 1};
constexpr float VALUE_DISABLED_ALPHA = 0.3f;

// The first choice of the difficulty and meter rows.
constexpr int ANY = 0;
constexpr int HIGHEST_METER = 10;
constexpr int NUM_RANKS = 40;

int ChoiceToMeter(int iChoice)
{
    return iChoice == ANY ? -1 : iChoice;
}

// Choice 0 is taken by "any", so difficulty values sit one higher: choice 1 gives difficulty 0.
// LoadFromCourseEntry does the reverse.
Difficulty ChoiceToDifficulty(int iChoice)
{
    return iChoice == ANY ? DIFFICULTY_INVALID : static_cast<Difficulty>(iChoice - 1);
}
} // namespace

EditCoursesSongMenu::EditCoursesSongMenu() : RowMenu("EditCoursesSongMenu", ROW_LABELS, VALUE_ZOOM)
{
    SONGMAN->GetGroupNames(m_sGroups);
}

void EditCoursesSongMenu::LoadFromCourseEntry(const CourseEntry& entry)
{
    m_iSelection[ROW_GROUP] = 0;
    m_iSelection[ROW_TYPE] = entry.type;
    m_iSelection[ROW_DIFFICULTY] = entry.difficulty == DIFFICULTY_INVALID ? ANY : entry.difficulty + 1;
    m_iSelection[ROW_LOW_METER] = std::max(entry.iLowMeter, ANY);
    m_iSelection[ROW_HIGH_METER] = std::max(entry.iHighMeter, ANY);
    m_iSelection[ROW_BEST_WORST_VALUE] = std::max(entry.iPlayersIndex, 0);

    // A course file may spell its group in another case.
    const CStdStr& sGroup = entry.pSong ? entry.pSong->m_sGroupName : entry.sGroupName;
    const auto itGroup = std::ranges::find_if(m_sGroups, [&](const CStdStr& s) { return s.EqualsNoCase(sGroup); });
    Choose(ROW_GROUP, m_sGroups, itGroup == m_sGroups.end() ? sGroup : *itGroup);
    // This has to follow the group, because m_pSongs is filled by the refresh of the group row,
    // which also sets the song back to 0.
    Choose(ROW_SONG, m_pSongs, entry.pSong);

    // The loaded type may have disabled the row the cursor was on. With the cursor on Song and a
    // random entry, the only row above is Group, also disabled, so the second search goes down and
    // finds Type.
    const int iAbove = CanSelectRow(m_SelectedRow) ? m_SelectedRow : FindSelectableRow(-1);
    ChangeToRow(iAbove != -1 ? iAbove : FindSelectableRow(+1));
}

CourseEntry EditCoursesSongMenu::MakeCourseEntry() const
{
    // Fields whose row does not apply keep the defaults of CourseEntry, so a group still selected
    // in the rows does not get into an entry of type best.
    CourseEntry entry;
    entry.type = GetSelectedType();
    if (CanSelectRow(ROW_GROUP))
        entry.sGroupName = GetChosen(ROW_GROUP, m_sGroups);
    if (CanSelectRow(ROW_SONG))
        entry.pSong = GetChosen(ROW_SONG, m_pSongs);
    if (CanSelectRow(ROW_DIFFICULTY))
        entry.difficulty = ChoiceToDifficulty(m_iSelection[ROW_DIFFICULTY]);
    if (CanSelectRow(ROW_LOW_METER))
        entry.iLowMeter = ChoiceToMeter(m_iSelection[ROW_LOW_METER]);
    if (CanSelectRow(ROW_HIGH_METER))
        entry.iHighMeter = ChoiceToMeter(m_iSelection[ROW_HIGH_METER]);
    if (CanSelectRow(ROW_BEST_WORST_VALUE))
        entry.iPlayersIndex = m_iSelection[ROW_BEST_WORST_VALUE];
    if (entry.iHighMeter < entry.iLowMeter)
        std::swap(entry.iLowMeter, entry.iHighMeter);
    return entry;
}

int EditCoursesSongMenu::GetNumChoices(int iRow) const
{
    switch (iRow)
    {
    case ROW_GROUP: return static_cast<int>(m_sGroups.size());
    case ROW_SONG: return static_cast<int>(m_pSongs.size());
    case ROW_TYPE: return NUM_COURSE_ENTRY_TYPES;
    case ROW_DIFFICULTY: return NUM_DIFFICULTIES + 1;
    case ROW_BEST_WORST_VALUE: return NUM_RANKS;
    default: return HIGHEST_METER + 1;
    }
}

bool EditCoursesSongMenu::CanSelectRow(int iRow) const
{
    return ROW_ENABLED_FOR_TYPE[GetSelectedType()][iRow];
}

CStdStr EditCoursesSongMenu::RefreshRow(int iRow)
{
    const int iChoice = m_iSelection[iRow];
    switch (iRow)
    {
    case ROW_GROUP:
        SONGMAN->GetSongs(m_pSongs, GetChosen(ROW_GROUP, m_sGroups));
        m_iSelection[ROW_SONG] = 0;
        return GetChosen(ROW_GROUP, m_sGroups);
    case ROW_SONG: return m_pSongs.empty() ? CStdStr() : GetChosen(ROW_SONG, m_pSongs)->GetTranslitMainTitle();
    case ROW_TYPE:
        // The type decides the state of every row, so all are recoloured here.
        for (int i = 0; i < NUM_ROWS; ++i)
        {
            m_textLabel[i].SetDiffuse(CanSelectRow(i) ? LABEL_ENABLED : LABEL_DISABLED);
            m_textValue[i].SetDiffuseAlpha(CanSelectRow(i) ? 1 : VALUE_DISABLED_ALPHA);
        }
        return CourseEntryTypeToString(GetSelectedType());
    case ROW_DIFFICULTY: return iChoice == ANY ? CStdStr("(any)") : DifficultyToString(ChoiceToDifficulty(iChoice));
    // Ranks are stored from 0 and shown from 1: the last choice, 39, reads "40".
    case ROW_BEST_WORST_VALUE: return FormatString("%d", iChoice + 1);
    default: return iChoice == ANY ? CStdStr("(any)") : FormatString("%d", iChoice);
    }
}
