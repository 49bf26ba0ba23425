#include "rules/ModifierText.h"

#include "core/StringUtil.h"

std::vector<CStdStr> SplitModifiers(CStdStr sText)
{
    constexpr const char* WHITE_SPACE = "\r\n\t ";

    sText.MakeLower();
    std::vector<CStdStr> asPieces;
    SplitString(sText, ",", asPieces, true);
    for (CStdStr& sPiece : asPieces)
    {
        TrimLeftChars(sPiece, WHITE_SPACE);
        TrimRightChars(sPiece, WHITE_SPACE);
    }
    std::erase(asPieces, CStdStr());
    return asPieces;
}

std::vector<CStdStr> SplitWords(const CStdStr& sPiece)
{
    std::vector<CStdStr> asWords;
    SplitString(sPiece, " ", asWords, true);
    return asWords;
}

CStdStr FormatMultiplier(float fValue)
{
    CStdStr sText = FormatString("%2.2f", fValue);
    if (sText.ends_with('0'))
        sText.pop_back();
    return sText;
}
