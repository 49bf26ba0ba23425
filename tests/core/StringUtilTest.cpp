/*
 * Checks the text helpers of the core library: case folding, slicing, formatting, splitting,
 * shortening and the search for a name that a typing slip may have meant. Most tests are tables of
 * input and expected text. The name search is also compared with a slow but plain count of edits
 * on random names, and a counter of comparisons bounds its cost. Some functions return a new
 * string, while others change or append to the one they are given.
 */
#include "core/StringUtil.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <gmock/gmock.h>
#include <numeric>
#include <random>
#include <tuple>

using testing::ElementsAre;

TEST(CStdStr, FoldsOnlyAsciiLetters)
{
    EXPECT_EQ(CStdStr("aBc").CompareNoCase("AbC"), 0);
    // The difference is taken after folding, 'a' - 'c' = -2. Folding must go to lower case: '_'
    // lies between the two cases, so it sorts before 'a' but would sort after 'A'.
    EXPECT_EQ(CStdStr("a").CompareNoCase("C"), -2);
    EXPECT_LT(CompareNoCase("ab", "ABC"), 0);
    EXPECT_LT(CompareNoCase("_", "A"), 0);
    EXPECT_EQ(CompareNoCase("Songs/Ab/x", "Songs/aB/X"), 0);
    EXPECT_LT(CompareNoCase("Songs/b/x", "Songs/B/Y"), 0);
    EXPECT_GT(CompareNoCase("Songs/b/x", "Songs/B"), 0);
    // These bytes are the two cases of an accented letter in Latin-1. They stay distinct, since
    // folding single bytes would damage UTF-8 text. The '{' below follows 'z' directly and catches
    // a range that is one too long.
    EXPECT_FALSE(EqualsNoCase("\xC9", "\xE9"));
    EXPECT_EQ(ToUpperCopy("az{\xE9"), "AZ{\xE9");
    EXPECT_EQ(CapitalizeFirst("regular mode"), "Regular mode");
    EXPECT_EQ(CapitalizeFirst(""), "");
}

TEST(CStdStr, ClampsItsSlices)
{
    const CStdStr s = "hello";
    // A negative count gives nothing and one beyond the end gives the whole text, so callers may
    // pass lengths they have not checked.
    EXPECT_EQ(s.Left(-1) + "|" + s.Left(2) + "|" + s.Left(9), "|he|hello");
    EXPECT_EQ(s.Right(-1) + "|" + s.Right(2) + "|" + s.Right(9), "|lo|hello");
    EXPECT_EQ(s.Find("ll"), 2);
    EXPECT_EQ(s.Find("L"), -1);
}

TEST(StringUtil, FormatsLongTextUpToTheLimit)
{
    for (const size_t iLength : {2047, 2048, 5000, 43008, 50000})
    {
        const std::string sText(iLength, 'x');
        // Longer results are cut at the limit instead of failing. For shorter ones substr returns
        // the whole text, so one line covers both.
        EXPECT_TRUE(FormatString("%s", sText.c_str()) == sText.substr(0, MAX_FORMATTED_LENGTH)) << iLength;
    }
}

TEST(StringUtil, PadsNumbersAsPrintfDoes)
{
    // The width includes the minus sign, so -7 at width 3 becomes "-07". INT_MIN has no positive
    // counterpart in an int and cannot simply be negated.
    for (const int iValue : {0, 7, -7, -1, 42, 100, -100, INT_MIN, INT_MAX})
        for (const int iWidth : {1, 2, 3})
        {
            std::string sText = "x";
            AppendZeroPadded(sText, iValue, iWidth);
            EXPECT_EQ(sText, FormatString("x%0*d", iWidth, iValue));
        }
}

TEST(StringUtil, NamesErrorCodes)
{
    EXPECT_EQ(FormatSystemError(ENOENT, "open(%s)", "x"), "open(x) (No such file or directory)");
    EXPECT_EQ(FormatDirectXError(-EPIPE, "Lock"), "Lock (EPIPE)");
}

TEST(StringUtil, SplitsAndJoins)
{
    // With the last argument false, empty pieces are kept, even the single one of an empty text,
    // so that joining gives back the original. With true they are dropped.
    EXPECT_THAT(SplitString("a,,b,", ",", false), ElementsAre("a", "", "b", ""));
    EXPECT_THAT(SplitString("", ",", false), ElementsAre(""));
    EXPECT_EQ(JoinStrings("::", SplitString("::a:b::", "::", false)), "::a:b::");

    std::vector<CStdStr> asPieces = {"old"};
    // The pieces are added after what the list already holds; a caller who wants just the new ones
    // must clear it first.
    SplitString(",a,,b,", ",", asPieces, true);
    EXPECT_THAT(asPieces, ElementsAre("old", "a", "b"));
}

TEST(StringUtil, ShortensFromTheMiddleKeepingBothEnds)
{
    // A character as wide as its place in the alphabet, so that the ends weigh differently.
    const auto Measure = [](std::u16string_view s)
    {
        int iWidth = 0;
        for (char16_t c : s)
            iWidth += c == u'.' ? 1 : c - u'a' + 1;
        return iWidth;
    };
    // The letters a to j are 1 to 10 wide, 55 together, and the gap is 2. At 54 dropping f is
    // enough: 15 + 2 + 34 = 51. At 20 "ab..j" takes 15, while "ab..ij" would take 24. When an odd
    // number of letters is kept, the front gets the extra one.
    const struct
    {
        const char16_t* szText;
        int iMaxWidth;
        const char16_t* szShown;
    } CASES[] = {
        {u"abc", 6, u"abc"},
        {u"abcdefghij", 55, u"abcdefghij"},
        {u"abcdefghij", 54, u"abcde..ghij"},
        {u"abcdefghij", 20, u"ab..j"},
        {u"abcdefghij", 12, u"a.."},
        {u"abcdefghij", 2, u".."},
        {u"", 0, u""},
        // Where not even the gap fits, the gap is all there is.
        {u"abcdefghij", 0, u".."},
    };
    for (const auto& c : CASES)
        EXPECT_EQ(ShortenFromMiddle(c.szText, c.iMaxWidth, Measure), c.szShown) << c.iMaxWidth;
}

TEST(StringUtil, ShortensAVeryLongLineInAFewMeasurements)
{
    // Measuring is the costly part for a real font. Halving 990 possible lengths takes about ten
    // measurements, where dropping one letter at a time would take hundreds.
    int iMeasurements = 0;
    const auto Measure = [&](std::u16string_view s)
    {
        ++iMeasurements;
        return static_cast<int>(s.size());
    };
    const std::u16string sName(990, u'x');
    EXPECT_EQ(ShortenFromMiddle(sName, 12, Measure), u"xxxxx..xxxxx");
    // The whole line, then a halving search over where to cut.
    EXPECT_LE(iMeasurements, 12);
}

namespace
{
// Every cell of the table, without any cut-off.
size_t CountEditsInFull(std::string_view a, std::string_view b)
{
    const auto Fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    // Two rows are enough, since a cell needs just its left neighbour and the row above. The first
    // row says that making j letters out of nothing takes j insertions.
    std::vector<size_t> previous(b.size() + 1), current(b.size() + 1);
    std::iota(previous.begin(), previous.end(), 0);
    for (size_t i = 1; i <= a.size(); ++i)
    {
        current[0] = i;
        for (size_t j = 1; j <= b.size(); ++j)
            current[j] = std::min(
                {previous[j] + 1, current[j - 1] + 1, previous[j - 1] + (Fold(a[i - 1]) == Fold(b[j - 1]) ? 0 : 1)});
        std::swap(previous, current);
    }
    // After the swap the finished row is in previous. If a is empty the loop does not run, and the
    // first row already holds the answer, the length of b.
    return previous[b.size()];
}
} // namespace

TEST(StringUtil, FindsTheNameThatAMisspellingMeant)
{
    const std::vector<CStdStr> NAMES = {
        "GlobalOffsetSeconds", "NumArcadeStages", "LogToDisk", "EventMode", "Vsync", "PAL", "abcd", "abce"};
    // A name may differ by two edits or a quarter of the typed length, whichever is more. So 19
    // letters allow 4, 24 allow 6 and cover the 5 extra letters, and 26 still allow 6, which 7
    // extra letters exceed.
    const struct
    {
        const char* szTyped;
        const char* szMeant;
    } CASES[] = {
        {"GlobalOfsetSeconds", "GlobalOffsetSeconds"},
        {"numarcadestages", "NumArcadeStages"},
        {"LogToDisc", "LogToDisk"},
        {"EvenMode", "EventMode"},
        {"Vsink", "Vsync"}, // two slips, as many as a short name may have
        {"Xyz", ""},        // three
        {"PA", "PAL"},
        {"", ""},
        {"abcf", "abcd"},                                    // a tie goes to the earlier name
        {"GlobalOxxxxtSeconds", "GlobalOffsetSeconds"},      // four slips in 19 letters
        {"GlobalOxxxxxSeconds", ""},                         // five
        {"xGlobalOffsetSecondsxxxx", "GlobalOffsetSeconds"}, // five letters more in 24
        {"xxGlobalOffsetSecondsxxxxx", ""},                  // seven in 26
    };
    for (const auto& c : CASES)
        EXPECT_EQ(FindNearestName(c.szTyped, NAMES), c.szMeant) << c.szTyped;

    // Against the whole table, on names made of few letters so that many lie near each other.
    std::mt19937 random(7);
    // Lengths from 0 upwards bring in empty names, and both cases of two letters test the folding
    // as well.
    const auto MakeName = [&](size_t iMost)
    {
        CStdStr s(std::uniform_int_distribution<size_t>(0, iMost)(random), ' ');
        for (char& c : s)
            c = "abAB"[std::uniform_int_distribution<int>(0, 3)(random)];
        return s;
    };
    for (int iTrial = 0; iTrial < 2000; ++iTrial)
    {
        std::vector<CStdStr> asNames(5);
        std::ranges::generate(asNames, [&] { return MakeName(14); });
        const CStdStr sTyped = MakeName(16);
        const size_t iMostEdits = std::max<size_t>(2, sTyped.size() / 4);
        CStdStr sExpected;
        // Starting one above the allowance lets a name with exactly that many edits through. The
        // strict comparison keeps the earlier name on a tie, and if none qualifies the expected
        // text stays empty.
        for (size_t iFewest = iMostEdits + 1; const CStdStr& sName : asNames)
            if (const size_t iEdits = CountEditsInFull(sTyped, sName); iEdits < iFewest)
                std::tie(sExpected, iFewest) = std::tuple(sName, iEdits);
        ASSERT_EQ(FindNearestName(sTyped, asNames), sExpected) << sTyped << " among " << JoinStrings(",", asNames);
    }
}

TEST(StringUtil, ANameFarLongerThanAnyCostsNothingToLookUp)
{
    const std::vector<CStdStr> NAMES = {"GlobalOffsetSeconds", "NumArcadeStages", "LogToDisk"};
    // At 30 letters 7 edits are allowed, but the longest name has 19, so 11 insertions are needed
    // at least. The lengths alone rule out every name.
    for (const size_t iLength : {30, 1000, 5 << 20})
    {
        const uint64_t iBefore = GetNameComparisonWork();
        EXPECT_EQ(FindNearestName(CStdStr(iLength, 'G'), NAMES), "");
        EXPECT_EQ(GetNameComparisonWork() - iBefore, 0) << iLength;
    }
    // A near name stops the search for the others at fewer edits than its own: here at none.
    const uint64_t iBefore = GetNameComparisonWork();
    EXPECT_EQ(FindNearestName("LogToDisk", std::vector<CStdStr>(1000, "LogToDisk")), "LogToDisk");
    // The first copy matches with no edits, and nothing can beat that, so the other 999 must add
    // no work. Nine letters by five cells leaves room for a band of two edits on either side of
    // the diagonal.
    EXPECT_LE(GetNameComparisonWork() - iBefore, 9 * 5);
}

TEST(StringUtil, StepsThroughAPath)
{
    const CStdStr sPath = "/one//two/three/";
    std::vector<CStdStr> asPieces;
    // The step runs before the test, so the loop ends once the start reaches the end of the text.
    // A size of -1 marks the first call; later calls go on from the previous piece, and doubled or
    // outer slashes yield none.
    for (int iBegin = 0, iSize = -1; SplitStep(sPath, "/", iBegin, iSize), iBegin < sPath.GetLength();)
        asPieces.push_back(sPath.substr(iBegin, iSize));
    EXPECT_THAT(asPieces, ElementsAre("one", "two", "three"));
}

TEST(StringUtil, ReplacesWithoutSearchingItsOwnOutput)
{
    CStdStr s = "banana";
    // The search must go on behind the inserted text: "aa" contains "a" again, and looking at it
    // would never end. An empty search text matches nothing and returns 0.
    EXPECT_EQ(StringReplaceAll(s, "a", "aa"), 3);
    EXPECT_EQ(StringReplaceAll(s, "", "x"), 0);
    EXPECT_EQ(s, "baanaanaa");
}

TEST(StringUtil, TrimsDownToNothing)
{
    CStdStr sText = "\t a b \r\n", sBlank = " \r\n";
    TrimChars(sText);
    TrimRightChars(sBlank);
    EXPECT_EQ(sText, "a b");
    EXPECT_EQ(sBlank, "");
}

TEST(StringUtil, SortsStablyInBothDirections)
{
    // "A" and "a" are equal without case and keep their order both ways, so sorting downwards is
    // not the same as reversing the upward result.
    std::vector<CStdStr> asList = {"b", "A", "a"};
    SortStrings(asList, true);
    EXPECT_THAT(asList, ElementsAre("A", "a", "b"));
    SortStrings(asList, false);
    EXPECT_THAT(asList, ElementsAre("b", "A", "a"));
}

TEST(StringUtil, KeepsTheHashThatFilesStore)
{
    // Fixed results pin the algorithm down: a faster hash that gives other values would no longer
    // match the stored ones.
    EXPECT_EQ(GetStringHash(""), 0u);
    EXPECT_EQ(GetStringHash("abc"), 0xCA6598D0);
}

TEST(StringUtil, FormatsAndReadsTimes)
{
    // Times are cut, not rounded: 3723.9 is 1 hour, 2 minutes and 3 seconds, and 75.999 shows .99.
    // Without an hours field the minutes run past 59.
    EXPECT_EQ(FormatHourMinSec(3723.9f), "01:02:03");
    EXPECT_EQ(FormatMinSecCentis(75.999f), "01:15.99");
    EXPECT_EQ(FormatMinSecCentis(4500), "75:00.00");
    EXPECT_EQ(FormatMinSecMillis(1.5f), "00:01.500");

    // Up to three fields count as hours, minutes and seconds, filled from the right, so "5" is
    // seconds. "1:2:3:4" gives 3600 + 120 + 3 and ignores the fourth.
    const std::pair<const char*, float> CASES[] = {{"1:02.5", 62.5f}, {"5", 5}, {"1:2:3:4", 3723}, {"", 0}};
    for (const auto& [szText, fSeconds] : CASES)
        EXPECT_EQ(TimeStringToSeconds(szText), fSeconds) << szText;
}

TEST(StringUtil, FormatsNumbers)
{
    // The minus sign is no digit, so -123 gets no comma behind it. INT_MIN must be grouped without
    // negating it as an int, which would overflow.
    const std::pair<int, const char*> CASES[] = {
        {999, "999"}, {1234567, "1,234,567"}, {-123, "-123"}, {-123456, "-123,456"}, {INT_MIN, "-2,147,483,648"}};
    for (const auto& [iNumber, szText] : CASES)
        EXPECT_EQ(FormatWithCommas(iNumber), szText);

    EXPECT_EQ(FormatPercent(1, 8), "12.50%");
    // With a total of 0 the result is zero, where a plain division would give NaN.
    EXPECT_EQ(FormatPercent(0, 0), "0.00%");
}
