/*
 * Lays out a titled list of rows around the center of the screen, each with a label on the left
 * and its current choice on the right, and tracks the highlighted row and the choice of each row.
 * Up and down go through MoveHighlight, left and right through ChangeAnswer. Start and Back only
 * begin the closing transition; its message comes back to HandleScreenMessage, which pops the
 * screen with the message that the owner asked for.
 */
#include "screen/options/ScreenMiniMenu.h"

#include "core/Assert.h"
#include "core/MathUtil.h"
#include "screen/GameSoundManager.h"
#include "screen/ScreenManager.h"
#include "theme/ThemeManager.h"

#include <algorithm>

namespace
{
enum : ScreenMessage
{
    // These two stay inside this screen: they mark the end of the closing transition and are
    // exchanged for the owner's messages when the screen is popped.
    MSG_MiniMenuGoToOK = 101,
    MSG_MiniMenuGoToCancel
};

constexpr float CENTER_X = 320;
constexpr float CENTER_Y = 240;
constexpr float ROW_SPACING = 26;
// Leaves the title of the longest menu clear of the top edge, and its last row clear of the help line below.
constexpr float MAX_HEIGHT = 372;
constexpr float TITLE_SPACING = 30;
constexpr float MIN_WIDTH = 240;
constexpr float COLUMN_GAP = 20;
constexpr float TITLE_ZOOM = 0.8f;
constexpr float ROW_ZOOM = 0.5f;
constexpr float HIGHLIGHT_ZOOM = 0.7f;

const CoreColor ENABLED_COLOR(1, 1, 1, 1);
const CoreColor DISABLED_COLOR(0.5f, 0.5f, 0.5f, 1);
const CoreColor HIGHLIGHT_GLOW_1(0, 0.5f, 0, 1);
const CoreColor HIGHLIGHT_GLOW_2(0, 1, 0, 1);

void PlayRowSound()
{
    SOUND->PlayOnce(THEME->GetPathS("ScreenMiniMenu row"));
}
} // namespace

ScreenMiniMenu::ScreenMiniMenu(const Menu& def, ScreenMessage msgOnOK, ScreenMessage msgOnCancel)
    : Screen("ScreenMiniMenu"), m_Def(def), m_msgOnOK(msgOnOK), m_msgOnCancel(msgOnCancel)
{
    // The texts and answers are arrays of fixed size, indexed by row without a further check.
    ASSERT(m_Def.rows.size() <= MAX_MENU_ROWS);
    m_bDrawScreensBelow = true;
    m_Background.LoadFromAniDir(THEME->GetPathB(m_sName, "background"));
    AddChild(&m_Background);

    // Ten rows have 9 gaps: 9 * 26 = 234 high, from 240 - 117 = 123 down, with the title at 93.
    // From 16 rows on, 15 * 26 = 390 exceeds the limit, and the rows close up to fit into 372. An
    // empty menu would have -1 gaps, so it takes the full height instead.
    const float fGaps = static_cast<float>(GetNumRows() - 1);
    const float fHeight = m_Def.rows.empty() ? MAX_HEIGHT : std::min(fGaps * ROW_SPACING, MAX_HEIGHT);
    const float fTop = CENTER_Y - fHeight / 2;
    AddText(m_textTitle, m_Def.title, fTop - TITLE_SPACING, TITLE_ZOOM);
    m_textTitle.SetName("Title");
    m_textTitle.SetX(CENTER_X);
    // A single row has no gaps, and the lower bound of 1 keeps this from dividing 0 by 0.
    for (int i = 0; i < GetNumRows(); ++i)
        AddRow(i, fTop + static_cast<float>(i) * fHeight / std::max(fGaps, 1.0f));
    SpreadColumns();

    // Starting from -1 makes row 0 the first one tried. With no enabled row nothing is
    // highlighted.
    if (const int iFirst = FindEnabledRow(-1, +1); iFirst != -1)
    {
        m_iCurLine = iFirst;
        SetHighlight(true);
    }

    m_In.Load(THEME->GetPathB(m_sName, "in"));
    m_In.StartTransitioning(MSG_None);
    AddChild(&m_In);
    m_Out.Load(THEME->GetPathB(m_sName, "out"));
    AddChild(&m_Out);
}

void ScreenMiniMenu::AddText(BitmapText& text, const CStdStr& sText, float fY, float fZoom)
{
    text.LoadFromFont(THEME->GetPathF("Common normal"));
    text.SetText(sText);
    text.SetY(fY);
    text.SetZoom(fZoom);
    AddChild(&text);
}

void ScreenMiniMenu::AddRow(int iRow, float fY)
{
    const MenuRow& row = m_Def.rows[iRow];
    AddText(m_textLabel[iRow], row.name, fY, ROW_ZOOM);
    AddText(m_textAnswer[iRow], "", fY, ROW_ZOOM);
    m_textLabel[iRow].SetHorizAlign(HALIGN_LEFT);
    m_textAnswer[iRow].SetHorizAlign(HALIGN_RIGHT);
    for (BitmapText* pText : {&m_textLabel[iRow], &m_textAnswer[iRow]})
        pText->SetDiffuse(row.enabled ? ENABLED_COLOR : DISABLED_COLOR);

    // The owner may have shortened the list since it chose the default.
    const bool bDefaultFits = row.defaultChoice >= 0 && row.defaultChoice < std::ssize(row.choices);
    m_iCurAnswers[iRow] = bDefaultFits ? row.defaultChoice : 0;
}

// Far enough apart for the longest choice of any row, while it is highlighted.
void ScreenMiniMenu::SpreadColumns()
{
    // Each choice is put into the answer text to be measured, and ShowAnswer then restores the
    // current one. A label of 200 and a choice of 160 need 0.7 * 360 + 20 = 272, which puts the
    // columns at 184 and 456.
    float fWidth = MIN_WIDTH;
    for (int i = 0; i < GetNumRows(); ++i)
    {
        for (const CStdStr& sChoice : m_Def.rows[i].choices)
        {
            m_textAnswer[i].SetText(sChoice);
            const float fTextWidth = m_textLabel[i].GetUnzoomedWidth() + m_textAnswer[i].GetUnzoomedWidth();
            fWidth = std::max(fWidth, HIGHLIGHT_ZOOM * fTextWidth + COLUMN_GAP);
        }
        ShowAnswer(i);
    }
    for (int i = 0; i < GetNumRows(); ++i)
    {
        m_textLabel[i].SetX(CENTER_X - fWidth / 2);
        m_textAnswer[i].SetX(CENTER_X + fWidth / 2);
    }
}

void ScreenMiniMenu::ShowAnswer(int iRow)
{
    const std::vector<CStdStr>& asChoices = m_Def.rows[iRow].choices;
    m_textAnswer[iRow].SetText(asChoices.empty() ? "" : asChoices[m_iCurAnswers[iRow]]);
}

// Acts on m_iCurLine, so the old row has to be turned off before that changes and the new one
// turned on after.
void ScreenMiniMenu::SetHighlight(bool bOn)
{
    for (BitmapText* pText : {&m_textLabel[m_iCurLine], &m_textAnswer[m_iCurLine]})
    {
        pText->SetZoom(bOn ? HIGHLIGHT_ZOOM : ROW_ZOOM);
        if (bOn)
            pText->SetEffectGlowShift(1, HIGHLIGHT_GLOW_1, HIGHLIGHT_GLOW_2);
        else
            pText->StopEffect();
    }
}

int ScreenMiniMenu::FindEnabledRow(int iFrom, int iDirection) const
{
    // The last step lands on iFrom again. With rows 0 and 2 enabled out of 4, going down from 2
    // tries 3, then wraps to 0. Without rows the loop doesn't run, so WrapInt is not given a size
    // of 0.
    for (int iSteps = 1; iSteps <= GetNumRows(); ++iSteps)
    {
        int iRow = iFrom + iSteps * iDirection;
        WrapInt(iRow, GetNumRows());
        if (m_Def.rows[iRow].enabled)
            return iRow;
    }
    return -1;
}

void ScreenMiniMenu::MoveHighlight(int iDirection)
{
    const int iRow = FindEnabledRow(m_iCurLine, iDirection);
    if (iRow == -1)
        return;
    PlayRowSound();
    SetHighlight(false);
    m_iCurLine = iRow;
    SetHighlight(true);
}

void ScreenMiniMenu::ChangeAnswer(int iDelta)
{
    const int iAnswer = m_iCurAnswers[m_iCurLine] + iDelta;
    // Choices stop at both ends and don't wrap. A row without choices has size 0, so each step is
    // turned down.
    if (m_Def.rows.empty() || iAnswer < 0 || iAnswer >= std::ssize(m_Def.rows[m_iCurLine].choices))
        return;
    PlayRowSound();
    m_iCurAnswers[m_iCurLine] = iAnswer;
    ShowAnswer(m_iCurLine);
}

void ScreenMiniMenu::Input(const ScreenInput& input)
{
    // Once the menu is closing, a further press can't change the answers or start the other way
    // out.
    if (!IsTransitioning())
        Screen::Input(input);
}

void ScreenMiniMenu::HandleScreenMessage(ScreenMessage message)
{
    if (message == MSG_MiniMenuGoToOK)
        SCREENMAN->PopScreen(m_msgOnOK);
    else if (message == MSG_MiniMenuGoToCancel)
        SCREENMAN->PopScreen(m_msgOnCancel);
}

void ScreenMiniMenu::MenuUp(PlayerNumber, InputEventType)
{
    MoveHighlight(-1);
}

void ScreenMiniMenu::MenuDown(PlayerNumber, InputEventType)
{
    MoveHighlight(+1);
}

void ScreenMiniMenu::MenuLeft(PlayerNumber, InputEventType)
{
    ChangeAnswer(-1);
}

void ScreenMiniMenu::MenuRight(PlayerNumber, InputEventType)
{
    ChangeAnswer(+1);
}

void ScreenMiniMenu::MenuStart(PlayerNumber, InputEventType)
{
    m_Out.StartTransitioning(MSG_MiniMenuGoToOK);
    SCREENMAN->PlayStartSound();
    // The statics are shared by all these menus, and the next Start overwrites them, so an owner
    // has to read them when its OK message comes.
    s_iLastRowCode = m_iCurLine;
    s_iLastAnswers = m_iCurAnswers;
}

void ScreenMiniMenu::MenuBack(PlayerNumber)
{
    m_Out.StartTransitioning(MSG_MiniMenuGoToCancel);
}
