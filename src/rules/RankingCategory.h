#pragma once

#include "core/CStdStr.h"
#include "rules/EnumRange.h"

// Whole games are ranked in four lists, by the average meter of their charts.
enum RankingCategory : int
{
    RANKING_A,
    RANKING_B,
    RANKING_C,
    RANKING_D,
    NUM_RANKING_CATEGORIES,
    RANKING_INVALID
};

const CStdStr& RankingCategoryToString(RankingCategory rc);
RankingCategory StringToRankingCategory(const CStdStr& sName);
RankingCategory AverageMeterToRankingCategory(int iAverageMeter);
