#pragma once

#include "actor/Quad.h"
#include "network/NetworkSyncManager.h"
#include "screen/stage/ScreenEvaluation.h"

// The results of a stage with the ranking of everyone who played it. The ranking comes when the last of them has
// finished; from then on any line of it can be shown in place of the local result, on one side of the screen. Without
// the server it never comes, and the help says so.
class ScreenNetEvaluation : public ScreenEvaluation
{
public:
    explicit ScreenNetEvaluation(const CStdStr& sName);

    void Update(float fDeltaTime) override;
    void HandleScreenMessage(ScreenMessage message) override;
    void TweenOffScreen() override;

    void MenuUp(PlayerNumber, InputEventType) override { Browse(-1); }
    void MenuDown(PlayerNumber, InputEventType) override { Browse(+1); }
    void MenuLeft(PlayerNumber, InputEventType) override { Browse(-1); }
    void MenuRight(PlayerNumber, InputEventType) override { Browse(+1); }

private:
    void AddUserList();
    void ShowRanking();
    void Browse(int iDirection);
    void ShowResult(const NetPlayerResult& result);
    // The server's results leave out what the local result has beyond them, so that goes once another is shown.
    void HideLocalOnlyElements();

    const PlayerNumber m_Side; // shows the browsed result; the list stands on the other
    const int m_iNumUsers;
    int m_iNumRanked = 0; // 0 until the results arrive; users who sat the song out are not ranked
    int m_iSelectedUser = 0;
    bool m_bServerGone = false;
    Quad m_rectUsers;
    std::array<BitmapText, NetworkSyncManager::MAX_RESULTS> m_textUsers;
    std::array<BitmapText, NetworkSyncManager::MAX_RESULTS> m_textUserScores; // beside the names, once ranked
};
