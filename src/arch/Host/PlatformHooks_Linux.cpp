#include "arch/Host/PlatformHooks_Linux.h"

#include "arch/Host/CrashHandler.h"
#include "arch/Host/ProcessSignals.h"
#include "arch/Host/SystemUtil.h"
#include "core/CoreLog.h"
#include "core/StringUtil.h"

#include <alsa/asoundlib.h>
#include <malloc.h>
#include <sys/sysinfo.h>
#include <sys/utsname.h>

#include <filesystem>
#include <fstream>

PlatformHooks* HOOKS = nullptr;

namespace
{
namespace fs = std::filesystem;

constexpr int LARGE_BLOCK_BYTES = 256 * 1024;
// The software renderer takes some megabytes of small blocks for every frame and gives them back at its end.
constexpr int KEPT_FREE_BYTES = 32 * 1024 * 1024;

std::string ReadFirstLine(const fs::path& path)
{
    std::string sLine;
    std::getline(std::ifstream(path), sLine);
    TrimChars(sLine);
    return sLine;
}

// The hardware behind each entry of a sysfs folder.
std::vector<fs::path> ListDevices(const fs::path& folder)
{
    std::vector<fs::path> vDevices;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error))
        if (fs::exists(entry.path() / "device/driver", error))
            vDevices.push_back(entry.path() / "device");
    std::ranges::sort(vDevices);
    return vDevices;
}

std::string GetDriverName(const fs::path& device)
{
    std::error_code error;
    return fs::read_symlink(device / "driver", error).filename();
}

void LogSystemVersion()
{
    utsname system;
    if (uname(&system) == 0)
        LOG->Info("%s %s (%s) [%s]", system.sysname, system.release, system.machine, system.version);
}

void LogMemory()
{
    struct sysinfo info = {};
    sysinfo(&info);
    const auto Megabytes = [&](uint64_t iUnits) { return int(iUnits * info.mem_unit >> 20); };
    LOG->Info("Memory: %imb total, %imb swap (%imb swap avail)", Megabytes(info.totalram), Megabytes(info.totalswap),
              Megabytes(info.freeswap));
}

void LogVideoDrivers()
{
    bool bAny = false;
    for (const fs::path& card : ListDevices("/sys/class/drm"))
    {
        if (!card.parent_path().filename().string().starts_with("card"))
            continue;
        const std::string sDeviceID = ReadFirstLine(card / "vendor") + ":" + ReadFirstLine(card / "device");
        LOG->Info("Video driver: %s [%s]", GetDriverName(card).c_str(), sDeviceID.c_str());
        bAny = true;
    }
    if (!bAny)
        LOG->Info("Primary display driver could not be determined.");
}

void LogDrives()
{
    for (const fs::path& drive : ListDevices("/sys/block"))
        LOG->Info("Drive: \"%s\" Driver: %s DMA: %s", ReadFirstLine(drive / "model").c_str(),
                  GetDriverName(drive).c_str(), "N/A");
}

void LogSoundDevices()
{
    for (int iCard = -1; snd_card_next(&iCard) == 0 && iCard >= 0;)
    {
        char* szName = nullptr;
        if (snd_card_get_longname(iCard, &szName) == 0)
            LOG->Info("Sound device %i: %s", iCard, szName);
        free(szName);
    }
}
} // namespace

std::unique_ptr<PlatformHooks> MakePlatformHooks()
{
    return std::make_unique<PlatformHooks_Linux>();
}

PlatformHooks_Linux::PlatformHooks_Linux()
{
    InstallCrashHandler();
    // The log prints as well as writes; a terminal or pipe that goes away must not take the game with it, and a file
    // that reaches the size limit is a failed save, which the game reports.
    IgnoreOutputSignals();
    // Left to itself the allocator raises this limit to the size of a background picture, and then keeps the holes
    // that such pictures leave: the process would grow from song to song.
    mallopt(M_MMAP_THRESHOLD, LARGE_BLOCK_BYTES);
    // Handing that memory to the system and taking it back would cost a page fault for every 4 KB of every frame.
    mallopt(M_TRIM_THRESHOLD, KEPT_FREE_BYTES);
}

void PlatformHooks_Linux::DumpDebugInfo()
{
    LogSystemVersion();
    LogMemory();
    LogVideoDrivers();
    LogDrives();
    LogSoundDevices();
}

void PlatformHooks_Linux::RestartProgram()
{
    ::RestartProgram();
}

void PlatformHooks_Linux::BoostPriority()
{
    m_TimeCritMutex.Lock();
    m_iSavedPolicy = sched_getscheduler(0);
    sched_getparam(0, &m_SavedParameters);

    // Refused for most users; the section then runs at the thread's usual priority.
    const sched_param realTime = {std::max(m_SavedParameters.sched_priority, sched_get_priority_min(SCHED_FIFO))};
    sched_setscheduler(0, SCHED_FIFO, &realTime);
}

void PlatformHooks_Linux::UnBoostPriority()
{
    sched_setscheduler(0, m_iSavedPolicy, &m_SavedParameters);
    m_TimeCritMutex.Unlock();
}

void PlatformHooks_Linux::SetTime(tm time)
{
    time.tm_isdst = -1;
    const timespec newTime = {mktime(&time), 0};
    if (clock_settime(CLOCK_REALTIME, &newTime) != 0)
        LOG->Warn("%s", FormatSystemError(errno, "Couldn't set the system clock").c_str());
}
