#include "app/StartupSteps.h"

#include "arch/Host/SystemUtil.h"
#include "core/CommandLine.h"
#include "core/CoreLog.h"
#include "core/CoreThreads.h"
#include "core/CoreTimer.h"
#include "core/PrefsManager.h"
#include "core/ProductInfo.h"
#include "core/StringUtil.h"
#include "file/CoreFileManager.h"

namespace
{
constexpr int MEGABYTES_FOR_KEEPING_TEXTURES = 190;
constexpr int MEGABYTES_FOR_BANNER_CACHE = 100;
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

void MountPackageFolders(const CStdStr& sFolder)
{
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
            FILEMAN->Mount("zip", sPackage, "");
        }

        ListDirectory(sDir + "/*", asPending, true, true);
    }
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
