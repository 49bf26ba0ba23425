#pragma once

#include "file/CoreFileDriver.h"
#include "file/FilenameDB.h"

// Holds no files. It makes every mount point a directory of the tree, even where no folder stands.
class CoreFileDriverMountpoints : public CoreFileDriver
{
public:
    std::unique_ptr<CoreFileObj> Open(const CStdStr& sPath, int iMode, int& iError) override;

    void RebuildFromMounts(const std::vector<CStdStr>& asMountPoints);

protected:
    FilenameDB& GetFilenameDB() override { return m_Names; }

private:
    FilenameDB m_Names;
};
