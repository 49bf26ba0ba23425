/*
 * Declares the awards for a difficulty and for a peak combo, each set with conversions to a plain
 * name, to a themed string and back from a name.
 */
#pragma once

#include "core/CStdStr.h"
#include "rules/EnumRange.h"

/* A new award has to go before NUM_PER_DIFFICULTY_AWARDS, which is the count only while it follows
   the last real value. */
enum PerDifficultyAward : int
{
    AWARD_FULL_COMBO_GREATS,
    AWARD_SINGLE_DIGIT_GREATS,
    AWARD_ONE_GREAT,
    AWARD_FULL_COMBO_PERFECTS,
    AWARD_SINGLE_DIGIT_PERFECTS,
    AWARD_ONE_PERFECT,
    AWARD_FULL_COMBO_MARVELOUSES,
    AWARD_GREATS_80_PERCENT,
    AWARD_GREATS_90_PERCENT,
    AWARD_GREATS_100_PERCENT,
    NUM_PER_DIFFICULTY_AWARDS,
    PER_DIFFICULTY_AWARD_INVALID
};

const CStdStr& PerDifficultyAwardToString(PerDifficultyAward award);
CStdStr PerDifficultyAwardToThemedString(PerDifficultyAward award);
PerDifficultyAward StringToPerDifficultyAward(const CStdStr& sName);

/* The values run from 0 in steps of 1000 combo, so AWARD_PEAK_1000_COMBO + 2 is
   AWARD_PEAK_3000_COMBO. */
enum PeakComboAward : int
{
    AWARD_PEAK_1000_COMBO,
    AWARD_PEAK_2000_COMBO,
    AWARD_PEAK_3000_COMBO,
    AWARD_PEAK_4000_COMBO,
    AWARD_PEAK_5000_COMBO,
    AWARD_PEAK_6000_COMBO,
    AWARD_PEAK_7000_COMBO,
    AWARD_PEAK_8000_COMBO,
    AWARD_PEAK_9000_COMBO,
    AWARD_PEAK_10000_COMBO,
    NUM_PEAK_COMBO_AWARDS,
    PEAK_COMBO_AWARD_INVALID
};

const CStdStr& PeakComboAwardToString(PeakComboAward award);
CStdStr PeakComboAwardToThemedString(PeakComboAward award);
PeakComboAward StringToPeakComboAward(const CStdStr& sName);
