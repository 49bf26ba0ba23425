#include "app/StartupSteps.h"

#include "arch/Host/SystemUtil.h"
#include "core/CommandLine.h"
#include "core/CoreLog.h"
#include "core/CoreThreads.h"
#include "core/CoreTimer.h"
#include "core/PrefsManager.h"
#include "core/ProductInfo.h"
#include "core/StringUtil.h"
#include "file/CoreFile.h"
#include "file/CoreFileManager.h"
#include "file/Scramble.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <string_view>

namespace
{
constexpr int MEGABYTES_FOR_KEEPING_TEXTURES = 190;
constexpr int MEGABYTES_FOR_BANNER_CACHE = 100;

// What a package's bytes are on the disk, before they are descrambled.
enum class StoredForm
{
    Scrambled,
    PlainZip,
    DamagedPlainZip
};

// The end record of a ZIP archive: its signature, and a central directory that lies before it.
bool HoldsEndRecord(std::string_view sTail, int iTailStart)
{
    constexpr size_t END_RECORD_SIZE = 22, DIRECTORY_SIZE_AT = 12, DIRECTORY_OFFSET_AT = 16;
    const auto ReadNumber = [&](size_t i)
    {
        uint32_t iValue = 0;
        for (size_t iByte = 4; iByte-- > 0;)
            iValue = iValue << 8 | static_cast<unsigned char>(sTail[i + iByte]);
        return iValue;
    };
    for (size_t i = sTail.size() < END_RECORD_SIZE ? 0 : sTail.size() - END_RECORD_SIZE + 1; i-- > 0;)
    {
        if (sTail.substr(i, 4) != "PK\5\6")
            continue;
        const uint64_t iDirectoryEnd =
            uint64_t{ReadNumber(i + DIRECTORY_OFFSET_AT)} + ReadNumber(i + DIRECTORY_SIZE_AT);
        if (iDirectoryEnd <= static_cast<uint64_t>(iTailStart) + i)
            return true;
    }
    return false;
}

// Packages lie where they are read descrambled, so a plain archive put there reads as noise. Its bytes, scrambled back
// to what the disk holds, tell it: a whole archive has its end record too, where a damaged one starts as an archive
// and then holds only noise.
StoredForm GetStoredForm(const CStdStr& sPackage)
{
    constexpr int END_SEARCH_BYTES = 66000;

    CoreFile file;
    CStdStr sStart;
    if (!file.Open(sPackage) || file.ReadToString(sStart, 4) == -1)
        return StoredForm::Scrambled;
    Scramble(std::span(sStart.data(), sStart.size()), 0);
    if (!sStart.starts_with("PK\3\4") && !sStart.starts_with("PK\5\6"))
        return StoredForm::Scrambled;

    const int iTailStart = std::max(file.GetFileSize() - END_SEARCH_BYTES, 0);
    CStdStr sTail;
    if (file.Seek(iTailStart) == -1 || file.ReadToString(sTail, END_SEARCH_BYTES) == -1)
        return StoredForm::DamagedPlainZip;
    Scramble(std::span(sTail.data(), sTail.size()), iTailStart);
    return HoldsEndRecord(sTail, iTailStart) ? StoredForm::PlainZip : StoredForm::DamagedPlainZip;
}

} // namespace

void ApplyLogPreferences()
{
    LOG->ShowConsole(PREFSMAN->m_bShowLogOutput);
    LOG->SetLogToDisk(PREFSMAN->m_bLogToDisk);
    LOG->SetInfoToDisk(true);
    LOG->SetFlush(PREFSMAN->m_bForceLogFlush);
    SetLogCheckpoints(PREFSMAN->m_bLogCheckpoints);
}

void WriteLogHeader(const char* szBuildTime)
{
    LOG->Info("%s", PRODUCT_NAME_VER);
    LOG->Info("Compiled %s (build %lu)", szBuildTime, static_cast<unsigned long>(BUILD_NUMBER));

    const tm now = GetLocalTimeNow();
    LOG->Info("Log starting %.4d-%.2d-%.2d %.2d:%.2d:%.2d", now.tm_year + 1900, now.tm_mon + 1, now.tm_mday,
              now.tm_hour, now.tm_min, now.tm_sec);
    LOG->Trace(" ");

    std::vector<CStdStr> asArguments;
    for (size_t i = 1; i < ProgramArguments.size(); ++i)
        asArguments.push_back(FormatString("[[%s]]", ProgramArguments[i].c_str()));
    if (!asArguments.empty())
        LOG->Info("Command line args (count=%d): %s", int(asArguments.size()), JoinStrings(" ", asArguments).c_str());
}

void RemoveStrayTempFiles()
{
    // With how many levels of folders below: a local profile's screenshots, a group's courses, the songs' and banners'
    // caches. The song folders are left to the next save of each chart: looking into all of them would make a large
    // library start a fifth slower.
    constexpr std::pair<const char*, int> FOLDERS[] = {
        {"Data/", 3},
        {"Cache/", 1},
        {"Screenshots/", 0},
        {"Courses/", 1},
    };
    int iRemoved = 0;
    for (const auto& [szFolder, iDepth] : FOLDERS)
        iRemoved += FILEMAN->RemoveStrayTempFiles(szFolder, iDepth);
    if (iRemoved != 0)
        LOG->Info("%s left by saves that were cut short removed.",
                  CountOf(iRemoved, "temporary file", "temporary files").c_str());
}

int MountPackageFolders(const CStdStr& sFolder)
{
    int iLeftOut = 0;
    std::vector<CStdStr> asPending = {sFolder};
    while (!asPending.empty())
    {
        CStdStr sDir = asPending.back();
        asPending.pop_back();
        TrimRightChars(sDir, "/");
        if (!IsDirectory(sDir))
            continue;

        std::vector<CStdStr> asPackages;
        ListDirectory(sDir + "/*.zip", asPackages, false, true);
        ListDirectory(sDir + "/*.tvl", asPackages, false, true);
        for (const CStdStr& sPackage : asPackages)
        {
            if (!IsRegularFile(sPackage))
                continue;
            LOG->Trace("VFS: found %s", sPackage.c_str());
            const StoredForm form = GetStoredForm(sPackage);
            if (form == StoredForm::PlainZip)
                LOG->Warn("\"%s\" is left out: it is a plain ZIP archive, not a scrambled package. What it holds can "
                          "be unpacked into the game folder instead.",
                          sPackage.c_str());
            else if (form == StoredForm::DamagedPlainZip)
                LOG->Warn("\"%s\" is left out: it is a damaged ZIP archive. It starts as one, but its end, which "
                          "lists what it holds, is missing or unreadable.",
                          sPackage.c_str());
            if (form != StoredForm::Scrambled || !FILEMAN->Mount("zip", sPackage, ""))
                ++iLeftOut;
        }

        ListDirectory(sDir + "/*", asPending, true, true);
    }
    return iLeftOut;
}

void CheckSettingsChanged()
{
    const int iMegabytes = GetPhysicalMemoryMegabytes();
    if (iMegabytes == PREFSMAN->m_iLastSeenMemory)
        return;

    LOG->Trace("Memory changed from %i to %i; settings changed", PREFSMAN->m_iLastSeenMemory, iMegabytes);
    PREFSMAN->m_iLastSeenMemory = iMegabytes;
    PREFSMAN->m_bDelayedTextureDelete = iMegabytes >= MEGABYTES_FOR_KEEPING_TEXTURES;
    PREFSMAN->m_iBannerCache = iMegabytes >= MEGABYTES_FOR_BANNER_CACHE ? 1 : 0;
    PREFSMAN->SaveGlobalPrefsToDisk();
}
