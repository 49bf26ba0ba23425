#include "app/Screenshot.h"

#include "core/PrefsManager.h"
#include "core/Regex.h"
#include "core/StringUtil.h"
#include "display/CoreDisplay.h"
#include "file/CoreFileManager.h"
#include "profile/CryptManager.h"
#include "profile/MemoryCardManager.h"
#include "screen/ScreenManager.h"

namespace
{
// One above the highest, so that the names stay in the order of their taking.
int FindNextFreeIndex(const CStdStr& sFolder)
{
    static const Regex NUMBERED_NAME("^screen([0-9]{5})\\....$");

    std::vector<CStdStr> asNames, asNumber;
    ListDirectory(sFolder + "screen*", asNames);
    int iIndex = 0;
    for (const CStdStr& sName : asNames)
        if (NUMBERED_NAME.Match(sName, asNumber))
            iIndex = std::max(iIndex, StringToInt(asNumber[0]) + 1);
    return iIndex;
}

GraphicFileFormat ChooseFormat(const CStdStr& sFolder, bool bCompress)
{
    if (!bCompress)
        return SAVE_LOSSLESS;
    // Memory cards are small and slow.
    return MemoryCardManager::PathIsMemCard(sFolder) ? SAVE_LOSSY_LOW_QUAL : SAVE_LOSSY_HIGH_QUAL;
}
} // namespace

CStdStr SaveScreenshot(const CStdStr& sFolder, bool bCompress, bool bSign, int iIndex)
{
    // A stale listing could make us overwrite a picture.
    FlushAllDirCaches();
    const auto NameOf = [&](int i) { return FormatString("screen%05d.%s", i, bCompress ? "jpg" : "bmp"); };
    if (iIndex == NEXT_FREE_SCREENSHOT || PathExists(sFolder + NameOf(iIndex)))
        iIndex = FindNextFreeIndex(sFolder);

    const CStdStr sName = NameOf(iIndex);
    // The frame that was shown last may be gone from the buffer that is read, so it is drawn there again.
    SCREENMAN->DrawUnshown();
    if (!DISPLAY->SaveScreenshot(sFolder + sName, ChooseFormat(sFolder, bCompress)))
    {
        SCREENMAN->ReportFailedSave("the screenshot");
        return {};
    }

    SCREENMAN->PlayScreenshotSound();
    FlushAllDirCaches();
    if (bSign && PREFSMAN->m_bSignProfileData)
        CryptManager::SignFileToFile(sFolder + sName);
    return sName;
}
