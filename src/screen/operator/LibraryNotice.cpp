/*
 * Turns the counts above zero into one sentence and shows it as a system message, or stays silent
 * when there are none. The song figures come from SONGMAN, the package count from the caller.
 */
#include "screen/operator/LibraryNotice.h"

#include "core/StringUtil.h"
#include "screen/ScreenManager.h"
#include "song/SongManager.h"

#include <vector>

CStdStr DescribeWhatWasLeftOut(int iSongs, int iGroups, int iPackages, int iStrayMusicFiles)
{
    std::vector<CStdStr> asParts;
    if (iSongs > 0)
        asParts.push_back(CountOf(iSongs, "song", "songs"));
    if (iGroups > 0)
        asParts.push_back(CountOf(iGroups, "group", "groups"));
    if (iPackages > 0)
        asParts.push_back(CountOf(iPackages, "package", "packages"));
    if (iStrayMusicFiles > 0)
        asParts.push_back(CountOf(iStrayMusicFiles, "music file", "music files") + " outside a song folder");
    if (asParts.empty())
        return "";

    // The last part is held back to follow "and": parts a, b and c become "a, b and c", while a
    // single part stands alone.
    CStdStr sList = asParts.back();
    if (asParts.size() > 1)
        sList = JoinStrings(", ", asParts.cbegin(), asParts.cend() - 1) + " and " + sList;
    return "Left out of the library: " + sList + ". log.txt has the reasons.";
}

void TellWhatWasLeftOut(int iPackagesLeftOut)
{
    const SongManager::LeftOut& songs = SONGMAN->GetLeftOut();
    const CStdStr sText = DescribeWhatWasLeftOut(songs.iSongs, songs.iGroups, iPackagesLeftOut, songs.iStrayMusicFiles);
    if (!sText.empty())
        SCREENMAN->SystemMessage(sText);
}
