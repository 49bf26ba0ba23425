/*
 * Looks up options in ProgramArguments and warns of arguments that match none. Both work from
 * OPTIONS, so a new option has to be added there before GetCommandLineArgument accepts its name.
 */
#include "core/CommandLine.h"

#include "core/Assert.h"
#include "core/CoreLog.h"
#include "core/StringUtil.h"

#include <algorithm>

std::vector<CStdStr> ProgramArguments;

namespace
{
// Every option that some part of the program reads.
const std::vector<CStdStr> OPTIONS = {"listen", "metric", "mode", "netip", "player", "runserver", "test", "test2"};

constexpr std::string_view OPTION_PREFIX = "--";

// The name of "--name=value", or of "-name" and "name" as they might be mistyped.
CStdStr GetOptionName(const CStdStr& sArgument)
{
    // Without a "=", find gives npos and the whole argument is taken. "-player=2" gives "player".
    CStdStr sName = sArgument.substr(0, sArgument.find('='));
    TrimLeftChars(sName, "-");
    return sName;
}

bool IsOption(const CStdStr& sName)
{
    return std::ranges::any_of(OPTIONS, [&](const CStdStr& sOption) { return sOption.EqualsNoCase(sName); });
}
} // namespace

bool GetCommandLineArgument(const CStdStr& sName, CStdStr* pValue, int iIndex)
{
    ASSERT_M(IsOption(sName), sName);
    const CStdStr sOption = CStdStr(OPTION_PREFIX) + sName;
    for (size_t i = 1; i < ProgramArguments.size(); ++i)
    {
        const CStdStr& sArgument = ProgramArguments[i];
        const size_t iEquals = sArgument.find('=');
        // The index counts down on matching names only. For "--player=a --player=b" and index 1,
        // the first match is passed over and the second gives "b".
        if (!sOption.EqualsNoCase(sArgument.substr(0, iEquals)) || iIndex-- > 0)
            continue;
        // An option without "=" gives an empty value, as "--name=" does.
        if (pValue)
            *pValue = iEquals == CStdStr::npos ? "" : sArgument.substr(iEquals + 1);
        return true;
    }
    return false;
}

void WarnOfUnknownArguments()
{
    for (size_t i = 1; i < ProgramArguments.size(); ++i)
    {
        const CStdStr& sArgument = ProgramArguments[i];
        const CStdStr sName = GetOptionName(sArgument);
        // The prefix is tested as well as the name, because "player=2" or "-player=2" names a real
        // option but GetCommandLineArgument would not find it.
        if (sArgument.starts_with(OPTION_PREFIX) && IsOption(sName))
            continue;

        CStdStr sWarning =
            FormatString("The command line's \"%s\" is not an option of this game and does nothing", sArgument.c_str());
        const CStdStr sMeant = FindNearestName(sName, OPTIONS);
        sWarning += sMeant.empty() ? "." : FormatString("; did you mean --%s?", sMeant.c_str());
        LOG->Warn("%s", sWarning.c_str());
    }
}
