/*
 * Gives chart readers and writers shared ways to take tags apart, check numbers, and format and
 * save text. A NumberReader tests each number against a range and passes refusals through Tell,
 * which either logs a warning or remembers the first refusal for the caller. Logged number
 * warnings go through one set for the whole process, so a repeated one stays silent until
 * ForgetNumberWarnings empties it.
 */
#include "song/ChartTags.h"

#include "core/CoreLog.h"
#include "core/StringUtil.h"
#include "file/CoreFile.h"

#include <cmath>
#include <cstdlib>
#include <mutex>
#include <set>

// A reference is returned, so a missing value needs an empty string that outlives the call. Only
// the upper end is checked: iValue must not be negative.
const CStdStr& ChartTags::Tag::operator[](int iValue) const
{
    static const CStdStr MISSING;
    return iValue < CountValues() ? m_Values[iValue] : MISSING;
}

// For "#TITLE:a:b;" the values are TITLE, a and b, and GetTextFrom(1) gives "a:b" again.
CStdStr ChartTags::Tag::GetTextFrom(int iFirst) const
{
    if (iFirst >= CountValues())
        return {};
    return JoinStrings(":", m_Values.begin() + iFirst, m_Values.end());
}

bool ChartTags::ReadSongFile(const CStdStr& sPath, MsdFile& out)
{
    if (out.ReadFile(sPath))
        return true;
    LOG->Warn("Error opening file \"%s\": %s", sPath.c_str(), out.GetError().c_str());
    return false;
}

namespace
{
// Guards the set below, which all readers share.
std::mutex g_NumberWarningsLock;
std::set<CStdStr> g_asNumberWarningsGiven;

void TellOnce(const CStdStr& sWarning)
{
    {
        const std::lock_guard lock(g_NumberWarningsLock);
        // The insertion fails when the same text is already in the set, which means that it was
        // logged before. The lock is released before logging, so other threads need not wait for
        // the log.
        if (!g_asNumberWarningsGiven.insert(sWarning).second)
            return;
    }
    LOG->Warn("%s", sWarning.c_str());
}
} // namespace

void ChartTags::WarnOfNumber(const CStdStr& sPath, std::string_view sTagAndValue, std::string_view sOutcome)
{
    // A string_view need not end in a zero, so its length is passed along as the precision, which
    // has to be an int.
    TellOnce(FormatString("%s: %s makes no sense; %.*s.", sPath.c_str(), ShortenForLog(sTagAndValue).c_str(),
                          static_cast<int>(sOutcome.size()), sOutcome.data()));
}

void ChartTags::ForgetNumberWarnings()
{
    const std::lock_guard lock(g_NumberWarningsLock);
    g_asNumberWarningsGiven.clear();
}

namespace
{
CStdStr TagAndValue(std::string_view sTag, const CStdStr& sText)
{
    return CStdStr("#") + sTag + ":" + sText;
}
} // namespace

void ChartTags::NumberReader::Tell(const CStdStr& sTagAndValue, std::string_view sOutcome) const
{
    if (!LeavesRefusalsToCaller())
        return WarnOfNumber(m_sPath, sTagAndValue, sOutcome);
    // The first tells that the file is damaged; however many follow, they add nothing to that.
    if (m_sFirstRefused.empty())
        m_sFirstRefused = ShortenForLog(sTagAndValue);
}

void ChartTags::NumberReader::Refuse(std::string_view sTag, const CStdStr& sText) const
{
    Tell(TagAndValue(sTag, sText), "ignored");
}

// A caller that gets nothing back must not warn again, since the refusal has been told by then.
std::optional<float> ChartTags::NumberReader::Read(std::string_view sTag, const CStdStr& sText, NumberRange range) const
{
    const std::optional<float> fValue = ReadNumber(sText, range);
    if (!fValue)
        Refuse(sTag, sText);
    return fValue;
}

void ChartTags::NumberReader::Replace(std::string_view sTag, const CStdStr& sText, const CStdStr& sReplacement) const
{
    Tell(TagAndValue(sTag, sText), "using " + sReplacement);
}

// "120..180" gives 2 with both sides set, "150" gives 1 with 150 on both sides, and "abc" gives 0
// and leaves the outputs untouched.
int ChartTags::ReadWholeNumberRange(std::string_view sText, NumberRange range, std::optional<int>& lowOut,
                                    std::optional<int>& highOut)
{
    // strtoll needs a text that ends in a zero, which a string_view does not promise.
    const std::string sCopy(sText);
    const auto startsWithNumber = [](const char* sz, const char*& szEnd)
    {
        char* szNumberEnd = nullptr;
        // Used only to find where the number ends; its value is read separately, so that the range
        // is applied.
        std::strtoll(sz, &szNumberEnd, 10);
        szEnd = szNumberEnd;
        return szNumberEnd != sz;
    };

    const char* szEnd = nullptr;
    if (!startsWithNumber(sCopy.c_str(), szEnd))
        return 0;
    // Both sides are set at once, so a text such as "150.." without a second number still has its
    // high side.
    lowOut = highOut = ReadWholeNumber(sCopy, range);
    if (!std::string_view(szEnd).starts_with(".."))
        return 1;
    const char* szHigh = szEnd + 2;
    if (!startsWithNumber(szHigh, szEnd))
        return 1;
    highOut = ReadWholeNumber(szHigh, range);
    return 2;
}

// "0=120,16=180" calls onPair(0, 120) and then onPair(16, 180), in the order of the list. A piece
// such as "4" or "1=2=3" goes to onBadPiece, and reading goes on with the next one.
void ChartTags::ReadNumberPairs(const NumberReader& reader, const CStdStr& sTag, const CStdStr& sList,
                                NumberRange first, NumberRange second, const std::function<void(float, float)>& onPair,
                                const std::function<void(const CStdStr&)>& onBadPiece)
{
    for (const CStdStr& sPiece : SplitString(sList, ","))
    {
        const std::vector<CStdStr> asParts = SplitString(sPiece, "=");
        if (asParts.size() != 2)
        {
            onBadPiece(sPiece);
            continue;
        }
        // Both halves are read before either is judged, so a pair is used whole or not at all,
        // with one refusal for the piece.
        const std::optional<float> fFirst = ReadNumber(asParts[0], first);
        const std::optional<float> fSecond = ReadNumber(asParts[1], second);
        if (fFirst && fSecond)
            onPair(*fFirst, *fSecond);
        else
        {
            // A list written one piece to a line leaves the line break in the piece, which the warning can do without.
            CStdStr sShown = sPiece;
            TrimChars(sShown);
            reader.Refuse(sTag, sShown);
        }
    }
}

float ChartTags::ToWholeMilliseconds(float fSeconds)
{
    // The scaling is done in double, so that no float rounding comes before the rounding to a
    // whole number: 1.2346 becomes 1235 and then 1.235.
    return static_cast<float>(static_cast<double>(std::llround(static_cast<double>(fSeconds) * 1000)) / 1000);
}

CStdStr ChartTags::FormatDecimal(float fValue, int iDecimals)
{
    CStdStr sText = FormatString("%.*f", iDecimals, fValue);
    // -0.0004 prints as "-0.000", which holds nothing but sign, zeros and point, so the sign goes.
    // "-0.010" has another digit and keeps it.
    if (sText.starts_with('-') && sText.find_first_not_of("-0.") == CStdStr::npos)
        sText.erase(0, 1);
    return sText;
}

CStdStr ChartTags::BlankOutSyntax(CStdStr sText)
{
    // "a//b;c" becomes "a b c". A single slash stays, since only two begin a comment.
    for (const char* szSyntax : {";", "//", "\r", "\n"})
        StringReplaceAll(sText, szSyntax, " ");
    return sText;
}

bool ChartTags::WriteSongFile(const CStdStr& sPath, const CStdStr& sText, int iMode)
{
    CoreFile file;
    if (!file.Open(sPath, iMode))
    {
        LOG->Warn("Error opening song file '%s' for writing: %s", sPath.c_str(), file.GetError().c_str());
        return false;
    }
    // Closing counts as part of writing, because buffered text may fail to reach the disk only at
    // that point.
    if (file.Write(sText) < 0 || !file.Close())
    {
        LOG->Warn("Error writing song file '%s': %s", sPath.c_str(), file.GetError().c_str());
        return false;
    }
    return true;
}

void ChartTags::Lines::AddTag(std::string_view sName, float fValue)
{
    AddTag(sName, FormatDecimal(fValue));
}
