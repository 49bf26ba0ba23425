#pragma once

#include "file/CoreFileDriver.h"

#include <atomic>

class ConfinedFolder;
class CoreFileObjDirect;
class DirectFilenameDB;

// The driver "DIR": a real folder, which is created when it is missing. Paths are caseless although the disk's
// are not, so a new file joins the folders that exist under another spelling.
//
// The driver "CARD" is the same over a removable drive, which keeps to itself: a link on it that leads off it is
// neither listed nor followed, so a stick made on another system can't have the game read or write elsewhere. The
// folder mounted is held, not its path: once another folder or a link has taken the path's place, nothing is read
// or written there until it is mounted again. Its folder is never created: without its card it is the machine's.
class CoreFileDriverDirect : public CoreFileDriver
{
public:
    explicit CoreFileDriverDirect(const CStdStr& sRoot, bool bConfined = false);
    ~CoreFileDriverDirect() override;

    std::unique_ptr<CoreFileObj> Open(const CStdStr& sPath, int iMode, int& iError) override;
    void OnFileWritten(const CStdStr& sPath) override;
    bool Remove(const CStdStr& sPath) override;
    // Only what lies in the folders themselves: a link, to a folder or a file, is never followed or removed.
    int RemoveStrayTempFiles(const CStdStr& sDir, int iDepth) override;
    // Whether the folder can be reached, which that of a drive without its medium cannot.
    bool Ready() override;
    void FlushDirCache() override;

protected:
    CoreFileDriverDirect(const CStdStr& sRoot, std::unique_ptr<DirectFilenameDB> pNames);

    FilenameDB& GetFilenameDB() override;
    virtual std::unique_ptr<CoreFileObjDirect> MakeFileObj(const CStdStr& sRealPath) const;

private:
    // 0, or why a confined folder can't be used now.
    int CheckConfinedFolder();
    // Creates the missing folders of a real path that a file is about to be written into.
    void MakeFoldersFor(const CStdStr& sRealPath) const;
    // A descriptor of a real folder, to act on its entries; -1 when there is none.
    int OpenFolder(const CStdStr& sRealDir) const;
    void WarnOfLinkOff(const CStdStr& sRealPath) const;
    // A descriptor of a folder within the root reached without any link; -1 when there is none.
    int OpenFolderWithoutLinks(const CStdStr& sRealDir) const;
    int RemoveStrayTempFiles(int iFolder, const CStdStr& sDir, int iDepth);

    CStdStr m_sRoot;
    std::shared_ptr<const ConfinedFolder> m_pConfinedTo;
    std::unique_ptr<DirectFilenameDB> m_pNames;
    std::atomic<bool> m_bWarnedOfReplacement = false;
};
