/*
 * Puts a small read buffer and the mode checks in front of a file object that the manager opens,
 * copies and takes back. Reads draw on the buffer through FillBuffer and Consume, which keep
 * m_iFilePos at the next byte to deliver while the file object stands further on; Seek drops the
 * buffer, and writes bypass it. Failures of the file object pass through NoteError, which keeps
 * their text for GetError, whereas misuse throws.
 */
#include "file/CoreFile.h"

#include "core/Assert.h"
#include "core/CoreException.h"
#include "core/PathUtil.h"
#include "file/CoreFileManager.h"
#include "file/CoreFileObj.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

namespace
{
constexpr int READ_TO_STRING_BLOCK = 4096;
// The size of a file in a package is only what the package claims.
constexpr int MOST_BYTES_RESERVED = 1 << 20;

int AddOffset(int iPosition, int iOffset)
{
    // The sum is taken in 64 bits, so it can't wrap, and anything below zero becomes -1, which
    // Seek refuses: 10 with an offset of -25 gives -1.
    return static_cast<int>(std::clamp<int64_t>(int64_t{iPosition} + iOffset, -1, INT_MAX));
}

int LimitToInt(size_t iBytes)
{
    // A longer request is cut to INT_MAX, so that the number of bytes done fits the int result.
    return static_cast<int>(std::min<size_t>(iBytes, INT_MAX));
}
} // namespace

CoreFile::CoreFile() = default;

CoreFile::CoreFile(const CStdStr& sPath, int iMode)
{
    Open(sPath, iMode);
}

CoreFile::CoreFile(const CoreFile& other)
    : m_pManager(other.m_pManager), m_sOpenPath(other.m_sOpenPath), m_iMode(other.m_iMode), m_sError(other.m_sError),
      m_bEOF(other.m_bEOF), m_iFilePos(other.m_iFilePos), m_ReadBuffer(other.m_ReadBuffer),
      m_iReadPos(other.m_iReadPos), m_iBufAvail(other.m_iBufAvail)
{
    if (!other.IsOpen())
        return;
    other.RequireReading("copy");
    // The unread bytes came over with their counters, so the new file object has to stand where
    // the other one does, m_iBufAvail bytes past m_iFilePos.
    m_pFile = m_pManager->CopyFileObj(*other.m_pFile);
}

CoreFile::~CoreFile()
{
    Close();
}

bool CoreFile::Open(const CStdStr& sPath, int iMode)
{
    ASSERT(FILEMAN);
    // Closing comes before the fields below are set, because Close still needs the manager and
    // mode of the earlier file.
    Close();

    m_pManager = FILEMAN;
    m_sOpenPath = ConvertBackslashesCopy(sPath);
    m_iMode = iMode;
    m_sError.clear();
    m_bEOF = false;
    m_iFilePos = 0;
    // The count alone marks the buffer as empty; FillBuffer resets m_iReadPos before another byte
    // is taken from it.
    m_iBufAvail = 0;

    const bool bRead = iMode & READ;
    const bool bWrite = iMode & WRITE;
    // Equal flags mean that both or neither were given. The object then stays closed, with the
    // reason in m_sError.
    if (bRead == bWrite)
    {
        m_sError = bRead ? "Reading and writing are mutually exclusive" : "Neither reading nor writing specified";
        return false;
    }

    int iError = 0;
    m_pFile = m_pManager->Open(sPath, iMode, iError);
    if (!m_pFile)
        m_sError = m_pManager->DescribeOpenError(sPath, iError, bWrite);
    return IsOpen();
}

// The result is that of Finish alone, and the file object goes back to the manager either way.
// NoteError has to fetch the error text before that. Closing a file that isn't open counts as
// success.
bool CoreFile::Close()
{
    if (!IsOpen())
        return true;

    // Outside the manager's lock: committing to a slow memory card must not hold up other threads' files.
    const bool bFinished = NoteError(m_pFile->Finish()) != -1;
    m_pManager->ReleaseFileObj(std::move(m_pFile), m_iMode & WRITE);
    return bFinished;
}

CStdStr CoreFile::GetPath() const
{
    if (!IsOpen())
        return {};
    const CStdStr sPath = m_pFile->GetDisplayPath();
    return sPath.empty() ? m_sOpenPath : sPath;
}

// Both checks throw, so code after a call can use m_pFile and rely on the READ mode. The operation
// only goes into the message.
void CoreFile::RequireReading(const char* szOperation) const
{
    if (!IsOpen())
        CoreException::Throw("\"%s\" is not open.", GetPath().c_str());
    if (m_iMode & READ)
        return;
    if (szOperation)
        CoreException::Throw("\"%s\" is not open for reading; can't %s", GetPath().c_str(), szOperation);
    CoreException::Throw("\"%s\" is not open for reading", GetPath().c_str());
}

// Passes on a result of the file object, taking over its error text when it is a failure.
int CoreFile::NoteError(int iResult)
{
    // A success leaves an older text in place, so m_sError says something about a call only when
    // that call failed.
    if (iResult == -1)
        m_sError = m_pFile->GetError();
    return iResult;
}

// Refills the buffer, which has run empty.
int CoreFile::FillBuffer()
{
    // The file object has already moved past the buffered bytes, so refilling over unread ones
    // would lose them.
    ASSERT(!m_iBufAvail);
    const int iGot = NoteError(m_pFile->Read(m_ReadBuffer.data(), READ_BUFFER_SIZE));
    m_iReadPos = 0;
    // A failed read gives -1, which becomes 0 here: the buffer counts as empty and no stale bytes
    // are delivered.
    m_iBufAvail = std::max(iGot, 0);
    return iGot;
}

// Takes bytes out of the buffer and returns where they lie.
const char* CoreFile::Consume(int iBytes)
{
    // The returned bytes stay in place only until the next FillBuffer, so callers copy them at
    // once.
    const char* pBytes = m_ReadBuffer.data() + m_iReadPos;
    m_iReadPos += iBytes;
    m_iBufAvail -= iBytes;
    m_iFilePos += iBytes;
    return pBytes;
}

int CoreFile::Read(void* pBuffer, size_t iBytes)
{
    RequireReading();

    char* pOut = static_cast<char*>(pBuffer);
    const int iWanted = LimitToInt(iBytes);
    int iTotal = 0;
    // Each pass first hands out what is buffered, then fetches more. With 200 bytes buffered, a
    // request for 3000 copies the 200 and reads the other 2800 straight into the caller's memory;
    // a request for 500 copies the 200 and gets the other 300 by way of the buffer.
    while (!m_bEOF && iTotal < iWanted)
    {
        const int iBuffered = std::min(iWanted - iTotal, m_iBufAvail);
        std::copy_n(Consume(iBuffered), iBuffered, pOut + iTotal);
        iTotal += iBuffered;

        const int iLeft = iWanted - iTotal;
        if (iLeft == 0)
            break;

        // Reading past the buffer keeps the order of the bytes only because the buffer is empty
        // here: something is still wanted after all that it held was taken.
        const bool bBypassBuffer = iLeft >= READ_BUFFER_SIZE;
        const int iGot = bBypassBuffer ? NoteError(m_pFile->Read(pOut + iTotal, iLeft)) : FillBuffer();
        if (iGot == -1)
            return -1;
        // Only a read that yields nothing sets the flag. Reading 10 bytes of a 10-byte file leaves
        // it false, and the next read returns 0 and sets it.
        m_bEOF = iGot == 0;
        if (bBypassBuffer)
        {
            // These bytes never went through Consume, so the position is advanced here.
            m_iFilePos += iGot;
            return iTotal + iGot;
        }
    }
    return iTotal;
}

int CoreFile::ReadToString(CStdStr& sOut, int iBytes)
{
    RequireReading();

    int iLeft = iBytes == -1 ? INT_MAX : iBytes;
    sOut.clear();
    // The claimed size sets no more than the starting capacity, and the string grows as bytes
    // really arrive. A position beyond that size gives a negative remainder, which the clamp turns
    // into 0.
    sOut.reserve(std::clamp(std::min(iLeft, GetFileSize() - m_iFilePos), 0, MOST_BYTES_RESERVED));

    char block[READ_TO_STRING_BLOCK];
    while (iLeft > 0)
    {
        const int iGot = Read(block, std::min(iLeft, READ_TO_STRING_BLOCK));
        if (iGot == -1)
            return -1;
        if (iGot == 0)
            break;
        sOut.append(block, iGot);
        iLeft -= iGot;
    }
    return static_cast<int>(sOut.size());
}

int CoreFile::ReadRecords(void* pBuffer, size_t iSize, size_t iCount)
{
    const int iGot = Read(pBuffer, iSize * iCount);
    if (iGot <= 0)
        return iGot;

    // With records of 12 bytes and 40 bytes read, 3 records are whole and 4 bytes are left over,
    // so the position goes back by 4 and the next read starts at the partial record. iSize must
    // not be 0.
    const int iPartial = static_cast<int>(iGot % iSize);
    if (iPartial != 0 && Seek(m_iFilePos - iPartial) == -1)
        return -1;
    return static_cast<int>(iGot / iSize);
}

int CoreFile::GetLine(CStdStr& sOut)
{
    sOut.clear();
    if (!IsOpen())
        CoreException::Throw("\"%s\" is not open.", m_sOpenPath.c_str());
    RequireReading();
    if (m_bEOF)
        return 0;

    bool bFoundLineEnd = false;
    // A line longer than the buffer is pieced together over several passes.
    while (!bFoundLineEnd)
    {
        if (m_iBufAvail == 0 && FillBuffer() == -1)
            return -1;
        if (m_iBufAvail == 0)
            break;

        const std::string_view sBuffered(m_ReadBuffer.data() + m_iReadPos, m_iBufAvail);
        // Without a "\n" in the buffer, find returns npos and substr takes everything, so the
        // sizes compared next are equal. For "ab\r\ncd" the text is "ab\r", and 4 bytes are
        // consumed, the "\n" included.
        const std::string_view sText = sBuffered.substr(0, sBuffered.find('\n'));
        bFoundLineEnd = sText.size() < sBuffered.size();
        sOut.append(sText);
        Consume(static_cast<int>(sText.size()) + (bFoundLineEnd ? 1 : 0));
    }

    // This waits until the line is complete, since "\r" and "\n" may arrive in different fills of
    // the buffer.
    if (sOut.ends_with('\r'))
        sOut.pop_back();
    // An empty line that ends in "\n" still returns 1, as does a last line that has text but no
    // line end.
    m_bEOF = !bFoundLineEnd && sOut.empty();
    return m_bEOF ? 0 : 1;
}

int CoreFile::Write(const void* pBuffer, size_t iBytes)
{
    if (!IsOpen())
        CoreException::Throw("\"%s\" is not open.", GetPath().c_str());
    if (!(m_iMode & WRITE))
        CoreException::Throw("\"%s\" is not open for writing", GetPath().c_str());
    return NoteError(m_pFile->Write(pBuffer, LimitToInt(iBytes)));
}

int CoreFile::WriteRecords(const void* pBuffer, size_t iSize, size_t iCount)
{
    const int iWritten = Write(pBuffer, iSize * iCount);
    // Only whole records count: 40 bytes written at 12 bytes a record return 3.
    return iWritten <= 0 ? iWritten : static_cast<int>(iWritten / iSize);
}

int CoreFile::PutLine(std::string_view sText)
{
    return Write(sText) == -1 ? -1 : Write("\r\n");
}

int CoreFile::Flush()
{
    // Unlike reading and writing, flushing a closed file is an ordinary failure and doesn't throw.
    if (!IsOpen())
    {
        m_sError = "Not open";
        return -1;
    }
    return NoteError(m_pFile->Flush());
}

int CoreFile::Seek(int iOffset)
{
    RequireReading("seek");
    if (iOffset < 0)
    {
        m_sError = std::strerror(EINVAL);
        return -1;
    }

    m_bEOF = false;
    // Dropping the unread bytes moves m_iFilePos to where the file object really stands, so the
    // position is still right if the seek fails.
    Consume(m_iBufAvail);
    const int iPosition = NoteError(m_pFile->Seek(iOffset));
    if (iPosition != -1)
        m_iFilePos = iPosition;
    return iPosition;
}

int CoreFile::SeekFromCurrent(int iOffset)
{
    RequireReading("seek");
    ASSERT(iOffset >= 0);
    if (m_bEOF)
        return m_iFilePos;
    // A step within the buffer, up to its very end, leaves the file object alone; a longer one
    // needs a real seek.
    if (iOffset > m_iBufAvail)
        return Seek(AddOffset(m_iFilePos, iOffset));

    Consume(iOffset);
    return m_iFilePos;
}

int CoreFile::SeekWhence(int iOffset, int iWhence)
{
    switch (iWhence)
    {
    // Steps back go through Seek, because SeekFromCurrent accepts no negative offset. With
    // SEEK_END, an offset of -10 in a file of 100 bytes leads to 90.
    case SEEK_CUR: return iOffset >= 0 ? SeekFromCurrent(iOffset) : Seek(AddOffset(m_iFilePos, iOffset));
    case SEEK_END: return Seek(AddOffset(GetFileSize(), iOffset));
    default: return Seek(iOffset);
    }
}

void CoreFile::Rewind()
{
    RequireReading("Rewind");
    Seek(0);
}

int CoreFile::GetFileSize() const
{
    RequireReading("GetFileSize");
    const int iSize = m_pFile->GetFileSize();
    ASSERT(iSize >= 0);
    return iSize;
}
