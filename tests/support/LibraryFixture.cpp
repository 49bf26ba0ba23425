/*
 * Writes small songs, sounds and pictures byte by byte, starts the game over them, and looks up
 * what it loaded. AddSong has to come before Start, which builds the managers that GetSong and
 * GetCourse ask. Starting again replaces the game but keeps the folder and its log.
 */
#include "support/LibraryFixture.h"

#include "core/StringUtil.h"
#include "course/Course.h"
#include "song/Song.h"
#include "song/SongManager.h"

#include <stdexcept>

namespace
{
std::string LittleEndian(std::initializer_list<int> values, int iBytesEach)
{
    std::string sBytes;
    // Copies the first iBytesEach bytes of each int, which are its low ones on a little-endian
    // machine: {1, 16} at 2 bytes each gives 01 00 10 00.
    for (int iValue : values)
        sBytes.append(reinterpret_cast<const char*>(&iValue), iBytesEach);
    return sBytes;
}

template <typename T>
T* Require(T* pFound, const std::string& sName)
{
    // The exception fails the test with the missing name, where a null pointer would crash it
    // later.
    if (!pFound)
        throw std::runtime_error("The library has no " + sName);
    return pFound;
}

template <typename T>
std::string JoinTitles(const std::vector<T*>& items)
{
    std::vector<CStdStr> asTitles;
    for (const T* pItem : items)
        asTitles.push_back(pItem->GetDisplayFullTitle());
    return JoinStrings(",", asTitles);
}
} // namespace

std::string TestChart::ToText() const
{
    std::string sText = "#NOTES:dance-single::" + sDifficulty + ":" + std::to_string(iMeter) + "::\n";
    // Each pass adds a measure of four taps, so the count rounds up: 5 gives two measures and 8
    // taps.
    for (int i = 0; i < iTaps; i += 4)
        sText += std::string(i == 0 ? "" : ",\n") + "1000\n0100\n0010\n0001\n";
    return sText + ";\n";
}

std::string MakeSilence(float fSeconds)
{
    constexpr int RATE = 8000;
    // Two bytes for each mono sample, so one second is 16000 bytes. The RIFF size adds the 36
    // header bytes that follow it.
    const int iBytes = 2 * static_cast<int>(fSeconds * RATE);
    return "RIFF" + LittleEndian({36 + iBytes}, 4) + "WAVEfmt " + LittleEndian({16}, 4) + LittleEndian({1, 1}, 2) +
           LittleEndian({RATE, 2 * RATE}, 4) + LittleEndian({2, 16}, 2) + "data" + LittleEndian({iBytes}, 4) +
           std::string(iBytes, '\0');
}

std::string MakePicture(int iWidth, int iHeight, unsigned uColor)
{
    constexpr int HEADERS = 54;
    std::string sRow;
    for (int x = 0; x < iWidth; ++x)
        sRow += LittleEndian({static_cast<int>(uColor)}, 3);
    // BMP rows fill up to a multiple of 4 bytes: 5 pixels take 15, padded to 16.
    sRow.resize((sRow.size() + 3) / 4 * 4);

    const int iBytes = static_cast<int>(sRow.size()) * iHeight;
    std::string sFile = "BM" + LittleEndian({HEADERS + iBytes, 0, HEADERS, 40, iWidth, iHeight}, 4) +
                        LittleEndian({1, 24}, 2) + LittleEndian({0, iBytes, 0, 0, 0, 0}, 4);
    for (int y = 0; y < iHeight; ++y)
        sFile += sRow;
    return sFile;
}

void LibraryFixture::AddSong(const std::string& sPath, const std::vector<TestChart>& charts,
                             const std::string& sTags) const
{
    // Without a slash, rfind gives npos, and adding 1 wraps to 0, so the whole path becomes the
    // title.
    std::string sText = "#TITLE:" + sPath.substr(sPath.rfind('/') + 1) + ";\n" + sTags + "\n";
    if (sTags.find("#BPMS") == std::string::npos)
        sText += "#BPMS:0=120;\n";
    for (const TestChart& chart : charts)
        sText += chart.ToText();
    root.WriteFile("Songs/" + sPath + "/song.vk", sText);
    root.WriteFile("Songs/" + sPath + "/music.wav", MakeSilence(1));
}

void LibraryFixture::Start(const std::string& sMetrics)
{
    // emplace destroys the earlier game before it builds the new one, so the two never overlap.
    game.emplace(root, sMetrics);
    TestGame::Start();
}

std::string LibraryFixture::StartAndTakeWarnings(const std::string& sMetrics)
{
    // The log keeps the warnings of earlier starts, so the length before this one marks where the
    // new ones begin.
    const size_t iToldBefore = root.GetWarnings().size();
    Start(sMetrics);
    return root.GetWarnings().substr(iToldBefore);
}

Song* LibraryFixture::GetSong(const std::string& sPath)
{
    return Require(SONGMAN->FindSong(sPath), sPath);
}

Course* LibraryFixture::GetCourse(const std::string& sTitle)
{
    return Require(SONGMAN->FindCourse(sTitle), sTitle);
}

std::string LibraryFixture::Titles(const std::vector<Song*>& vpSongs)
{
    return JoinTitles(vpSongs);
}

std::string LibraryFixture::Titles(const std::vector<Course*>& vpCourses)
{
    return JoinTitles(vpCourses);
}
