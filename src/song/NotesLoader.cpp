#include "song/NotesLoader.h"

#include "core/Assert.h"
#include "core/CoreLog.h"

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
    // Which of them is the song can't be told, but that is no reason to stop the rest of the library from loading.
    if (aFileNames.size() > 1)
    {
        LOG->Warn("There is more than one %s file in '%s'.  There should be only one!", szFormatName, sDir.c_str());
        return {};
    }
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
