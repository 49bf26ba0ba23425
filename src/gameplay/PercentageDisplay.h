#pragma once

#include "actor/ActorFrame.h"
#include "actor/BitmapText.h"
#include "rules/PlayerNumber.h"

#include <optional>

struct StageStats;

// A side's dance points, as a percentage or, with the preference DancePointsForOni, as a count.
// Name it before loading it: the name is the group of its metrics and fonts.
class PercentageDisplay : public ActorFrame
{
public:
    // The statistics must outlive the display.
    void Load(PlayerNumber pn, const StageStats* pSource, bool bAutoRefresh);
    // Does nothing while the dance points stay the same.
    void Refresh();
    void TweenOffScreen();

    void Update(float fDeltaTime) override;

private:
    void AddText(BitmapText& text, const char* szName, const char* szFont);
    void ShowPercent(float fPercent);

    PlayerNumber m_PlayerNumber = PLAYER_1;
    const StageStats* m_pSource = nullptr;
    bool m_bAutoRefresh = false;
    std::optional<int> m_iLastDancePoints;

    bool m_bShowPoints = false;
    bool m_bUseRemainder = false;
    int m_iFieldWidth = 0;
    int m_iDecimalPlaces = 0;

    BitmapText m_textPercent;
    BitmapText m_textPercentRemainder;
};
