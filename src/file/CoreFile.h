#pragma once

#include "core/CStdStr.h"

#include <array>
#include <memory>
#include <string_view>

class CoreFileManager;
class CoreFileObj;

// An open file of the virtual file system, used by one thread at a time.
//
// Ordinary failures return -1 or false and leave their reason in GetError. Using a closed file, or one open in
// the other mode, throws CoreException. What is written replaces the target only when the file is closed and no
// write has failed, so a writer that cares about its data checks the result of Close.
class CoreFile
{
public:
    // Exactly one of READ and WRITE; the others qualify WRITE.
    static constexpr int READ = 1;
    static constexpr int WRITE = 2;
    static constexpr int WRITE_DIRECT = 4;   // straight into the target, with no temporary file
    static constexpr int WRITE_SYNC = 8;     // commit to the disk on closing
    static constexpr int WRITE_PRIVATE = 16; // only its owner may read it (mode 0600)
    // With WRITE_DIRECT: a write or flush that fails loses only what it held, and leaves the file as the last one
    // that succeeded left it, so that what follows goes on from there; for a log.
    static constexpr int WRITE_GOES_ON = 32;

    CoreFile();
    explicit CoreFile(const CStdStr& sPath, int iMode = READ);
    // An independent handle, at the same position, on a file that is open for reading.
    CoreFile(const CoreFile& other);
    CoreFile& operator=(const CoreFile&) = delete;
    ~CoreFile();

    bool Open(const CStdStr& sPath, int iMode = READ);
    // False when the written file could not be completed; the target then keeps its old contents.
    bool Close();

    bool IsOpen() const { return m_pFile != nullptr; }
    // True once a read has met the end, not merely reached it.
    bool AtEOF() const { return m_bEOF; }
    // The position of the next byte that a read delivers.
    int Tell() const { return m_iFilePos; }
    // The path for messages, which for a file in a folder is the real one; empty when closed.
    CStdStr GetPath() const;
    // The path that was given to Open.
    const CStdStr& GetOpenPath() const { return m_sOpenPath; }
    CStdStr GetError() const { return m_sError; }

    // The number of bytes read, 0 at the end.
    int Read(void* pBuffer, size_t iBytes);
    // Replaces sOut by the next iBytes bytes, or by all that is left for -1, and returns their number.
    int ReadToString(CStdStr& sOut, int iBytes = -1);
    // The number of whole records read; a partial record is left unread.
    int ReadRecords(void* pBuffer, size_t iSize, size_t iCount);
    // 1 for a line, which comes without its "\n" or "\r\n", and 0 at the end.
    int GetLine(CStdStr& sOut);

    int Write(const void* pBuffer, size_t iBytes);
    int Write(std::string_view sText) { return Write(sText.data(), sText.size()); }
    int WriteRecords(const void* pBuffer, size_t iSize, size_t iCount);
    // Writes the text and "\r\n".
    int PutLine(std::string_view sText);
    int Flush();

    // Only files open for reading can seek. The result is the new position.
    int Seek(int iOffset);
    int SeekFromCurrent(int iOffset);
    // iWhence is SEEK_SET, SEEK_CUR or SEEK_END; the offset may be negative.
    int SeekWhence(int iOffset, int iWhence);
    void Rewind();
    int GetFileSize() const;

private:
    static constexpr int READ_BUFFER_SIZE = 1024;

    void RequireReading(const char* szOperation = nullptr) const;
    int NoteError(int iResult);
    int FillBuffer();
    const char* Consume(int iBytes);

    CoreFileManager* m_pManager = nullptr;
    std::unique_ptr<CoreFileObj> m_pFile;
    CStdStr m_sOpenPath;
    int m_iMode = 0;
    CStdStr m_sError;
    bool m_bEOF = false;

    // The file object stands m_iBufAvail bytes ahead of m_iFilePos.
    int m_iFilePos = 0;
    std::array<char, READ_BUFFER_SIZE> m_ReadBuffer{};
    int m_iReadPos = 0;
    int m_iBufAvail = 0;
};
