#pragma once

#include "core/CoreThreads.h"
#include "file/CoreFileDriver.h"
#include "file/FilenameDB.h"

#include <map>

struct CoreFileObjMemFile;

// The driver "MEM": scratch files in memory. Readers see what has been written so far, from any thread, and a
// file that is removed or replaced lives on for those who have it open.
class CoreFileDriverMem : public CoreFileDriver
{
public:
    explicit CoreFileDriverMem(const CStdStr& /*sRoot*/) {}

    std::unique_ptr<CoreFileObj> Open(const CStdStr& sPath, int iMode, int& iError) override;
    bool Remove(const CStdStr& sPath) override;

protected:
    FilenameDB& GetFilenameDB() override { return m_Names; }

private:
    CoreMutex m_Mutex{"CoreFileDriverMem"}; // keeps the names and the files in step
    FilenameDB m_Names;
    std::map<const void*, std::shared_ptr<CoreFileObjMemFile>> m_Files; // by the data of their entry in m_Names
};
