#include "core/CStdStr.h"

#include <algorithm>

namespace
{
constexpr char CASE_OFFSET = 'a' - 'A';

char FoldToLower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + CASE_OFFSET) : c;
}

char FoldToUpper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - CASE_OFFSET) : c;
}

// A string that has ended compares as its terminator would.
int FoldedByteAt(std::string_view s, size_t i)
{
    return i < s.size() ? static_cast<unsigned char>(FoldToLower(s[i])) : 0;
}
} // namespace

int CompareNoCase(std::string_view sLeft, std::string_view sRight)
{
    // Bytes that are alike fold alike, so a shared start, as of two paths in one folder, is passed over at once.
    const size_t iShared = std::ranges::mismatch(sLeft, sRight).in1 - sLeft.begin();
    const size_t iLength = std::max(sLeft.size(), sRight.size());
    for (size_t i = iShared; i < iLength; ++i)
        if (const int iDifference = FoldedByteAt(sLeft, i) - FoldedByteAt(sRight, i))
            return iDifference;
    return static_cast<int>(sLeft.size()) - static_cast<int>(sRight.size());
}

bool EqualsNoCase(std::string_view sLeft, std::string_view sRight)
{
    return sLeft.size() == sRight.size() && CompareNoCase(sLeft, sRight) == 0;
}

int CStdStr::CompareNoCase(std::string_view sOther) const
{
    return ::CompareNoCase(*this, sOther);
}

bool CStdStr::EqualsNoCase(std::string_view sOther) const
{
    return ::EqualsNoCase(*this, sOther);
}

CStdStr& CStdStr::ToLower()
{
    std::transform(begin(), end(), begin(), FoldToLower);
    return *this;
}

CStdStr& CStdStr::ToUpper()
{
    std::transform(begin(), end(), begin(), FoldToUpper);
    return *this;
}

CStdStr CStdStr::Left(int iCount) const
{
    return substr(0, std::max(iCount, 0));
}

CStdStr CStdStr::Right(int iCount) const
{
    return substr(size() - std::clamp(iCount, 0, GetLength()));
}
