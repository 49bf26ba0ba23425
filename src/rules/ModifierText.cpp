#include "rules/ModifierText.h"

#include "core/StringUtil.h"

std::vector<CStdStr> SplitModifiers(CStdStr sText)
{
    std::vector<CStdStr> asPieces = SplitString(sText.ToLower(), ",");
    for (CStdStr& sPiece : asPieces)
        TrimChars(sPiece);
    std::erase(asPieces, CStdStr());
    return asPieces;
}

CStdStr FormatMultiplier(float fValue)
{
    CStdStr sText = FormatString("%2.2f", fValue);
    if (sText.ends_with('0'))
        sText.pop_back();
    return sText;
}
