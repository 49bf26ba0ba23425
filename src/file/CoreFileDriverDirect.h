#pragma once

#include "file/CoreFileDriver.h"

class CoreFileObjDirect;
class DirectFilenameDB;

// The driver "DIR": a real folder, which is created when it is missing. Paths are caseless although the disk's
// are not, so a new file joins the folders that exist under another spelling.
//
// The driver "CARD" is the same over a removable drive, which keeps to itself: a link on it that leads off it is
// neither listed nor followed, so a stick made on another system can't have the game read or write elsewhere.
class CoreFileDriverDirect : public CoreFileDriver
{
public:
    explicit CoreFileDriverDirect(const CStdStr& sRoot, bool bConfined = false);
    ~CoreFileDriverDirect() override;

    std::unique_ptr<CoreFileObj> Open(const CStdStr& sPath, int iMode, int& iError) override;
    void OnFileWritten(const CStdStr& sPath) override;
    bool Remove(const CStdStr& sPath) override;
    // Whether the folder can be reached, which that of a drive without its medium cannot.
    bool Ready() override;
    void FlushDirCache() override;

protected:
    CoreFileDriverDirect(const CStdStr& sRoot, std::unique_ptr<DirectFilenameDB> pNames);

    FilenameDB& GetFilenameDB() override;
    virtual std::unique_ptr<CoreFileObjDirect> MakeFileObj(const CStdStr& sRealPath) const;

private:
    // False, with a warning, for a path that leads out of a confined folder.
    bool Admits(const CStdStr& sRealPath) const;

    CStdStr m_sRoot;
    std::unique_ptr<DirectFilenameDB> m_pNames;
};
