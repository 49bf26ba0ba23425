/*
 * Checks how a single song is read, changed, saved and read back, through its own files, the cache
 * and the editor's calls. The usual path is AddSong or WriteFile, then Start, then a change or a
 * save, then another start or RevertFromDisk that shows what was really stored. CountTaps ties
 * many tests together: it drops the notes from memory, so its counts come from what can be read
 * again. Giving a chart a different number of taps thus tells which source it was loaded from.
 * Songs and charts are looked up again after a start, since the library is then loaded anew.
 */
#include "song/Song.h"
#include "core/CoreException.h"
#include "core/PrefsManager.h"
#include "core/StringUtil.h"
#include "course/Course.h"
#include "course/Trail.h"
#include "file/CoreFileManager.h"
#include "file/XmlNode.h"
#include "song/QNLoader.h"
#include "song/SongManager.h"
#include "song/Steps.h"
#include "song/StepsUtil.h"
#include "support/ChartNotation.h"
#include "support/HasOnce.h"
#include "support/LibraryFixture.h"

#include <gmock/gmock.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <thread>
#include <tuple>

using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

namespace
{
using SongTest = LibraryFixture;

// Of the song's authored charts, as read back after their notes have been dropped from memory.
std::vector<int> CountTaps(const Song* pSong)
{
    // Without this, GetNoteData could answer from memory and hide a cache or song file that no
    // longer holds the notes. Notes changed since the last save must survive it too.
    SONGMAN->CompressNoteData();
    std::vector<int> counts;
    for (const Steps* pSteps : pSong->GetAllSteps())
    {
        NoteData notes;
        // Generated charts are read as well, so a failure there shows, but their taps are not
        // counted.
        pSteps->GetNoteData(notes);
        if (!pSteps->IsAutogen())
            counts.push_back(notes.GetNumTapNotes());
    }
    return counts;
}
} // namespace

TEST(SongPathTest, AssetsStayInsideTheGameRoot)
{
    // The folder lies three levels deep, so three "../" reach the root and give "x.png", while a
    // fourth would leave it and gives an empty path. A name that begins with "Songs/" is taken
    // from the root and not from the song's folder.
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"x.png", "Songs/G/S/x.png"},
        {"../x.png", "Songs/G/x.png"},
        {"Songs/Other/x.png", "Songs/Other/x.png"},
        {"../../../x.png", "x.png"},
        {"../../../../x.png", ""},
    };
    for (const auto& [szFile, szExpected] : cases)
        EXPECT_EQ(Song::GetSongAssetPath(szFile, "Songs/G/S/"), szExpected);
}

TEST_F(SongTest, FindsWhatTheChartFileLeavesOutAndRemembersIt)
{
    const std::string sDir = "Songs/G/Name (Mix)/";
    // The file gives no title, artist, tempo, music or banner. DWI notes are half a beat apart by
    // default, so "0022" puts its two taps on beats 1 and 1.5, which is where the last beat below
    // comes from.
    root.WriteFile(sDir + "steps.dwi", "#SAMPLELENGTH:31.0;#DISPLAYTITLE:{a.bmp};#SINGLE:BASIC:2:0022;");
    root.WriteFile(sDir + "intro.wav", MakeSilence(1));
    root.WriteFile(sDir + "main.wav", MakeSilence(1));
    // The sizes decide the roles: 64x40 becomes the CD title, 320x240 the background and 256x256
    // the banner. a.bmp is wide like a banner, but DISPLAYTITLE names it and no role may go to it.
    root.WriteFile(sDir + "a.bmp", MakePicture(300, 100));
    root.WriteFile(sDir + "b.bmp", MakePicture(64, 40));
    root.WriteFile(sDir + "c.bmp", MakePicture(320, 240));
    root.WriteFile(sDir + "d.bmp", MakePicture(256, 256));
    root.WriteFile(sDir + "clip.avi", "");

    for (const char* szSource : {"folder", "cache"})
    {
        SCOPED_TRACE(szSource);
        Start();
        const Song& song = *GetSong("G/Name (Mix)");
        EXPECT_THAT((std::vector{song.m_sMainTitle, song.m_sArtist, song.m_sMusicFile, song.m_sCDTitleFile,
                                 song.m_sBackgroundFile, song.m_sBannerFile, song.GetBackgroundAtBeat(9)}),
                    ElementsAre("Name", "Unknown artist", "main.wav", "b.bmp", "c.bmp", "d.bmp", "clip.avi"));
        // The song's own file is named after the DWI file, even before anything has been saved to
        // it.
        EXPECT_EQ(song.GetSongFilePath(), sDir + "steps.vk");
        EXPECT_EQ(song.GetBPMAtBeat(0), 60);
        // The 31 s asked for go back to 12, and then to the one second that the music lasts.
        EXPECT_EQ(song.m_fMusicSampleLengthSeconds, 1);
        EXPECT_EQ(song.m_fLastBeat, 1.5f);
        EXPECT_EQ(song.GetAllSteps()[0]->GetRadarValues()[RADAR_TAPS], 2);
    }
}

// What the editor may set, a load keeps to the millisecond; anything else it chooses anew.
TEST_F(SongTest, APreviewIsKeptWhileItEndsWithTheMusicAndLastsThreeToThirtySeconds)
{
    const std::tuple<const char*, float, float> CASES[] = {
        // Adding the two in floating point would take this one past the end.
        {"#SAMPLESTART:8.303;#SAMPLELENGTH:8.02;", 8.303f, 8.02f},
        {"#SAMPLESTART:8.304;#SAMPLELENGTH:8.02;", 0, 8.02f},
        {"#SAMPLESTART:0.001;#SAMPLELENGTH:3;", 0.001f, 3},
        // No longer than the music.
        {"#SAMPLESTART:0;#SAMPLELENGTH:30;", 0, 16.323f},
        {"#SAMPLESTART:1;#SAMPLELENGTH:2.999;", 1, 12},
        // The start is weighed with the length that the file gives.
        {"#SAMPLESTART:1;#SAMPLELENGTH:30.001;", 0, 12},
    };
    // The folder is named by the case's index, so the loop after the start can find it. The music
    // must be written after AddSong, which puts a music.wav of its own there.
    for (int i = 0; i < std::ssize(CASES); ++i)
    {
        AddSong(FormatString("G/%d", i), {{"Medium"}}, std::get<0>(CASES[i]));
        root.WriteFile(FormatString("Songs/G/%d/music.wav", i), MakeSilence(16.323f));
    }
    Start();
    for (int i = 0; i < std::ssize(CASES); ++i)
    {
        const auto& [szTags, fStart, fLength] = CASES[i];
        SCOPED_TRACE(szTags);
        const Song& song = *GetSong(FormatString("G/%d", i));
        // The length is measured from the sound file and compared with a small tolerance. The
        // start and length of the preview must be exact, because they are kept as whole
        // milliseconds.
        EXPECT_FLOAT_EQ(song.m_fMusicLengthSeconds, 16.323f);
        EXPECT_EQ(song.m_fMusicSampleStartSeconds, fStart);
        EXPECT_EQ(song.m_fMusicSampleLengthSeconds, fLength);
    }
}

// One rule for every way in, weighed in the milliseconds that the files hold: the first start, a start from the
// cache, a start once the cache is gone, a cache that an older game wrote, and the editor's save read back, as a
// song file or as the DWI file alone.
TEST_F(SongTest, APreviewReadsBackAsItWasLeftByEveryWayInAndLiesInsideTheMusic)
{
    // The times expected are the same for every way in; bWarned applies to the first start alone,
    // when the folder's own tags are read.
    struct Case
    {
        const char* szName;
        float fMusicSeconds;
        bool bDWI;
        const char* szTags;
        float fStart, fLength;
        bool bWarned;
    };
    // A chart of 32 seconds: chosen anew, a preview starts at beat 30 of the chart's middle, 15 s.
    const Case CASES[] = {
        {"finer than a millisecond", 40, false, "#SAMPLESTART:0.0004;", 15, 12, true},
        {"ends with the music", 40, false, "#SAMPLESTART:28.0004;#SAMPLELENGTH:12;", 28, 12, false},
        {"a millisecond too late", 40, false, "#SAMPLESTART:28.001;#SAMPLELENGTH:12;", 15, 12, true},
        {"before the music", 40, false, "#SAMPLESTART:-0.5;", 15, 12, true},
        {"unset", 40, false, "#SAMPLESTART:-1;", 15, 12, false},
        {"in milliseconds", 40, true, "#SAMPLESTART:28000;#SAMPLELENGTH:12000;", 28, 12, false},
        {"in seconds", 40, true, "#SAMPLESTART:28.000;#SAMPLELENGTH:12.000;", 28, 12, false},
        // Beat 100 and the chart's middle both lie past the music's end.
        {"a chart longer than its music", 14, false, "", 2, 12, false},
        {"longer than the music", 10, false, "#SAMPLELENGTH:20;", 0, 10, true},
        {"given in the DWI file and too late", 14, true, "#SAMPLESTART:5.5;", 2, 12, true},
    };
    // One tap a beat puts the last on beat 63. At 120 beats a minute, 64 beats last 32 seconds.
    constexpr int CHART_TAPS = 64;
    const TestChart chart{.sDifficulty = "Medium", .iTaps = CHART_TAPS};
    for (const Case& test : CASES)
    {
        const std::string sDir = std::string("Songs/G/") + test.szName + "/";
        if (test.bDWI)
        {
            std::string sSteps;
            // A DWI character is half a beat, so the eight added here cover four beats with a note
            // on each whole one. Sixteen rounds give 64 notes, as many as the other charts have.
            for (int i = 0; i < CHART_TAPS; i += 4)
                sSteps += "40208060"; // one panel a beat
            root.WriteFile(sDir + "steps.dwi", std::string("#TITLE:") + test.szName + ";#BPM:120;" + test.szTags +
                                                   "#SINGLE:BASIC:5:" + sSteps + ";");
        }
        else
            AddSong(std::string("G/") + test.szName, {chart}, test.szTags);
        root.WriteFile(sDir + "music.wav", MakeSilence(test.fMusicSeconds));
    }

    const auto expectAsLeft = [&](const char* szWayIn)
    {
        // Goes through all the cases after each way in, so a value that drifts by a little at each
        // save or load shows up. The last beat is checked because the preview chosen anew depends
        // on the chart's length.
        for (const Case& test : CASES)
        {
            SCOPED_TRACE(FormatString("%s, %s", test.szName, szWayIn));
            const Song& song = *GetSong(std::string("G/") + test.szName);
            EXPECT_EQ(song.m_fLastBeat, 63);
            EXPECT_EQ(song.m_fMusicSampleStartSeconds, test.fStart);
            EXPECT_EQ(song.m_fMusicSampleLengthSeconds, test.fLength);
        }
    };
    const std::string sFirstWarnings = StartAndTakeWarnings();
    expectAsLeft("first start");
    for (const Case& test : CASES)
    {
        SCOPED_TRACE(test.szName);
        // The name is searched for with its quotes and slashes, so one case can't match the
        // warning of another. The comparison works both ways: a needless warning fails as well as
        // a missing one.
        const std::string sWarning = FormatString("The song \"Songs/G/%s/\" asks for a preview", test.szName);
        EXPECT_EQ(sFirstWarnings.find(sWarning) != std::string::npos, test.bWarned);
    }
    EXPECT_THAT(sFirstWarnings, HasSubstr("The song \"Songs/G/before the music/\" asks for a preview from -0.5 for "
                                          "12 seconds; a preview lasts 3 to 30 seconds and ends with the music (40.000 "
                                          "seconds), so it plays from 15.000 for 12.000 seconds."));

    // The cache holds the corrected times, so reading it gives no cause to warn again.
    EXPECT_THAT(StartAndTakeWarnings(), Not(HasSubstr("preview")));
    expectAsLeft("from the cache");

    // As the game before this one left the case of the long chart.
    const Song& longChart = *GetSong("G/a chart longer than its music");
    const std::string sCacheFile = root.GetPath(longChart.GetCacheFilePath());
    std::string sCache = root.ReadFile(longChart.GetCacheFilePath());
    const size_t iStart = sCache.find("#SAMPLESTART:2.000;");
    ASSERT_NE(iStart, std::string::npos);
    // From 15 seconds, a preview of 12 ends at 27, well past this song's 14 seconds of music. The
    // cache file must be turned down as a whole and the folder read, which gives 2 and 12 again.
    sCache.replace(iStart, std::strlen("#SAMPLESTART:2.000;"), "#SAMPLESTART:15.000;");
    root.WriteFile(longChart.GetCacheFilePath(), sCache);
    EXPECT_THAT(StartAndTakeWarnings(), HasSubstr("is unusable; loading \"Songs/G/a chart longer than its music/\""));
    expectAsLeft("from a cache with a preview past the music");

    std::filesystem::remove_all(root.GetPath("Cache"));
    Start();
    expectAsLeft("from the folders");

    // Saving writes the corrected times in place of the ones that the tags asked for. With the
    // cache gone, the next start has to take them from those files, and finds nothing left to warn
    // of.
    for (const Case& test : CASES)
        GetSong(std::string("G/") + test.szName)->SaveToSongFile();
    std::filesystem::remove_all(root.GetPath("Cache"));
    EXPECT_THAT(StartAndTakeWarnings(), Not(HasSubstr("preview")));
    expectAsLeft("saved and read from the song files");

    // The DWI files that the save wrote beside them, alone.
    for (const Case& test : CASES)
        std::filesystem::remove(
            root.GetPath(std::string("Songs/G/") + test.szName + "/" + (test.bDWI ? "steps.vk" : "song.vk")));
    // The cache would still answer for the song files just removed, so it has to go too.
    std::filesystem::remove_all(root.GetPath("Cache"));
    EXPECT_THAT(StartAndTakeWarnings(), Not(HasSubstr("preview")));
    expectAsLeft("saved and read from the DWI files");
}

// Every screen then shows the fallback banner, as for a song without one; the chart keeps naming the file.
TEST_F(SongTest, ABannerThatIsNoPictureCountsAsNoneWithOneWarning)
{
    AddSong("G/Words", {{"Medium"}}, "#BANNER:banner.png;");
    root.WriteFile("Songs/G/Words/banner.png", "This is where the banner will go.\n");
    for (const char* szSource : {"folder", "cache"})
    {
        SCOPED_TRACE(szSource);
        Start();
        const Song& song = *GetSong("G/Words");
        EXPECT_FALSE(song.HasBanner());
        EXPECT_EQ(song.m_sBannerFile, "banner.png");
    }
    const std::string sWarning = "The banner \"Songs/G/Words/banner.png\" is not a picture that can be read";
    const std::string sWarnings = root.GetWarnings();
    EXPECT_THAT(sWarnings, HasOnce(sWarning));
}

TEST_F(SongTest, ChartsThatShareANameKeepTheirOwnNotesThroughEditsAndSaves)
{
    // The second chart equals the first in name, meter and notes and is dropped. The other two
    // Hards differ and are kept, in the order of the file, so four charts remain: 4, 8, 12 and 16
    // taps.
    AddSong("G/S", {{"Hard", 5, 4}, {"Hard", 5, 4}, {"Hard", 6, 8}, {"Hard", 7, 12}, {"Easy", 2, 16}});
    Start();
    Song* pSong = GetSong("G/S");
    EXPECT_THAT(CountTaps(pSong), ElementsAre(4, 8, 12, 16));
    // Index 2 is the Hard with 12 taps. It can't share the plain name with the first, and gets one
    // as an edit.
    EXPECT_EQ(pSong->GetAllSteps()[2]->GetDescription(), "Hard Edit");

    // Taking out the chart with 4 taps moves the others down: index 0 is now the one with 8, which
    // gets a single note, and index 2 the Easy with 16. Hence 1, 12, 16.
    pSong->RemoveSteps(pSong->GetAllSteps()[0]);
    pSong->GetAllSteps()[0]->SetNoteData(MakeChart("0:0"));
    pSong->GetAllSteps()[2]->SetDifficulty(DIFFICULTY_CHALLENGE);
    EXPECT_THAT(CountTaps(pSong), ElementsAre(1, 12, 16));

    // The save must start with no notes in memory, so it has to read them from the old files
    // before it replaces those.
    SONGMAN->CompressNoteData();
    // A chart file of another format in the folder is set aside with ".old" by the save, as the
    // former song.vk is, so that it can't be read in place of the saved song.
    root.WriteFile("Songs/G/S/other.ksf", "x");
    ASSERT_TRUE(pSong->SaveToSongFile());
    EXPECT_THAT(CountTaps(pSong), ElementsAre(1, 12, 16));
    for (const char* szFile : {"song.vk.old", "song.dwi", "other.ksf.old"})
        EXPECT_TRUE(root.Exists(std::string("Songs/G/S/") + szFile)) << szFile;

    SONGMAN->RevertFromDisk(pSong);
    EXPECT_THAT(CountTaps(pSong), ElementsAre(1, 12, 16));
}

TEST_F(SongTest, ACopiedChartIsNamedAsItWillReadBack)
{
    AddSong("G/S", {{"Hard", 5, 4}});
    Start();
    Song* pSong = GetSong("G/S");
    Steps* pSource = pSong->GetAllSteps()[0];
    // "Copied from " is 12 bytes, and "Ann and" makes it 19. The ë would be bytes 20 and 21 in
    // UTF-8 and is left out whole, not cut in half. No space is left at the end, not even after an
    // empty source name.
    const std::pair<const char*, const char*> cases[] = {
        {"", "Copied from"},
        {"Mine", "Copied from Mine"},
        {"Ann and Bob", "Copied from Ann and"},
        {"abcdefgë", "Copied from abcdefg"},
    };
    for (const auto& [szSource, szCopy] : cases)
    {
        SCOPED_TRACE(szSource);
        pSource->SetDescription(szSource);
        auto pCopy = std::make_unique<Steps>();
        pCopy->CopyFrom(pSource, STEPS_TYPE_DANCE_DOUBLE);
        // Kept as a copy of the text, because the chart is handed to the song below and then
        // replaced by the revert.
        const CStdStr sDescription = pCopy->GetDescription();
        EXPECT_EQ(sDescription, szCopy);

        pSong->AddSteps(std::move(pCopy));
        ASSERT_TRUE(pSong->SaveToSongFile());
        SONGMAN->RevertFromDisk(pSong);
        // The revert loads the charts anew, so the pointer from before it must not be used for the
        // next round.
        pSource = pSong->GetStepsByDifficulty(STEPS_TYPE_DANCE_SINGLE, DIFFICULTY_HARD);
        Steps* pReadCopy = pSong->GetStepsByDifficulty(STEPS_TYPE_DANCE_DOUBLE, DIFFICULTY_HARD, false);
        ASSERT_NE(pReadCopy, nullptr);
        EXPECT_EQ(pReadCopy->GetDescription(), sDescription);
        // Taken out again so that the next round's copy is the one double chart that the lookup
        // can find.
        pSong->RemoveSteps(pReadCopy);
    }
}

TEST_F(SongTest, ASaveThatWouldLoseNotesFailsAndLeavesTheFile)
{
    AddSong("G/S", {{"Hard", 5, 4000}});
    Start();
    Song* pSong = GetSong("G/S");
    const std::string sBefore = root.ReadFile("Songs/G/S/song.vk");
    {
        // Room for half of the old file is too little for the new one. The save must report this
        // and leave no DWI file of a save that failed.
        const FullDisk fullDisk(sBefore.size() / 2);
        EXPECT_FALSE(pSong->SaveToSongFile());
    }
    EXPECT_FALSE(root.Exists("Songs/G/S/song.dwi"));

    // After the load the notes are read back from the cache file. With that gone and memory
    // cleared by CountTaps, the chart has 0 taps, and a save now would write an empty chart over
    // 4000 notes. The comparison at the end covers both failed saves.
    FILEMAN->Remove(pSong->GetCacheFilePath());
    EXPECT_THAT(CountTaps(pSong), ElementsAre(0));
    EXPECT_FALSE(pSong->SaveToSongFile());
    EXPECT_EQ(root.ReadFile("Songs/G/S/song.vk"), sBefore);
}

TEST_F(SongTest, AChartWhoseNameTakesAllTheFolderAllowsIsSaved)
{
    AddSong("G/S", {{"Hard", 5, 40}});
    // 248 letters and ".vk" make 251 characters. With the ".old" of a backup that is 255, the
    // longest name that common Linux file systems take, so a longer temporary name would fail.
    const std::string sPath = "Songs/G/S/" + std::string(251 - 3, 'x') + ".vk";
    root.Run("mv Songs/G/S/song.vk " + sPath);
    Start();
    Song* pSong = GetSong("G/S");
    ASSERT_EQ(pSong->GetSongFilePath(), sPath);
    pSong->m_sMainTitle = "Saved";
    ASSERT_TRUE(pSong->SaveToSongFile());
    EXPECT_THAT(root.ReadFile(sPath), HasSubstr("#TITLE:Saved;"));
    // No file of a save in progress may be left behind under its temporary name.
    EXPECT_EQ(root.Run("find Songs -name 'new.*'").sOutput, "");
}

TEST_F(SongTest, TheCacheIsUsedOnlyWhileItIsSound)
{
    AddSong("G/S");
    Start();
    const std::string sCacheFile = GetSong("G/S")->GetCacheFilePath();
    // Rewrites the song with a new number of taps, restarts and tells which number was loaded: the
    // new one means that the folder was read, the old one that the cache was. The calls use
    // different numbers, so a stale result can't pass for a fresh one.
    const auto restartWithTaps = [&](int iTaps)
    {
        AddSong("G/S", {{"Medium", 5, iTaps}});
        Start();
        return CountTaps(GetSong("G/S")).at(0);
    };

    EXPECT_EQ(restartWithTaps(8), 4) << "FastLoad trusts the cache";
    root.WriteFile(sCacheFile, "");
    EXPECT_EQ(restartWithTaps(12), 12);
    // An index with another cache version makes the song file in the cache count for nothing,
    // though that file itself is whole.
    root.WriteFile("Cache/index.cache", "[Cache]\nCacheVersion=145\n");
    EXPECT_EQ(restartWithTaps(16), 16);
    std::string sCache = root.ReadFile(sCacheFile);
    // Both texts are 11 characters long, so nothing but the beat of the first tempo changes.
    root.WriteFile(sCacheFile, sCache.replace(sCache.find("#BPMS:0.000"), 11, "#BPMS:4.000"));
    EXPECT_EQ(restartWithTaps(24), 24) << "a tempo map must start at beat 0";
    // The save brings the cache in line with the folder again, so the next damage is the one thing
    // wrong with it.
    ASSERT_TRUE(GetSong("G/S")->SaveToSongFile());
    sCache = root.ReadFile(sCacheFile);
    // Turns "Songs/G/S/song.vk" into "Songs/G/S/../../song.vk", which is Songs/song.vk. If the
    // path were accepted, a later save would write there.
    root.WriteFile(sCacheFile, sCache.replace(sCache.find("S/song.vk"), 1, "S/../.."));
    EXPECT_EQ(restartWithTaps(28), 28) << "the song file must lie in the song's folder";
    EXPECT_EQ(GetSong("G/S")->GetSongFilePath(), "Songs/G/S/song.vk");
    // Without FastLoad, an unharmed cache file is no longer enough, and the changed folder is
    // read.
    PREFSMAN->m_bFastLoad = false;
    EXPECT_EQ(restartWithTaps(20), 20);
}

TEST_F(SongTest, ASaveNeverOverwritesWhatWasChangedOnDiskSinceTheSongWasRead)
{
    AddSong("G/S", {{"Medium", 5, 4}});
    Start();
    // Changes the file behind the cache's back. The next start still loads the 4 taps from the
    // cache, and saving those would wipe out the 8 that are on disk.
    AddSong("G/S", {{"Medium", 5, 8}});
    const std::string sByHand = root.ReadFile("Songs/G/S/song.vk");
    Start();
    Song* pSong = GetSong("G/S");
    ASSERT_THAT(CountTaps(pSong), ElementsAre(4)) << "FastLoad trusts the cache";
    EXPECT_FALSE(pSong->SaveToSongFile());
    EXPECT_THAT(root.GetWarnings(), HasSubstr("changed on disk"));
    EXPECT_EQ(root.ReadFile("Songs/G/S/song.vk"), sByHand);

    // Nor after it was read from the folder, once the file changes under the editor.
    SONGMAN->RevertFromDisk(pSong);
    EXPECT_THAT(CountTaps(pSong), ElementsAre(8));
    // One more line end changes no chart, yet the file is no longer the one that was read, so the
    // save must refuse.
    root.WriteFile("Songs/G/S/song.vk", sByHand + "\n");
    EXPECT_FALSE(pSong->SaveToSongFile());

    SONGMAN->RevertFromDisk(pSong);
    pSong->GetAllSteps()[0]->SetMeter(9);
    // The second save finds the file that the first one wrote. It passes just because a save also
    // notes the new state of the folder.
    for (int iSave = 0; iSave < 2; ++iSave)
        ASSERT_TRUE(pSong->SaveToSongFile()) << "its own saves are no change";
    Start();
    EXPECT_EQ(GetSong("G/S")->GetAllSteps()[0]->GetMeter(), 9);
    EXPECT_TRUE(GetSong("G/S")->SaveToSongFile()) << "the cache tells how the folder was left";
}

TEST_F(SongTest, SongsThatTheCacheCannotTellApartOrSpellStayInMemory)
{
    // Guards the test itself: if the hash changed, the two folders would no longer clash and the
    // checks below would prove nothing.
    ASSERT_EQ(GetStringHash("Songs/G/aspjwwk/"), GetStringHash("Songs/G/rnrsgud/"));
    AddSong("G/aspjwwk", {{"Medium", 5, 4}});
    AddSong("G/rnrsgud", {{"Medium", 5, 8}});
    AddSong("G/Re:Mix", {{"Medium", 5, 12}});
    // The first start reads the folders, and the second could be misled by what the first left in
    // the cache, such as one song's notes under the other's name.
    for (int iStart = 0; iStart < 2; ++iStart)
    {
        Start();
        EXPECT_THAT(CountTaps(GetSong("G/aspjwwk")), ElementsAre(4));
        EXPECT_THAT(CountTaps(GetSong("G/rnrsgud")), ElementsAre(8));
        EXPECT_THAT(CountTaps(GetSong("G/Re:Mix")), ElementsAre(12));
        EXPECT_EQ(GetSong("G/Re:Mix")->GetSongFilePath(), "Songs/G/Re:Mix/song.vk");
    }

    // Without a title of its own, the song takes its folder's name, and a save must not cut that at the colon.
    const std::string sFile = "Songs/G/Re:Mix/song.vk";
    const std::string sText = root.ReadFile(sFile);
    // Drops the first line, which holds the title, and keeps the rest.
    root.WriteFile(sFile, sText.substr(sText.find('\n') + 1));
    Song* pRemix = GetSong("G/Re:Mix");
    // The second round reads what the first one saved. A title cut at the colon, which also
    // separates values in these files, would come back as "Re" there.
    for (int iLoad = 0; iLoad < 2; ++iLoad)
    {
        SONGMAN->RevertFromDisk(pRemix);
        EXPECT_EQ(pRemix->m_sMainTitle, "Re:Mix");
        ASSERT_TRUE(pRemix->SaveToSongFile());
    }
    EXPECT_THAT(root.Run("grep -c '^#TITLE:Re:Mix;' " + sFile).sOutput, testing::StartsWith("1"));

    // A colon in a text alone is no reason to keep a song out of the cache.
    AddSong("G/Colon", {{"Medium", 5, 4}}, "#TITLE:Re:Mix 2;");
    Start();
    EXPECT_TRUE(root.Exists(GetSong("G/Colon")->GetCacheFilePath()));
    // This start can read the cache file just found, so it shows that the title comes back from
    // there whole.
    Start();
    EXPECT_EQ(GetSong("G/Colon")->m_sMainTitle, "Re:Mix 2");
}

TEST_F(SongTest, TwoChartFilesInOneFolderLeaveOnlyThatSongOut)
{
    AddSong("G/Two QN");
    // Even an empty second file makes it unclear which one is the song's, so the folder is refused
    // and not guessed at.
    root.WriteFile("Songs/G/Two QN/second.vk", "");
    root.WriteFile("Songs/G/Two DWI/a.dwi", "#TITLE:A;");
    root.WriteFile("Songs/G/Two DWI/b.dwi", "#TITLE:B;");
    AddSong("G/Good");
    root.WriteFile("Courses/set.crs", "#COURSE:Set;#SONG:Good:medium;");
    Start();

    EXPECT_EQ(Titles(SONGMAN->GetAllSongs()), "Good");
    // The course must keep its entry, so the two refused folders have not stopped the rest of the
    // load.
    EXPECT_EQ(GetCourse("Set")->GetTrail(STEPS_TYPE_DANCE_SINGLE)->m_vEntries.size(), 1u);
    EXPECT_THAT(root.GetWarnings(),
                AllOf(HasSubstr("There is more than one QN file in 'Songs/G/Two QN/'.  There should be only one!"),
                      HasSubstr("There is more than one DWI file in 'Songs/G/Two DWI/'.  There should be only one!")));
}

TEST_F(SongTest, GeneratedChartsFollowTheirParentUntilTheyAreChanged)
{
    AddSong("G/S", {{"Medium", 5}, {"Challenge", 9}});
    Start();
    const Song* pSong = GetSong("G/S");
    EXPECT_FALSE(pSong->HasStepsType(STEPS_TYPE_LIGHTS_CABINET));

    // The song has no Solo chart, so this one is generated, and the Medium is its parent. It has
    // no meter of its own yet and shows the parent's.
    Steps* pSolo = pSong->GetClosestNotes(STEPS_TYPE_DANCE_SOLO, DIFFICULTY_HARD);
    pSong->GetAllSteps()[0]->SetMeter(6);
    EXPECT_EQ(pSolo->GetMeter(), 6);
    // Setting the description makes the chart independent, with the values it had: the meter stays
    // 6 when the parent goes to 7. It also counts as authored from now on, which makes three
    // charts with 4 taps below.
    pSolo->SetDescription("Mine");
    pSong->GetAllSteps()[0]->SetMeter(7);
    EXPECT_EQ(pSolo->GetMeter(), 6);
    EXPECT_THAT(CountTaps(pSong), ElementsAre(4, 4, 4));
}

TEST_F(SongTest, AProfileMayAddFiveDifferentEditsWhichAreKnownByTheirIdentity)
{
    AddSong("G/S");
    Start();
    Song* pSong = GetSong("G/S");
    // Writes the edit file anew and loads it for player 1; the tap count makes the edits differ.
    // The default head shows that a backslash in the song's path is accepted.
    const auto loadEdit = [&](int iTaps, const std::string& sHead = "#SONG:G\\S;")
    {
        root.WriteFile("my.edit", sHead + TestChart{"Hard", 5, iTaps}.ToText());
        return QNLoader::LoadEdit("my.edit", PROFILE_SLOT_PLAYER_1);
    };

    // An edit must name exactly one song that exists: no tag, an unknown song and two tags are all
    // refused.
    for (const char* szHead : {"", "#SONG:G/Other;", "#SONG:S;#SONG:S;"})
        EXPECT_FALSE(loadEdit(4, szHead)) << szHead;
    EXPECT_FALSE(loadEdit(8000)) << "too large";
    EXPECT_TRUE(loadEdit(4));
    EXPECT_FALSE(loadEdit(4)) << "a duplicate";
    // With the one above, these make five. The failed loads and the duplicate have taken no place,
    // and the sixth edit is refused although it is new.
    for (const int iTaps : {8, 12, 16, 20})
        EXPECT_TRUE(loadEdit(iTaps));
    EXPECT_FALSE(loadEdit(24));

    const Steps* pEdit = pSong->GetStepsByDifficulty(STEPS_TYPE_DANCE_SINGLE, DIFFICULTY_EDIT);
    StepsID id;
    // Sends the identity through its XML form and back, and it must still lead to the same chart.
    id.LoadFromNode(StepsID(pEdit).CreateNode().get());
    EXPECT_EQ(id, StepsID(pEdit));
    EXPECT_EQ(id.ToSteps(pSong, true), pEdit);
    // Frees the chart that pEdit points to, so the pointer is not used after this. The identity
    // holds no pointer and can still be asked, and then finds nothing.
    pSong->FreeAllLoadedFromProfiles();
    EXPECT_EQ(id.ToSteps(pSong, true), nullptr);
    // With these flags a chart that can't be found is an error, not a null result.
    EXPECT_THROW(id.ToSteps(pSong, false, false), CoreException);
}

// Songs read ahead on other threads make the game forget where charts are while it looks them up.
TEST_F(SongTest, ChartsAreFoundWhileAnotherThreadForgetsWhereTheyAre)
{
    AddSong("G/S", {{"Hard", 5, 8}});
    Start();
    const Song* pSong = GetSong("G/S");
    const Steps* pHard = pSong->GetStepsByDifficulty(STEPS_TYPE_DANCE_SINGLE, DIFFICULTY_HARD);
    // Made before the other thread starts, so the loop below does nothing but look up.
    const StepsID id(pHard);
    std::atomic<bool> bDone = false;
    // Declared after bDone and so destroyed before it: the thread is joined while the flag it
    // reads still exists.
    const std::jthread forgetter(
        [&]
        {
            while (!bDone)
                StepsID::ClearCache();
        });
    for (int i = 0; i < 200'000; ++i)
        ASSERT_EQ(id.ToSteps(pSong, false), pHard);
    // The jthread is joined at the end of the scope, and its loop ends once this is set.
    bDone = true;
}

TEST_F(SongTest, AnEditKeepsItsIdentityWhereverItsNotesWereRead)
{
    AddSong("G/S", {{"Edit", 5, 8}});
    // The song has a single edit and no double chart, so the double one is generated from the edit
    // and must have a steady identity too.
    const auto getEdit = [](StepsType st) { return GetSong("G/S")->GetStepsByDifficulty(st, DIFFICULTY_EDIT); };
    const auto editIDs = [&]() -> std::string
    {
        return StepsID(getEdit(STEPS_TYPE_DANCE_SINGLE)).ToString() + ", " +
               StepsID(getEdit(STEPS_TYPE_DANCE_DOUBLE)).ToString();
    };
    const auto restartFromFolder = [&]
    {
        // Without the index the cache is not used, so the start reads the songs from their
        // folders.
        FILEMAN->Remove("Cache/index.cache");
        Start();
    };

    Start();
    const std::string sFromFolder = editIDs();
    Start();
    EXPECT_EQ(editIDs(), sFromFolder) << "from the cache";

    getEdit(STEPS_TYPE_DANCE_SINGLE)->SetNoteData(MakeChart("0:0 48:1 100:2"));
    Steps* pGenerated = GetSong("G/S")->GetStepsByDifficulty(STEPS_TYPE_DANCE_DOUBLE, DIFFICULTY_INVALID);
    ASSERT_TRUE(pGenerated->IsAutogen());
    // Turns the generated chart into one of its own, which the save then writes to the song file.
    // The identities are taken after this, since both charts have changed.
    pGenerated->SetDescription("Mine");
    const std::string sEdited = editIDs();
    ASSERT_TRUE(GetSong("G/S")->SaveToSongFile());
    // The second round repeats the checks on files saved from what was read back, so an identity
    // that shifts by a save and load is caught even if the first round hides it.
    for (int iSave = 0; iSave < 2; ++iSave)
    {
        Start();
        EXPECT_EQ(editIDs(), sEdited) << "from the cache after save " << iSave;
        restartFromFolder();
        EXPECT_EQ(editIDs(), sEdited) << "from the folder after save " << iSave;
        ASSERT_TRUE(GetSong("G/S")->SaveToSongFile());
    }
}

TEST_F(SongTest, ACacheFileCutShortIsReadFromTheFolderAndASaveKeepsEveryChart)
{
    AddSong("G/S", {{"Easy", 2, 4}, {"Medium", 5, 8}, {"Hard", 8, 12}});
    Start();
    const std::string sCacheFile = GetSong("G/S")->GetCacheFilePath();
    const std::string sWhole = root.ReadFile(sCacheFile);
    const std::string sSecondChart = "dance-single - ----------------\r\n#NOTES:";
    const size_t iAfterHeader = sWhole.find("// end cache tags");
    // The inner search finds the first chart's heading, the next one the heading after it, and the
    // last a row of notes within that second chart.
    const size_t iInSecondChart = sWhole.find("1000", sWhole.find(sSecondChart, sWhole.find(sSecondChart) + 1));
    ASSERT_NE(iInSecondChart, std::string::npos);

    // Three cuts: right after the header, so no chart is left; inside the second chart, with the
    // first still whole; and just behind the last semicolon, where little more than a line end is
    // lost.
    for (const size_t iLength : {iAfterHeader, iInSecondChart, sWhole.rfind(";\r\n") + 1})
    {
        SCOPED_TRACE(iLength);
        root.WriteFile(sCacheFile, sWhole.substr(0, iLength));
        // A file cut short is told of by the load that finds it, and by nothing that looks at it again before it is
        // replaced.
        const std::string sTold = StartAndTakeWarnings();
        // The first and the last match are the same, so the text occurs at most once.
        EXPECT_EQ(sTold.find("is incomplete"), sTold.rfind("is incomplete"));
        Song* pSong = GetSong("G/S");
        EXPECT_THAT(CountTaps(pSong), ElementsAre(4, 8, 12));
        ASSERT_TRUE(pSong->SaveToSongFile());
        // Reads the cache file that the save has just written in place of the short one.
        Start();
        EXPECT_THAT(CountTaps(GetSong("G/S")), ElementsAre(4, 8, 12));
    }

    const std::string sSongFile = root.ReadFile("Songs/G/S/song.vk");
    const std::string sCached = root.ReadFile(sCacheFile);
    // Cuts the last chart's notes behind a row, after the song was loaded. With the notes dropped
    // from memory, the save has to fetch them from this file, and must fail rather than write the
    // part that is left.
    root.WriteFile(sCacheFile, sCached.substr(0, sCached.find("0001", sCached.rfind("#NOTES:")) + 4));
    SONGMAN->CompressNoteData();
    EXPECT_FALSE(GetSong("G/S")->SaveToSongFile()) << "its notes are no longer all there";
    EXPECT_EQ(root.ReadFile("Songs/G/S/song.vk"), sSongFile);
}

TEST_F(SongTest, ACacheFileWithANumberTheGameNeverWritesIsReadFromTheFolderAndWrittenAgain)
{
    AddSong("G/S", {{"Medium"}}, "#OFFSET:0.5;#STOPS:2=0.25;");
    Start();
    const std::string sCacheFile = GetSong("G/S")->GetCacheFilePath();
    const std::string sSound = root.ReadFile(sCacheFile);
    // Each pair is a text that the sound file contains and its replacement: a value that is not
    // finite, has no number, is negative or is far too large.
    const std::pair<const char*, const char*> damages[] = {
        {"#OFFSET:0.500;", "#OFFSET:nan;"},
        {"2.000=0.250", "2.000=inf"},
        {"2.000=0.250", "2.000"},
        {"#BPMS:0.000=120.000", "#BPMS:0.000=-120"},
        {"#MUSICLENGTH:1.000", "#MUSICLENGTH:-1"},
        {"     5:", "     1e9:"},
    };
    for (const auto& [szSound, szDamaged] : damages)
    {
        SCOPED_TRACE(szDamaged);
        std::string sDamaged = sSound;
        // Makes sure that there is something to damage; otherwise the loop would test an unharmed
        // file.
        ASSERT_NE(sDamaged.find(szSound), std::string::npos);
        root.WriteFile(sCacheFile, sDamaged.replace(sDamaged.find(szSound), strlen(szSound), szDamaged));
        const std::string sTold = StartAndTakeWarnings();

        const TimingData& timing = GetSong("G/S")->m_Timing;
        // All the values are checked in each round, whichever was damaged, because the whole song
        // must come from the folder and not a mix of both.
        EXPECT_EQ(timing.m_fBeat0OffsetInSeconds, 0.5f);
        ASSERT_EQ(timing.m_StopSegments.size(), 1u);
        EXPECT_EQ(timing.m_StopSegments[0].m_fStopSeconds, 0.25f);
        EXPECT_EQ(GetSong("G/S")->GetAllSteps().at(0)->GetMeter(), 5);
        // The load must also have replaced the damaged file, byte for byte as it was, so the next
        // start can use the cache again.
        EXPECT_EQ(root.ReadFile(sCacheFile), sSound);
        // The warning tells of the damage, never of a number in place of the song's own.
        EXPECT_THAT(sTold, HasSubstr("The cache file \"" + sCacheFile + "\" is damaged: "));
        EXPECT_THAT(sTold, Not(HasSubstr("; using ")));
        EXPECT_THAT(sTold, Not(HasSubstr("; ignored.")));
    }

    // After all the damage, a save must still write the song's own offset and stop.
    ASSERT_TRUE(GetSong("G/S")->SaveToSongFile());
    EXPECT_THAT(root.ReadFile("Songs/G/S/song.vk"), AllOf(HasSubstr("#OFFSET:0.500;"), HasSubstr("2.000=0.250")));
}
