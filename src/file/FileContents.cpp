/*
 * Copies whole files through memory, names neighbours of a file, and reads and writes files that
 * hold one value to a line. The number functions convert and leave the file access to
 * ReadStringLine and WriteStringLine, so they all share the same results for errors and the end of
 * the file.
 */
#include "file/FileContents.h"

#include "core/CoreLog.h"
#include "core/StringUtil.h"
#include "core/Utf8.h"
#include "file/CoreFile.h"
#include "file/CoreFileManager.h"
#include "file/TreePath.h"

#include <algorithm>

namespace
{
// In bytes, as the usual file systems count them.
constexpr size_t LONGEST_NAME = 255;
} // namespace

bool CopyFileContents(const CStdStr& sSource, const CStdStr& sDestination)
{
    if (sSource.EqualsNoCase(sDestination))
    {
        LOG->Warn("Tried to copy \"%s\" over itself", sSource.c_str());
        return false;
    }

    // The destination is opened only once all is read: closing it would otherwise replace it by an empty file.
    CoreFile source, destination;
    CStdStr sContents;
    // The chain stops at the first failure, so a source that cannot be read leaves the destination
    // unopened.
    return source.Open(sSource) && source.ReadToString(sContents) != -1 &&
           destination.Open(sDestination, CoreFile::WRITE) && destination.Write(sContents) != -1 && destination.Close();
}

CStdStr GetSuffixedPath(const CStdStr& sPath, const CStdStr& sSuffix)
{
    const auto [sDir, sName] = SplitPathName(sPath);
    if (sName.size() + sSuffix.size() <= LONGEST_NAME)
        return sPath + sSuffix;

    const CStdStr sTail = FormatString("~%08x", GetStringHash(sName)) + sSuffix;
    // With the suffix ".old" the tail takes 1 + 8 + 4 = 13 bytes, which leaves 242 of the name.
    // The min() keeps the unsigned difference from wrapping when the suffix alone is too long.
    size_t iKept = LONGEST_NAME - std::min(LONGEST_NAME, sTail.size());
    // Never in the middle of a character.
    while (iKept > 0 && IsUtf8TrailByte(sName[iKept]))
        --iKept;
    return sDir + sName.substr(0, iKept) + sTail;
}

bool ReadStringLine(CoreFile& file, CStdStr& sOut)
{
    sOut.clear();
    if (!file.AtEOF() && file.GetLine(sOut) != -1)
        return true;
    // Clears whatever a failed GetLine() may have left behind.
    sOut.clear();
    return false;
}

bool ReadIntLine(CoreFile& file, int& iOut)
{
    CStdStr sLine;
    // On failure iOut keeps the value the caller gave it.
    if (!ReadStringLine(file, sLine))
        return false;
    iOut = StringToInt(sLine);
    return true;
}

bool ReadFloatLine(CoreFile& file, float& fOut)
{
    CStdStr sLine;
    if (!ReadStringLine(file, sLine))
        return false;
    fOut = StringToFloat(sLine);
    return true;
}

bool WriteStringLine(CoreFile& file, const CStdStr& sLine)
{
    return file.PutLine(sLine) != -1;
}

bool WriteIntLine(CoreFile& file, int i)
{
    return WriteStringLine(file, FormatString("%d", i));
}

bool WriteFloatLine(CoreFile& file, float f)
{
    return WriteStringLine(file, FormatString("%f", f));
}

bool DirectoryIsEmpty(const CStdStr& sDir)
{
    if (sDir.empty() || !PathExists(sDir))
        return true;

    std::vector<CStdStr> asEntries;
    ListDirectory(sDir.ends_with('/') ? sDir + "*" : sDir + "/*", asEntries);
    return asEntries.empty();
}
