#include "song/NotesLoader.h"

#include "core/Assert.h"
#include "core/CoreException.h"

bool NotesLoader::Loadable(const CStdStr& sDir) const
{
    std::vector<CStdStr> asNames;
    GetApplicableFiles(sDir, asNames);
    return !asNames.empty();
}

CStdStr NotesLoader::GetOnlyApplicableFile(const CStdStr& sDir, const char* szFormatName) const
{
    std::vector<CStdStr> aFileNames;
    GetApplicableFiles(sDir, aFileNames);
    if (aFileNames.size() > 1)
        CoreException::Throw("There is more than one %s file in '%s'.  There should be only one!", szFormatName,
                             sDir.c_str());
    ASSERT(aFileNames.size() == 1);
    return sDir + aFileNames.front();
}

void NotesLoader::GetMainAndSubTitlesFromFullTitle(CStdStr sFullTitle, CStdStr& sMainOut, CStdStr& sSubOut)
{
    for (const char* szSeparator : {" -", " ~", " (", " ["})
    {
        const size_t iPos = sFullTitle.find(szSeparator);
        if (iPos == CStdStr::npos)
            continue;
        sMainOut = sFullTitle.substr(0, iPos);
        sSubOut = sFullTitle.substr(iPos + 1);
        return;
    }
    sMainOut = std::move(sFullTitle);
    sSubOut.clear();
}
