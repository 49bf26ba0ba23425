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
    // The placeholder of a record that waits for its name, or empty.
    const CStdStr& GetFillInMarker() const { return m_sFillInMarker; }
    void ShowName(const CStdStr& sName) { m_textName.SetText(sName); }

private:
    void AddText(BitmapText& text, const CStdStr& sName, const CStdStr& sText);

    CStdStr m_sFillInMarker;
    BitmapText m_textRank;
    BitmapText m_textName;
    BitmapText m_textScore;
};

// A ranking list on a drum, with a row for every place that the machine keeps. It holds no reference to the list.
// A record that waits for its name shows none until it is given the name being typed; its placeholder never shows.
class HighScoreWheel : public ActorScroller
{
public:
    static constexpr int NO_FOCUS = -1;

    void Load(const HighScoreList& list, int iIndexToFocus);
    // In every row that holds the placeholder.
    void ShowFillInName(const CStdStr& sMarker, const CStdStr& sName);
    // Rolls in from beyond the last row.
    void Scroll();

private:
    int m_iIndexToFocus = NO_FOCUS;
};
