#pragma once

#include "core/CoreThreads.h"
#include "file/CoreFile.h"
#include "file/CoreFileDriver.h"
#include "file/FilenameDB.h"
#include "file/ZipEntryInfo.h"

#include <deque>

// The driver "ZIP": the stored and deflated entries of an archive, read-only. Its root is the archive's path in
// the tree, so a package under "TVL/" is descrambled on the way. Only the central directory is read on mounting;
// an archive without a sound one throws CoreException, and an entry that cannot be served is a warning.
class CoreFileDriverZip : public CoreFileDriver
{
public:
    explicit CoreFileDriverZip(const CStdStr& sRoot);

    std::unique_ptr<CoreFileObj> Open(const CStdStr& sPath, int iMode, int& iError) override;

protected:
    FilenameDB& GetFilenameDB() override { return m_Names; }

private:
    void ParseZipfile();
    int FindEndRecord();
    void ReadCentralDirectory(int iExpectedEntries);
    bool ReadCentralEntry();
    bool IsSupported(const ZipEntryInfo& entry, const CStdStr& sHeader) const;
    void AddEntry(const ZipEntryInfo& entry);
    CStdStr ReadBytes(int iBytes);
    bool LocateData(ZipEntryInfo& entry);

    CoreMutex m_ArchiveMutex{"CoreFileDriverZip"}; // m_Archive and the data offsets found through it
    CoreFile m_Archive;
    CStdStr m_sArchivePath;             // for messages
    std::deque<ZipEntryInfo> m_Entries; // the entries of m_Names point into it
    FilenameDB m_Names;
};
