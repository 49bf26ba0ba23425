/*
 * Loads single widgets against a made-up song, sets the global game state and compares the text
 * that can be seen with what is expected. Most tests go through two helpers: one creates, names
 * and loads a widget, the other settles it and collects its visible text in child order. Where
 * text is not enough, the tests look at positions, texture coordinates or opacity. Widgets take
 * the current song, charts and course from the game state, so that state has to be set before a
 * widget is refreshed.
 */
#include "core/StringUtil.h"
#include "core/Utf8.h"
#include "course/Course.h"
#include "course/Trail.h"
#include "profile/ProfileManager.h"
#include "rules/BpmRange.h"
#include "rules/GameState.h"
#include "rules/StageStats.h"
#include "song/Song.h"
#include "song/Steps.h"
#include "support/ScreenFixture.h"
#include "support/ThrowsWith.h"
#include "widget/BPMDisplay.h"
#include "widget/ComboGraph.h"
#include "widget/CourseContentsList.h"
#include "widget/DifficultyList.h"
#include "widget/GradeDisplay.h"
#include "widget/GrooveGraph.h"
#include "widget/GrooveRadar.h"
#include "widget/OptionIcon.h"
#include "widget/OptionIconRow.h"
#include "widget/PaneDisplay.h"
#include "widget/ScrollBar.h"
#include "widget/SongCreditDisplay.h"

#include <limits>

using testing::ElementsAre;
using testing::FloatNear;
using testing::IsEmpty;

namespace
{
// What can be read of a widget once it has come to rest.
std::vector<std::string> Read(Actor& actor)
{
    // Without this, an actor still fading in could have zero opacity and be missed.
    actor.FinishTweening();
    if (actor.GetHidden() || actor.GetDiffuse().a == 0)
        return {};
    if (const auto* pText = dynamic_cast<const BitmapText*>(&actor); pText && !pText->GetText().empty())
        return {pText->GetText()};

    std::vector<std::string> asTexts;
    if (const auto* pFrame = dynamic_cast<const ActorFrame*>(&actor))
    {
        for (Actor* pChild : pFrame->GetChildren())
            std::ranges::copy(Read(*pChild), std::back_inserter(asTexts));
    }
    return asTexts;
}

template <typename Widget>
std::unique_ptr<Widget> Load(const char* szName, auto... arguments)
{
    auto pWidget = std::make_unique<Widget>();
    // The name has to be set before loading, because it selects the metrics group that the widget
    // reads.
    pWidget->SetName(szName);
    pWidget->Load(arguments...);
    return pWidget;
}

class WidgetsTest : public ScreenFixture
{
protected:
    // The current song has twelve charts, with the meters 1 to 12; those from 6 on are edits.
    WidgetsTest()
    {
        TestGame::Start();
        m_Song.m_sSongDir = "Songs/Group/Title/";
        m_Song.m_sMainTitle = "Title";
        m_Song.m_sArtist = "Artist";
        for (int i = 0; i < 12; ++i)
        {
            auto pSteps = std::make_unique<Steps>();
            pSteps->CreateBlank(STEPS_TYPE_DANCE_SINGLE);
            // The index is capped at the edit difficulty: the first five charts get five different
            // difficulties, so meter 4 is Hard, and index 5 and above are all edits.
            pSteps->SetDifficulty(static_cast<Difficulty>(std::min<int>(i, DIFFICULTY_EDIT)));
            pSteps->SetMeter(i + 1);
            m_Song.AddSteps(std::move(pSteps));
        }
        GAMESTATE->m_pCurSong = &m_Song;
    }
    // The game state holds a pointer to m_Song. This body runs before the members are destroyed,
    // so the pointer is dropped while the song still exists.
    ~WidgetsTest() override { GAMESTATE->Reset(); }

    // Meters start at 1 and the charts lie in the order they were added, so the index is the meter
    // less one. Only 1 to 12 are valid.
    Steps* Chart(int iMeter) const { return m_Song.GetAllSteps()[iMeter - 1]; }

    Song m_Song;
};

TEST_F(WidgetsTest, TheDifficultyListKeepsEveryPlayersChartInView)
{
    struct Case
    {
        int iShown, iMeter1, iMeter2;
        const char* szVisible;
    };
    // One player gets a window around the chart: five rows about 8 are 6 to 10, and at 12 the
    // window stops at the end, giving 8 to 12. Two players far apart share the rows: with six,
    // meters 1 and 10 get three each, 1 to 3 and 9 to 11. Both on one chart get a single window,
    // and twenty rows simply show all twelve charts.
    for (const Case& test :
         {Case{5, 8, 0, "6 7 8 9 10 "}, Case{5, 12, 0, "8 9 10 11 12 "}, Case{6, 1, 10, "1 2 3 9 10 11 "},
          Case{5, 12, 12, "8 9 10 11 12 "}, Case{20, 3, 1, "1 2 3 4 5 6 7 8 9 10 11 12 "}})
    {
        // A second meter of 0 stands for no second player. The cases with one player come first,
        // since the versus game started here stays on for the later ones.
        if (test.iMeter2)
            TestGame::Start("versus", PLAY_MODE_REGULAR, PLAYER_2);
        m_Game.theme.SetMetric("DifficultyList", "NumShownItems", std::to_string(test.iShown));
        GAMESTATE->m_pCurSteps = {Chart(test.iMeter1), test.iMeter2 ? Chart(test.iMeter2) : nullptr};
        const auto pList = Load<DifficultyList>("DifficultyList");
        pList->SetFromGameState();

        // A row reads as its feet, its name and its number.
        const std::vector<std::string> asTexts = Read(*pList);
        std::string sVisible;
        // Starts at the third text and steps by three, which picks the number of each row.
        for (size_t i = 2; i < asTexts.size(); i += 3)
            sVisible += asTexts[i] + " ";
        EXPECT_EQ(sVisible, test.szVisible);
    }
}

TEST_F(WidgetsTest, TheDifficultyListShowsPlaceholdersEvenBeforeItsFirstSong)
{
    // The unknown name in the middle is skipped, so two rows remain and not three.
    AddMetrics("[Common]\nDifficultiesToShow=beginner,nonsense,hard");
    GAMESTATE->m_pCurSong = nullptr;
    const auto pList = Load<DifficultyList>("DifficultyList");
    pList->SetFromGameState();
    // Nothing is known of a chart that is not there: no bar is lit beside the "?".
    EXPECT_THAT(Read(*pList), ElementsAre("XXXXXXXXXX", "BEGINNER", "?", "XXXXXXXXXX", "HARD", "?"));
}

TEST_F(WidgetsTest, TheDifficultyListDimsInTheirPlacesTheDifficultiesThatASongLacks)
{
    Song song;
    // The harder chart is added first, yet the rows must come out by difficulty, with 3 before 9.
    for (const auto& [dc, iMeter] : {std::pair(DIFFICULTY_EDIT, 9), {DIFFICULTY_EASY, 3}})
    {
        auto pSteps = std::make_unique<Steps>();
        pSteps->CreateBlank(STEPS_TYPE_DANCE_SINGLE);
        pSteps->SetDifficulty(dc);
        pSteps->SetMeter(iMeter);
        song.AddSteps(std::move(pSteps));
    }
    GAMESTATE->m_pCurSong = &song;
    GAMESTATE->m_pCurSteps[PLAYER_1] = song.GetAllSteps().back();
    m_Game.theme.SetMetric("DifficultyList", "NumShownItems", "10");
    const auto pList = Load<DifficultyList>("DifficultyList");
    pList->SetFromGameState();

    // A row reads as its feet, its name and its number; one that the song lacks has no number and is dim.
    std::vector<std::pair<std::string, float>> rows;
    std::vector<std::string> asNumbers;
    for (Actor* pChild : pList->GetChildren())
    {
        pChild->FinishTweening();
        const auto* pText = dynamic_cast<const BitmapText*>(pChild);
        if (pText && pText->GetName() == "Description" && !pText->GetText().empty() && pText->GetDiffuse().a > 0)
            rows.emplace_back(pText->GetText(), pText->GetDiffuse().a);
        if (pText && pText->GetName() == "Number" && !pText->GetText().empty() && pText->GetDiffuse().a > 0)
            asNumbers.push_back(pText->GetText());
    }
    // Has to stop the test on a mismatch, because the loop below indexes the rows directly.
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_THAT(asNumbers, ElementsAre("3", "9"));
    for (const auto& [iRow, szName, bDim] : {std::tuple(0, "BEGINNER", true),
                                             {1, "EASY", false},
                                             {2, "MEDIUM", true},
                                             {3, "HARD", true},
                                             {4, "CHALLENGE", true},
                                             {5, "INSANE", false}})
    {
        EXPECT_EQ(rows[iRow].first, szName);
        EXPECT_EQ(rows[iRow].second < 1, bDim) << szName;
    }
}

TEST_F(WidgetsTest, AMeterKeepsItsGroupWhenItIsRenamed)
{
    // Chart 12 would need twelve feet, but the limit of 11 from this group cuts them to eleven.
    // That still holds after the rename, so the meter goes on using the group it was loaded with.
    AddMetrics("[EditDifficultyMeter]\nMaxFeetInMeter=11");
    const auto pMeter = Load<DifficultyMeter>("EditDifficultyMeter");
    pMeter->SetName("MeterP1");
    pMeter->SetFromSteps(Chart(12));
    EXPECT_THAT(Read(*pMeter), ElementsAre("55555555555", "12"));
    pMeter->SetFromDifficulty(DIFFICULTY_HARD);
    EXPECT_THAT(Read(*pMeter), ElementsAre("XXXXXXXXXX", "?"));
    // Three feet are lit and the other seven stay as X. An invalid difficulty uses the digit 0 for
    // its feet, where the edit chart above used 5.
    pMeter->SetFromMeterAndDifficulty(3, DIFFICULTY_INVALID);
    EXPECT_THAT(Read(*pMeter), ElementsAre("000XXXXXXX", "3"));
}

TEST_F(WidgetsTest, AMeterOfAbsurdlyManyFeetShowsAScreenfulAndSaysSo)
{
    // One character per foot would make a string of two billion characters, so the meter caps the
    // count at 100 and logs a warning that names the metric.
    AddMetrics("[EditDifficultyMeter]\nNumFeetInMeter=2000000000\nMaxFeetInMeter=2000000000");
    const auto pMeter = Load<DifficultyMeter>("EditDifficultyMeter");
    pMeter->SetFromMeterAndDifficulty(2000000000, DIFFICULTY_INVALID);
    EXPECT_EQ(Read(*pMeter).front(), std::string(100, '0'));
    EXPECT_THAT(
        m_Root.GetWarnings(),
        testing::HasSubstr("EditDifficultyMeter::NumFeetInMeter is 2000000000; a meter shows no more than 100 feet."));
}

TEST_F(WidgetsTest, TheTempoShowsAsARangeOrCountsThroughItsValues)
{
    const auto Show = [](std::initializer_list<float> bpms)
    {
        BpmRange range;
        for (float fBpm : bpms)
            range.Add(fBpm);
        auto pDisplay = Load<BPMDisplay>("BPMDisplay");
        pDisplay->SetBPMRange(range);
        return pDisplay;
    };
    // Equal ends collapse into one number. A range is put in ascending order and rounded, so 179.5
    // and 120 read as 120-180. One unknown or non-numeric tempo hides the whole range, while no
    // tempo at all gives dashes.
    EXPECT_THAT(Read(*Show({150, 150})), ElementsAre("150"));
    EXPECT_THAT(Read(*Show({179.5f, 120})), ElementsAre("120-180"));
    EXPECT_THAT(Read(*Show({BpmRange::UNKNOWN_BPM})), ElementsAre("..."));
    EXPECT_THAT(Read(*Show({120, BpmRange::UNKNOWN_BPM, 180})), ElementsAre("..."));
    EXPECT_THAT(Read(*Show({std::numeric_limits<float>::quiet_NaN()})), ElementsAre("..."));
    EXPECT_THAT(Read(*Show({})), ElementsAre("---"));

    AddMetrics("[BPMDisplay]\nCycle=1");
    const auto pDisplay = Show({100, 200});
    std::string sShown;
    // Each pass advances half a second. The halfway value 150 shows up at 2 and at 5 seconds, so a
    // change starts every three seconds, and the display rests on a value before it moves on.
    for (int i = 0; i < 11; ++i)
    {
        pDisplay->Update(0.5f);
        sShown += Read(*pDisplay)[0] + " ";
    }
    EXPECT_EQ(sShown, "100 100 100 150 200 200 200 200 200 150 100 ");
}

TEST_F(WidgetsTest, ThePaneShowsCountsAndRecordsOfChartsAndThenOfCourses)
{
    RadarValues values;
    values[RADAR_TAPS] = 312;
    values[RADAR_JUMPS] = 7;
    Chart(3)->SetRadarValues(values);
    HighScore record;
    record.sName = "ANN";
    record.fPercentDP = 0.942f;
    int iPlace = 0;
    PROFILEMAN->GetMachineProfile()->AddStepsHighScore(&m_Song, Chart(3), record, iPlace);
    GAMESTATE->m_pCurSteps[PLAYER_1] = Chart(3);

    const auto pPane = Load<PaneDisplay>("PaneDisplay", PLAYER_1);
    EXPECT_THAT(Read(*pPane), ElementsAre("312", "7", "?", "94.20%", "ANN", "N/A"));

    // A chart that nobody has played says so once, with no score of 0% and no holder.
    GAMESTATE->m_pCurSteps[PLAYER_1] = Chart(4);
    // A changed chart reaches the pane only through this call, so each change of state below is
    // followed by it.
    pPane->SetFromGameState();
    const std::vector<std::string> asUnplayed = Read(*pPane);
    EXPECT_EQ(std::ranges::count(asUnplayed, "None yet"), 1);
    EXPECT_THAT(asUnplayed, testing::Not(testing::Contains("0.00%")));
    EXPECT_EQ(asUnplayed.back(), "N/A");
    GAMESTATE->m_pCurSteps[PLAYER_1] = Chart(3);
    pPane->SetFromGameState();

    // Both orders switch the pane to courses, and no course is set, so the counts and records of
    // the chart must not remain.
    for (SortOrder so : {SORT_ONI, SORT_SORT_MENU})
    {
        GAMESTATE->m_SortOrder = so;
        pPane->SetFromGameState();
        EXPECT_THAT(Read(*pPane), ElementsAre("?", "?", "?", "?", "?")) << "and no mark for the holder's name";
    }

    // A damaged file can give values that are no numbers.
    values[RADAR_TAPS] = std::numeric_limits<float>::quiet_NaN();
    values[RADAR_JUMPS] = std::numeric_limits<float>::infinity();
    Chart(3)->SetRadarValues(values);
    // Leaves the course view again, so that the damaged values of the chart are actually read.
    GAMESTATE->m_SortOrder = SORT_TITLE;
    pPane->SetFromGameState();
    EXPECT_THAT(Read(*pPane), ElementsAre("?", "?", "?", "94.20%", "ANN", "N/A"));

    AddMetrics("[PaneDisplay]\nSongJumpsNumLevels=1\nSongJumpsLevel1=10");
    // The pane was loaded before this metric was added, so the exception shows that the levels are
    // read on refresh and not only on loading.
    EXPECT_THAT([&] { pPane->SetFromGameState(); }, ThrowsWith("Metric 'SongJumpsLevel1' malformed"));
}

TEST_F(WidgetsTest, AMysteryEntryGivesNothingAwayAndAnEmptyCourseListStandsStill)
{
    TrailEntry entry;
    entry.pSong = &m_Song;
    // The chart's meter of 4 lies outside the range 5 to 8, so a leak of the real meter would show
    // in the text. The title is replaced by question marks in the same way.
    entry.pSteps = Chart(4);
    entry.bMystery = true;
    entry.iLowMeter = 5;
    entry.iHighMeter = 8;
    const auto pEntry = Load<CourseEntryDisplay>("CourseEntryDisplay");
    pEntry->LoadFromTrailEntry(2, {&entry, nullptr});
    EXPECT_THAT(Read(*pEntry), ElementsAre("2", "??????????", "1", "5-8"));

    // No course is set here, so the list has no entries, and updating and drawing it must still
    // work.
    const auto pList = std::make_unique<CourseContentsList>();
    pList->SetFromGameState();
    pList->Update(1);
    pList->Draw();
}

TEST_F(WidgetsTest, ASongWithoutChartsAndACourseOfSecretSongsShowOnlyWhatIsKnown)
{
    Song empty;
    empty.m_Timing.AddBPMSegment({0, 140});
    GAMESTATE->m_pCurSong = &empty;
    const auto pList = Load<DifficultyList>("DifficultyList");
    pList->SetFromGameState();
    EXPECT_THAT(Read(*pList), IsEmpty());
    const auto pPane = Load<PaneDisplay>("PaneDisplay", PLAYER_1);
    EXPECT_THAT(Read(*pPane), ElementsAre("?", "?", "?", "?", "?"));
    GrooveRadar radar;
    radar.SetFromSteps(PLAYER_1, nullptr);
    GrooveGraph graph;
    graph.SetFromSong(&empty);
    // Nothing is compared here: the loop passes if the widgets can be updated and drawn without
    // any chart data.
    for (Actor* pWidget : std::initializer_list<Actor*>{pList.get(), pPane.get(), &radar, &graph})
    {
        pWidget->Update(1);
        pWidget->Draw();
    }

    // Seventy entries, every third a secret one, and random ones that find nothing.
    AddSongs();
    Course course;
    for (int i = 0; i < 70; ++i)
    {
        CourseEntry entry;
        entry.type = COURSE_ENTRY_RANDOM;
        entry.bMystery = i % 3 == 0;
        // Every fifth entry asks for meters from 30 up to 20, a range that no chart can meet. That
        // leaves 14 of the 70 entries without a song, while the other 56 accept meters 1 to 20.
        entry.iLowMeter = i % 5 ? 1 : 30;
        entry.iHighMeter = 20;
        course.m_entries.push_back(entry);
    }
    GAMESTATE->m_pCurSong = nullptr;
    GAMESTATE->m_pCurCourse = &course;
    GAMESTATE->m_PlayMode = PLAY_MODE_NONSTOP;
    GAMESTATE->m_pCurTrail[PLAYER_1] = course.GetTrail(STEPS_TYPE_DANCE_SINGLE);
    // The entries without a match must not prevent a trail, and the widgets below need one.
    ASSERT_TRUE(GAMESTATE->m_pCurTrail[PLAYER_1]);
    const auto pTempo = Load<BPMDisplay>("BPMDisplay");
    pTempo->SetBpmFromCourse(&course);
    // Secret entries hide the tempo of the whole course, not just their own.
    EXPECT_THAT(Read(*pTempo), ElementsAre("..."));
    CourseContentsList contents;
    contents.SetFromGameState();
    contents.TweenOnScreen();
    for (int i = 0; i < 100; ++i)
    {
        contents.Update(0.5f);
        contents.Draw();
    }
}

TEST_F(WidgetsTest, CreditsListASharedChartOnce)
{
    TestGame::Start("versus", PLAY_MODE_REGULAR, PLAYER_2);
    Chart(4)->SetDescription("Kim");
    // Both players hold the same chart, so its author must be credited on one line instead of two.
    GAMESTATE->m_pCurSteps = {Chart(4), Chart(4)};
    EXPECT_EQ(SongCreditDisplay().GetText(), "Title\nArtist\nHard steps: Kim");
}

TEST_F(WidgetsTest, ASpinningGradeOvershootsAndLandsOnItsFrame)
{
    GradeDisplay grade;
    grade.Load(THEME->GetPathG("_small grades"));
    grade.SetGrade(PLAYER_1, GRADE_FAILED);
    // Each grade has two frames, one per player. A failed grade is in row 7, so player 1 gets 2 *
    // 7 = 14; the third tier is in row 2, so player 2 gets 2 * 2 + 1 = 5.
    EXPECT_EQ(grade.GetState(), 14);
    grade.SetGrade(PLAYER_2, GRADE_TIER03);
    EXPECT_EQ(grade.GetState(), 5);

    const float fTop = grade.GetActiveTextureCoords()[1];
    grade.Spin();
    grade.Update(4);
    // After four seconds the spin is still half a texture away from its frame. Settling quickly
    // then brings it home within a quarter of a second.
    EXPECT_NEAR(grade.GetActiveTextureCoords()[1], fTop - 0.5f, 1e-4);
    grade.SettleQuickly();
    grade.Update(0.25f);
    EXPECT_NEAR(grade.GetActiveTextureCoords()[1], fTop, 1e-4);

    EXPECT_THAT([&] { grade.Load(THEME->GetPathG("_blank")); }, ThrowsWith("must have either 8 or 16 frames"));
}

TEST_F(WidgetsTest, TheComboGraphNumbersTheLongestCombosAtTheirPlaces)
{
    // The graph is loaded under the name Combo, so this fallback and the redirects below give that
    // name the metrics, graphics and font of existing elements.
    AddMetrics("[Combo]\nFallback=ComboGraph");
    m_Root.WriteFile("Themes/default/Graphics/Combo max.redir", "_combo bar max");
    m_Root.WriteFile("Themes/default/Graphics/Combo normal.redir", "_combo bar normal");
    m_Root.WriteFile("Themes/default/Fonts/Combo.redir", "_figures");

    StageStats stats;
    // The first combo counts 50 less 10, which makes 40 and ties with the last one. Both therefore
    // get a number, while the combos of 3 and 9 get none.
    stats.ComboList[PLAYER_1] = {{10, 25, 50, 10}, {40, 1, 3}, {45, 5, 9}, {60, 50, 40}};
    // A stage of zero length leaves nothing to scale the combos by, so the graph stays empty.
    stats.fFirstSecond[PLAYER_1] = stats.fLastSecond[PLAYER_1] = 10;
    EXPECT_THAT(Load<ComboGraph>("Combo", "Combo", stats, PLAYER_1)->GetChildren(), IsEmpty());

    stats.fLastSecond[PLAYER_1] = 110;
    const auto pGraph = Load<ComboGraph>("Combo", "Combo", stats, PLAYER_1);
    EXPECT_THAT(Read(*pGraph), ElementsAre("40", "40"));
    ASSERT_EQ(pGraph->GetChildren().size(), 5u);
    // A number stands at the middle of its combo. The first lasts from 10 to 35, so its middle of
    // 22.5 is 0.125 of the way from 10 to 110; on a graph 256 wide centred on 0 that is -128 + 32
    // = -96. The last has its middle at 85, or 0.75, which gives 64.
    EXPECT_FLOAT_EQ(pGraph->GetChildren()[3]->GetX(), -96);
    EXPECT_FLOAT_EQ(pGraph->GetChildren()[4]->GetX(), 64);
}

TEST_F(WidgetsTest, TheScrollThumbBreaksInTwoWhereTheListWraps)
{
    ScrollBar bar;
    bar.SetBarHeight(108);
    // Child 0 is not part of the thumb; its two pieces follow as children 1 and 2. Positions are
    // centres, so half the height is taken off and added to get the ends.
    const auto GetSpan = [&](int iPiece)
    {
        const Actor& thumb = *bar.GetChildren()[1 + iPiece];
        return std::vector{thumb.GetY() - thumb.GetZoomedHeight() / 2, thumb.GetY() + thumb.GetZoomedHeight() / 2};
    };
    const auto Is = [](float fTop, float fBottom)
    { return ElementsAre(FloatNear(fTop, 0.01f), FloatNear(fBottom, 0.01f)); };

    // The thumb travels from -50 to 50, and percentages wrap into the range from 0 to 1. So 1
    // becomes 0, at -50, and -0.25 becomes 0.75, at 25. The start lies before the end, and the
    // second piece has no height.
    bar.SetPercentage(1, -0.25f);
    EXPECT_THAT(GetSpan(0), Is(-50, 25));
    EXPECT_THAT(GetSpan(1), Is(0, 0));
    // Here the start lies after the end: one piece runs from 0.9 to the bottom, 40 to 50, and the
    // other from the top to 0.1, -50 to -40.
    bar.SetPercentage(0.9f, 0.1f);
    EXPECT_THAT(GetSpan(0), Is(-50, -40));
    EXPECT_THAT(GetSpan(1), Is(40, 50));
}

TEST_F(WidgetsTest, AnOptionIconShowsAWholeNameThatIsALittleWiderThanItsFrameWithinIt)
{
    for (const char* szOption : {"Incoming", "Boomerang", "50% Centered", "2x"})
    {
        SCOPED_TRACE(szOption);
        OptionIcon icon;
        icon.Set(PLAYER_1, szOption);
        const auto& children = icon.GetChildren();
        const auto* pFrame = dynamic_cast<const Sprite*>(children.front());
        const auto* pText = dynamic_cast<const BitmapText*>(children.back());
        // Both casts must succeed before the pointers are used below.
        ASSERT_TRUE(pFrame && pText);
        // Each word stands whole on a line of its own.
        std::vector<CStdStr> asLines;
        for (const std::u16string& sLine : pText->GetLines())
            asLines.push_back(WideToUtf8(sLine));
        EXPECT_EQ(asLines, SplitString(szOption, " "));
        EXPECT_GT(pText->GetZoomedWidth(), 0);
        // The scaled text has to leave two units free, one on each side when centred.
        EXPECT_LE(pText->GetZoomedWidth(), pFrame->GetZoomedWidth() - 2);
    }
}

TEST(OptionIconRowTest, AnOptionTakesTheFirstFreeSlotFromItsOwnOn)
{
    // Reverse keeps its own slot, the sixth, so two empty ones stay before it, and Space follows.
    // Hallway finds no free slot from its own on and is dropped, although earlier ones are empty.
    EXPECT_THAT(OptionIconRow::AssignSlots("2x, Boost, Drunk, Reverse, Space, Hallway"),
                ElementsAre("2x", "Boost", "Drunk", "", "", "Reverse", "Space"));
}
} // namespace
