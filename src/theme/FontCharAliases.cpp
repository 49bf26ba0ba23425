/*
 * Translates names into characters through one fixed table that serves both single names from font
 * definitions and markers inside text. Text is handled in two passes: named markers are replaced
 * first, then numeric references. Unknown names are not an error; the lookup reports them, and the
 * named pass leaves them as written.
 */
#include "theme/FontCharAliases.h"

#include "core/Utf8.h"

#include <map>

namespace
{
// The kana names are a prefix, h for hiragana or k for katakana, and then the syllable: "ha" is
// U+3042, the vowel a, while "hha" is U+306F. Several names may share a character, as "ok" and
// "doublezeta" do, but a name entered twice would keep just its first character. The table is
// built on the first call, and its keys are views of string literals, which live as long as the
// program.
const char16_t* FindAlias(std::string_view sName)
{
    // clang-format off
    static const std::map<std::string_view, char16_t, LessNoCase> ALIASES = {
        // Stand-ins
        {"default", 0xF8FF}, {"invalid", 0xFFFD},
        // Hiragana; a final s is the small letter
        {"ha", 0x3042}, {"hi", 0x3044}, {"hu", 0x3046}, {"he", 0x3048}, {"ho", 0x304A}, {"hka", 0x304B},
        {"hki", 0x304D}, {"hku", 0x304F}, {"hke", 0x3051}, {"hko", 0x3053}, {"hga", 0x304C}, {"hgi", 0x304E},
        {"hgu", 0x3050}, {"hge", 0x3052}, {"hgo", 0x3054}, {"hza", 0x3056}, {"hzi", 0x3058}, {"hzu", 0x305A},
        {"hze", 0x305C}, {"hzo", 0x305E}, {"hta", 0x305F}, {"hti", 0x3061}, {"htu", 0x3064}, {"hte", 0x3066},
        {"hto", 0x3068}, {"hda", 0x3060}, {"hdi", 0x3062}, {"hdu", 0x3065}, {"hde", 0x3067}, {"hdo", 0x3069},
        {"hna", 0x306A}, {"hni", 0x306B}, {"hnu", 0x306C}, {"hne", 0x306D}, {"hno", 0x306E}, {"hha", 0x306F},
        {"hhi", 0x3072}, {"hhu", 0x3075}, {"hhe", 0x3078}, {"hho", 0x307B}, {"hba", 0x3070}, {"hbi", 0x3073},
        {"hbu", 0x3076}, {"hbe", 0x3079}, {"hbo", 0x307C}, {"hpa", 0x3071}, {"hpi", 0x3074}, {"hpu", 0x3077},
        {"hpe", 0x307A}, {"hpo", 0x307D}, {"hma", 0x307E}, {"hmi", 0x307F}, {"hmu", 0x3080}, {"hme", 0x3081},
        {"hmo", 0x3082}, {"hya", 0x3084}, {"hyu", 0x3086}, {"hyo", 0x3088}, {"hra", 0x3089}, {"hri", 0x308A},
        {"hru", 0x308B}, {"hre", 0x308C}, {"hro", 0x308D}, {"hwa", 0x308F}, {"hwi", 0x3090}, {"hwe", 0x3091},
        {"hwo", 0x3092}, {"hn", 0x3093}, {"hvu", 0x3094}, {"has", 0x3041}, {"his", 0x3043}, {"hus", 0x3045},
        {"hes", 0x3047}, {"hos", 0x3049}, {"hkas", 0x3095}, {"hkes", 0x3096}, {"hsa", 0x3055}, {"hsi", 0x3057},
        {"hsu", 0x3059}, {"hse", 0x305B}, {"hso", 0x305D}, {"hyas", 0x3083}, {"hyus", 0x3085}, {"hyos", 0x3087},
        {"hwas", 0x308E}, {"hq", 0x3063},
        // Katakana
        {"ka", 0x30A2}, {"ki", 0x30A4}, {"ku", 0x30A6}, {"ke", 0x30A8}, {"ko", 0x30AA}, {"kka", 0x30AB},
        {"kki", 0x30AD}, {"kku", 0x30AF}, {"kke", 0x30B1}, {"kko", 0x30B3}, {"kga", 0x30AC}, {"kgi", 0x30AE},
        {"kgu", 0x30B0}, {"kge", 0x30B2}, {"kgo", 0x30B4}, {"kza", 0x30B6}, {"kzi", 0x30B8}, {"kji", 0x30B8},
        {"kzu", 0x30BA}, {"kze", 0x30BC}, {"kzo", 0x30BE}, {"kta", 0x30BF}, {"kti", 0x30C1}, {"ktu", 0x30C4},
        {"kte", 0x30C6}, {"kto", 0x30C8}, {"kda", 0x30C0}, {"kdi", 0x30C2}, {"kdu", 0x30C5}, {"kde", 0x30C7},
        {"kdo", 0x30C9}, {"kna", 0x30CA}, {"kni", 0x30CB}, {"knu", 0x30CC}, {"kne", 0x30CD}, {"kno", 0x30CE},
        {"kha", 0x30CF}, {"khi", 0x30D2}, {"khu", 0x30D5}, {"khe", 0x30D8}, {"kho", 0x30DB}, {"kba", 0x30D0},
        {"kbi", 0x30D3}, {"kbu", 0x30D6}, {"kbe", 0x30D9}, {"kbo", 0x30DC}, {"kpa", 0x30D1}, {"kpi", 0x30D4},
        {"kpu", 0x30D7}, {"kpe", 0x30DA}, {"kpo", 0x30DD}, {"kma", 0x30DE}, {"kmi", 0x30DF}, {"kmu", 0x30E0},
        {"kme", 0x30E1}, {"kmo", 0x30E2}, {"kya", 0x30E4}, {"kyu", 0x30E6}, {"kyo", 0x30E8}, {"kra", 0x30E9},
        {"kri", 0x30EA}, {"kru", 0x30EB}, {"kre", 0x30EC}, {"kro", 0x30ED}, {"kwa", 0x30EF}, {"kwi", 0x30F0},
        {"kwe", 0x30F1}, {"kwo", 0x30F2}, {"kn", 0x30F3}, {"kvu", 0x30F4}, {"kas", 0x30A1}, {"kis", 0x30A3},
        {"kus", 0x30A5}, {"kes", 0x30A7}, {"kos", 0x30A9}, {"kkas", 0x30F5}, {"kkes", 0x30F6}, {"ksa", 0x30B5},
        {"ksi", 0x30B7}, {"ksu", 0x30B9}, {"kse", 0x30BB}, {"kso", 0x30BD}, {"kyas", 0x30E3}, {"kyus", 0x30E5},
        {"kyos", 0x30E7}, {"kwas", 0x30EE}, {"kq", 0x30C3}, {"kdot", 0x30FB}, {"kdash", 0x30FC},
        // Symbols
        {"nbsp", 0x00A0}, {"omega", 0x03A9}, {"whiteheart", 0x2661}, {"blackstar", 0x2605}, {"whitestar", 0x2606},
        {"flipped-a", 0x2200}, {"squared", 0x00B2}, {"cubed", 0x00B3}, {"oq", 0x201C}, {"cq", 0x201D},
        {"leftarrow", 0x2190}, {"uparrow", 0x2191}, {"rightarrow", 0x2192}, {"downarrow", 0x2193},
        {"4thnote", 0x2669}, {"8thnote", 0x266A}, {"b8thnote", 0x266B}, {"b16thnote", 0x266C}, {"flat", 0x266D},
        {"natural", 0x266E}, {"sharp", 0x266F},
        // The game's own symbols, in the private-use area
        {"doublezeta", 0xE009}, {"planet", 0xE00A}, {"up", 0xE000}, {"down", 0xE001}, {"left", 0xE002},
        {"right", 0xE003}, {"menuup", 0xE004}, {"menudown", 0xE005}, {"menuleft", 0xE006}, {"menuright", 0xE007},
        {"start", 0xE008}, {"ok", 0xE009}, {"nextrow", 0xE00A},
    };
    // clang-format on
    const auto it = ALIASES.find(sName);
    // The table never changes, so the pointer stays valid after the return.
    return it == ALIASES.end() ? nullptr : &it->second;
}
} // namespace

// For an unknown name cOut keeps the caller's value.
bool FontCharAliases::GetChar(const CStdStr& sName, char16_t& cOut)
{
    const char16_t* pCode = FindAlias(sName);
    if (pCode)
        cOut = *pCode;
    return pCode != nullptr;
}

void FontCharAliases::ReplaceMarkers(CStdStr& sText)
{
    // Built anew in one pass, so that a text full of markers takes no longer than one without.
    CStdStr sReplaced;
    // All text before iCopied is already dealt with in sReplaced. In "a&up;b" the marker spans 1
    // to 4, so "a" and U+E000 are appended and iCopied becomes 5; the "b" follows after the loop.
    size_t iCopied = 0;
    for (size_t iStart = sText.find('&'); iStart != CStdStr::npos; iStart = sText.find('&', iStart + 1))
    {
        // Stopping at the next '&' too lets a stray one pass: in "&x&up;" the first is left alone
        // and the second still starts a marker.
        const size_t iEnd = sText.find_first_of("&;", iStart + 1);
        if (iEnd == CStdStr::npos || sText[iEnd] != ';')
            continue;
        if (const char16_t* pCode = FindAlias(std::string_view(sText).substr(iStart + 1, iEnd - iStart - 1)))
        {
            sReplaced.append(sText, iCopied, iStart - iCopied);
            sReplaced += CodepointToUtf8(*pCode);
            iCopied = iEnd + 1;
            // The loop's own step adds 1, so the search resumes just behind the ';'.
            iStart = iEnd;
        }
    }
    // Zero means that nothing was replaced, since a replaced marker ends beyond position 0; the
    // named pass then leaves the text untouched.
    if (iCopied != 0)
    {
        sReplaced.append(sText, iCopied);
        sText = std::move(sReplaced);
    }
    // Coming last, this pass can't feed the named one: "&#38;up;" turns into "&up;" and stays so.
    ReplaceCharacterReferences(sText);
}
