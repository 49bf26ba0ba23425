#pragma once

#include "file/FilenameDB.h"

#include <memory>

class ConfinedFolder;

// Whether a real path lies in a real folder, wherever the links along it lead. What does not exist of it yet would be
// created there; a link that leads nowhere does not count as within, since writing through it creates its target.
bool StaysWithinFolder(const CStdStr& sFolder, const CStdStr& sPath);

// The listings of a real folder, read on demand and again once they are 30 seconds old. Listing reads names
// only; a file's size and time are fetched when first asked for, which keeps large folders cheap.
//
// A confined folder keeps to itself, as one on a removable drive must: a link out of it is not listed, and
// nothing is listed once another folder has taken its place.
class DirectFilenameDB : public FilenameDB
{
public:
    explicit DirectFilenameDB(const CStdStr& sRoot, std::shared_ptr<const ConfinedFolder> pConfinedTo = nullptr);
    ~DirectFilenameDB() override;

    // Where a path lies on the disk, or would lie when created: what exists of it keeps its stored spelling.
    CStdStr GetRealPath(CStdStr sPath);

    // Brings the entries along one path up to date with the disk, without listing any folder again.
    void RefreshPath(CStdStr sPath);
    // The same for a path that a cached listing holds; nothing else is looked at.
    void RefreshListedPath(const CStdStr& sPath);

protected:
    void PopulateFileSet(FileSet& set, const CStdStr& sDir) override;
    void PopulateDetails(FileSetEntry& entry, const CStdStr& sPath) override;

private:
    // Whether a real path that exists may be used: in a confined folder, only one that stays within it.
    bool Admits(const CStdStr& sRealPath) const;

    CStdStr m_sRoot;
    std::shared_ptr<const ConfinedFolder> m_pConfinedTo;
};
