#pragma once

#include "core/CStdStr.h"

#include <set>
#include <vector>

class Song;

// Reads the chart file of one format from a song folder.
class NotesLoader
{
public:
    virtual ~NotesLoader() = default;

    // Appends the names of the folder's files of this format.
    virtual void GetApplicableFiles(const CStdStr& sDir, std::vector<CStdStr>& out) const = 0;
    // The folder must be Loadable. More than one chart file in it fails with a warning.
    virtual bool LoadFromDir(const CStdStr& sDir, Song& out) = 0;
    // Runs after the song has tidied itself.
    virtual void TidyUpData(Song&, bool /*bFromCache*/) {}

    bool Loadable(const CStdStr& sDir) const;
    // Images that the chart file uses for something else than a banner, background or CD title.
    const std::set<CStdStr>& GetImagesNotToUse() const { return m_ImagesNotToUse; }

    // "Title (Remix)" gives "Title" and "(Remix)".
    static void GetMainAndSubTitlesFromFullTitle(CStdStr sFullTitle, CStdStr& sMainOut, CStdStr& sSubOut);

protected:
    // Empty, with a warning, when there is more than one.
    CStdStr GetOnlyApplicableFile(const CStdStr& sDir, const char* szFormatName) const;

    std::set<CStdStr> m_ImagesNotToUse;
};
