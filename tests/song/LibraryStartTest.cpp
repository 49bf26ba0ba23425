// The library as a whole: what a start writes, what the next one spares itself, and what damage costs.

#include "core/RandomGenerator.h"
#include "core/StringUtil.h"
#include "course/Course.h"
#include "notes/NoteData.h"
#include "song/LyricsLoader.h"
#include "song/Song.h"
#include "song/SongManager.h"
#include "song/SongReader.h"
#include "song/Steps.h"
#include "support/LibraryFixture.h"

#include <gmock/gmock.h>

namespace
{
// Builds small song libraries on disk, starts the song manager on them and compares the loaded
// songs, cache files, catalog and log with what is expected. The fixture's constructor writes one
// healthy song, Pack/Wave, before each test body, and several tests count its eight medium taps to
// show that trouble elsewhere has not reached it. Songs and courses are written before the start
// that is to find them. Where a test starts more than once, it does so in the same folder tree, so
// a later start meets whatever the earlier one left there.
constexpr const char* CATALOG_METRICS = "[CatalogXml]\nShowStepsTypeDance-single=1\nShowStyleSingle=1\n"
                                        "ShowPlayModeOni=1\nFooterText=Fish & <chips>\n";
// The ampersand in the title has to be escaped in the XML catalog and come back as a plain one
// when the catalog is asked for it. The footer text above does the same for angle brackets.
constexpr const char* DWI = "#TITLE:Old & New;#ARTIST:Us;#BPM:140;#GAP:20;#CHANGEBPM:16=70;#FREEZE:8=250;\n"
                            "#SINGLE:BASIC:3:2468(2468)8!8008[246]<24>0;\n#DOUBLE:MANIAC:7:2468:8642;\n";
constexpr const char* COURSE = "#COURSE:Set;#LIVES:4;#METER:difficult:9;\n#MODS:TIME=0.5:END=2:MODS=wide,left;\n"
                               "#SONG:Pack/Wave:medium:mirror,1.5x;\n#SONG:Pack/Wave:2..6:big;\n";
constexpr const char* RANDOM_COURSE = "#COURSE:Any;\n#SONG:*:1..9;\n#SONG:Pack/*:medium;\n#SONG:BEST1:hard;\n";

class LibraryStartTest : public LibraryFixture
{
protected:
    LibraryStartTest() { AddSong("Pack/Wave", {{"Easy", 2}, {"Medium", 5, 8}}); }

    // Fetches the notes afresh from the chart on each call. Tests also run it over damaged charts
    // and ignore the number, because getting through the notes at all is what they check.
    static int CountTaps(const Steps* pSteps)
    {
        NoteData notes;
        pSteps->GetNoteData(notes);
        return notes.GetNumTapNotes();
    }

    static int CountWaveTaps()
    {
        return CountTaps(GetSong("Pack/Wave")->GetStepsByDifficulty(STEPS_TYPE_DANCE_SINGLE, DIFFICULTY_MEDIUM));
    }

    std::string Output(const std::string& sCommand) const
    {
        const ToolResult result = root.Run(sCommand);
        // EXPECT and not ASSERT, because a fatal assertion can only be used in a function that
        // returns void. After a failure the output is still returned, so the caller's comparison
        // fails as well.
        EXPECT_EQ(result.iStatus, 0) << sCommand << '\n' << result.sOutput;
        return result.sOutput;
    }

    // The query is put between single quotes for the shell, so it may contain double quotes but no
    // single ones. Line ends are removed from the answer so that it can be compared as one plain
    // string.
    std::string AskCatalog(const std::string& sQuery) const
    {
        return Output("xmllint --xpath '" + sQuery + "' Data/Catalog.xml | tr -d '\\n'");
    }

    // Cut short at every few bytes, and with a few bytes replaced, mostly by ones that mean something.
    static std::vector<std::string> Damage(const std::string& sText)
    {
        constexpr std::string_view MEANINGFUL = "#:;,=-.*/\\\n[]()<>{}!0123999eM";
        RandomGenerator random(1);
        std::vector<std::string> versions;
        // The first version is the empty text, and the whole text is not among them. A text of 12
        // bytes is cut to 0, 5 and 10 bytes.
        for (size_t iLength = 0; iLength < sText.size(); iLength += 5)
            versions.push_back(sText.substr(0, iLength));
        for (int iVersion = 0; iVersion < 150; ++iVersion)
        {
            // The reference is valid only until the next emplace_back, which may move the strings,
            // so all replacements for a version are made within this pass.
            std::string& sVersion = versions.emplace_back(sText);
            for (int i = 0; i < 4; ++i)
            {
                // One replacement is drawn from all byte values, the other three from the
                // meaningful ones. Positions may repeat, so a version differs from the text in at
                // most four places, and its length stays the same.
                sVersion[random.NextInt(sText.size())] =
                    i == 0 ? static_cast<char>(random.NextInt(256)) : MEANINGFUL[random.NextInt(MEANINGFUL.size())];
            }
        }
        return versions;
    }
};

TEST_F(LibraryStartTest, TheFirstStartFillsTheCachesAndTheSecondReliesOnThem)
{
    AddSong("Pack/Vorbis", {{"Beginner", 1}});
    root.WriteFile("Songs/Old/Tune/tune.dwi", DWI);
    // The pictures get names that say nothing about their use, so only their sizes can tell the
    // banner (256x80), the background (640x480) and the CD title (64x40) apart. The three music
    // files last 1, 2 and 3 seconds, so a length given to the wrong song would show.
    Output("cd Songs && rm Pack/Vorbis/music.wav && sox -n -r 44100 Pack/Vorbis/x.ogg synth 2 sine 440 && "
           "sox -n -r 44100 Old/Tune/x.mp3 synth 3 sine 440 && convert -size 256x80 xc:red Pack/Wave/1.png && "
           "convert -size 640x480 xc:blue Pack/Wave/2.jpg && convert -size 64x40 xc:green Pack/Wave/3.gif");
    root.WriteFile("Songs/Old/wave.include", "#SONG:Songs/Pack/Wave;");
    root.WriteFile("Courses/set.crs", COURSE);
    root.WriteFile("Courses/set.bmp", MakePicture(256, 80));
    root.WriteFile("Courses/More/any.crs", RANDOM_COURSE);
    root.WriteFile("Data/MachineProfile/Edits/a.edit", "#SONG:Pack/Wave;" + TestChart{"Edit", 9, 12}.ToText());

    const auto startAndCheck = [this]
    {
        Start(CATALOG_METRICS);
        SONGMAN->LoadAllEdits();
        // Wave comes twice: once in Old through the include file, and once in Pack, where its
        // folder is.
        EXPECT_EQ(Titles(SONGMAN->GetAllSongs()), "Old & New,Wave,Vorbis,Wave");
        EXPECT_NEAR(GetSong("Old/Tune")->m_fMusicLengthSeconds, 3, 0.1);
        EXPECT_NEAR(GetSong("Pack/Vorbis")->m_fMusicLengthSeconds, 2, 0.01);

        const Song* pSong = GetSong("Pack/Wave");
        EXPECT_NEAR(pSong->m_fMusicLengthSeconds, 1, 0.01);
        EXPECT_EQ(pSong->m_sBannerFile + pSong->m_sBackgroundFile + pSong->m_sCDTitleFile, "1.png2.jpg3.gif");
        EXPECT_EQ(CountWaveTaps(), 8);
        EXPECT_TRUE(pSong->HasEdits(STEPS_TYPE_DANCE_SINGLE));
    };
    startAndCheck();
    // Three song files for four listed songs: the second listing of Wave through the include file
    // adds no cache file of its own.
    EXPECT_EQ(Output("ls Cache/Songs | wc -l; ls Cache/Banners | wc -l; grep -c FullHash Cache/banners.cache"),
              "3\n2\n2\n");

    EXPECT_EQ(Output("xmllint --noout Data/Catalog.xml"), "");
    // The counts are joined without separators: 2 songs, 3 steps and 2 courses read as 232.
    EXPECT_EQ(AskCatalog("concat(count(//Songs/Song), count(//Songs//Steps), count(//Courses/Course))"), "232");
    EXPECT_EQ(AskCatalog("string(//Song[1]/MainTitle)"), "Old & New");
    EXPECT_EQ(AskCatalog("string(//Course[1]/Trail[@CourseDifficulty=\"Regular\"]/Meter)"), "4");
    // In concat, XPath takes the text of the first matching node only, so this shows the first
    // play mode and style, not that there is just one of each.
    EXPECT_EQ(AskCatalog("concat(count(//Types/Grade), //Types/PlayMode, //Types/Style/@Style)"), "7Onisingle");

    // Music that is opened now reads as damaged, and a cache file that is written gets a new inode.
    const std::string sListCache = "stat -c '%n %i %y' Cache/index.cache Cache/banners.cache Cache/*/*";
    const std::string sCacheBefore = Output(sListCache);
    for (const char* szMusic : {"Pack/Wave/music.wav", "Pack/Vorbis/x.ogg", "Old/Tune/x.mp3"})
        root.WriteFile(std::string("Songs/") + szMusic, "");
    // The music files are empty by now, so the lengths of 3, 2 and 1 seconds can only come from
    // what the first start stored.
    startAndCheck();
    EXPECT_EQ(Output(sListCache), sCacheBefore);
}

TEST_F(LibraryStartTest, SongsKeepTheirNotesWhenTheCacheCannotBeWritten)
{
    root.WriteFile("Songs/Pack/Wave/banner.bmp", MakePicture(256, 80));
    // With a plain file of that name in the way, no folder can be made and nothing can be stored
    // below it. The second run therefore has to read the song folders just as the first did.
    root.WriteFile("Cache", "a file where the folder should be");
    for (int iRun = 0; iRun < 2; ++iRun)
    {
        Start();
        // The taps are counted after this call, so the notes must still be obtainable then,
        // although no cache file exists to fetch them from.
        SONGMAN->CompressNoteData();
        EXPECT_EQ(CountWaveTaps(), 8);
    }
}

TEST_F(LibraryStartTest, DamagedChartsCostNoOtherSong)
{
    const std::string sQN = "#TITLE:T;#OFFSET:-0.1;#BPMS:0=120,4=240.5;#STOPS:2=0.25;#DISPLAYBPM:100:200;\n"
                            "#BGCHANGES:1=a.avi=1.0=0=0=1;\n#NOTES:dance-single:Me:Hard:7:0.1,0.2,0.3,0.4,0.5:\n"
                            "2000\n0100\n3M10\n0001\n,\n1001\n0000\n0220\n0330\n1000\n0010\n;\n";
    int iSong = 0;
    // The first pair fixes the element type, and the braces after it are converted to that type.
    // The counter runs on across both formats, so each damaged text gets a folder of its own.
    for (const auto& [szFile, sText] : {std::pair("/a.vk", sQN), {"/a.dwi", DWI}})
    {
        for (const std::string& sDamaged : Damage(sText))
        {
            const std::string sDir = "Songs/Damaged/" + std::to_string(iSong++);
            root.WriteFile(sDir + szFile, sDamaged);
            root.WriteFile(sDir + "/a.wav", MakeSilence(0.1f));
        }
    }
    root.WriteFile("Courses/any.crs", RANDOM_COURSE);

    for (const char* szRun : {"from the folders", "from the cache"})
    {
        SCOPED_TRACE(szRun);
        Start(CATALOG_METRICS);
        EXPECT_EQ(CountWaveTaps(), 8);
        // Reading the song list alone need not touch the notes, so every chart is asked for them
        // here, in both runs.
        for (const Song* pSong : SONGMAN->GetAllSongs())
            std::ranges::for_each(pSong->GetAllSteps(), CountTaps);
    }
}

// Songs read side by side leave what loading them one after another leaves: the same cache, byte for byte, the same
// songs in the same order and the same log. The library has some of everything that writes or logs while it loads:
// damaged charts, a DWI file, pictures to guess, a banner shared by two songs, an include file and two folders whose
// names give the same cache file.
TEST_F(LibraryStartTest, SongsReadSideBySideLeaveWhatLoadingThemInTurnLeaves)
{
    const std::string sQN = "#TITLE:T;#BPMS:0=120;\n#NOTES:dance-single:Me:Hard:7::\n2000\n0100\n3M10\n0001\n;\n";
    const std::vector<std::string> asDamaged = Damage(sQN);
    // The text has 76 bytes, which gives 16 cut versions and 150 altered ones. Every third of
    // these 166 makes 56 songs.
    for (size_t i = 0; i < asDamaged.size(); i += 3)
    {
        const std::string sDir = "Songs/Damaged/" + std::to_string(i);
        root.WriteFile(sDir + "/a.vk", asDamaged[i]);
        root.WriteFile(sDir + "/a.wav", MakeSilence(0.1f));
    }
    root.WriteFile("Songs/Old/Tune/tune.dwi", DWI);
    root.WriteFile("Songs/Old/Tune/tune.wav", MakeSilence(0.1f));
    root.WriteFile("Songs/Old/wave.include", "#SONG:Songs/Pack/Wave;");
    root.WriteFile("Songs/Pack/Wave/1.bmp", MakePicture(256, 80));
    root.WriteFile("Songs/Pack/Wave/2.bmp", MakePicture(640, 480));
    root.WriteFile("Songs/Pack/shared.bmp", MakePicture(300, 100));
    // Read once in a run, so both loads find the same.
    root.WriteFile("Data/Translation.dat", "[songs]\nTitleFrom: T\nTitleTo: Tee\n*\n");
    // Seen from Songs/Twins/guszrictzu, two folders up is Songs, so both twins point at
    // Songs/Pack/shared.bmp.
    for (const char* szTwin : {"guszrictzu", "kpgfslzdni"})
        AddSong(std::string("Twins/") + szTwin, {{"Medium"}}, "#BANNER:../../Pack/shared.bmp;\n");

    // The songs, and the log of their loading without the times and the threads that read them.
    const auto startOn = [&](int iThreads)
    {
        SongReader::SetNumThreads(iThreads);
        // The log keeps growing over the starts, so its length is noted first and only the part
        // added by this start is compared.
        const size_t iLogBefore = root.GetLog().size();
        Start();
        std::string sOutcome;
        for (const Song* pSong : SONGMAN->GetAllSongs())
            sOutcome += pSong->GetSongDir() + " " + pSong->GetDisplayFullTitle() + "\n";
        bool bLoading = false;
        for (const CStdStr& sLine : SplitString(root.GetLog().substr(iLogBefore), "\n"))
        {
            const CStdStr sText = sLine.substr(sLine.find(": ") + 2);
            // Lines count from the first "Attempting to load" up to the next line that begins with
            // "Found ", which is itself left out. Messages about starting reader threads are
            // dropped below, since they depend on the number of threads.
            bLoading = (bLoading || sText.starts_with("Attempting to load")) && !sText.starts_with("Found ");
            if (bLoading && !sText.starts_with("Starting thread: Song reader"))
                sOutcome += sText + "\n";
        }
        return sOutcome;
    };

    Output("rm -rf Cache");
    const std::string sInTurn = startOn(1);
    EXPECT_THAT(sInTurn, testing::HasSubstr("Songs/Twins/kpgfslzdni/ kpgfslzdni"));
    // Version 3 is cut to 15 bytes, "#TITLE:T;#BPMS:", so the title survives and the translation
    // rule turns T into Tee.
    EXPECT_THAT(sInTurn, testing::HasSubstr("Songs/Damaged/3/ Tee"));
    // The cache was removed just before this start, so the file complained about was written
    // during it, under the name that the twins share.
    EXPECT_THAT(sInTurn, testing::HasSubstr("The cache file \"Cache/Songs/3020754332\" is unusable"));
    Output("mv Cache first.cache");
    EXPECT_EQ(startOn(6), sInTurn);
    // 59 files are the 56 damaged songs, Wave, the DWI song and a single file for the two twins.
    EXPECT_EQ(Output("diff -r first.cache Cache && ls Cache/Songs | wc -l"), "59\n");

    const std::string sFromCacheInTurn = startOn(1);
    // The start above may have changed the cache, so its result is kept and the second run gets
    // the same starting point back. The -a option preserves file times, which a plain copy would
    // renew.
    Output("mv Cache second.cache && cp -a first.cache Cache");
    EXPECT_EQ(startOn(6), sFromCacheInTurn);
    // The number of threads is a static setting that would otherwise carry over into later tests
    // of the same process.
    SongReader::SetNumThreads(0);
    EXPECT_EQ(Output("diff -r second.cache Cache"), "");
}

TEST_F(LibraryStartTest, DamagedCoursesEditsAndLyricsCostNoSong)
{
    int iFile = 0;
    for (const char* szCourse : {COURSE, RANDOM_COURSE})
    {
        for (const std::string& sDamaged : Damage(szCourse))
            root.WriteFile("Courses/" + std::to_string(iFile++) + ".crs", sDamaged);
    }
    Start(CATALOG_METRICS);
    std::vector<Course*> vpCourses;
    SONGMAN->GetAllCourses(vpCourses, false);
    // Even an empty or badly cut course file still counts as a course, so the number of courses
    // equals the number of files.
    EXPECT_EQ(std::ssize(vpCourses), iFile);

    Song* pSong = GetSong("Wave");
    for (const std::string& sDamaged : Damage("#SONG:Pack/Wave;\n" + TestChart{"Edit", 9, 12}.ToText()))
    {
        root.WriteFile("Data/MachineProfile/Edits/a.edit", sDamaged);
        SONGMAN->LoadAllEdits();
        std::ranges::for_each(pSong->GetAllSteps(), CountTaps);
        // Takes away this round's edits, so that the next damaged file is loaded onto a song
        // without leftovers. The song itself stays, and pSong is used on through all rounds.
        SONGMAN->FreeAllLoadedFromProfiles();
    }
    for (const std::string& sDamaged : Damage("[COLOR]0xFF8000\n[00:10.00]Hello|World\n[1:02:03]Late\n[5]Early\n"))
    {
        root.WriteFile("a.lrc", sDamaged);
        // Damage inside the file is no failure: loading reports success even for the empty
        // version.
        EXPECT_TRUE(LyricsLoader::LoadFromLRCFile("a.lrc", *pSong));
    }
    EXPECT_EQ(CountWaveTaps(), 8);
}
} // namespace
