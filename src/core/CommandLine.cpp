#include "core/CommandLine.h"

std::vector<CStdStr> ProgramArguments;

bool GetCommandLineArgument(const CStdStr& sName, CStdStr* pValue, int iIndex)
{
    const CStdStr sOption = "--" + sName;
    for (size_t i = 1; i < ProgramArguments.size(); ++i)
    {
        const CStdStr& sArgument = ProgramArguments[i];
        const size_t iEquals = sArgument.find('=');
        if (!sOption.EqualsNoCase(sArgument.substr(0, iEquals)) || iIndex-- > 0)
            continue;
        if (pValue)
            *pValue = iEquals == CStdStr::npos ? "" : sArgument.substr(iEquals + 1);
        return true;
    }
    return false;
}
