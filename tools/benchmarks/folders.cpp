// Directory look-ups in a library of 10,000 song folders, beside the same work done straight on the disk.

#include "core/CoreTimer.h"
#include "core/StringUtil.h"
#include "file/CoreFile.h"
#include "file/CoreFileManager.h"
#include "support/GameRoot.h"

#include <cstdio>
#include <fstream>

namespace fs = std::filesystem;

namespace
{
constexpr int NUM_SONGS = 10000;

// All in one group, which is the worst case for a listing.
CStdStr GetSongDir(int iSong)
{
    return FormatString("Songs/Group/Song %d/", iSong);
}

float TimeEverySong(void (*Visit)(int iSong))
{
    const CoreTimer start;
    for (int iSong = 0; iSong < NUM_SONGS; ++iSong)
        Visit(iSong);
    return start.SecondsSince();
}

void Compare(const char* szWhat, void (*ThroughTree)(int iSong), void (*OnDisk)(int iSong))
{
    const float fTree = TimeEverySong(ThroughTree);
    std::printf("%-28s %6.0f ms   (std::filesystem: %.0f ms)\n", szWhat, fTree * 1000, TimeEverySong(OnDisk) * 1000);
}

void CreateSong(int iSong)
{
    fs::create_directories(GetSongDir(iSong).c_str());
    for (const char* szName : {"song.vk", "song.ogg", "banner.png", "background.png"})
        std::ofstream(GetSongDir(iSong) + szName).close();
}

void ListFolder(int iSong)
{
    for (const fs::directory_entry& entry : fs::directory_iterator(GetSongDir(iSong).c_str()))
        static_cast<void>(entry.path().filename().string().starts_with("new."));
}

void StatFolder(int iSong)
{
    for (const fs::directory_entry& entry : fs::directory_iterator(GetSongDir(iSong).c_str()))
        static_cast<void>(entry.last_write_time());
}

// As the song cache writes its files: in place, since a file cut short is known for what it is.
void WriteCacheFile(int iSong)
{
    const CStdStr sPath = FormatString("Cache/Songs/%d", iSong);
    if (!PathExists(sPath))
        CoreFile(sPath, CoreFile::WRITE | CoreFile::WRITE_DIRECT).Close();
}
} // namespace

int main()
{
    const GameRoot root;
    TimeEverySong(CreateSong);
    fs::create_directory("Baseline");
    FlushAllDirCaches();

    Compare(
        "look for leftovers in each", [](int iSong) { FILEMAN->RemoveStrayTempFiles(GetSongDir(iSong)); }, ListFolder);
    Compare(
        "and again, listed", [](int iSong) { FILEMAN->RemoveStrayTempFiles(GetSongDir(iSong)); }, ListFolder);
    FlushAllDirCaches();
    Compare(
        "hash each folder", [](int iSong) { GetDirectoryHash(GetSongDir(iSong)); }, StatFolder);
    Compare(
        "find a file in each", [](int iSong) { PathExists(GetSongDir(iSong) + "BANNER.PNG"); },
        [](int iSong) { static_cast<void>(fs::exists((GetSongDir(iSong) + "banner.png").c_str())); });
    Compare("write a cache file for each", WriteCacheFile,
            [](int iSong) { std::ofstream(FormatString("Baseline/%d", iSong)).close(); });
}
