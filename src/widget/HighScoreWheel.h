#pragma once

#include "actor/ActorScroller.h"
#include "actor/BitmapText.h"

struct HighScore;
struct HighScoreList;

// One place of a ranking list: its number, the name and the score.
class HighScoreWheelItem : public ActorFrame
{
public:
    // Once only. Places count from 0.
    void Load(int iPlace, const HighScore& hs);
    void LoadBlank(int iPlace);
    void ShowFocus();

private:
    void AddText(BitmapText& text, const CStdStr& sName, const CStdStr& sText);

    BitmapText m_textRank;
    BitmapText m_textName;
    BitmapText m_textScore;
};

// A ranking list on a drum, with a row for every place that the machine keeps. It holds no reference to the list.
class HighScoreWheel : public ActorScroller
{
public:
    static constexpr int NO_FOCUS = -1;

    void Load(const HighScoreList& list, int iIndexToFocus);
    // Rolls in from beyond the last row.
    void Scroll();

private:
    int m_iIndexToFocus = NO_FOCUS;
};
