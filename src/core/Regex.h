#pragma once

#include "core/CStdStr.h"

#include <memory>
#include <vector>

// A compiled, caseless regular expression in PCRE syntax. A match may begin anywhere unless the pattern is
// anchored. A bad pattern throws CoreException. Several threads may match against one Regex at once.
class Regex
{
public:
    explicit Regex(const CStdStr& sPattern = "");

    void Set(const CStdStr& sPattern);

    // Empties the pattern; nothing matches until the next Set.
    void Release();

    const CStdStr& GetPattern() const { return m_sPattern; }

    bool IsMatch(std::string_view sText) const;

    // Replaces the list by groups 1 and up; a group that took no part is empty.
    bool Match(std::string_view sText, std::vector<CStdStr>& asGroups) const;

private:
    void Compile();

    // Never changed once compiled, so copies share it.
    struct Program;
    std::shared_ptr<const Program> m_pProgram;
    CStdStr m_sPattern;
};
