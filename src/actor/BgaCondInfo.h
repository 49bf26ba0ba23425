#pragma once

#include "rules/Difficulty.h"
#include "rules/Grade.h"
#include "rules/PlayerOptions.h"

#include <vector>

struct Style;

enum BgaClearCondition
{
    CLEAR_ANY,
    CLEAR_CLEARED,
    CLEAR_FAILED,
    CLEAR_FULL_COMBO,
    CLEAR_BROKEN_COMBO
};

// One candidate of a ConditionalBGA. An empty text or list asks for nothing; a list is met by any of its entries.
struct BgaCondInfo
{
    // One "key:value" line. What is not understood is ignored.
    void ReadLine(const CStdStr& sLine);
    // For the stage just played. Modifiers, date and outcome only narrow a choice: alone they are never met.
    bool IsMet() const;

    CStdStr m_sName;
    CStdStr m_sSongTitle;
    CStdStr m_sSongArtist;
    BgaClearCondition m_ClearCondition = CLEAR_ANY;
    std::vector<Difficulty> m_vDifficulties;
    std::vector<int> m_vMeters; // -N means N or more
    std::vector<int> m_vDays;
    std::vector<int> m_vMonths;
    std::vector<Grade> m_vGrades; // several are compared with the last stages, in order
    std::vector<const Style*> m_vStyles;
    PlayerOptions m_DisallowedMods;
    bool m_bCheckMods = false;
};
