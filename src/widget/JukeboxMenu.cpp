/*
 * Runs a menu of four rows, each with a label and one value picked from a list of choices. The
 * constructor loads the arrows, lists the choices and then builds the rows, which depend on both.
 * Afterwards MoveToRow and ChangeChoice alter the selection, and UpdateArrows brings the one
 * shared pair of arrows in line with it.
 */
#include "widget/JukeboxMenu.h"

#include "core/StringUtil.h"
#include "rules/GameManager.h"
#include "rules/GameState.h"
#include "rules/Style.h"
#include "song/SongManager.h"
#include "theme/ThemeManager.h"

namespace
{
constexpr const char* GROUP = "JukeboxMenu";
constexpr const char* ROW_NAMES[] = {"Style", "Group", "Difficulty", "Modifiers"};
constexpr const char* ARROW_NAMES[] = {"left", "right"};
constexpr float TEXT_ZOOM = 0.8f;
constexpr CoreColor LIT{1, 1, 1, 1};
constexpr CoreColor DIMMED{0.2f, 0.2f, 0.2f, 1};
} // namespace

JukeboxMenu::JukeboxMenu()
{
    for (int i = 0; i < std::ssize(m_sprArrows); ++i)
    {
        m_sprArrows[i].Load(THEME->GetPathG(GROUP, ARROW_NAMES[i]));
        m_sprArrows[i].SetX(THEME->GetMetricF(GROUP, FormatString("Arrows%dX", i + 1)));
        AddChild(&m_sprArrows[i]);
    }
    m_soundChangeRow.Load(THEME->GetPathS(GROUP, "row"));
    m_soundChangeValue.Load(THEME->GetPathS(GROUP, "value"));

    // Must precede AddRow, which shows the first choice of each row and so needs every list to
    // have one.
    ListChoices();
    for (int iRow = 0; iRow < NUM_ROWS; ++iRow)
        AddRow(iRow);
    UpdateArrows();
}

void JukeboxMenu::ListChoices()
{
    m_Styles = GameManager::GetStylesForGame(GAMESTATE->GetCurrentGame());
    // The texts are added in the order of m_Styles, so one index fits both lists.
    for (const Style* pStyle : m_Styles)
        m_Rows[ROW_STYLE].asChoices.push_back(GameManager::StyleToThemedString(pStyle));

    m_sGroups = {""};
    SONGMAN->GetGroupNames(m_sGroups);
    // The texts keep the order of m_sGroups, so the index of a choice is also that of its group.
    // The entry with the empty name becomes "ALL MUSIC".
    for (const CStdStr& sGroup : m_sGroups)
        m_Rows[ROW_GROUP].asChoices.push_back(sGroup.empty() ? "ALL MUSIC" : SongManager::ShortenGroupName(sGroup));

    m_Rows[ROW_DIFFICULTY].asChoices = {"all difficulties"};
    // The entry for all difficulties comes first, so difficulty i is choice i + 1.
    for (int i = 0; i < NUM_DIFFICULTIES; ++i)
        m_Rows[ROW_DIFFICULTY].asChoices.push_back(DifficultyToThemedString(static_cast<Difficulty>(i)));

    m_Rows[ROW_MODIFIERS].asChoices = {"no modifiers", "random modifiers"};
}

void JukeboxMenu::AddRow(int iRow)
{
    Row& row = m_Rows[iRow];
    const float fY = THEME->GetMetricF(GROUP, FormatString("Row%dY", iRow + 1));

    row.textLabel.LoadFromFont(THEME->GetPathF("Common title"));
    row.textLabel.SetXY(THEME->GetMetricF(GROUP, "RowLabelsX"), fY);
    row.textLabel.SetHorizAlign(HALIGN_LEFT);
    row.textLabel.SetText(ROW_NAMES[iRow]);
    row.textLabel.SetZoom(TEXT_ZOOM);
    AddChild(&row.textLabel);

    // Subtracts one arrow's width, half for each side if the arrows are centred and equally wide.
    // With arrows at 100 and 400 that are 40 wide, 260 remains.
    const float fBetweenArrows = m_sprArrows[1].GetX() - m_sprArrows[0].GetX() - m_sprArrows[0].GetZoomedWidth();
    row.textValue.LoadFromFont(THEME->GetPathF("Common normal"));
    row.textValue.SetXY(THEME->GetMetricF(GROUP, FormatString("RowValue%dX", iRow + 1)), fY);
    // The limit is divided by the zoom because the text is scaled afterwards: 260 on screen allows
    // 325 before the zoom. Arrows that overlap would give a negative width, so it stops at 0.
    row.textValue.SetMaxWidth(std::max(fBetweenArrows / TEXT_ZOOM, 0.0f));
    row.textValue.SetText(row.asChoices.front());
    row.textValue.SetZoom(TEXT_ZOOM);
    AddChild(&row.textValue);
}

Difficulty JukeboxMenu::GetSelectedDifficulty() const
{
    return StringToDifficulty(m_Rows[ROW_DIFFICULTY].textValue.GetText());
}

bool JukeboxMenu::CanChangeChoice(int iDirection) const
{
    const Row& row = m_Rows[m_iSelectedRow];
    const int iChoice = row.iSelection + iDirection;
    // Choices do not wrap. At the last of five, index 4, a step of +1 is refused.
    return iChoice >= 0 && iChoice < std::ssize(row.asChoices);
}

void JukeboxMenu::ChangeChoice(int iDirection)
{
    // The same test lights the arrows, so a dimmed arrow means that the step does nothing and
    // makes no sound.
    if (!CanChangeChoice(iDirection))
        return;
    Row& row = m_Rows[m_iSelectedRow];
    row.iSelection += iDirection;
    row.textValue.SetText(row.asChoices[row.iSelection]);
    // Comes after the new selection is stored, since the arrows are lit by what can be reached
    // from there.
    UpdateArrows();
    m_soundChangeValue.PlayRandom();
}

void JukeboxMenu::MoveToRow(int iRow)
{
    // Rows do not wrap either: a row outside the menu leaves the selection as it is, without a
    // sound.
    if (iRow < 0 || iRow >= NUM_ROWS)
        return;
    m_iSelectedRow = iRow;
    UpdateArrows();
    m_soundChangeRow.PlayRandom();
}

void JukeboxMenu::UpdateArrows()
{
    for (int i = 0; i < std::ssize(m_sprArrows); ++i)
    {
        const bool bLit = CanChangeChoice(i == 0 ? -1 : +1);
        // Both arrows move to the height of the selected row's value, as the rows share them.
        m_sprArrows[i].SetY(m_Rows[m_iSelectedRow].textValue.GetY());
        m_sprArrows[i].SetDiffuse(bLit ? LIT : DIMMED);
        m_sprArrows[i].EnableAnimation(bLit);
    }
}
