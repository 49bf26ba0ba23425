/*
 * Adds a ranking list to the evaluation screen and lets the menu buttons walk through it.
 * MSG_NetResults makes ShowRanking fill the list from NSMAN->m_Results; after that Browse moves
 * the highlight and hands the chosen result to ShowResult, which overwrites the numbers on m_Side.
 * List line i and m_Results[i] belong together, so one index serves both. While m_iNumRanked is 0,
 * Browse does nothing.
 */
#include "screen/network/ScreenNetEvaluation.h"

#include "actor/ActorUtil.h"
#include "core/CoreLog.h"
#include "core/StringUtil.h"
#include "rules/GameState.h"
#include "screen/network/NetChatBox.h"
#include "theme/ThemeManager.h"

#include <algorithm>
#include <utility>

REGISTER_SCREEN(ScreenNetEvaluation);

namespace
{
// Grade numbers below this give a rainbow name, so 0 and 1 do.
constexpr int NUM_RAINBOW_GRADES = 2;
}

// The user count is fixed here and capped at MAX_RESULTS, the size of both text arrays, so that
// loops up to it stay within them.
ScreenNetEvaluation::ScreenNetEvaluation(const CStdStr& sName)
    : ScreenEvaluation(sName), m_Side(GAMESTATE->IsPlayerEnabled(PLAYER_2) ? PLAYER_2 : PLAYER_1),
      m_iNumUsers(std::min(NSMAN->m_iActiveUsers, NetworkSyncManager::MAX_RESULTS))
{
    AddUserList();
    SortByDrawOrder();
    // So that the host can't start the next song without us.
    NSMAN->ReportSelectionStatus(NET_SELECTION_ENTERED);
}

void ScreenNetEvaluation::AddUserList()
{
    // The list takes the side that m_Side leaves free. When player 1's side shows the results,
    // GetPlace("User", 'X') reads the metric User2X.
    const int iListSide = m_Side == PLAYER_1 ? 2 : 1;
    const auto GetPlace = [&](const char* szName, char cAxis)
    { return THEME->GetMetricF(m_sName, FormatString("%s%d%c", szName, iListSide, cAxis)); };

    m_rectUsers.SetName("UsersBG");
    ShapeQuad(m_rectUsers, m_sName, "UsersBG");
    ActorUtil::OnCommand(m_rectUsers, m_sName);
    m_rectUsers.SetXY(GetPlace("UsersBG", 'X'), GetPlace("UsersBG", 'Y'));
    AddChild(&m_rectUsers);

    for (int i = 0; i < m_iNumUsers; ++i)
    {
        for (const auto& [pText, szName] : {std::pair(&m_textUsers[i], "User"), {&m_textUserScores[i], "UserScore"}})
        {
            m_Layout.LoadFont(*pText, "names");
            pText->SetName(szName);
            pText->SetShadowLength(1);
            pText->SetXY(GetPlace(szName, 'X') + i * THEME->GetMetricF(m_sName, "UserDX"),
                         GetPlace(szName, 'Y') + i * THEME->GetMetricF(m_sName, "UserDY"));
            AddChild(pText);
        }
    }
}

void ScreenNetEvaluation::Update(float fDeltaTime)
{
    ScreenEvaluation::Update(fDeltaTime);
    // The exchange returns the old flag, so the help changes once and not on every update. It has
    // to stand last: evaluated while still connected, it would set the flag early and the message
    // would never appear.
    if (m_iNumRanked == 0 && !NSMAN->m_bConnected && !std::exchange(m_bServerGone, true))
        m_textHelp.SetTips(SplitString(THEME->GetMetric(m_sName, "ServerGoneHelpText"), "\n"));
}

void ScreenNetEvaluation::HandleScreenMessage(ScreenMessage message)
{
    if (message == MSG_NetResults)
        return ShowRanking();
    if (message == MSG_GoToNextScreen)
        NSMAN->ReportSelectionStatus(NET_SELECTION_LEFT);
    ScreenEvaluation::HandleScreenMessage(message);
}

void ScreenNetEvaluation::ShowRanking()
{
    // Limited by both counts: only m_iNumUsers lines were set up, and there may be fewer results
    // than that.
    m_iNumRanked = std::min(m_iNumUsers, NSMAN->m_iNumResults);
    for (int i = 0; i < m_iNumRanked; ++i)
    {
        const NetPlayerResult& result = NSMAN->m_Results[i];
        BitmapText& text = m_textUsers[i];
        // The command gives the width that a long name is shortened to.
        ActorUtil::OnCommand(text, m_sName);
        text.SetTextShortened(NSMAN->GetUserName(result.iPlayerID));
        text.SetRainbow(result.iGrade < NUM_RAINBOW_GRADES);
        m_textUserScores[i].SetText(FormatString("%d", result.iScore));
        ActorUtil::OnCommand(m_textUserScores[i], m_sName);
        LOG->Trace("Rank %d: %s with %d", i + 1, text.GetText().c_str(), result.iScore);
    }
    if (m_iNumRanked > 0)
        m_textHelp.SetTips(SplitString(THEME->GetMetric(m_sName, "RankedHelpText"), "\n"));
}

void ScreenNetEvaluation::Browse(int iDirection)
{
    // This also keeps the remainder below from dividing by zero.
    if (m_iNumRanked == 0)
        return;
    for (BitmapText* pText : {&m_textUsers[m_iSelectedUser], &m_textUserScores[m_iSelectedUser]})
        ActorUtil::RunCommand(*pText, m_sName, "DeSel");
    // Adding m_iNumRanked keeps a step up from the top in range: with 5 ranked, (0 - 1 + 5) % 5 is
    // 4, the last line.
    m_iSelectedUser = (m_iSelectedUser + iDirection + m_iNumRanked) % m_iNumRanked;
    for (BitmapText* pText : {&m_textUsers[m_iSelectedUser], &m_textUserScores[m_iSelectedUser]})
        ActorUtil::RunCommand(*pText, m_sName, "Sel");
    ShowResult(NSMAN->m_Results[m_iSelectedUser]);
}

void ScreenNetEvaluation::HideLocalOnlyElements()
{
    std::vector<CStdStr> asNames;
    // The metric lists names without a side, and the side's number is added here: X becomes XP1
    // when m_Side is PLAYER_1.
    for (const CStdStr& sElement : SplitString(THEME->GetMetric(m_sName, "LocalOnlyElements"), ","))
        asNames.push_back(sElement + FormatString("P%d", m_Side + 1));
    // The labels that these share with the other side are left without numbers when nobody plays there.
    if (GAMESTATE->GetNumPlayersEnabled() == 1)
        SplitString(THEME->GetMetric(m_sName, "LocalOnlyLabels"), ",", asNames);
    for (Actor* pActor : GetChildren())
        if (std::ranges::find(asNames, pActor->GetName()) != asNames.end())
            pActor->SetHidden(true);
}

void ScreenNetEvaluation::ShowResult(const NetPlayerResult& result)
{
    HideLocalOnlyElements();
    // A grade display without a texture is passed over, as are the options further down when their
    // text has no font.
    if (GradeDisplay& grade = m_Grades[m_Side]; grade.GetTexture())
    {
        grade.SetGrade(m_Side, static_cast<Grade>(result.iGrade));
        grade.Spin();
        grade.SettleImmediately();
    }
    SetScoreNumber(m_Side, result.iScore);
    m_DifficultyIcon[m_Side].SetFromDifficulty(m_Side, static_cast<Difficulty>(result.iDifficulty));
    // The judge lines index iCounts directly, up to and including JUDGE_MAX_COMBO, so the array
    // has to follow the order of the enum.
    for (int iLine = JUDGE_MARVELOUS; iLine <= JUDGE_MAX_COMBO; ++iLine)
        SetJudgeNumber(static_cast<JudgeLine>(iLine), m_Side, result.iCounts[iLine]);
    if (BitmapText& options = m_textPlayerOptions[m_Side]; options.GetFont())
        options.SetText(result.sOptions);
}

void ScreenNetEvaluation::TweenOffScreen()
{
    // Goes up to m_iNumUsers and not m_iNumRanked, since AddUserList added that many lines whether
    // or not results came.
    for (int i = 0; i < m_iNumUsers; ++i)
    {
        ActorUtil::OffCommand(m_textUsers[i], m_sName);
        ActorUtil::OffCommand(m_textUserScores[i], m_sName);
    }
    ActorUtil::OffCommand(m_rectUsers, m_sName);
    ScreenEvaluation::TweenOffScreen();
}
