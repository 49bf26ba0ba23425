/*
 * Keeps m_Rows, the model of what to list, apart from m_Lines, a fixed pool of actors matched to
 * it by index. A change of song rebuilds the rows; then UpdatePositions picks the visible window
 * and gives each row its y and hidden flag, and PositionItems moves the actors and cursors to
 * match. PositionItems reads what UpdatePositions wrote, so that order must stay. Hide and Show
 * flip m_bShown, which PositionItems turns into alpha, so the rows stay built while out of sight.
 */
#include "widget/DifficultyList.h"

#include "actor/ActorUtil.h"
#include "core/StringUtil.h"
#include "rules/GameState.h"
#include "rules/Style.h"
#include "song/Song.h"
#include "song/SongManager.h"
#include "song/Steps.h"
#include "song/StepsUtil.h"
#include "theme/ThemeManager.h"

#include <algorithm>

namespace
{
constexpr float ENTRANCE_DELAY_SECONDS = 0.5f;
constexpr float ABSENT_ALPHA = 0.3f;

// The visible rows: two runs, each from its start up to but not including its end.
struct Window
{
    int iFirstStart, iFirstEnd, iSecondStart, iSecondEnd;

    int GetNumRows() const { return (iFirstEnd - iFirstStart) + (iSecondEnd - iSecondStart); }
};

// The second run is empty and starts where the first ends, so FitToRows can treat one run and two
// alike. Choice 7 with 5 shown gives rows 5 to 9; near the top the start stops at 0.
Window CenterOnChoice(int iChoice, int iNumShown)
{
    const int iStart = std::max(iChoice - iNumShown / 2, 0);
    const int iEnd = iStart + iNumShown;
    return {iStart, iEnd, iEnd, iEnd};
}

// The second run can't start before the first ends, so no row is in both. Choices 2 and 10 with 8
// shown give rows 0 to 3 and 8 to 11. An odd count leaves one row over for FitToRows to hand out.
Window SplitBetweenChoices(int iUpperChoice, int iLowerChoice, int iNumShown)
{
    const int iHalf = iNumShown / 2;
    const Window first = CenterOnChoice(iUpperChoice, iHalf);
    const int iSecondStart = std::max(iLowerChoice - iHalf / 2, first.iFirstEnd);
    return {first.iFirstStart, first.iFirstEnd, iSecondStart, iSecondStart + iHalf};
}

// Cuts off what lies past the last row, and takes in other rows for it.
void FitToRows(Window& window, int iNumRows, int iNumShown)
{
    window.iFirstEnd = std::min(window.iFirstEnd, iNumRows);
    window.iSecondEnd = std::min(window.iSecondEnd, iNumRows);
    // A second start past the last row makes its run count as negative, which the first branch
    // works off. For choice 9 of 10 rows with 5 shown, the first run is cut to rows 7 to 9, the
    // second start drops from 12 to 10, and the first start then climbs to 5. The last branch runs
    // only when the window starts at 0 with no gap, so it can't pass the last row.
    while (window.GetNumRows() < std::min(iNumRows, iNumShown))
    {
        if (window.iSecondStart > window.iFirstEnd)
            --window.iSecondStart;
        else if (window.iFirstStart > 0)
            --window.iFirstStart;
        else
            ++window.iSecondEnd;
    }
}
} // namespace

void DifficultyList::Line::RunOnParts(const CStdStr& sCommands)
{
    m_Description.RunCommands(sCommands);
    m_Meter.RunCommandsOnChildren(sCommands);
    m_Number.RunCommands(sCommands);
}

void DifficultyList::Load()
{
    for (PlayerNumber pn : HumanPlayers())
    {
        const CStdStr sName = FormatString("CursorP%i", pn + 1);
        m_Cursors[pn].Load(THEME->GetPathG(FormatString("%s cursor p%i", m_sName.c_str(), pn + 1)));
        m_Cursors[pn]->SetName(sName);
        m_CursorFrames[pn].SetName(sName);
        m_CursorFrames[pn].AddChild(m_Cursors[pn].Get());
        AddChild(&m_CursorFrames[pn]);
    }
    RunOnCursors("On");

    for (Line& line : m_Lines)
    {
        // DifficultyMeter::Load takes its metrics group from the name, so the name is set first.
        line.m_Meter.SetName("DifficultySummaryRow");
        line.m_Meter.Load();
        line.m_Description.SetName("Description");
        line.m_Description.LoadFromFont(THEME->GetPathF(m_sName, "description"));
        line.m_Number.SetName("Number");
        line.m_Number.LoadFromFont(THEME->GetPathF(m_sName, "number"));
        for (Actor* pActor : std::initializer_list<Actor*>{&line.m_Meter, &line.m_Description, &line.m_Number})
        {
            AddChild(pActor);
            ActorUtil::OnCommand(*pActor, m_sName);
        }
    }

    UpdatePositions();
    PositionItems();
}

void DifficultyList::SetFromGameState()
{
    // m_pCurSong starts out null, just as when there is no song, so m_bRowsBuilt is what lets a
    // first call without a song build the placeholder rows.
    const bool bSongChanged = !m_bRowsBuilt || GAMESTATE->m_pCurSong != m_pCurSong;
    if (bSongChanged)
        RebuildRows();

    UpdatePositions();
    PositionItems();

    // Another song's rows have nothing to slide from.
    if (bSongChanged)
    {
        for (Line& line : m_Lines)
        {
            line.m_Meter.FinishTweening();
            line.m_Description.FinishTweening();
            line.m_Number.FinishTweening();
        }
    }
}

void DifficultyList::RebuildRows()
{
    m_pCurSong = GAMESTATE->m_pCurSong;
    m_bRowsBuilt = true;
    // Only lines that had a row are wiped, so this must run before m_Rows is cleared.
    for (size_t i = 0; i < m_Rows.size(); ++i)
    {
        m_Lines[i].m_Meter.Unset();
        m_Lines[i].m_Description.SetText("");
        m_Lines[i].m_Number.SetText("");
    }
    m_Rows.clear();

    if (m_pCurSong)
        AddChartRows();
    else
        AddPlaceholderRows();
}

void DifficultyList::AddChartRows()
{
    std::vector<Steps*> vpSteps;
    m_pCurSong->GetSteps(vpSteps, GAMESTATE->GetCurrentStyle()->m_StepsType);
    // A song with no charts for this style leaves the list empty, without gaps.
    if (vpSteps.empty())
        return;

    // The charts, and a gap in its place for each of the theme's difficulties that the song lacks.
    std::vector<std::pair<Difficulty, const Steps*>> entries;
    for (const Steps* pSteps : vpSteps)
        entries.emplace_back(pSteps->GetDifficulty(), pSteps);
    for (Difficulty dc : GetDifficultiesToShow())
    {
        // Gaps already added are searched too, so a difficulty that the theme names twice gets
        // only one.
        if (std::ranges::find(entries, dc, &std::pair<Difficulty, const Steps*>::first) == entries.end())
            entries.emplace_back(dc, nullptr);
    }
    // Stable, so charts of equal difficulty keep the order that GetSteps gave them. What m_Lines
    // can't hold is cut from the end.
    std::ranges::stable_sort(entries, {}, &std::pair<Difficulty, const Steps*>::first);
    entries.resize(std::min(entries.size(), m_Lines.size()));

    const float fMaxWidth = THEME->GetMetricF(m_sName, "DescriptionMaxWidth");
    for (const auto& [dc, pSteps] : entries)
    {
        // AddRow appends to m_Rows, so until it is called the size is the index of the line to
        // fill.
        Line& line = m_Lines[m_Rows.size()];
        line.m_Description.SetMaxWidth(fMaxWidth);
        if (!pSteps)
        {
            line.m_Meter.SetFromMeterAndDifficulty(0, dc);
            AddRow(nullptr, dc, GetDifficultyString(dc), "", true);
            continue;
        }
        line.m_Meter.SetFromSteps(pSteps);
        AddRow(pSteps, dc, dc == DIFFICULTY_EDIT ? "INSANE" : GetDifficultyString(dc),
               FormatString("%d", pSteps->GetMeter()));
    }
}

void DifficultyList::AddPlaceholderRows()
{
    for (Difficulty dc : GetDifficultiesToShow())
    {
        if (m_Rows.size() == m_Lines.size())
            break;
        // Nothing is known of a chart yet, so no bar is lit beside the "?".
        m_Lines[m_Rows.size()].m_Meter.SetFromMeterAndDifficulty(0, dc);
        AddRow(nullptr, dc, GetDifficultyString(dc), "?");
    }
}

std::vector<Difficulty> DifficultyList::GetDifficultiesToShow() const
{
    std::vector<Difficulty> difficulties;
    for (const CStdStr& sName : SplitString(THEME->GetMetric("Common", "DifficultiesToShow"), ","))
    {
        if (const Difficulty dc = StringToDifficulty(sName); dc != DIFFICULTY_INVALID)
            difficulties.push_back(dc);
    }
    return difficulties;
}

void DifficultyList::AddRow(const Steps* pSteps, Difficulty dc, const CStdStr& sDescription, const CStdStr& sNumber,
                            bool bAbsent)
{
    const CoreColor color = SONGMAN->GetDifficultyColor(dc);
    Line& line = m_Lines[m_Rows.size()];
    line.m_Description.SetText(sDescription);
    line.m_Description.SetDiffuseColor(color);
    line.m_Number.SetZoomX(1);
    line.m_Number.SetDiffuseColor(color);
    line.m_Number.SetText(sNumber);
    m_Rows.push_back({.m_pSteps = pSteps, .m_Difficulty = dc, .m_bAbsent = bAbsent});
}

CStdStr DifficultyList::GetDifficultyString(Difficulty dc) const
{
    const CStdStr sName = DifficultyToThemedString(dc);
    return THEME->GetMetricB(m_sName, "CapitalizeDifficultyNames") ? ToUpperCopy(sName) : sName;
}

int DifficultyList::GetCurrentRowIndex(PlayerNumber pn) const
{
    // A chosen chart is looked up by pointer; without one, the first row of the preferred
    // difficulty serves. No match gives 0, even with no rows at all, so check for an empty list
    // before indexing.
    const Steps* pSteps = GAMESTATE->m_pCurSteps[pn];
    const auto it = pSteps ? std::ranges::find(m_Rows, pSteps, &Row::m_pSteps)
                           : std::ranges::find(m_Rows, GAMESTATE->m_ChosenDifficulty[pn], &Row::m_Difficulty);
    return it == m_Rows.end() ? 0 : static_cast<int>(it - m_Rows.begin());
}

void DifficultyList::UpdatePositions()
{
    const int iNumRows = static_cast<int>(m_Rows.size());
    const int iNumShown = THEME->GetMetricI(m_sName, "NumShownItems");
    const float fSpacing = THEME->GetMetricF(m_sName, "ItemsSpacingY");

    const int iChoice1 = GetCurrentRowIndex(GAMESTATE->IsHumanPlayer(PLAYER_1) ? PLAYER_1 : PLAYER_2);
    const int iChoice2 = GetCurrentRowIndex(PLAYER_2);
    Window window = HumanPlayers().size() == NUM_PLAYERS
                        ? SplitBetweenChoices(std::min(iChoice1, iChoice2), std::max(iChoice1, iChoice2), iNumShown)
                        : CenterOnChoice(iChoice1, iNumShown);
    FitToRows(window, iNumRows, iNumShown);

    int iNextSlot = 0;
    // Only visible rows use up slots, so the second run follows the first without a hole. With a
    // spacing of 20, 8 shown and runs of rows 0 to 3 and 8 to 11, these take 0 to 60 and 80 to
    // 140, while rows 4 to 7 wait at 70 and later ones at 150.
    for (int i = 0; i < iNumRows; ++i)
    {
        const bool bAbove = i < window.iFirstStart;
        const bool bInGap = i >= window.iFirstEnd && i < window.iSecondStart;
        Row& row = m_Rows[i];
        row.m_bHidden = bAbove || bInGap || i >= window.iSecondEnd;

        // A hidden row waits half a step before the slot that follows it.
        const int iFollowingSlot = bAbove ? 0 : bInGap ? iNumShown / 2 : iNumShown;
        row.m_fY = fSpacing * (row.m_bHidden ? iFollowingSlot - 0.5f : iNextSlot++);
    }
}

void DifficultyList::PositionItems()
{
    const CStdStr sMoveCommand = THEME->GetMetric(m_sName, "MoveCommand");
    for (size_t i = 0; i < m_Lines.size(); ++i)
    {
        Line& line = m_Lines[i];
        const bool bUsed = i < m_Rows.size();
        const bool bSeen = m_bShown && bUsed && !m_Rows[i].m_bHidden;
        const float fAlpha = !bSeen ? 0 : m_Rows[i].m_bAbsent ? ABSENT_ALPHA : 1;
        // The number stands for the whole line, since all three actors get the same y and alpha
        // below. An unchanged line is skipped, so its move command doesn't run again. The command
        // comes before the new values so that a tween it begins carries them.
        if (bUsed && (line.m_Number.GetY() != m_Rows[i].m_fY || line.m_Number.GetDiffuse().a != fAlpha))
        {
            line.m_Meter.RunCommands(sMoveCommand);
            line.RunOnParts(sMoveCommand);
        }
        for (Actor* pActor : std::initializer_list<Actor*>{&line.m_Meter, &line.m_Description, &line.m_Number})
        {
            pActor->SetHidden(!bUsed);
            pActor->SetDiffuseAlpha(fAlpha);
            if (bUsed)
                pActor->SetY(m_Rows[i].m_fY);
        }
    }

    for (PlayerNumber pn : HumanPlayers())
    {
        if (!m_Cursors[pn])
            continue;
        ActorUtil::RunCommand(m_CursorFrames[pn], m_sName, "Change");
        m_CursorFrames[pn].SetY(m_Rows.empty() ? 0 : m_Rows[GetCurrentRowIndex(pn)].m_fY);
    }
}

void DifficultyList::HideRows()
{
    // An alpha of 0 makes each visible row differ from its target, so the next PositionItems runs
    // the move command on it. Without this, rows already in place would be skipped and have no
    // entrance.
    for (size_t i = 0; i < m_Rows.size(); ++i)
        m_Lines[i].RunOnParts("finishtweening;diffusealpha,0");
}

void DifficultyList::RunOnCursors(const CStdStr& sCommandName)
{
    for (AutoActor& cursor : m_Cursors)
        ActorUtil::RunCommandIfNotNull(cursor.Get(), m_sName, sCommandName);
}

void DifficultyList::TweenOnScreen()
{
    SetHibernate(ENTRANCE_DELAY_SECONDS);
    m_bShown = true;
    HideRows();
    PositionItems();
    RunOnCursors("TweenOn");
}

void DifficultyList::Hide()
{
    m_bShown = false;
    PositionItems();
    RunOnCursors("Hide");
}

void DifficultyList::Show()
{
    // PositionItems reads m_bShown, so it is set first. The song may have changed while the list
    // was hidden, so the rows are brought up to date before HideRows blanks them.
    m_bShown = true;
    SetFromGameState();
    HideRows();
    PositionItems();
    RunOnCursors("Show");
}
