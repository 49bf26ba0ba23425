#pragma once

#include "core/CStdStr.h"
#include "rules/EnumRange.h"

// The judgment of a step. Higher is better.
enum TapNoteScore : int
{
    TNS_NONE,
    TNS_HIT_MINE,
    TNS_MISS,
    TNS_BOO,
    TNS_GOOD,
    TNS_GREAT,
    TNS_PERFECT,
    TNS_MARVELOUS,
    NUM_TAP_NOTE_SCORES,
    TNS_INVALID
};

const CStdStr& TapNoteScoreToString(TapNoteScore tns);
CStdStr TapNoteScoreToThemedString(TapNoteScore tns);
TapNoteScore StringToTapNoteScore(const CStdStr& sName);

enum HoldNoteScore : int
{
    HNS_NONE,
    HNS_NG,
    HNS_OK,
    NUM_HOLD_NOTE_SCORES,
    HNS_INVALID
};

const CStdStr& HoldNoteScoreToString(HoldNoteScore hns);
CStdStr HoldNoteScoreToThemedString(HoldNoteScore hns);
HoldNoteScore StringToHoldNoteScore(const CStdStr& sName);
