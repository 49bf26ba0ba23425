#pragma once

#include "core/CStdStr.h"
#include "rules/Grade.h"

class Course;
class Song;
class Steps;

// A place in a high-score list that a player has just won and has yet to put a name to.
struct RankingFeat
{
    enum Kind
    {
        SONG,
        COURSE,
        CATEGORY
    };

    Kind Type = SONG;
    Song* pSong = nullptr;
    Steps* pSteps = nullptr;
    Course* pCourse = nullptr;
    ::Grade Grade = GRADE_NO_DATA; // song records only
    int iScore = 0;
    float fPercentDP = 0;
    CStdStr Banner;
    CStdStr Feat;
    CStdStr* pStringToFill = nullptr; // the name inside the list's entry; good until the list changes
};
