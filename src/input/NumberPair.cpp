/*
 * Joins two integers with a dash and takes such text apart again: 3 and 7 become "3-7", which
 * parses back to 3 and 7.
 */
#include "input/NumberPair.h"

#include "core/StringUtil.h"

#include <cstdlib>
#include <vector>

CStdStr FormatNumberPair(int iFirst, int iSecond)
{
    return FormatString("%d-%d", iFirst, iSecond);
}

std::optional<std::pair<int, int>> ParseNumberPair(const CStdStr& sText)
{
    std::vector<CStdStr> asPieces = SplitString(sText, "-");
    if (asPieces.size() != 2)
        return std::nullopt;
    return std::pair(std::atoi(asPieces[0].c_str()), std::atoi(asPieces[1].c_str()));
}
