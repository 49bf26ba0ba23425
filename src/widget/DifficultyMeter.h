#pragma once

#include "actor/ActorFrame.h"
#include "actor/AutoActor.h"
#include "actor/BitmapText.h"
#include "rules/Difficulty.h"
#include "rules/PlayerNumber.h"

class Steps;
class Trail;

// How hard a chart or a course is: a row of feet, a graphic and a number, each if the theme wants it.
// Its metrics group is the name that it has during Load; it may be renamed afterwards.
class DifficultyMeter : public ActorFrame
{
public:
    void Load();

    // Null is the same as Unset.
    void SetFromSteps(const Steps* pSteps);
    void SetFromCourse(const Trail* pTrail);
    void SetFromDifficulty(Difficulty dc);
    void SetFromCourseDifficulty(CourseDifficulty cd);
    // The player's chart or trail, or else the preferred difficulty.
    void SetFromGameState(PlayerNumber pn);
    void Unset();

    // The two halves of the above: the feet and the number, and the theme's "Set" + name commands.
    void SetFromMeterAndDifficulty(int iMeter, Difficulty dc);
    void SetDifficulty(const CStdStr& sName);

private:
    void SetFeet(int iMeter, Difficulty dc);

    BitmapText m_textFeet;
    CStdStr m_sCurDifficulty;
    AutoActor m_Difficulty;
    BitmapText m_textMeter;

    CStdStr m_sGroup;
    bool m_bShowFeet = false;
    bool m_bShowDifficulty = false;
    bool m_bShowMeter = false;
    bool m_bFeetPerDifficulty = false;
    bool m_bFeetIsDifficultyColor = false;
    int m_iNumFeetInMeter = 0;
    int m_iMaxFeetInMeter = 0;
    int m_iGlowIfMeterGreaterThan = 0;
};
