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
    // Tells it from another drive that comes to be mounted at the same place, and stays the same when it is taken
    // out and put back: the file system's UUID, or the identity of a folder. Empty when the system doesn't say.
    std::string sIdentity;

    bool operator==(const Drive&) const = default;
};

// When this environment variable names a folder, each folder in it is a removable drive and there are no others.
// That is how memory cards are tried out without hardware: move a folder in to plug it in.
inline constexpr const char* DRIVES_FOLDER_VARIABLE = "TORVELL_DRIVES";

// In the order of mounting, or by name for a folder of drives.
std::vector<Drive> ListDrives();

// The volumes of a table in the format of /proc/self/mountinfo whose devices the given sysfs still knows, with the
// UUIDs of a folder of links in the format of /dev/disk/by-uuid.
std::vector<Drive> ListMountedDrives(const std::filesystem::path& mountTable, const std::filesystem::path& sysfs,
                                     const std::filesystem::path& uuids);

// Creates a file under a name that is not in use, and removes it again.
bool CanWriteToDrive(const std::string& sDir);

// Returns once everything written to the drive has reached it.
std::error_code SyncDrive(const std::string& sDir);
