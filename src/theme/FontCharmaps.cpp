/*
 * Builds the named sets once, on first use, and hands out pointers to them. A character's position
 * in its set is its frame number, so frames without a character are filled with placeholders to
 * keep the later ones in place.
 */
#include "theme/FontCharmaps.h"

#include <map>

namespace
{
using FontCharmaps::PLACEHOLDER;

// These 32 entries fill positions 0x80 to 0x9F, between the 128 of "ascii" and the run from 0xA0.
constexpr std::u16string_view CP1252_FROM_0X80 =
    u"\u20AC\uFEFF\u201A\u0192\u201E\u2026\u2020\u2021\u02C6\u2030\u0160\u2039\u0152\uFEFF\u017D\uFEFF"
    u"\uFEFF\u2018\u2019\u201C\u201D\u2022\u2013\u2014\u02DC\u2122\u0161\u203A\u0153\uFEFF\u017E\u0178";

constexpr std::u16string_view ISO_8859_2_FROM_0XA0 =
    u"\u00A0\u0104\u02D8\u0141\u00A4\u013D\u015A\u00A7\u00A8\u0160\u015E\u0164\u0179\u00AD\u017D\u017B"
    u"\u00B0\u0105\u02DB\u0142\u00B4\u013E\u015B\u02C7\u00B8\u0161\u015F\u0165\u017A\u02DD\u017E\u017C"
    u"\u0154\u00C1\u00C2\u0102\u00C4\u0139\u0106\u00C7\u010C\u00C9\u0118\u00CB\u011A\u00CD\u00CE\u010E"
    u"\u0110\u0143\u0147\u00D3\u00D4\u0150\u00D6\u00D7\u0158\u016E\u00DA\u0170\u00DC\u00DD\u0162\u00DF"
    u"\u0155\u00E1\u00E2\u0103\u00E4\u013A\u0107\u00E7\u010D\u00E9\u0119\u00EB\u011B\u00ED\u00EE\u010F"
    u"\u0111\u0144\u0148\u00F3\u00F4\u0151\u00F6\u00F7\u0159\u016F\u00FA\u0171\u00FC\u00FD\u0163\u02D9";

// Both ends are included. The last must be below 0xFFFF, or c would wrap to 0 and the loop never
// end.
std::u16string Sequence(char16_t first, char16_t last)
{
    std::u16string s;
    for (char16_t c = first; c <= last; ++c)
        s += c;
    return s;
}

std::u16string Placeholders(size_t iCount)
{
    return std::u16string(iCount, PLACEHOLDER);
}

// The jamo stand column by column in a grid of 16 x 16.
std::u16string KoreanJamo()
{
    std::u16string s;
    // Frames count along the rows, so i % 16 is the column: frame 1 shows U+1110 and frame 16
    // U+1101.
    for (int i = 0; i < 256; ++i)
        s += static_cast<char16_t>(0x1100 + i % 16 * 16 + i / 16);
    return s;
}

std::map<CStdStr, std::u16string, LessNoCase> BuildCharMaps()
{
    // 32 placeholders, 95 characters and one more placeholder make 128 positions; the next line
    // makes 160, so that 0xA0 can follow.
    const std::u16string ascii = Placeholders(0x20) + Sequence(0x20, 0x7E) + PLACEHOLDER;
    const std::u16string isoLowerPart = Placeholders(0x20) + Sequence(0x20, 0x7F) + Placeholders(0x20);
    std::map<CStdStr, std::u16string, LessNoCase> maps;
    maps["ascii"] = ascii;
    maps["iso-8859-1"] = isoLowerPart + Sequence(0xA0, 0xFF);
    maps["cp1252"] = ascii + std::u16string(CP1252_FROM_0X80) + Sequence(0xA0, 0xFF);
    maps["iso-8859-2"] = isoLowerPart + std::u16string(ISO_8859_2_FROM_0XA0);
    maps["basic-japanese"] = Sequence(0x3000, 0x30FF);
    maps["korean-jamo"] = KoreanJamo();
    maps["numbers"] = u"0123456789%. :x";
    return maps;
}
} // namespace

const std::u16string* FontCharmaps::GetCharMap(const CStdStr& sName)
{
    static const auto CHAR_MAPS = BuildCharMaps();
    const auto it = CHAR_MAPS.find(sName);
    return it == CHAR_MAPS.end() ? nullptr : &it->second;
}
