#pragma once

#include "file/CoreFileObj.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class ConfinedFolder;

// The names that the new contents of a file may have until they are complete, in the order they are tried: "new.",
// the name and ".new", with ".2" to ".10" before the end while something the game did not write has the name. A name
// with no room for that is shortened, with a hash of it, to no more than its own length.
std::vector<CStdStr> GetTempNames(const CStdStr& sName);
// Where the new contents of a file go first, unless something the game did not write already has that name.
CStdStr GetTempWritePath(const CStdStr& sPath);
// Whether a name is one of those of some file.
bool IsTempFileName(std::string_view sName);

// Removes a temporary file that a save cut short left in the open folder, and nothing else: the game marks each of
// its own as it creates it. True when one was removed.
bool RemoveOwnTempFile(int iFolder, const CStdStr& sName);

// A real file. A writer gathers its bytes in a buffer and puts them into a temporary file beside the target,
// which takes the target's place only when every byte has arrived, and is removed when one has not. With
// WRITE_DIRECT it writes the target itself.
class CoreFileObjDirect : public CoreFileObj
{
public:
    explicit CoreFileObjDirect(const CStdStr& sRealPath) : m_sPath(sRealPath) {}
    // A file in a confined folder, reached only through it. sWithin is its path there.
    CoreFileObjDirect(const CStdStr& sRealPath, std::shared_ptr<const ConfinedFolder> pFolder, const CStdStr& sWithin);
    CoreFileObjDirect(const CoreFileObjDirect&) = delete;
    CoreFileObjDirect& operator=(const CoreFileObjDirect&) = delete;
    ~CoreFileObjDirect() override;

    // Call once, before anything else. Returns 0 or an errno value.
    int Open(int iMode);

    int Read(void* pBuffer, int iBytes) override;
    int Seek(int iOffset) override;
    int GetFileSize() const override;
    std::unique_ptr<CoreFileObj> Copy() const override;
    int Write(const void* pBuffer, int iBytes) override;
    int Flush() override;
    int Finish() override;
    CStdStr GetDisplayPath() const override { return m_sPath; }

protected:
    // An object of the same class for the same file, not yet open.
    virtual std::unique_ptr<CoreFileObjDirect> MakeSibling() const;
    // Converts bytes at a position of the file between their stored and their plain form, either way.
    virtual void Transform(std::span<char> /*bytes*/, int64_t /*iPosition*/) const {}

private:
    int OpenPath(const CStdStr& sPath, int iFlags, mode_t iMode = 0) const;
    int OpenForReading();
    int OpenForWriting();
    void RemoveLeftovers(const std::vector<CStdStr>& asTempNames) const;
    int CreateTempFile(mode_t iPermissions);
    bool IsStaged() const;
    bool GoesOn() const;
    void TakeBackFailedWrite(int64_t iStart);
    CStdStr GetTempPath() const;
    int WriteRetrying(std::span<const char> bytes);
    void ReplaceTarget();
    int Fail(const char* szAction);

    CStdStr m_sPath;
    std::shared_ptr<const ConfinedFolder> m_pConfinedTo;
    CStdStr m_sWithin;
    int m_iMode = 0;
    int m_iDescriptor = -1;
    // A writer's folder, and its file's name and temporary name there.
    int m_iFolder = -1;
    CStdStr m_sName;
    CStdStr m_sTempName;
    int64_t m_iPosition = 0;
    std::string m_sWriteBuffer;
    bool m_bFailed = false;
};
