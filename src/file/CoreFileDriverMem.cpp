/*
 * Keeps each file as a string in memory that the driver's map and the open file objects share.
 * Opening for writing swaps in a fresh file under the path, and reading looks up the one now
 * listed. Objects on the same file share its bytes and lock, but each has its own read position.
 */
#include "file/CoreFileDriverMem.h"

#include "core/CoreThreads.h"
#include "file/CoreFile.h"
#include "file/CoreFileObj.h"

#include <algorithm>
#include <cerrno>

struct CoreFileObjMemFile
{
    CoreMutex mutex{"CoreFileObjMemFile"};
    std::string sBytes; // only ever grows
};

namespace
{
const FileDriverType MEM_TYPE("MEM", FileDriverType::Create<CoreFileDriverMem>);

class CoreFileObjMem : public CoreFileObj
{
public:
    explicit CoreFileObjMem(std::shared_ptr<CoreFileObjMemFile> pFile) : m_pFile(std::move(pFile)) {}

    int Read(void* pBuffer, int iBytes) override
    {
        const CoreMutexLock lock(m_pFile->mutex);
        // Seek caps the position at the size and the bytes never shrink, so the position isn't
        // past the end, where copy would throw. At the end the result is 0.
        const auto iGot = static_cast<int>(m_pFile->sBytes.copy(static_cast<char*>(pBuffer), iBytes, m_iFilePos));
        m_iFilePos += iGot;
        return iGot;
    }

    int Write(const void* pBuffer, int iBytes) override
    {
        const CoreMutexLock lock(m_pFile->mutex);
        // Writing appends whatever m_iFilePos is.
        m_pFile->sBytes.append(static_cast<const char*>(pBuffer), iBytes);
        return iBytes;
    }

    int Seek(int iOffset) override
    {
        m_iFilePos = std::min(iOffset, GetFileSize());
        return m_iFilePos;
    }

    int GetFileSize() const override
    {
        const CoreMutexLock lock(m_pFile->mutex);
        return static_cast<int>(m_pFile->sBytes.size());
    }

    std::unique_ptr<CoreFileObj> Copy() const override { return std::make_unique<CoreFileObjMem>(*this); }

private:
    std::shared_ptr<CoreFileObjMemFile> m_pFile;
    int m_iFilePos = 0;
};
} // namespace

std::unique_ptr<CoreFileObj> CoreFileDriverMem::Open(const CStdStr& sPath, int iMode, int& iError)
{
    const CoreMutexLock lock(m_Mutex);
    if (iMode & CoreFile::WRITE)
    {
        // Remove locks m_Mutex again on this thread, so the mutex has to allow nesting.
        Remove(sPath);
        auto pFile = std::make_shared<CoreFileObjMemFile>();
        m_Names.AddFile(sPath, 0, 0, pFile.get());
        m_Files.emplace(pFile.get(), pFile);
    }

    const auto it = m_Files.find(m_Names.GetFileData(sPath));
    if (it == m_Files.end())
    {
        iError = ENOENT;
        return nullptr;
    }
    return std::make_unique<CoreFileObjMem>(it->second);
}

bool CoreFileDriverMem::Remove(const CStdStr& sPath)
{
    const CoreMutexLock lock(m_Mutex);
    // The name leads to the key, so the bytes go first and the name after them.
    if (m_Files.erase(m_Names.GetFileData(sPath)) == 0)
        return false;
    m_Names.DelFile(sPath);
    return true;
}
