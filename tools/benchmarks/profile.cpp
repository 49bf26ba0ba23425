// Loading and saving a machine profile that holds full records of many charts, beside xmllint reading and writing the
// same file. Both happen while the screen changes: at start-up, and when a game ends.

#include "core/CoreTimer.h"
#include "core/PrefsManager.h"
#include "core/StringUtil.h"
#include "file/CoreFileManager.h"
#include "file/XmlNode.h"
#include "profile/ProfileManager.h"
#include "support/GameRoot.h"
#include "support/TestGame.h"

#include <cstdio>
#include <cstdlib>

namespace
{
// The loop in MakeStats casts its index straight to Difficulty, so this can't exceed the number of
// difficulties.
constexpr int CHARTS_PER_SONG = 2;
// The game's file functions and the shell's xmllint are both given this relative path, so it has
// to mean the same file to both.
constexpr const char* STATS_PATH = "Data/MachineProfile/Stats.xml";

HighScore MakeScore(int iScore)
{
    HighScore hs;
    hs.sName = "ANNA";
    hs.grade = GRADE_TIER03;
    hs.iScore = iScore;
    hs.fPercentDP = 0.9f;
    hs.sModifiers = "2x, reverse";
    hs.dateTime = DateTime::GetNowDateTime();
    hs.sPlayerGuid = "0123456789abcdef";
    hs.sMachineGuid = "fedcba9876543210";
    hs.iTapNoteScores.fill(100);
    hs.iHoldNoteScores.fill(10);
    hs.radarValues.Zero();
    return hs;
}

// The tree that a machine profile with every list of these songs full would write.
std::unique_ptr<XmlNode> MakeStats(int iSongs)
{
    // The song lists are built directly as XML, without going through a Profile, so the size of
    // the file depends only on iSongs and the preference for the length of a list.
    auto pRoot = std::make_unique<XmlNode>("Stats");
    pRoot->AppendChild("GeneralData")->AppendChild("TotalPlays", iSongs);
    XmlNode* pSongs = pRoot->AppendChild("SongScores");
    for (int iSong = 0; iSong < iSongs; ++iSong)
    {
        XmlNode* pSong = pSongs->AppendChild("Song");
        // A hundred songs share a group: song 250 becomes "Songs/Group 2/Song 250/".
        pSong->AppendAttr("Dir", FormatString("Songs/Group %d/Song %d/", iSong / 100, iSong));
        for (int iChart = 0; iChart < CHARTS_PER_SONG; ++iChart)
        {
            XmlNode* pSteps = pSong->AppendChild("Steps");
            pSteps->AppendAttr("StepsType", "dance-single");
            pSteps->AppendAttr("Difficulty", DifficultyToString(static_cast<Difficulty>(iChart)));
            HighScoreList list;
            list.iNumTimesPlayed = PREFSMAN->m_iMaxHighScoresPerListForMachine;
            // Scores fall by one from 1000000, so the list is built with the best first and no two
            // scores are equal.
            for (int i = 0; i < list.iNumTimesPlayed; ++i)
                list.vHighScores.push_back(MakeScore(1000000 - i));
            pSteps->AppendChild(list.CreateNode());
        }
    }
    for (const char* szSection :
         {"CourseScores", "CategoryScores", "ScreenshotData", "CalorieData", "RecentSongScores", "RecentCourseScores"})
        pRoot->AppendChild(szSection);
    return pRoot;
}

// Wall-clock time, including the start of the shell and of the command. A command that fails is
// reported, but its time is still returned.
double TimeCommand(const CStdStr& sCommand)
{
    const CoreTimer start;
    if (std::system(sCommand.c_str()) != 0)
        std::printf("failed: %s\n", sCommand.c_str());
    return start.SecondsSince();
}

void Measure(int iSongs)
{
    MakeStats(iSongs)->SaveToFile(STATS_PATH);
    // The file has just been written, so directory listings cached earlier must not answer for its
    // size or for the load.
    FlushAllDirCaches();
    const double fMegabytes = GetFileSizeOfPath(STATS_PATH) / 1e6;

    CoreTimer start;
    PROFILEMAN->LoadMachineProfile();
    const double fLoad = start.GetDeltaAndReset();
    // GetDeltaAndReset started the clock again after the load, so the next figure holds the saving
    // alone.
    PROFILEMAN->SaveMachineProfile();
    const double fSave = start.GetDeltaAndReset();

    const double fParse = TimeCommand(FormatString("xmllint --noout %s", STATS_PATH));
    // With --noout xmllint only parses. The next command also writes the document out, to
    // /dev/null, so the difference between the two is roughly the cost of writing.
    const double fRewrite = TimeCommand(FormatString("xmllint --output /dev/null %s", STATS_PATH));
    std::printf(
        "%5d charts, %5.1f MB   load %4.0f ms, save %4.0f ms   (xmllint: read %.0f ms, read and write %.0f ms)\n",
        iSongs * CHARTS_PER_SONG, fMegabytes, fLoad * 1000, fSave * 1000, fParse * 1000, fRewrite * 1000);
}
} // namespace

int main()
{
    const GameRoot root;
    const TestGame game(root);
    // With two charts a song, these make 100, 1000 and 5000 charts.
    for (const int iSongs : {50, 500, 2500})
        Measure(iSongs);
}
