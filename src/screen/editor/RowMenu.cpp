/*
 * Lays the rows out from the theme's metrics and steps through rows and values, while the derived
 * class supplies the choices and the value texts. A step changes the selected row or its index
 * first and then refreshes what shows it, ending in UpdateArrows. The constructor can't call the
 * derived class, so it leaves the values empty and the cursor without a row position. A derived
 * class has to call ChangeToRow and OnRowValueChanged, or Choose, once its own data is ready.
 */
#include "screen/editor/RowMenu.h"

#include "core/StringUtil.h"
#include "theme/ThemeManager.h"

namespace
{
constexpr float LABEL_ZOOM = 0.8f;
constexpr const char* ARROW_NAMES[] = {"left", "right"};
constexpr CoreColor ARROW_ON{1, 1, 1, 1};
constexpr CoreColor ARROW_OFF{0.2f, 0.2f, 0.2f, 1};
} // namespace

// Every row starts at choice 0. The text vectors get their full size here because AddChild is
// handed the addresses of their elements, which growing the vectors later would move.
RowMenu::RowMenu(const CStdStr& sName, std::span<const char* const> labels, float fValueZoom)
    : m_iSelection(labels.size()), m_textLabel(labels.size()), m_textValue(labels.size())
{
    // AddElement and GetRowY look up their metrics under m_sName, so the name is set before either
    // is used.
    SetName(sName);
    m_sprFrame.Load(THEME->GetPathG(sName, "frame"));
    AddElement(m_sprFrame, "Frame");
    m_sprCursor.Load(THEME->GetPathG(sName, "cursor"));
    m_sprCursor.SetX(THEME->GetMetricF(sName, "CursorX"));
    AddChild(&m_sprCursor);

    for (int i = 0; i < std::ssize(m_sprArrows); ++i)
    {
        m_sprArrows[i].Load(THEME->GetPathG(sName, ARROW_NAMES[i]));
        // Metric names count from 1, so index 0 reads Arrows1X, and likewise RowValue1X and Row1Y
        // for the first row.
        m_sprArrows[i].SetX(THEME->GetMetricF(sName, FormatString("Arrows%dX", i + 1)));
        AddChild(&m_sprArrows[i]);
    }

    for (int i = 0; i < GetNumRows(); ++i)
    {
        AddText(m_textLabel[i], "Common title", THEME->GetMetricF(sName, "RowLabelsX"), GetRowY(i), LABEL_ZOOM);
        m_textLabel[i].SetHorizAlign(HALIGN_LEFT);
        m_textLabel[i].SetText(labels[i]);
        m_textLabel[i].RunCommands(THEME->GetMetric(sName, "RowLabelOnCommand"));

        const float fValueX = THEME->GetMetricF(sName, FormatString("RowValue%dX", i + 1));
        AddText(m_textValue[i], "Common normal", fValueX, GetRowY(i), fValueZoom);
        m_textValue[i].RunCommands(THEME->GetMetric(sName, "RowValueOnCommand"));
    }

    m_soundChangeRow.Load(THEME->GetPathS(sName, "row"));
    m_soundChangeValue.Load(THEME->GetPathS(sName, "value"));
}

void RowMenu::AddText(BitmapText& text, const CStdStr& sFont, float fX, float fY, float fZoom)
{
    text.LoadFromFont(THEME->GetPathF(sFont));
    text.SetXY(fX, fY);
    text.SetZoom(fZoom);
    AddChild(&text);
}

void RowMenu::AddElement(Actor& actor, const CStdStr& sElement)
{
    actor.SetXY(THEME->GetMetricF(m_sName, sElement + "X"), THEME->GetMetricF(m_sName, sElement + "Y"));
    AddChild(&actor);
}

void RowMenu::ClipToMetrics(Sprite& banner, const CStdStr& sElement) const
{
    banner.ScaleToClipped(THEME->GetMetricF(m_sName, sElement + "Width"),
                          THEME->GetMetricF(m_sName, sElement + "Height"));
}

float RowMenu::GetRowY(int iRow) const
{
    return THEME->GetMetricF(m_sName, FormatString("Row%dY", iRow + 1));
}

int RowMenu::FindSelectableRow(int iDirection) const
{
    // The direction must not be 0, or the loop would test the current row for ever if it can't be
    // selected. From row 2, -1 tries row 1 and then row 0.
    for (int iRow = m_SelectedRow + iDirection; iRow >= 0 && iRow < GetNumRows(); iRow += iDirection)
    {
        if (CanSelectRow(iRow))
            return iRow;
    }
    return -1;
}

void RowMenu::MoveRow(int iDirection)
{
    const int iRow = FindSelectableRow(iDirection);
    if (iRow == -1)
        return;
    ChangeToRow(iRow);
    m_soundChangeRow.PlayRandom();
}

bool RowMenu::CanChangeValue(int iDirection) const
{
    const int iIndex = m_iSelection[m_SelectedRow];
    // With three choices, index 2 can go left but not right, as 2 + 1 is not below 3. A row
    // without choices stays at index 0 and can go neither way.
    return iDirection < 0 ? iIndex > 0 : iIndex + 1 < GetNumChoices(m_SelectedRow);
}

void RowMenu::ChangeValue(int iDirection)
{
    if (!CanChangeValue(iDirection))
        return;
    m_iSelection[m_SelectedRow] += iDirection;
    // The index has already moved, so the hook sees the new choice, and whatever it changes is in
    // place before the rows are refreshed.
    OnValueChosen(m_SelectedRow);
    OnRowValueChanged(m_SelectedRow);
    m_soundChangeValue.PlayRandom();
}

// Doesn't ask CanSelectRow and plays no sound; MoveRow does both around it.
void RowMenu::ChangeToRow(int iRow)
{
    m_SelectedRow = iRow;
    m_sprCursor.SetY(GetRowY(iRow));
    UpdateArrows();
}

void RowMenu::OnRowValueChanged(int iFirstRow)
{
    // Goes from top to bottom, so a row is refreshed after the rows it depends on. The arrows
    // follow last, because a refresh may change how many choices the selected row has.
    for (int iRow = iFirstRow; iRow < GetNumRows(); ++iRow)
        m_textValue[iRow].SetText(RefreshRow(iRow));
    UpdateArrows();
}

void RowMenu::UpdateArrows()
{
    for (Sprite& arrow : m_sprArrows)
    {
        const bool bPossible = CanChangeValue(&arrow == &m_sprArrows.front() ? -1 : +1);
        arrow.SetY(GetRowY(m_SelectedRow));
        arrow.SetDiffuse(bPossible ? ARROW_ON : ARROW_OFF);
        arrow.EnableAnimation(bPossible);
    }
}
