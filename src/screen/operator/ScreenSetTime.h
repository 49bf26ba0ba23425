/*
 * Up and down step through the parts of a date and time, left and right change the chosen part by
 * one step, and Back starts the transition to the previous screen. Each of these handlers only
 * passes a step of -1 or +1 on, so the rules for moving and changing belong in ChangeSelection and
 * ChangeValue.
 */
#pragma once

#include "actor/BitmapText.h"
#include "screen/operator/ScreenOperatorPage.h"

#include <array>
#include <ctime>

enum SetTimeSelection : int
{
    // Counting starts at 0, so NUM_SET_TIME_SELECTIONS is 6 and sizes both text arrays; a new row
    // must go before it.
    SET_TIME_YEAR,
    SET_TIME_MONTH,
    SET_TIME_DAY,
    SET_TIME_HOUR,
    SET_TIME_MINUTE,
    SET_TIME_SECOND,
    NUM_SET_TIME_SELECTIONS
};

// Sets the machine's clock. Changes are kept as a difference from the running clock, which is written only by Start
// on the last row.
class ScreenSetTime : public ScreenOperatorPage
{
public:
    explicit ScreenSetTime(const CStdStr& sName);

    void Update(float fDeltaTime) override;
    void Input(const ScreenInput& input) override;
    void MenuUp(PlayerNumber) override { ChangeSelection(-1); }
    void MenuDown(PlayerNumber) override { ChangeSelection(+1); }
    void MenuLeft(PlayerNumber) override { ChangeValue(-1); }
    void MenuRight(PlayerNumber) override { ChangeValue(+1); }
    void MenuStart(PlayerNumber pn) override;
    void MenuBack(PlayerNumber) override { StartTransitioning(MSG_GoToPrevScreen); }

private:
    void ChangeSelection(int iDelta);
    void ChangeValue(int iDelta);
    void SetClock();
    std::tm GetShownTime() const;

    SetTimeSelection m_Selection = SET_TIME_YEAR;
    std::time_t m_TimeOffset = 0;
    std::array<BitmapText, NUM_SET_TIME_SELECTIONS> m_textTitle;
    std::array<BitmapText, NUM_SET_TIME_SELECTIONS> m_textValue;
};
