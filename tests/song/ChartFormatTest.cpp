/*
 * Sends charts through the QN and DWI song formats and back, and feeds both readers handwritten
 * text with good and bad values. In the round trips AddChart fills the fixture's song, the song
 * saves itself as song.vk or song.dwi, and a loader reads that file into a second Song. NotesOf
 * turns a chart into text in the notation that MakeChart takes, so charts compare as strings.
 * Positions in it are rows, 48 to a beat.
 */
#include "song/DWILoader.h"
#include "song/QNLoader.h"
#include "song/Song.h"
#include "song/Steps.h"
#include "support/ChartNotation.h"
#include "support/LibraryFixture.h"

#include <gmock/gmock.h>

using testing::ElementsAre;
using testing::HasSubstr;

namespace
{
// at() throws when the song has too few charts, so a chart lost in reading fails the test instead
// of reading past the list.
std::string NotesOf(const Song& song, size_t iChart = 0)
{
    NoteData notes;
    song.GetAllSteps().at(iChart)->GetNoteData(notes);
    return Describe(notes);
}

// Hard and meter 7 are fixed because the tests look for them in the files and after reading. The
// song takes ownership; the reference returned lets a test set more, such as a description.
Steps& AddChart(Song& song, StepsType st, const NoteData& notes)
{
    auto pSteps = std::make_unique<Steps>();
    pSteps->m_StepsType = st;
    pSteps->SetNoteData(notes);
    pSteps->SetDifficulty(DIFFICULTY_HARD);
    pSteps->SetMeter(7);
    return *song.AddSteps(std::move(pSteps));
}

class ChartFormatTest : public testing::Test
{
protected:
    ChartFormatTest()
    {
        song.m_sSongFileName = "song.vk";
        song.m_Timing.AddBPMSegment({0, 120});
    }

    GameRoot root;
    Song song;
};
} // namespace

TEST_F(ChartFormatTest, ASongReloadsEqualFromBothFormats)
{
    // These rows need several note lengths: 16 and 32 cut a beat into thirds, 195 and 291 are
    // multiples of 3 but not of 12, and 577 is one row past a beat. Two holds of different length
    // and a tap share row 384.
    const std::string sSteps = "0:0 0:1 0:2 16:1 32:2 192-291:0 195:3 384-432:1 384-480:2 384:3 577:0";
    song.m_sMainTitle = "Title";
    song.m_sSubTitle = "(Mix)";
    song.m_Timing.m_fBeat0OffsetInSeconds = -0.125f;
    song.m_Timing.AddBPMSegment({8.5f, 181.25f});
    song.m_Timing.AddStopSegment({4, 0.25f});
    song.AddBackgroundChange({2, "movie.avi", 1.5f, true, false, false});
    song.AddForegroundChange({1, "front"});
    // The description holds the marks that begin a tag, part its fields, end it and open a
    // comment. Written raw, they would upset the fields and charts after it.
    AddChart(song, STEPS_TYPE_DANCE_SINGLE, MakeChart(sSteps + " M600:1")).SetDescription("#a:b;c//d");
    AddChart(song, STEPS_TYPE_DANCE_DOUBLE, MakeChart("0:0 0-48:7 12:4", 8));
    AddChart(song, STEPS_TYPE_DANCE_SOLO, MakeChart("0:0 0:1 0-48:2 0-48:3 0:4 0-48:5", 6));
    ASSERT_TRUE(song.SaveToQNFile("song.vk", false));
    ASSERT_TRUE(song.SaveToDWIFile());

    Song fromQN, fromDWI;
    QNLoader::LoadFromQNFile("song.vk", fromQN);
    QNLoader().TidyUpData(fromQN, false);
    DWILoader().LoadFromDWIFile("song.dwi", fromDWI);
    for (const Song* pRead : {&fromQN, &fromDWI})
    {
        EXPECT_EQ(pRead->m_sSubTitle, "(Mix)");
        EXPECT_EQ(pRead->m_Timing.m_BPMSegments, song.m_Timing.m_BPMSegments);
        EXPECT_FLOAT_EQ(pRead->m_Timing.m_StopSegments.at(0).m_fStopSeconds, 0.25f);
        EXPECT_FLOAT_EQ(pRead->m_Timing.m_fBeat0OffsetInSeconds, -0.125f);
        EXPECT_EQ(NotesOf(*pRead, 1), NotesOf(song, 1));
        EXPECT_EQ(NotesOf(*pRead, 2), NotesOf(song, 2));
        EXPECT_EQ(pRead->GetAllSteps()[0]->GetDifficulty(), DIFFICULTY_HARD);
        EXPECT_EQ(pRead->GetAllSteps()[0]->GetMeter(), 7);
    }
    EXPECT_EQ(NotesOf(fromQN), sSteps + " M600:1");
    // The mine at row 600 does not survive the DWI file, and leaving it out gives no warning.
    EXPECT_EQ(NotesOf(fromDWI), sSteps);
    EXPECT_EQ(fromQN.m_BackgroundChanges, song.m_BackgroundChanges);
    EXPECT_EQ(fromQN.m_ForegroundChanges, song.m_ForegroundChanges);
    EXPECT_EQ(root.GetWarnings(), "");
}

TEST_F(ChartFormatTest, WritesTheLayoutThatOtherReadersExpect)
{
    song.m_Timing.AddStopSegment({1, 0.5f});
    song.m_Timing.AddStopSegment({2, 0.25f});
    AddChart(song, STEPS_TYPE_DANCE_SINGLE, MakeChart("0:0 0:1 0:2 48:0 48-96:2")).SetDescription("Me");
    song.SaveToQNFile("song.vk", false);
    song.SaveToDWIFile();

    EXPECT_THAT(
        root.ReadFile("song.vk"),
        testing::EndsWith("#SELECTABLE:YES;\r\n#BPMS:0.000=120.000;\r\n#STOPS:1.000=0.500\r\n,2.000=0.250\r\n;\r\n"
                          "#BGCHANGES:;\r\n\r\n//---------------dance-single - Me----------------\r\n#NOTES:\r\n"
                          "     dance-single:\r\n     Me:\r\n     Hard:\r\n     7:\r\n"
                          "     -1.000,-1.000,-1.000,-1.000,-1.000:  // measure 1\r\n"
                          "1110\r\n1020\r\n0030\r\n0000\r\n;\r\n"));
    // DWI counts these positions in quarter beats and the stops in milliseconds, so 0.5 seconds at
    // beat 1 become 4=500. Each step character is 24 rows: <81> falls on row 0, 7!8 on row 48 with
    // up held, and the 8 on row 96 ends the hold.
    EXPECT_THAT(
        root.ReadFile("song.dwi"),
        testing::EndsWith("#FREEZE:4.000=500.000,8.000=250.000;\r\n#SINGLE:MANIAC:7:\r\n<81>07!808000\r\n;\r\n"));
}

TEST_F(ChartFormatTest, DWIFilesLeaveOutTheAttacksTheyCannotHold)
{
    // One attack shares a row with a step; the other comes after the last step, off the eighth-note grid.
    AddChart(song, STEPS_TYPE_DANCE_SINGLE, MakeChart("0:0 A0:3 48:1 A150:2"));
    ASSERT_TRUE(song.SaveToDWIFile());

    // The 4 is row 0, the 2 is row 48, and zeros fill the measure of eight. Row 150 is no multiple
    // of 24, so an attack counted there would call for shorter notes.
    EXPECT_THAT(root.ReadFile("song.dwi"), testing::EndsWith("#SINGLE:MANIAC:7:\r\n40200000\r\n;\r\n"));
    Song fromDWI;
    DWILoader().LoadFromDWIFile("song.dwi", fromDWI);
    EXPECT_EQ(NotesOf(fromDWI), "0:0 48:1");
}

TEST_F(ChartFormatTest, SongTextsKeepTheirColonsAndCannotBreakTheFile)
{
    // As written, as read back, and as read from the DWI file, which has no way to keep a colon.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"Re:Mix", "Re:Mix", "Re"},           {"a:b::", "a:b::", "a"},
        {"#1: Go", "#1: Go", "#1"},           {"AC//DC", "AC DC", "AC DC"},
        {"One; Two", "One  Two", "One  Two"}, {"x\r\n#NOTES:y", "x  #NOTES:y", "x  #NOTES"},
    };
    AddChart(song, STEPS_TYPE_DANCE_SINGLE, MakeChart("0:0 48:1"));
    for (const auto& [szText, szRead, szReadFromDWI] : cases)
    {
        SCOPED_TRACE(szText);
        song.m_sMainTitle = song.m_sArtist = song.m_sCredit = szText;
        ASSERT_TRUE(song.SaveToQNFile("song.vk", false));
        ASSERT_TRUE(song.SaveToDWIFile());

        Song read, fromDWI;
        QNLoader::LoadFromQNFile("song.vk", read);
        EXPECT_THAT((std::vector{read.m_sMainTitle, read.m_sArtist, read.m_sCredit}), testing::Each(szRead));
        // A line break kept in a text would let its #NOTES begin a tag of its own.
        ASSERT_EQ(read.GetAllSteps().size(), 1u);
        EXPECT_EQ(NotesOf(read), "0:0 48:1");
        DWILoader().LoadFromDWIFile("song.dwi", fromDWI);
        EXPECT_EQ(fromDWI.m_sArtist, szReadFromDWI);
        ASSERT_EQ(fromDWI.GetAllSteps().size(), 1u);
        EXPECT_EQ(NotesOf(fromDWI), "0:0 48:1");
    }
}

TEST_F(ChartFormatTest, TheQNReaderSkipsBadValuesAndKeepsTheRest)
{
    root.WriteFile("song.vk", "#selectable:roulette;#SELECTABLE:maybe;#DISPLAYBPM:150;#LASTBEAT:9;#SAMPLESTART:1.5;\n"
                              "#BPMS:0=100,,4=0,6=nan,1=2=3,8=-50;#STOPS:2=1;#FREEZES:1=1;#BGCHANGES:4=a,5=b=1;\n"
                              "#NOTES:dance-single:short:::;\n"
                              "#NOTES: dance-solo : SManiac :hard:0:1,1,1,1,1:000001;\n"
                              "#NOTES:dance-single:A description beyond twenty::5::1");
    QNLoader::LoadFromQNFile("song.vk", song);

    EXPECT_EQ(song.m_SelectableState, Song::SELECTABLE_ROULETTE);
    EXPECT_EQ(song.m_fDisplayBpmHigh, 150);
    EXPECT_EQ(song.m_fLastBeat, -1);
    EXPECT_THAT(song.m_Timing.m_BPMSegments, ElementsAre(BPMSegment{0, 100}));
    // #FREEZES and #STOPS fill one list, ordered by beat although the stop at beat 2 is read
    // first.
    EXPECT_THAT(song.m_Timing.m_StopSegments, ElementsAre(StopSegment{1, 1}, StopSegment{2, 1}));
    EXPECT_THAT(song.m_BackgroundChanges, ElementsAre(BackgroundChange{4, "a"}));
    // A tempo that time cannot run at is a number out of range, not a slip of the syntax.
    for (const char* szWarning : {"'maybe'", "song.vk: #BPMS:4=0 makes no sense; ignored.", "#BPMS:6=nan makes",
                                  "#BPMS:8=-50 makes", "\"1=2=3\" (must", "\"5=b=1\""})
        EXPECT_THAT(root.GetWarnings(), HasSubstr(szWarning));
    EXPECT_THAT(root.GetWarnings(), Not(HasSubstr("\"6=nan\"")));

    ASSERT_EQ(song.GetAllSteps().size(), 2u);
    EXPECT_EQ(NotesOf(song), "0:5");
    // The description SManiac outranks the field that says hard, and a meter of 0 is raised to 1.
    EXPECT_EQ(song.GetAllSteps()[0]->GetDifficulty(), DIFFICULTY_CHALLENGE);
    EXPECT_EQ(song.GetAllSteps()[0]->GetMeter(), 1);
    EXPECT_EQ(song.GetAllSteps()[1]->GetDifficulty(), DIFFICULTY_MEDIUM);
    EXPECT_EQ(song.GetAllSteps()[1]->GetDescription(), "A description beyond");

    EXPECT_FALSE(QNLoader::LoadFromQNFile("missing.vk", song));
    EXPECT_FALSE(QNLoader::LoadEdit("missing.edit", PROFILE_SLOT_PLAYER_1));
}

TEST_F(ChartFormatTest, TheDWIReaderKnowsBracketsChordsAndHolds)
{
    // Digits are arrows laid out as on a number pad, 24 rows each. Round brackets make that 12
    // rows, square ones 8, curly ones 3, and a backquote 1. <48> is a chord, but <0004> is a run
    // of single rows, so its 4 lands on row 3 and the 6 on row 4. An unclosed < still joins 2 and
    // 6.
    const std::pair<const char*, const char*> cases[] = {
        {"(2468)2 2", "0:1 12:0 24:3 36:2 48:1 72:1"},
        {"<48>7", "0:0 0:2 24:0 24:2"},
        {"7!8 0 8 8!", "0:0 0-48:2 72:2"},
        {"<0004>6", "3:0 4:3"},
        {"[22]{22}`22'", "0:1 8:1 16:1 19:1 22:1 23:1"},
        {"!?D<26", "24:0 48:1 48:3"},
    };
    for (const auto& [szText, szExpected] : cases)
    {
        Steps steps;
        ASSERT_TRUE(DWILoader().LoadFromDWITokens("single", "BASIC", "3", szText, "", steps));
        NoteData notes;
        steps.GetNoteData(notes);
        EXPECT_EQ(Describe(notes), szExpected) << szText;
    }

    // The byte E9 is é in Latin-1 and comes back as UTF-8. A gap of -120 milliseconds is an offset
    // of +0.12 seconds, and 1:30.5 is 60 + 30.5 = 90.5 seconds.
    root.WriteFile("song.dwi", "#TITLE:Caf\xE9 (a) -b-;#GAP:-120;#DISPLAYBPM:150..200;#SAMPLESTART:1:30.5;"
                               "#SAMPLELENGTH:9000;#DISPLAYTITLE:{one.png}x{two.png};");
    DWILoader loader;
    loader.LoadFromDWIFile("song.dwi", song);
    EXPECT_EQ(song.m_sMainTitle, "Café (a)");
    EXPECT_FLOAT_EQ(song.m_Timing.m_fBeat0OffsetInSeconds, 0.12f);
    EXPECT_EQ(song.m_fDisplayBpmHigh, 200);
    EXPECT_FLOAT_EQ(song.m_fMusicSampleStartSeconds, 90.5f);
    EXPECT_FLOAT_EQ(song.m_fMusicSampleLengthSeconds, 9);
    EXPECT_THAT(loader.GetImagesNotToUse(), ElementsAre("one.png", "two.png"));
}
