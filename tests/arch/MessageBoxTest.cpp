/*
 * Runs FitText over a table of texts and room sizes, with a measure that counts one unit for each
 * byte so that widths can be worked out by hand.
 */
#include "arch/Host/MessageBox.h"

#include <gmock/gmock.h>

namespace
{
int CountBytes(std::string_view sText)
{
    return int(sText.size());
}

TEST(MessageBox, TextIsFittedToTheRoomThatTheScreenHas)
{
    // "aaa bbb" is 7 wide and just fits in 7. Each accented letter is two bytes: a second one
    // would make 4, too wide for 3, and none is cut in half. Even at width 0 a line takes one
    // character. Where lines run out, the last one allowed becomes "...".
    const struct
    {
        const char* szText;
        int iMaxWidth;
        int iMaxLines;
        const char* szFitted;
    } CASES[] = {
        {"aaa bbb ccc ddd", 7, 10, "aaa bbb\nccc ddd"},
        {"Sorry!  An error\r\n\r\nDetails:\nx", 100, 10, "Sorry!  An error\n\nDetails:\nx"},
        {"   Indented line", 100, 10, "   Indented line"},
        {"aaa    bbb", 5, 10, "aaa\nbbb"},
        {"path: /a/very/long/path/without/any/space", 10, 10, "path:\n/a/very/lo\nng/path/wi\nthout/any/\nspace"},
        {"\xC3\xA9\xC3\xA9\xC3\xA9", 3, 10, "\xC3\xA9\n\xC3\xA9\n\xC3\xA9"},
        {"xy", 0, 10, "x\ny"},
        {"one\ntwo\nthree\nfour", 100, 3, "one\ntwo\n..."},
        {"one two three", 3, 1, "..."},
        {"", 10, 10, ""},
    };
    for (const auto& c : CASES)
        EXPECT_EQ(FitText(c.szText, CountBytes, c.iMaxWidth, c.iMaxLines), c.szFitted) << c.szText;
}
} // namespace
