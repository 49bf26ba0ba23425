#pragma once

#include "file/CoreFile.h"
#include "file/CoreFileManager.h"

#include <gtest/gtest.h>

#include <random>
#include <sys/wait.h>
#include <unistd.h>

// Whole files and listings, through the virtual file system.

inline std::string ReadFromTree(const CStdStr& sPath)
{
    CoreFile file;
    CStdStr sContents;
    EXPECT_TRUE(file.Open(sPath) && file.ReadToString(sContents) != -1) << sPath << ": " << file.GetError();
    return sContents;
}

inline bool WriteToTree(const CStdStr& sPath, std::string_view sContents, int iMode = CoreFile::WRITE)
{
    CoreFile file;
    return file.Open(sPath, iMode) && file.Write(sContents) != -1 && file.Close();
}

// Starts a save and ends the program in the middle of it, as a card pulled out or the power switched off would:
// what was written so far stays in the save's temporary file.
inline void CutASaveShort(const CStdStr& sPath, std::string_view sContents = "half a file")
{
    const pid_t iChild = fork();
    if (iChild == 0)
    {
        CoreFile file(sPath, CoreFile::WRITE);
        const bool bWritten = file.Write(sContents) != -1 && file.Flush() != -1;
        _exit(bWritten ? EXIT_SUCCESS : EXIT_FAILURE);
    }
    int iStatus = -1;
    waitpid(iChild, &iStatus, 0);
    EXPECT_EQ(iStatus, 0) << "saving " << sPath;
}

inline std::vector<CStdStr> ListTree(const CStdStr& sMask, bool bOnlyDirs = false, bool bWithPath = false)
{
    std::vector<CStdStr> asNames;
    ListDirectory(sMask, asNames, bOnlyDirs, bWithPath);
    return asNames;
}

// Bytes in which no stretch repeats. With few different values they compress well.
inline std::string MakeNoise(size_t iSize, unsigned iDifferentValues = 256)
{
    std::mt19937 random(iSize);
    std::string sNoise(iSize, '\0');
    for (char& cByte : sNoise)
        cByte = static_cast<char>(random() % iDifferentValues);
    return sNoise;
}
