/*
 * Wraps PCRE2 so that a pattern is compiled once and then matched many times. Set compiles the
 * pattern into a shared, read-only Program, and IsMatch and Match both hand that to RunMatcher.
 * With no Program, as after Release, both answer false without calling the library.
 */
#include "core/Regex.h"

#include "core/CoreException.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

namespace
{
using Code = std::unique_ptr<pcre2_code, decltype(&pcre2_code_free)>;
using MatchData = std::unique_ptr<pcre2_match_data, decltype(&pcre2_match_data_free)>;

PCRE2_SPTR ToBytes(std::string_view s)
{
    // An empty view may hold a null pointer, so an empty literal takes its place.
    return reinterpret_cast<PCRE2_SPTR>(s.empty() ? "" : s.data());
}

// Null when the text does not match.
MatchData RunMatcher(const Code& pCode, const CStdStr& sPattern, std::string_view sText)
{
    // Each call has match data of its own, since the library writes its results there; the shared
    // program is only read.
    MatchData pMatch(pcre2_match_data_create_from_pattern(pCode.get(), nullptr), pcre2_match_data_free);
    const int iResult = pcre2_match(pCode.get(), ToBytes(sText), sText.size(), 0, 0, pMatch.get(), nullptr);
    if (iResult == PCRE2_ERROR_NOMATCH)
        pMatch.reset();
    else if (iResult < 0)
        CoreException::Throw("Unexpected return from pcre_exec('%s'): %i", sPattern.c_str(), iResult);
    return pMatch;
}
} // namespace

struct Regex::Program
{
    Code pCode;
};

Regex::Regex(const CStdStr& sPattern)
{
    Set(sPattern);
}

void Regex::Set(const CStdStr& sPattern)
{
    // The old program goes first, so that when Compile throws, it does not go on matching under
    // the new pattern.
    m_pProgram.reset();
    m_sPattern = sPattern;
    Compile();
}

void Regex::Release()
{
    m_pProgram.reset();
    m_sPattern.clear();
}

void Regex::Compile()
{
    int iError = 0;
    PCRE2_SIZE iErrorOffset = 0;
    Code pCode(pcre2_compile(ToBytes(m_sPattern), m_sPattern.size(), PCRE2_CASELESS, &iError, &iErrorOffset, nullptr),
               pcre2_code_free);
    if (!pCode)
    {
        char szError[256];
        pcre2_get_error_message(iError, reinterpret_cast<PCRE2_UCHAR*>(szError), sizeof(szError));
        CoreException::Throw("Invalid regex: '%s' (%s)", m_sPattern.c_str(), szError);
    }
    m_pProgram = std::make_shared<Program>(Program{std::move(pCode)});
}

bool Regex::IsMatch(std::string_view sText) const
{
    return m_pProgram && RunMatcher(m_pProgram->pCode, m_sPattern, sText);
}

bool Regex::Match(std::string_view sText, std::vector<CStdStr>& asGroups) const
{
    // The text may be one of the old groups, which therefore live until the end.
    const std::vector<CStdStr> asOldGroups = std::exchange(asGroups, {});
    if (!m_pProgram)
        return false;
    const MatchData pMatch = RunMatcher(m_pProgram->pCode, m_sPattern, sText);
    if (!pMatch)
        return false;

    const PCRE2_SIZE* pOffsets = pcre2_get_ovector_pointer(pMatch.get());
    // Pair 0 is the whole match and is skipped. Group i begins at offset 2i and ends before offset
    // 2i + 1: "a(b)" on "xab" gives group 1 the offsets 2 and 3.
    for (uint32_t i = 1; i < pcre2_get_ovector_count(pMatch.get()); ++i)
    {
        const PCRE2_SIZE iBegin = pOffsets[2 * i];
        const PCRE2_SIZE iEnd = pOffsets[2 * i + 1];
        asGroups.emplace_back(iBegin == PCRE2_UNSET ? "" : sText.substr(iBegin, iEnd - iBegin));
    }
    return true;
}
