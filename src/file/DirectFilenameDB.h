#pragma once

#include "file/FilenameDB.h"

// The listings of a real folder, read on demand and again once they are 30 seconds old. Listing reads names
// only; a file's size and time are fetched when first asked for, which keeps large folders cheap.
class DirectFilenameDB : public FilenameDB
{
public:
    explicit DirectFilenameDB(const CStdStr& sRoot);

    // Where a path lies on the disk, or would lie when created: what exists of it keeps its stored spelling.
    CStdStr GetRealPath(CStdStr sPath);

    // Brings the entries along one path up to date with the disk, without listing any folder again.
    void RefreshPath(CStdStr sPath);

protected:
    void PopulateFileSet(FileSet& set, const CStdStr& sDir) override;
    void PopulateDetails(FileSetEntry& entry, const CStdStr& sPath) override;

private:
    CStdStr m_sRoot;
};
