/*
 * Checks conversion between UTF-8, UTF-16 and older encodings against tables of input and expected
 * output. For malformed bytes, the position the decoder leaves behind matters as much as its
 * failure. Repair, reference replacement and conversion change their argument in place, so loops
 * over const tables work on copies.
 */
#include "core/Utf8.h"

#include "core/CharacterSets.h"
#include "core/CoreException.h"
#include "support/GameRoot.h"

#include <gtest/gtest.h>

TEST(Utf8, EveryCharacterSurvivesTheRoundTrip)
{
    std::u16string sAll;
    // The bound must stay below the largest char16_t, or ++c would wrap to 0 and the loop would
    // not end.
    for (char16_t c = 0; c <= REPLACEMENT_CHARACTER; ++c)
        sAll += c;
    EXPECT_TRUE(Utf8ToWide(WideToUtf8(sAll)) == sAll);
    EXPECT_EQ(WideToUtf8(u"aé曲"), "aé曲");
}

TEST(Utf8, StepsOverBadSequences)
{
    // A cut-off E2 82 steps 2 bytes with or without a space behind it: the space is no
    // continuation byte and stays unread.
    const std::pair<std::string_view, size_t> CASES[] = {
        {"\x80", 1},         {"\xFF", 1},         {"\xC0\x80", 2},         {"\xE2\x82", 2}, {"\xE2\x82 ", 2},
        {"\xE0\x9F\xBF", 3}, {"\xEF\xBF\xBE", 3}, {"\xF0\x8F\x80\x80", 4}, {"", 0},
    };
    for (const auto& [sBytes, iExpectedStep] : CASES)
    {
        size_t iPosition = 0;
        char16_t codepoint = 0;
        EXPECT_FALSE(DecodeUtf8Char(sBytes, iPosition, codepoint)) << testing::PrintToString(sBytes);
        EXPECT_EQ(iPosition, iExpectedStep) << testing::PrintToString(sBytes);
    }
}

TEST(Utf8, RepairsOnlyWhatIsBroken)
{
    CStdStr s = "\U0001F3B5 caf\xE9!";
    RepairUtf8(s);
    EXPECT_EQ(s, "\U0001F3B5 caf\uFFFD!");
}

TEST(Utf8, ReplacesCharacterReferences)
{
    // A leading zero means octal, so 010 gives 8. Output is not scanned again: &#38; becomes an
    // ampersand and the #65; behind it stays text.
    const std::pair<CStdStr, const char*> CASES[] = {
        {"&#65;&x42;", "AB"}, {"&#010;", "\x08"},     {"&#65", "&#65"},       {"&#;&x;", "&#;&x;"},
        {"&x66f2;!", "曲!"},  {"&#70000;", "\uFFFD"}, {"&#38;#65;", "&#65;"}, {"&#99999999999999999999;", "\uFFFD"},
        {"&x41;&#66;", "AB"},
    };
    for (auto [sText, szExpected] : CASES)
    {
        ReplaceCharacterReferences(sText);
        EXPECT_EQ(sText, szExpected);
    }
}

TEST(CharacterSets, TakesTheFirstEncodingThatFits)
{
    const GameRoot root;
    struct Case
    {
        CStdStr sText;
        const char* szEncodings;
        bool bConverted;
        const char* szExpected;
    };
    // Empty names in the list are passed over, and a conversion that fails leaves the text
    // unchanged.
    const Case CASES[] = {
        {"caf\xE9 \x80", "utf-8,english", true, "café €"}, {"café", "utf-8,english", true, "café"},
        {"\x8B\xC8\xB1", ",japanese,", true, "曲ｱ"},       {"\xC7\xD1", "korean", true, "한"},
        {"caf\xE9", "utf-8,japanese", false, "caf\xE9"},
    };
    for (Case test : CASES)
    {
        EXPECT_EQ(ConvertStringEncoding(test.sText, test.szEncodings), test.bConverted);
        EXPECT_EQ(test.sText, test.szExpected);
    }

    CStdStr sText = "x";
    EXPECT_THROW(ConvertStringEncoding(sText, "latin1"), CoreException);
}
