/*
 * Charts are built from a short text notation, changed or measured, and compared as text again, so
 * a failure shows both charts in readable form. In that notation 50:1 is a tap at row 50 on track
 * 1, 10-20:0 a hold, and M marks a mine. There are 48 rows to a beat and 192 to a measure, which
 * the expected numbers rest on. Besides editing and the text format, the tests cover radar
 * figures, scoring and the conversion between beats and seconds. Tests that read warnings or
 * preferences create a GameRoot first and keep it alive to their end.
 */
#include "core/PrefsManager.h"
#include "notes/NoteDataUtil.h"
#include "notes/NoteDataWithScoring.h"
#include "notes/TimingData.h"
#include "rules/RadarValues.h"
#include "support/ChartNotation.h"
#include "support/CountedRadar.h"
#include "support/GameRoot.h"

#include <gmock/gmock.h>

#include <array>
#include <random>

using testing::ElementsAre;
using testing::HasSubstr;

namespace
{
// The 15 seconds match the 15.000000 in the attack text that is parsed further down, so the parsed
// attack can be compared with one made here.
Attack MakeAttack(const std::string& sModifiers)
{
    Attack attack;
    attack.sModifiers = sModifiers;
    attack.fSecsRemaining = 15;
    return attack;
}

// The chart has four tracks whatever the text holds, which lets a test feed in lines that are too
// short or too long.
NoteData ReadText(const char* szNotes, const char* szAttacks = "")
{
    NoteData nd(4);
    NoteDataUtil::LoadFromQNNoteDataString(nd, szNotes, szAttacks);
    return nd;
}
} // namespace

TEST(NoteDataTest, HoldsMergeSplitAndFollowTheirTracks)
{
    // The tap at row 15 lies inside the hold 10-20 and is swallowed by it. The holds 10-20 and
    // 20-30 share row 20 and become one, while the hold on track 1 stays apart.
    EXPECT_EQ(Describe(MakeChart("15:0 10-20:0 20-30:0 20-30:1")), "10-30:0 20-30:1");

    // Clearing rows 40 to 60 cuts the long hold in two and removes the tap at row 50. The rest
    // starts at 61, so the last row of the range is cleared too. Reducing to four tracks drops the
    // hold on track 5, which is why the first row is then 10 and not 5.
    NoteData nd = MakeChart("10-100:0 50:1 5-9:5", 6);
    nd.ClearRange(40, 60);
    nd.SetNumTracks(4);
    EXPECT_EQ(Describe(nd), "10-40:0 61-100:0");
    EXPECT_EQ(nd.GetFirstRow(), 10);
    EXPECT_EQ(nd.GetLastRow(), 100);

    // Entry t names the source track for new track t, and -1 leaves the track empty, so the notes
    // of track 0 move to track 1. Source and target are the same object here, so the source must
    // not be lost before it has been read.
    const int takeFrom[] = {-1, 0};
    nd.LoadTransformed(nd, 2, takeFrom);
    EXPECT_EQ(Describe(nd), "10-40:1 61-100:1");
}

TEST(NoteDataTest, EqualAttacksShareAPlaceAndANinthIsRefused)
{
    const GameRoot root;
    NoteData nd(4);
    // Twenty attacks with i % 8 in their names are eight different ones. All twenty are accepted
    // because equal attacks share a place.
    for (int i = 0; i < 20; ++i)
        ASSERT_TRUE(nd.SetTapAttackNote(0, i, MakeAttack("mod" + std::to_string(i % 8))));

    // With all eight places taken, a further different attack is refused: its cell stays empty and
    // the warning names its modifiers.
    EXPECT_FALSE(nd.SetTapAttackNote(1, 0, MakeAttack("ninth")));
    EXPECT_EQ(nd.GetTapNote(1, 0), TAP_EMPTY);
    EXPECT_THAT(root.GetWarnings(), HasSubstr("ninth"));

    NoteData other(4);
    other.SetTapAttackNote(2, 0, MakeAttack("ninth"));
    // Copying to row 100 overwrites nothing, so there is no place for the new attack and the copy
    // fails. Copying rows 0 to 15 onto themselves replaces two uses of each modifier. Rows 16 to
    // 19 still use mod0 to mod3, so mod4 to mod7 have no user left and their places can be taken.
    // Row 17 lies outside the range and keeps mod1, since 17 % 8 is 1.
    EXPECT_FALSE(nd.CopyRange(other, 0, 0, 100));
    EXPECT_TRUE(nd.CopyRange(other, 0, 15, 0)) << "the overwritten attacks make room";
    EXPECT_EQ(nd.GetAttackAt(2, 0).sModifiers, "ninth");
    EXPECT_EQ(nd.GetAttackAt(0, 17).sModifiers, "mod1");
}

TEST(NoteTextTest, ReadsWhatItCanMakeSenseOf)
{
    // A measure's 192 rows are divided by its number of lines: four lines lie 48 rows apart, three
    // lie 64 apart. Missing or unknown characters count as empty, and those past the last track
    // are ignored. A comma inside a comment separates nothing, and an empty measure between two
    // commas takes no time, so 0100 lands on row 192. In the fourth case a tap at row 48 closes
    // the open hold on track 1, while a head without a tail and a tail without a head leave no
    // note.
    const std::pair<const char*, const char*> cases[] = {
        {"1000\n0000\n0010\n0000\n,0001", "0:0 96:2 192:3"},
        {"1\r\n01X?99\r\n00M\r\n", "0:0 64:1 M128:2"},
        {"1000 // one, two\n,,0100", "0:0 192:1"},
        {"2200\n0100\n3000\n0023", "0-96:0 0-48:1"},
        {"", ""},
    };
    for (const auto& [szText, szExpected] : cases)
        EXPECT_EQ(Describe(ReadText(szText)), szExpected) << szText;

    // Dots separate the modifiers, yet 1.5x has a dot of its own, so C200.1.5x has to split into
    // C200 and 1.5x. The entry without the expected form is passed over. The letter c has no entry
    // at all, and looking it up after the pruning gives a default Attack.
    NoteData nd = ReadText("bc00", "b=drunk.2x.C200.1.5x=15.000000,\n,junk");
    EXPECT_EQ(nd.GetAttackAt(0, 0), MakeAttack("drunk,2x,C200,1.5x"));
    nd.PruneUnusedAttacksFromMap();
    EXPECT_EQ(nd.GetAttackAt(1, 0), Attack());
}

TEST(NoteTextTest, WritesEachMeasureOnItsCoarsestGrid)
{
    // The hold ends on row 192, the first row of the second measure, so its 3 opens that measure.
    // The rows between head and tail are written as plain zeros.
    CStdStr sNotes, sAttacks;
    NoteDataUtil::GetQNNoteDataString(MakeChart("0-192:0"), sNotes, sAttacks);
    EXPECT_EQ(sNotes, "  // measure 1\n2000\n0000\n0000\n0000\n,  // measure 2\n3000\n0000\n0000\n0000\n");

    // The line count follows from the widest spacing that meets all notes. Rows 16 and 24 share a
    // spacing of 8, and 192 / 8 gives 24 lines. Row 2 would fit 96 lines, but that grid is not
    // used and the measure gets 192. An empty chart still gets one measure of four lines.
    const std::pair<const char*, int> cases[] = {{"", 4},           {"24:0", 8}, {"16:0", 12}, {"16:0 24:0", 24},
                                                 {"12:0 16:1", 48}, {"3:0", 64}, {"2:0", 192}, {"3:0 4:0", 192}};
    for (const auto& [szChart, iLines] : cases)
    {
        // The extra line break belongs to the measure comment. Reading the text back shows that
        // the coarser grid has moved no note.
        NoteDataUtil::GetQNNoteDataString(MakeChart(szChart), sNotes, sAttacks);
        EXPECT_EQ(std::ranges::count(sNotes, '\n'), 1 + iLines) << szChart;
        EXPECT_EQ(Describe(ReadText(sNotes.c_str())), szChart);
    }
}

TEST(NoteTextTest, ReadsBackEveryNoteUpToTheChartsEnd)
{
    // CHART_END_ROW is exclusive: a note on the row before it survives writing and reading, and a
    // note on the row itself does not come back.
    const std::string sLast = std::to_string(CHART_END_ROW - 1);
    const std::string sChart = std::to_string(CHART_END_ROW - 100) + "-" + std::to_string(CHART_END_ROW - 2) + ":0 " +
                               sLast + ":1 " + sLast + ":3";
    CStdStr sNotes, sAttacks;
    NoteDataUtil::GetQNNoteDataString(MakeChart(sChart), sNotes, sAttacks);
    EXPECT_EQ(Describe(ReadText(sNotes.c_str())), sChart);

    NoteDataUtil::GetQNNoteDataString(MakeChart(sLast + ":1 " + std::to_string(CHART_END_ROW) + ":2"), sNotes,
                                      sAttacks);
    EXPECT_EQ(Describe(ReadText(sNotes.c_str())), sLast + ":1");
}

TEST(NoteRadarTest, MeasuresAChart)
{
    // The chart lasts ten seconds. Row 480 lies beyond the first eight beats, which end at row
    // 384, so the voltage counts five where the stream counts six. The first whole number is 4
    // because rows 0, 48, 112 and 480 carry notes and the two taps on row 48 count as one step.
    // Those taps also meet the held note, which makes the row a hand as well as a jump.
    RadarValues radar;
    NoteDataUtil::GetRadarValues(MakeChart("0-96:0 48:1 48:2 M60:3 112:1 480:0"), 10, radar);
    const float expected[] = {6 / 70.0f, 5 / 80.0f, 0.1f, 0.1f, 0.1f, 4, 1, 1, 1, 1};
    for (const RadarCategory rc : EnumRange(NUM_RADAR_CATEGORIES))
        EXPECT_FLOAT_EQ(radar[rc], expected[rc]) << "category " << rc;

    // A length of zero seconds has to give 0, not the result of a division by zero.
    NoteDataUtil::GetRadarValues(MakeChart("0:0"), 0, radar);
    EXPECT_EQ(radar[RADAR_STREAM], 0);
}

namespace
{
// Charts of every kind of cell, in the normal form and with holds as cells, on odd track counts, with holds that
// touch or cross the boundaries of the voltage's stretches of eight beats, and with tracks shorter than the others.
NoteData MakeRandomChart(std::mt19937& random)
{
    constexpr int TRACK_COUNTS[] = {1, 3, 4, 5, 6, 7, 8, 20};
    constexpr TapNote CELLS[] = {
        TAP_TAP,       TAP_TAP,       TAP_TAP,       TAP_MINE,       TAP_HOLD_HEAD,
        TAP_HOLD_TAIL, TAP_HOLD_BODY, TAP_ADDED_TAP, TAP_ADDED_MINE, TapNote{TapNote::attack, TapNote::authored, 2}};
    // The argument must be above zero, as it is the divisor. A chart of zero rows keeps to this:
    // it gets no cells, so pick(iRows) is not reached.
    const auto pick = [&](int iBelow) { return static_cast<int>(random() % iBelow); };

    const int iTracks = TRACK_COUNTS[pick(std::size(TRACK_COUNTS))];
    NoteData nd(iTracks);
    const int iRows = pick(4) == 0 ? pick(50) : 1 + pick(30000);
    const int iCells = iRows * iTracks / (1 + pick(40));
    for (int i = 0; i < iCells; ++i)
    {
        // Mostly on the beats and half beats, where real charts put them.
        const int iGrid = std::array{1, 3, 12, 24, 48}[pick(5)];
        // Dividing and multiplying by the grid rounds the row down: with a grid of 48, row 100
        // becomes 96.
        nd.SetTapNote(pick(iTracks), pick(iRows) / iGrid * iGrid, CELLS[pick(std::size(CELLS))]);
    }
    for (int i = pick(4) == 0 ? 0 : pick(120); i > 0; --i)
    {
        // One hold in four starts on a multiple of 384 rows, which is eight beats. With lengths of
        // 384 and 385 such a hold ends exactly on the next boundary or one row past it.
        const int iStart = pick(4) == 0 ? pick(iRows / 384 + 2) * 384 : pick(iRows + 1);
        const int iLength = std::array{0, 1, 12, 48, 384, 385, 2000}[pick(7)];
        nd.AddHoldNote({iStart, iStart + iLength, pick(iTracks)});
    }
    // The chart is widened after the notes are placed, so the added tracks have no rows of their
    // own.
    if (pick(6) == 0)
        nd.Config(NoteData(std::min(iTracks + 2, MAX_NOTE_TRACKS)));
    return nd;
}
} // namespace

TEST(NoteRadarTest, OnePassGivesTheFiguresOfCountingThemOneByOne)
{
    // The fixed seed repeats the same sequence of numbers on each run, so the chart number in a
    // failure message can be found again.
    std::mt19937 random(1);
    constexpr float SECONDS[] = {0, 0.001f, 1, 13.7f, 100, 412.25f, 1e7f};
    for (int i = 0; i < 400; ++i)
    {
        const NoteData nd = MakeRandomChart(random);
        const float fSeconds = SECONDS[i % std::size(SECONDS)];
        RadarValues expected, measured;
        CountRadarValuesOneByOne(nd, fSeconds, expected);
        NoteDataUtil::GetRadarValues(nd, fSeconds, measured);
        // The two results must agree to the last bit, so even a different order of float additions
        // in the single pass can fail here.
        ASSERT_TRUE(SameBits(measured, expected)) << "chart " << i << " of " << nd.GetNumTracks() << " tracks";
    }

    // The editor's single figures are the same ones.
    const NoteData nd = MakeChart("0-96:0 48:1 48:2 M60:3 112:1 384:0 384:1 384:2 380-384:3 480:0");
    // Three taps sit on row 384, the first row of the second stretch of eight beats, and one hold
    // ends there, so a boundary treated differently by the single functions would show.
    RadarValues radar;
    NoteDataUtil::GetRadarValues(nd, 10, radar);
    EXPECT_EQ(NoteDataUtil::GetStreamRadarValue(nd, 10), radar[RADAR_STREAM]);
    EXPECT_EQ(NoteDataUtil::GetVoltageRadarValue(nd, 10), radar[RADAR_VOLTAGE]);
    EXPECT_EQ(NoteDataUtil::GetAirRadarValue(nd, 10), radar[RADAR_AIR]);
    EXPECT_EQ(NoteDataUtil::GetFreezeRadarValue(nd, 10), radar[RADAR_FREEZE]);
    EXPECT_EQ(NoteDataUtil::GetChaosRadarValue(nd, 10), radar[RADAR_CHAOS]);
}

TEST(NoteScoringTest, JudgesRowsAndTotalsWhatWasAchieved)
{
    NoteDataWithScoring nd;
    nd.CopyAll(MakeChart("0-96:3 48:1 48:2 M48:0 M144:1"));
    nd.SetTapNoteScore(3, 0, TNS_GREAT);
    nd.SetTapNoteScore(1, 48, TNS_MARVELOUS);
    // The tap on track 2 has no score yet, so row 48 is unfinished and has no last score. The mine
    // on the same row does not hold it up: the row counts as judged below while the mine has no
    // score.
    EXPECT_FALSE(nd.IsRowCompletelyJudged(48));
    EXPECT_EQ(nd.LastTapNoteScore(48), TNS_NONE);

    nd.SetTapNoteScore(2, 48, TNS_PERFECT);
    // An offset of -0.02 is later than -0.03, so track 1 was hit last and its score stands for the
    // row.
    nd.SetTapNoteOffset(1, 48, -0.02f);
    nd.SetTapNoteOffset(2, 48, -0.03f);
    EXPECT_TRUE(nd.IsRowCompletelyJudged(48));
    EXPECT_EQ(nd.LastTapNoteScore(48), TNS_MARVELOUS);

    EXPECT_EQ(nd.GetSuccessfulHands(), 0) << "the hold was never held";
    // The result is assigned through the returned reference. Once the hold is OK, the two taps at
    // row 48 together with it count as a hand.
    nd.GetHoldNoteResult(nd.GetHoldNote(0)) = {HNS_OK, 1, 96};
    nd.SetTapNoteScore(1, 144, TNS_HIT_MINE);

    RadarValues radar;
    nd.GetActualRadarValues(PLAYER_1, 10, radar);
    // Two of the three tap scores are PERFECT or better and the hold's head is only GREAT, hence
    // 2/3. The mine figure is 1 because one of the two mines was hit.
    const float expected[] = {2 / 3.0f, 0, 1, 1, 1, 2, 1, 1, 1, 1};
    for (const RadarCategory rc : EnumRange(NUM_RADAR_CATEGORIES))
        EXPECT_FLOAT_EQ(radar[rc], expected[rc]) << "category " << rc;
}

TEST(TimingDataTest, ConvertsBetweenBeatsAndSeconds)
{
    // PREFSMAN is usable only while the root exists. The two offsets add up, so beat 0 lies at
    // -0.75 - 0.25 = -1 second.
    const GameRoot root;
    PREFSMAN->m_fGlobalOffsetSeconds = 0.25f;
    TimingData timing;
    timing.m_fBeat0OffsetInSeconds = 0.75f;
    // The later segment goes in first, so adding has to keep the list in order of beats.
    timing.AddBPMSegment({8, 60});
    timing.AddBPMSegment({0, 120});
    for (const float fBeat : {4.0f, 8.0f, 10.0f})
        timing.AddStopSegment({fBeat, 1});

    // At 120 BPM beat 4 is reached at second 1 and the stop holds it until 2, so 1.5 is frozen.
    // Beat 8 comes at 4 and its stop ends at 5. From there the tempo is 60 BPM, which puts beat 9
    // at second 6.
    const struct
    {
        float fSeconds, fBeat;
        bool bFrozen;
    } cases[] = {{-2, -2, false}, {0, 2, false}, {1.5f, 4, true},  {2.5f, 5, false},
                 {4.5f, 8, true}, {6, 9, false}, {7.5f, 10, true}, {10, 12, false}};
    for (const auto& c : cases)
    {
        float fBeat = 0, fBPS = 0;
        bool bFrozen = false;
        timing.GetBeatAndBPSFromElapsedTime(c.fSeconds, fBeat, fBPS, bFrozen);
        EXPECT_NEAR(fBeat, c.fBeat, 1e-4) << c.fSeconds;
        EXPECT_EQ(bFrozen, c.bFrozen) << c.fSeconds;
        // A frozen beat covers a whole second, and the way back gives the start of the stop. The
        // cases sit in the middle of their stops, so half a second is taken off.
        EXPECT_NEAR(timing.GetElapsedTimeFromBeat(c.fBeat), c.fSeconds - (c.bFrozen ? 0.5f : 0), 1e-4);
    }
}

TEST(TimingDataTest, EditsKeepTheFirstSegmentAtBeatZero)
{
    TimingData timing;
    // Beats 4 to 8 become twice as long: beat 6 moves to 4 + 2 * 2 = 8 and beat 10 to 14. The
    // shift by one then gives 9 and 15, while the first segment stays at 0.
    timing.m_BPMSegments = {{0, 120}, {6, 150}, {10, 90}};
    timing.ScaleRegion(2, 4, 8);
    timing.ShiftBeats(0, 1);
    EXPECT_THAT(timing.m_BPMSegments, ElementsAre(BPMSegment{0, 120}, BPMSegment{9, 150}, BPMSegment{15, 90}));

    // Removing four beats from beat 7 on pulls the segment at 9 back to 7 and the one at 15 to 11.
    // Setting 150 BPM at beat 11 repeats the tempo already in force, so that segment disappears.
    timing.ShiftBeats(7, -4);
    timing.SetBPMAtBeat(11, 150);
    EXPECT_THAT(timing.m_BPMSegments, ElementsAre(BPMSegment{0, 120}, BPMSegment{7, 150}));
}
