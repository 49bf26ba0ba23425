/*
 * Runs a page of option rows for one or two players, from the row definitions to the fade out. Set
 * builds the page: it creates the rows, has ImportOptions fill in the selections, adds the
 * graphics and lays everything out. After that, menu buttons lead to MoveRow or ChangeValue, which
 * finish in OnChange, where rows, cursors, indicators and explanations catch up with the new
 * state. m_InputMode decides whether the players move together, and m_Navigation what Start, Left
 * and Right do. Leaving forward goes through MSG_BeginFadingOut, and ExportOptions runs when the
 * fade has ended.
 */
#include "screen/options/ScreenOptions.h"

#include "actor/ActorUtil.h"
#include "core/Assert.h"
#include "core/CoreException.h"
#include "core/CoreLog.h"
#include "core/MathUtil.h"
#include "core/PrefsManager.h"
#include "core/StringUtil.h"
#include "course/Course.h"
#include "course/Trail.h"
#include "input/InputFilter.h"
#include "input/InputMapper.h"
#include "rules/BpmRange.h"
#include "rules/GameState.h"
#include "rules/Style.h"
#include "screen/ScreenManager.h"
#include "screen/options/RowWindows.h"
#include "song/Song.h"
#include "sound/CoreSound.h"
#include "theme/ThemeManager.h"
#include "theme/ThemeMetric.h"

#include <algorithm>

namespace
{
constexpr const char* GROUP = "ScreenOptions";
const ThemeMetric<float> ITEMS_START_Y(GROUP, "ItemsStartY");
const ThemeMetric<float> ITEMS_SPACING_Y(GROUP, "ItemsSpacingY");
const ThemeMetric<int> NUM_SHOWN_ITEMS(GROUP, "NumShownItems");
const ThemeMetric<bool> SEPARATE_EXIT_ROW(GROUP, "SeparateExitRow");
const ThemeMetric<float> SEPARATE_EXIT_ROW_Y(GROUP, "SeparateExitRowY");
const ThemeMetric<bool> SHOW_SCROLL_BAR(GROUP, "ShowScrollBar");
const ThemeMetric<bool> SHOW_BPM_IN_SPEED_TITLE(GROUP, "ShowBpmInSpeedTitle");

constexpr float CENTER_X = 320;
constexpr float CENTER_Y = 240;
constexpr float CURSOR_SECONDS = 0.2f;
constexpr float REPEAT_DELAY_SECONDS = 0.25f;
constexpr float REPEATS_PER_SECOND = 12;

// PLAYER_1, which is 0, turns "Explanation" into "ExplanationP1".
CStdStr ForPlayer(const char* szName, PlayerNumber pn)
{
    return FormatString("%sP%i", szName, pn + 1);
}

CStdStr GetRowKey(CStdStr sName)
{
    // The break with a hyphen has to go first. "Speed\n-less Mode" becomes "SpeedlessMode"; if
    // "\n" went first, the hyphen would stay in the key and the theme lookup would miss.
    for (const char* szBreak : {"\n-", "\n", " "})
        StringReplaceAll(sName, szBreak, "");
    return sName;
}

// " (120-180)" for the song or the course that is about to be played.
CStdStr DescribeTempo()
{
    BpmRange bpms;
    if (GAMESTATE->m_pCurSong)
        GAMESTATE->m_pCurSong->GetDisplayBPM(bpms);
    else if (GAMESTATE->m_pCurCourse)
    {
        const Trail* pTrail = GAMESTATE->m_pCurCourse->GetTrail(GAMESTATE->GetCurrentStyle()->m_StepsType);
        ASSERT(pTrail);
        pTrail->GetDisplayBpms(bpms);
    }
    else
        return "";

    if (bpms.IsSecret())
        return " (?\?\?)";
    if (bpms.IsConstant())
        return FormatString(" (%.0f)", bpms.GetMin());
    return FormatString(" (%.0f-%.0f)", bpms.GetMin(), bpms.GetMax());
}

bool IsHoldingLeftAndRight(PlayerNumber pn)
{
    return INPUTMAPPER->IsButtonDown(MenuInput{pn, MENU_BUTTON_LEFT}) &&
           INPUTMAPPER->IsButtonDown(MenuInput{pn, MENU_BUTTON_RIGHT});
}

// So that letting go of one button of "Left, Right and Start" doesn't at once repeat what the others do alone.
void DelayRepeatsAfterRelease(MenuInput released)
{
    constexpr MenuButton CHORD[] = {MENU_BUTTON_START, MENU_BUTTON_RIGHT, MENU_BUTTON_LEFT};
    if (!released.IsValid() || std::ranges::count(CHORD, released.button) == 0)
        return;
    // Resets all three buttons, whichever was let go, since the two still held are the ones that
    // would repeat.
    for (MenuButton button : CHORD)
        INPUTMAPPER->ResetKeyRepeat(MenuInput{released.player, button});
}
} // namespace

struct ScreenOptions::Sounds
{
    CoreSound change, next, prev, toggleOn, toggleOff;

    Sounds()
    {
        change.Load(THEME->GetPathS(GROUP, "change"), true);
        next.Load(THEME->GetPathS(GROUP, "next"), true);
        prev.Load(THEME->GetPathS(GROUP, "prev"), true);
        toggleOn.Load(THEME->GetPathS(GROUP, "toggle on"));
        toggleOff.Load(THEME->GetPathS(GROUP, "toggle off"));
    }
};

ScreenOptions::ScreenOptions(const CStdStr& sName)
    : ScreenWithMenuElements(sName), m_Navigation(PREFSMAN->m_bArcadeOptionsNavigation ? NAV_ARCADE : NAV_FIVE_BUTTON),
      m_pSounds(std::make_unique<Sounds>())
{
    LOG->Trace("ScreenOptions::ScreenOptions()");
    // The page's parts become children of this frame, so the theme's FrameOnCommand and
    // FrameOffCommand move them as one.
    AddChild(&m_framePage);
    m_framePage.RunCommands(THEME->GetMetric(GROUP, "FrameOnCommand"));
}

// Defined here, below Sounds, because a unique_ptr can delete only a complete type.
ScreenOptions::~ScreenOptions()
{
    LOG->Trace("ScreenOptions::~ScreenOptions()");
}

void ScreenOptions::ComeBackToThisRow()
{
    // Both players share a row in this mode, so player 1's stands for both. The screen's name is
    // the key under which ReturnToRememberedRow looks it up.
    if (m_InputMode == INPUT_TOGETHER)
        s_RowsToComeBackTo[m_sName] = m_iCurrentRow[PLAYER_1];
}

void ScreenOptions::ReturnToRememberedRow()
{
    const auto it = s_RowsToComeBackTo.find(m_sName);
    if (it == s_RowsToComeBackTo.end())
        return;
    // The list may be shorter than when the row was stored; a row past its end is dropped. The
    // entry is erased either way, so it works once.
    if (m_InputMode == INPUT_TOGETHER && it->second < GetNumRows())
        m_iCurrentRow.fill(it->second);
    s_RowsToComeBackTo.erase(it);
}

// The order matters: the remembered row is checked against the rows, ImportOptions needs them to
// exist, and SettleSelections then repairs what the import left unselected. RefreshRows and
// OnChange come after the graphics because they move them.
void ScreenOptions::Set(InputMode mode, std::span<const OptionRowData> defs)
{
    LOG->Trace("ScreenOptions::Set()");
    m_InputMode = mode;
    CreateRows(defs);
    ReturnToRememberedRow();
    ImportOptions();
    for (const auto& pRow : m_Rows)
        pRow->ShareSelection(PLAYER_1);
    for (PlayerNumber pn : ALL_PLAYERS)
        SettleSelections(pn);

    AddGraphic(m_sprPage, THEME->GetPathG(m_sName, "page"), "Page");
    AddCursors();
    AddRows();
    AddExplanations();
    AddPlayerNames();
    AddScrollIndicators();
    AddDisqualifyMarksAndFrame();

    RefreshRows();
    for (PlayerNumber pn : HumanPlayers())
        OnChange(pn);
    // The first OnChange has started tweens. Finishing them opens the page with everything in
    // place, and not sliding there.
    for (const auto& pRow : m_Rows)
        pRow->FinishTweening();
    for (OptionsCursor& cursor : m_Cursor)
        cursor.FinishTweening();
    m_sprMore->FinishTweening();
    SortByDrawOrder();
}

void ScreenOptions::CreateRows(std::span<const OptionRowData> defs)
{
    for (const OptionRowData& def : defs)
    {
        // Later code relies on this: focus is wrapped by the number of choices and clamped to that
        // number minus 1, which needs at least one choice.
        if (def.choices.empty())
            CoreException::Throw("Screen %s menu entry \"%s\" has no choices", m_sName.c_str(), def.name.c_str());
        m_Rows.push_back(std::make_unique<OptionRow>(def));
    }
    // Exit is always the last row, and m_Rows.back() is used for it throughout. It has one choice,
    // so it passes the same focus code as the others, and GetNumRows() is at least 1 even without
    // definitions.
    const OptionRowData exit = {.name = "", .choices = {THEME->GetMetric("OptionNames", "Exit")}};
    m_Rows.push_back(std::make_unique<OptionRow>(exit, OptionRow::ROW_EXIT));
}

void ScreenOptions::SettleSelections(PlayerNumber pn)
{
    for (int i = 0; i < GetNumRows(); ++i)
    {
        OptionRow& row = *m_Rows[i];
        if (row.GetSelectedChoices(pn).empty())
        {
            // Nothing chosen is a valid state for a multi-select row, so it is left alone, focus
            // included.
            if (row.IsMultiSelect())
                continue;
            LOG->Warn("Options menu \"%s\" row %i has no selection", m_sName.c_str(), i);
            // The clamp is for short rows: if the first real choice is 1, a row with a single
            // choice gets min(1, 0) = 0.
            row.SelectOnly(pn, std::min(GetFirstRealChoice(), row.GetNumChoices() - 1));
            row.ShareSelection(pn);
        }
        // Outside the toggle modes the focus is also the selection of a single-select row, so it
        // has to start on the selected choice.
        if (!IsToggleMode())
            row.SetFocus(pn, row.GetFirstSelectedChoice(pn));
    }
}

void ScreenOptions::AddGraphic(AutoActor& actor, const CStdStr& sPath, const CStdStr& sName)
{
    actor.Load(sPath);
    ActorUtil::SetXYAndOnCommand(*actor, GROUP, sName);
    m_framePage.AddChild(actor);
}

void ScreenOptions::AddCursors()
{
    // Two passes, so that both line highlights come before both cursors among the page's children.
    for (PlayerNumber pn : HumanPlayers())
    {
        Sprite& highlight = m_sprLineHighlight[pn];
        highlight.Load(THEME->GetPathG(GROUP, "line highlight"));
        highlight.SetName("LineHighlight");
        highlight.SetX(CENTER_X);
        m_framePage.AddChild(&highlight);
        ActorUtil::OnCommand(highlight, GROUP);
    }
    for (PlayerNumber pn : HumanPlayers())
    {
        m_Cursor[pn].Load(pn, false);
        m_framePage.AddChild(&m_Cursor[pn]);
    }
}

void ScreenOptions::AddRows()
{
    const bool bCapitalize = THEME->GetMetricB(m_sName, "CapitalizeAllOptionNames");
    for (int i = 0; i < GetNumRows(); ++i)
    {
        m_Rows[i]->Load(GetRowTitle(i), bCapitalize);
        m_framePage.AddChild(m_Rows[i].get());
        // A missing text is reported now, and not when a player comes to its row.
        GetRowExplanation(i);
    }
}

void ScreenOptions::AddExplanations()
{
    for (PlayerNumber pn : ALL_PLAYERS)
    {
        BitmapText& text = m_textExplanation[pn];
        text.LoadFromFont(THEME->GetPathF(GROUP, "explanation"));
        // When the players move together, both texts take the same place, and ShowExplanation
        // writes to player 1's alone.
        text.SetName(m_InputMode == INPUT_TOGETHER ? "ExplanationTogether" : ForPlayer("Explanation", pn));
        text.SetZoom(THEME->GetMetricF(GROUP, "ExplanationZoom"));
        text.SetShadowLength(0);
        ActorUtil::SetXYFromMetrics(text, GROUP);
        m_framePage.AddChild(&text);
    }
}

void ScreenOptions::AddPlayerNames()
{
    if (!GAMESTATE->GetCurrentStyle())
        return;
    for (PlayerNumber pn : HumanPlayers())
    {
        BitmapText& text = m_textPlayerName[pn];
        text.LoadFromFont(THEME->GetPathF(GROUP, "player"));
        text.SetText(GAMESTATE->GetPlayerDisplayName(pn));
        ActorUtil::SetXYAndOnCommand(text, GROUP, ForPlayer("PlayerName", pn));
        m_framePage.AddChild(&text);
    }
}

void ScreenOptions::AddScrollIndicators()
{
    if (SHOW_SCROLL_BAR)
    {
        m_ScrollBar.SetName("DualScrollBar", "ScrollBar");
        m_ScrollBar.SetBarHeight(THEME->GetMetricF(GROUP, "ScrollBarHeight"));
        m_ScrollBar.SetBarTime(THEME->GetMetricF(GROUP, "ScrollBarTime"));
        m_ScrollBar.Load();
        for (PlayerNumber pn : ALL_PLAYERS)
            m_ScrollBar.EnablePlayer(pn, GAMESTATE->IsHumanPlayer(pn));
        ActorUtil::SetXYFromMetrics(m_ScrollBar, GROUP);
        m_framePage.AddChild(&m_ScrollBar);
    }

    AddGraphic(m_sprMore, THEME->GetPathG(GROUP, "more"), "More");
    // Starts out hidden; UpdateScrollIndicators runs "ShowMore" when the last row is scrolled out.
    ActorUtil::RunCommand(*m_sprMore, GROUP, "HideMore");
}

void ScreenOptions::AddDisqualifyMarksAndFrame()
{
    for (PlayerNumber pn : ALL_PLAYERS)
    {
        AddGraphic(m_sprDisqualify[pn], THEME->GetPathG(GROUP, "disqualify"), ForPlayer("Disqualify", pn));
        m_sprDisqualify[pn]->SetHidden(true);
    }

    m_sprFrame.Load(THEME->GetPathG(GROUP, "frame"));
    m_sprFrame->SetXY(CENTER_X, CENTER_Y);
    m_framePage.AddChild(m_sprFrame);
}

// Gives EXIT_ROW in place of the index on the Exit row, so a caller needn't know how many rows
// there are.
int ScreenOptions::GetCurrentRow(PlayerNumber pn) const
{
    return GetRowUnderCursor(pn).IsExit() ? EXIT_ROW : m_iCurrentRow[pn];
}

bool ScreenOptions::AreAllOnExit() const
{
    return std::ranges::all_of(HumanPlayers(), [this](PlayerNumber pn) { return GetRowUnderCursor(pn).IsExit(); });
}

CStdStr ScreenOptions::GetRowTitle(int iRow) const
{
    if (m_Rows[iRow]->IsExit())
        return "";
    // A row named "Speed" takes its title from the metric "SpeedTitle" and its explanation from
    // "SpeedHelp".
    const CStdStr sKey = GetRowKey(m_Rows[iRow]->GetDef().name);
    const CStdStr sTitle = THEME->GetMetric("OptionTitles", sKey + "Title");
    return sKey.EqualsNoCase("speed") && SHOW_BPM_IN_SPEED_TITLE ? sTitle + DescribeTempo() : sTitle;
}

CStdStr ScreenOptions::GetRowExplanation(int iRow) const
{
    if (m_Rows[iRow]->IsExit())
        return "";
    return THEME->GetMetric("OptionExplanations", GetRowKey(m_Rows[iRow]->GetDef().name) + "Help");
}

void ScreenOptions::SetOptionIcon(PlayerNumber pn, int iRow, const CStdStr& sText)
{
    m_Rows[iRow]->SetIcon(pn, sText);
}

void ScreenOptions::OnChange(PlayerNumber pn)
{
    if (!GAMESTATE->IsHumanPlayer(pn))
        return;
    // The rows have to be laid out first: the scroll indicators ask whether the last row is
    // scrolled out, and MoveCursor takes its target from the geometry of the row.
    RefreshRows();
    UpdateScrollIndicators(pn);
    // One player's move can scroll the row that the other is on.
    for (PlayerNumber human : HumanPlayers())
        MoveCursor(human);
    UpdateExitCommands(pn);
    ShowExplanation(pn);
}

void ScreenOptions::LayoutRows()
{
    // An Exit row with a place of its own doesn't scroll. With 10 rows, 9 scroll, and a cursor on
    // Exit (9) is clamped to 8, which keeps the end of the list in view.
    const int iNumScrolling = GetNumRows() - (SEPARATE_EXIT_ROW ? 1 : 0);
    const auto GetCursor = [&](PlayerNumber pn) { return std::min(m_iCurrentRow[pn], iNumScrolling - 1); };
    // A second window is needed only when two players move independently. Otherwise the window
    // follows one cursor: player 1's, or player 2's when player 1 isn't playing.
    const bool bApart = m_InputMode == INPUT_PER_PLAYER && GAMESTATE->GetNumHumanPlayers() == NUM_PLAYERS;
    const RowWindows windows(iNumScrolling, NUM_SHOWN_ITEMS,
                             GetCursor(GAMESTATE->IsHumanPlayer(PLAYER_1) ? PLAYER_1 : PLAYER_2),
                             bApart ? std::optional(GetCursor(PLAYER_2)) : std::nullopt);

    for (int i = 0; i < iNumScrolling; ++i)
        m_Rows[i]->SetPlace(ITEMS_START_Y + ITEMS_SPACING_Y * windows.GetPosition(i), !windows.IsShown(i));
    // The separate Exit row shares the visibility of the last scrolling row, so it doesn't show
    // while there are rows still to come before it.
    if (SEPARATE_EXIT_ROW)
        m_Rows.back()->SetPlace(SEPARATE_EXIT_ROW_Y, !windows.IsShown(iNumScrolling - 1));
}

void ScreenOptions::RefreshRows()
{
    LayoutRows();
    RefreshIcons();
    for (int i = 0; i < GetNumRows(); ++i)
        m_Rows[i]->Refresh(
            std::ranges::any_of(HumanPlayers(), [&](PlayerNumber pn) { return m_iCurrentRow[pn] == i; }));
    // all_of is true for an empty range, so without the first test Exit would pulse with no
    // players in.
    m_Rows.back()->SetPulsing(!HumanPlayers().empty() && AreAllOnExit());
}

void ScreenOptions::MoveCursor(PlayerNumber pn)
{
    const OptionRow& row = GetRowUnderCursor(pn);
    const OptionRow::ChoiceGeometry geometry = row.GetChoiceGeometry(pn, row.GetFocus(pn));

    OptionsCursor& cursor = m_Cursor[pn];
    // Drops a move still under way, so quick presses don't queue up and leave the cursor trailing
    // behind.
    cursor.StopTweening();
    cursor.BeginTweening(CURSOR_SECONDS);
    cursor.TweenBarWidth(geometry.iWidth);
    cursor.SetXY(geometry.fX, geometry.fY);

    Sprite& highlight = m_sprLineHighlight[pn];
    ActorUtil::RunCommand(highlight, GROUP, "Change");
    if (row.IsExit())
        ActorUtil::RunCommand(highlight, GROUP, "ChangeToExit");
    // Set after the commands, so that it becomes the target of a tween they may have begun.
    highlight.SetY(geometry.fY);
}

void ScreenOptions::UpdateScrollIndicators(PlayerNumber pn)
{
    // The fourth of 10 rows gives 3 / 9, a third of the way down. The lower bound of 1 avoids
    // dividing by 0 when Exit is the only row.
    if (SHOW_SCROLL_BAR)
        m_ScrollBar.SetPercentage(pn, static_cast<float>(m_iCurrentRow[pn]) / std::max(GetNumRows() - 1, 1));

    const bool bMore = m_Rows.back()->IsScrolledOut();
    // The exchange stores the new state and returns the old one, so the command runs when the
    // state flips and not on every move.
    if (std::exchange(m_bMoreShown, bMore) != bMore)
        ActorUtil::RunCommand(*m_sprMore, GROUP, bMore ? "ShowMore" : "HideMore");
}

// A lone player stands for both, so that a theme's exit graphic of two halves lights up whole.
void ScreenOptions::UpdateExitCommands(PlayerNumber pn)
{
    const bool bOnExit = GetRowUnderCursor(pn).IsExit();
    for (PlayerNumber side : ALL_PLAYERS)
    {
        // With two players each lights their own half; a lone player's change runs through both
        // sides.
        if (side != pn && GAMESTATE->GetNumHumanPlayers() != 1)
            continue;
        if (std::exchange(m_bWasOnExit[side], bOnExit) != bOnExit)
            ActorUtil::RunCommand(*m_sprMore, GROUP, ForPlayer(bOnExit ? "ExitSelected" : "ExitUnselected", side));
    }
}

void ScreenOptions::ShowExplanation(PlayerNumber pn)
{
    BitmapText& text = m_textExplanation[m_InputMode == INPUT_TOGETHER ? PLAYER_1 : pn];
    const CStdStr sExplanation = GetRowExplanation(m_iCurrentRow[pn]);
    // Changing a value leaves the text as it is, and returning here keeps its entrance from
    // playing again. When both players move together, the second call also ends here.
    if (text.GetText() == sExplanation)
        return;
    text.FinishTweening();
    ActorUtil::OnCommand(text, GROUP);
    text.SetText(sExplanation);
}

void ScreenOptions::Input(const ScreenInput& input)
{
    // Only the two ways out block input, so a player can already move while the screen fades in.
    if (m_Out.IsTransitioning() || m_Back.IsTransitioning())
        return;
    if (input.type == IET_RELEASE)
        DelayRepeatsAfterRelease(input.MenuI);
    Screen::Input(input);
}

void ScreenOptions::HandleScreenMessage(ScreenMessage message)
{
    switch (message)
    {
    // A timer that runs out takes the same path as Exit, whatever row the players are on.
    case MSG_MenuTimer: PostScreenMessage(MSG_BeginFadingOut); break;
    case MSG_BeginFadingOut:
        // A second request while a transition runs, such as the timer going off after Exit, is
        // dropped.
        if (IsTransitioning())
            break;
        StartTransitioning(MSG_GoToNextScreen);
        SCREENMAN->PlayStartSound();
        m_framePage.RunCommands(THEME->GetMetric(GROUP, "FrameOffCommand"));
        break;
    case MSG_GoToNextScreen:
        // The options are exported once the fade has ended. Going back to the previous screen
        // doesn't export them here.
        ExportOptions();
        GoToNextScreen();
        break;
    case MSG_GoToPrevScreen: GoToPrevScreen(); break;
    case MSG_GainFocus:
        // The rate is set on the shared INPUTFILTER, so losing the focus has to undo it for the
        // next screen.
        INPUTFILTER->SetRepeatRate(REPEAT_DELAY_SECONDS, REPEATS_PER_SECOND, REPEAT_DELAY_SECONDS, REPEATS_PER_SECOND);
        break;
    case MSG_LoseFocus: INPUTFILTER->ResetRepeatRate(); break;
    }
}

void ScreenOptions::MenuUp(PlayerNumber pn, InputEventType type)
{
    MoveRow(pn, -1, type != IET_FIRST_PRESS);
}

void ScreenOptions::MenuDown(PlayerNumber pn, InputEventType type)
{
    MoveRow(pn, +1, type != IET_FIRST_PRESS);
}

void ScreenOptions::MenuLeft(PlayerNumber pn, InputEventType type)
{
    ChangeValue(pn, -1, type != IET_FIRST_PRESS);
}

void ScreenOptions::MenuRight(PlayerNumber pn, InputEventType type)
{
    ChangeValue(pn, +1, type != IET_FIRST_PRESS);
}

void ScreenOptions::MenuBack(PlayerNumber)
{
    Back(MSG_GoToPrevScreen);
}

// The tests go from special to general: the Left and Right chord, then Exit, then a focus ahead of
// the real choices, which just moves down, then toggling, and last the plain row.
void ScreenOptions::MenuStart(PlayerNumber pn, InputEventType type)
{
    const bool bRepeat = type != IET_FIRST_PRESS;
    // Set by the first press and kept. A Start held down since the previous screen sends repeats
    // without a first press here, and those are ignored.
    m_bStartPressedHere[pn] |= !bRepeat;
    if (type == IET_RELEASE || !m_bStartPressedHere[pn])
        return;

    const OptionRow& row = GetRowUnderCursor(pn);
    // With Left and Right held, Start steps back up a row in the arcade modes, where Start alone
    // on a plain row moves down or returns to the first choice.
    if ((m_Navigation == NAV_ARCADE || m_Navigation == NAV_TOGGLE_ARCADE) && IsHoldingLeftAndRight(pn))
        MoveRow(pn, -1, bRepeat);
    else if (row.IsExit())
    {
        // The first player to reach Exit has to wait until the others are there too.
        if (AreAllOnExit())
            RequestExit(bRepeat);
    }
    else if (row.GetFocus(pn) < GetFirstRealChoice())
        MenuDown(pn, type);
    else if (row.IsMultiSelect())
    {
        ToggleFocusedChoice(pn);
        // Brings the focus back to choice 0: from 3, a change of -3.
        if (m_Navigation == NAV_TOGGLE_ARCADE)
            ChangeValue(pn, -row.GetFocus(pn), bRepeat);
    }
    else
        StartOnRow(pn, bRepeat);
}

void ScreenOptions::StartOnRow(PlayerNumber pn, bool bRepeat)
{
    OptionRow& row = GetRowUnderCursor(pn);
    switch (m_Navigation)
    {
    case NAV_ARCADE: return MoveRow(pn, +1, bRepeat);
    case NAV_QN: return RequestExit(bRepeat);
    // Jumps straight to Exit: from row 3 of 10, 10 - 1 - 3 = 6 steps lead to row 9.
    case NAV_FIVE_BUTTON: return MoveRow(pn, GetNumRows() - 1 - m_iCurrentRow[pn], bRepeat);
    case NAV_TOGGLE_ARCADE:
    case NAV_TOGGLE_FIVE_BUTTON:
        row.SelectOnly(pn, row.GetFocus(pn));
        row.ShareSelection(pn);
        // In the arcade variant the focus returns to choice 0. The other passes 0, which moves
        // nothing but still redraws and plays the change sound.
        return ChangeValue(pn, m_Navigation == NAV_TOGGLE_ARCADE ? -row.GetFocus(pn) : 0, bRepeat);
    }
}

void ScreenOptions::ToggleFocusedChoice(PlayerNumber pn)
{
    OptionRow& row = GetRowUnderCursor(pn);
    const bool bSelect = !row.IsSelected(pn, row.GetFocus(pn));
    row.SetSelected(pn, row.GetFocus(pn), bSelect);
    row.ShareSelection(pn);
    (bSelect ? m_pSounds->toggleOn : m_pSounds->toggleOff).Play();
    // No cursor has moved, so redrawing the rows is enough and OnChange isn't needed.
    RefreshRows();
}

void ScreenOptions::RequestExit(bool bRepeat)
{
    // A held Start that has just moved onto Exit must not leave the screen as well; that takes a
    // new press.
    if (!bRepeat && !IsTransitioning())
        PostScreenMessage(MSG_BeginFadingOut);
}

void ScreenOptions::MoveRow(PlayerNumber pn, int iDirection, bool bRepeat)
{
    // In this mode a row is left with its focus back on choice 0.
    if (m_Navigation == NAV_TOGGLE_ARCADE)
        GetRowUnderCursor(pn).SetFocus(pn, 0);
    LOG->Trace("move pn %i, dir %i, rep %i", pn, iDirection, bRepeat);

    bool bMoved = false;
    for (PlayerNumber mover : ALL_PLAYERS)
    {
        if (mover != pn && m_InputMode != INPUT_TOGETHER)
            continue;
        int iRow = m_iCurrentRow[mover] + iDirection;
        // A held button stops at either end, while a new press wraps: from row 9 of 10, down gives
        // 10, which becomes 0.
        if (bRepeat && (iRow < 0 || iRow >= GetNumRows()))
            continue;
        WrapInt(iRow, GetNumRows());

        OptionRow& row = *m_Rows[iRow];
        // The focus keeps its column from row to row, cut to the length of the new one: from
        // choice 4 into a row of 3 it lands on 2. Long rows keep their own focus. This has to run
        // before m_iCurrentRow changes, since GetRowUnderCursor must still give the old row.
        if (IsToggleMode() && !row.IsLong())
            row.SetFocus(mover, std::min(GetRowUnderCursor(mover).GetFocus(mover), row.GetNumChoices() - 1));
        m_iCurrentRow[mover] = iRow;
        OnChange(mover);
        bMoved = true;
    }
    // One sound for the whole move, even when both players have moved.
    if (bMoved)
        (iDirection < 0 ? m_pSounds->prev : m_pSounds->next).Play();
}

void ScreenOptions::ChangeValue(PlayerNumber pn, int iDelta, bool bRepeat)
{
    OptionRow& row = GetRowUnderCursor(pn);
    // Here Left and Right also travel between rows that offer nothing to change. Exit has one
    // choice, so it is among them.
    if (m_Navigation == NAV_QN && row.GetNumChoices() <= 1)
        return MoveRow(pn, iDelta, bRepeat);
    // Values don't change on a held button, so each step takes a press of its own.
    if (bRepeat || row.IsExit())
        return;

    // Choices wrap: from the last of 3, 2 + 1 = 3 becomes 0.
    int iFocus = row.GetFocus(pn) + iDelta;
    WrapInt(iFocus, row.GetNumChoices());
    row.SetFocus(pn, iFocus);
    // On a shared row the other player's focus follows. In the toggle modes a focus is just a
    // position, so it stays separate unless the players move together.
    if (row.IsShared() && (!IsToggleMode() || m_InputMode == INPUT_TOGETHER))
        row.SetFocus(OpponentOf(pn), iFocus);
    // Without toggling, focusing a choice selects it. In the toggle modes the selection waits for
    // Start, and multi-select rows wait for it in all modes.
    if (!IsToggleMode() && !row.IsMultiSelect())
    {
        row.SelectOnly(pn, iFocus);
        row.ShareSelection(pn);
    }

    OnChange(pn);
    if (m_Navigation != NAV_QN)
        m_pSounds->change.Play();
}
