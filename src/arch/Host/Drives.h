#pragma once

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

// The machine's mounted volumes. The game mounts none itself: that is left to the desktop or to a udev rule.
// Any thread may call these.

struct Drive
{
    std::string sDir;        // where it is mounted; ends in '/'
    bool bRemovable = false; // a stick or a card: no optical disc, and nothing that the system itself runs from

    bool operator==(const Drive&) const = default;
};

// When this environment variable names a folder, each folder in it is a removable drive and there are no others.
// That is how memory cards are tried out without hardware: move a folder in to plug it in.
inline constexpr const char* DRIVES_FOLDER_VARIABLE = "TORVELL_DRIVES";

// In the order of mounting, or by name for a folder of drives.
std::vector<Drive> ListDrives();

// The volumes of a table in the format of /proc/self/mountinfo whose devices the given sysfs still knows.
std::vector<Drive> ListMountedDrives(const std::filesystem::path& mountTable, const std::filesystem::path& sysfs);

// Creates a file under a name that is not in use, and removes it again.
bool CanWriteToDrive(const std::string& sDir);

// Returns once everything written to the drive has reached it.
std::error_code SyncDrive(const std::string& sDir);
