#include "arch/Host/Drives.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
constexpr const char* WRITE_TEST_NAME = "temp";
constexpr int MAX_WRITE_TEST_NAMES = 100;
constexpr std::string_view OPTICAL_DEVICE_PREFIX = "11:";

struct Volume
{
    std::string sDevice; // "major:minor"
    std::string sDir;
    fs::path device; // in sysfs: the partition, or the whole disk
    fs::path disk;   // in sysfs
};

// The mount table writes blanks and a few other characters as a backslash and three octal digits.
std::string Unescape(std::string sText)
{
    constexpr size_t DIGITS = 3;
    for (size_t i = 0; (i = sText.find('\\', i)) != std::string::npos; ++i)
    {
        const long iCode = std::strtol(sText.substr(i + 1, DIGITS).c_str(), nullptr, 8);
        sText.replace(i, DIGITS + 1, 1, static_cast<char>(iCode));
    }
    return sText;
}

// Empty for a file system without a device, and for a device that was pulled out while it was mounted.
fs::path FindDevice(const fs::path& sysfs, const std::string& sDevice)
{
    std::error_code error;
    return fs::canonical(sysfs / "dev/block" / sDevice, error);
}

fs::path FindDisk(const fs::path& device)
{
    std::error_code error;
    return fs::exists(device / "partition", error) ? device.parent_path() : device;
}

// By the kernel's name of the device, such as "sdb1".
std::map<std::string, std::string> ReadUuids(const fs::path& uuids)
{
    std::map<std::string, std::string> byDevice;
    std::error_code error, ignored;
    for (fs::directory_iterator it(uuids, error), end; !error && it != end; it.increment(error))
        if (const fs::path target = fs::read_symlink(it->path(), ignored); !target.empty())
            byDevice[target.filename().string()] = it->path().filename().string();
    return byDevice;
}

// A folder keeps its identity when it is renamed, as a card does when it is pulled out and put back.
std::string IdentifyFolder(const fs::path& folder)
{
    struct stat status = {};
    if (stat(folder.c_str(), &status) != 0)
        return "";
    return "folder " + std::to_string(status.st_dev) + ":" + std::to_string(status.st_ino);
}

std::vector<Volume> ReadVolumes(const fs::path& mountTable, const fs::path& sysfs)
{
    std::vector<Volume> volumes;
    std::set<std::string> devicesSeen;
    std::ifstream table(mountTable);
    for (std::string sLine; std::getline(table, sLine);)
    {
        std::string sID, sParentID, sDevice, sRootWithinVolume, sDir;
        std::istringstream(sLine) >> sID >> sParentID >> sDevice >> sRootWithinVolume >> sDir;

        // A bind mount shows a volume, or a part of one, a second time.
        if (sRootWithinVolume != "/" || !devicesSeen.insert(sDevice).second)
            continue;
        if (fs::path device = FindDevice(sysfs, sDevice); !device.empty())
            volumes.push_back({sDevice, Unescape(sDir), device, FindDisk(device)});
    }
    return volumes;
}

bool HasRemovableMedium(const Volume& volume)
{
    int iRemovable = 0;
    std::ifstream(volume.disk / "removable") >> iRemovable;
    return iRemovable == 1 && !volume.sDevice.starts_with(OPTICAL_DEVICE_PREFIX);
}

std::vector<Drive> ListFoldersAsDrives(const fs::path& folder)
{
    std::vector<Drive> drives;
    std::error_code error, ignored;
    for (fs::directory_iterator it(fs::absolute(folder, ignored), error), end; !error && it != end; it.increment(error))
        if (it->is_directory(ignored))
            drives.push_back({it->path() / "", true, IdentifyFolder(it->path())});
    std::ranges::sort(drives, {}, &Drive::sDir);
    return drives;
}
} // namespace

std::vector<Drive> ListDrives()
{
    if (const char* szFolder = std::getenv(DRIVES_FOLDER_VARIABLE))
        return ListFoldersAsDrives(szFolder);
    return ListMountedDrives("/proc/self/mountinfo", "/sys", "/dev/disk/by-uuid");
}

std::vector<Drive> ListMountedDrives(const fs::path& mountTable, const fs::path& sysfs, const fs::path& uuids)
{
    const std::vector<Volume> volumes = ReadVolumes(mountTable, sysfs);
    const std::map<std::string, std::string> uuidsByDevice = ReadUuids(uuids);

    // A cabinet may well boot from a stick.
    const auto root = std::ranges::find(volumes, "/", &Volume::sDir);
    const fs::path systemDisk = root == volumes.end() ? fs::path() : root->disk;

    std::vector<Drive> drives;
    for (const Volume& volume : volumes)
    {
        const auto uuid = uuidsByDevice.find(volume.device.filename().string());
        drives.push_back({fs::path(volume.sDir) / "", volume.disk != systemDisk && HasRemovableMedium(volume),
                          uuid == uuidsByDevice.end() ? "" : "uuid " + uuid->second});
    }
    return drives;
}

bool CanWriteToDrive(const std::string& sDir)
{
    for (int i = 0; i < MAX_WRITE_TEST_NAMES; ++i)
    {
        const std::string sPath = sDir + WRITE_TEST_NAME + (i == 0 ? "" : std::to_string(i));
        const int iFile = open(sPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
        if (iFile >= 0)
        {
            close(iFile);
            unlink(sPath.c_str());
            return true;
        }
        if (errno != EEXIST)
            break;
    }
    return false;
}

std::error_code SyncDrive(const std::string& sDir)
{
    const int iFolder = open(sDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const std::error_code error(iFolder < 0 || syncfs(iFolder) != 0 ? errno : 0, std::generic_category());
    if (iFolder >= 0)
        close(iFolder);
    return error;
}
