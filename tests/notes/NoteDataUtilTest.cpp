/*
 * Tables of small charts, written as text before and after, pin down what modifiers, edits and
 * track conversions do to notes and holds. A modifier string goes through PlayerOptions into
 * TransformNoteData, while the edits are called directly on the chart. In the expected text +
 * marks a note that a modifier added and A an attack. Turns and shuffles need a running game, so
 * those tests set up a GameRoot and then a TestGame on it. The shuffles also depend on the stage
 * seed in GAMESTATE.
 */
#include "notes/NoteDataUtil.h"
#include "rules/GameState.h"
#include "rules/PlayerOptions.h"
#include "support/ChartNotation.h"
#include "support/GameRoot.h"
#include "support/TestGame.h"

#include <gtest/gtest.h>

#include <functional>

using namespace NoteDataUtil;

TEST(NoteTransformTest, EachModifierChangesTheChartInItsOwnWay)
{
    const GameRoot root;
    const TestGame game(root);
    // A hold counts by its start: little removes 24-96 because row 24 is off the beat, but keeps
    // 0-30. Where nojumps must choose, the higher track stays, and a tap under a running hold goes
    // too. For mines, row 100 is the sixth row with notes and turns into a mine, and another mine
    // follows the hold's end by 24 rows.
    const struct
    {
        const char *szModifiers, *szBefore, *szAfter;
        // Unless a case says otherwise, the whole chart is changed. With beats 1 to 2, which are
        // rows 48 to 96, mirror moves the tap at 48 and leaves row 0 and the hold from 144 alone.
        float fStartBeat = 0, fEndBeat = MAX_CHART_BEAT;
    } cases[] = {
        {"mirror", "0:0 48-96:1", "0:3 48-96:2"},
        {"left", "0:0 48:1", "0:1 48:3"},
        {"left,right", "0:0 48:1", "0:0 48:1"},
        {"mirror", "0:0 48:0 144-192:0", "0:0 48:3 144-192:0", 1, 2},
        {"little", "0-30:0 24-96:1 36:2 48:3", "0-30:0 48:3"},
        {"little", "24:0 72:0 120:0", "24:0 120:0", 1, 2},
        {"noholds,nomines", "0-48:0 M24:1", "0:0"},
        {"nojumps", "0:0 0:2 48-144:1 96:3 192-240:0 192:1", "0:2 48-144:1 192:1"},
        {"nohands", "0:0 0:1 0:2", "0:1 0:2"},
        {"big", "0:0 48:3 96:2 144:2", "0:0 +24:1 48:3 +72:1 96:2 +120:1 144:2"},
        {"bmrize", "0:0 48:1", "0:0 +12:1 +24:2 48:1"},
        {"skippy", "48:2 96:0", "+36:0 48:2 +84:2 96:0"},
        {"wide", "0:3 96:3 192:0 204:1 300:0", "+0:1 0:3 +96:2 96:3 192:0 204:1 300:0"},
        {"stomp", "0:0 48:1 60:1 144:0", "0:0 +0:3 48:1 60:1 144:0"},
        {"echo", "0:1 96:2", "0:1 +24:1 +48:1 +72:1 96:2"},
        {"mines", "0-48:0 96:1 97:1 98:1 99:1 100:1", "0-48:0 +M72:0 96:1 97:1 98:1 99:1 +M100:1"},
        {"planted", "0:0 48:1 96:1", "0-48:0 48:1 96-144:1"},
        {"floored", "0:0 48:1 96:2", "0-96:0 48-96:1 96-144:2"},
    };
    for (const auto& c : cases)
    {
        PlayerOptions po;
        po.FromString(c.szModifiers);
        NoteData nd = MakeChart(c.szBefore);
        TransformNoteData(nd, po, STEPS_TYPE_DANCE_SINGLE, c.fStartBeat, c.fEndBeat);
        EXPECT_EQ(Describe(nd), c.szAfter) << c.szModifiers;
    }
}

TEST(NoteTransformTest, ShufflesFollowTheSeedAndLoseNoNote)
{
    const GameRoot root;
    const TestGame game(root);
    for (int iSeed = 1; iSeed <= 50; ++iSeed)
    {
        // The seed is set before the mappings are made, since they derive from it: two calls under
        // the same seed must agree.
        GAMESTATE->m_iStageSeed = iSeed;
        const auto shuffle = [](int iTracks)
        { return GetTrackMapping(STEPS_TYPE_DANCE_SINGLE, TurnType::Shuffle, iTracks); };
        EXPECT_EQ(shuffle(4), shuffle(4));
        // Two tracks have just one order other than the unchanged one. Expecting it for all fifty
        // seeds shows that a shuffle does not hand back the original order.
        EXPECT_EQ(shuffle(2)[0], 1);

        // The hold ends on row 48, where two taps lie. A tap moved onto the hold's track would be
        // lost in it, so the count must stay at four, the hold's head included.
        NoteData nd = MakeChart("0-48:0 48:1 48:2 96:3");
        NoteDataUtil::Turn(nd, STEPS_TYPE_DANCE_SINGLE, TurnType::SuperShuffle);
        EXPECT_EQ(nd.GetNumTapNotes(), 4);
    }
}

TEST(NoteEditingTest, RearrangesNotesAndHolds)
{
    // Eighths lie 24 rows apart, and the range is given in beats. Row 11 goes down to 0, while row
    // 12, exactly halfway, goes up to 24. Both ends of the hold 50-52 land on 48, and the hold
    // vanishes.
    const auto snapTo8ths = [](NoteData& nd) { SnapToNearestNoteType(nd, NOTE_TYPE_8TH, NOTE_TYPE_NONE, 0, 8); };
    // Shifting by -1 at beat 4 cuts out rows 192 to 239: the tap at 192 is lost and the hold moves
    // up from 240 to 192. Scaling beats 1 to 2 by two moves a hold's end from row 72 to 48 + 24 *
    // 2 = 96, and what follows row 96 moves on by 48. When tracks collapse into one, the mine from
    // the higher track replaces the tap.
    const struct
    {
        std::function<void(NoteData&)> edit;
        const char *szBefore, *szAfter;
    } cases[] = {
        {Backwards, "0:0 24:1 96:2", "0:2 72:1 96:0"},
        {Backwards, "0:0 24-48:1 96:2", "0:2 48-72:1 96:0"},
        {SwapSides, "0-48:0 0:2 0:4", "0:1 0:2 0-48:3"},
        {MirrorLeftToRight, "0:0 0:3", "0:0 0:4"},
        {MirrorRightToLeft, "0:0 0:3", "0:1 0:3"},
        {ClearLeft, "0-48:1 0:2", "0:2"},
        {ClearRight, "0:2 0:3", "0:2"},
        {CollapseToOne, "0:1 M0:2 48-96:3", "M0:0 48-96:0"},
        {CollapseLeft, "0:1 M0:3", "0:0 M0:1"},
        {ShiftLeft, "0-48:0 0:2", "0:1 0-48:4"},
        {ShiftRight, "0:1 0:4", "0:0 0:2"},
        {snapTo8ths, "11:0 12:1 13:2 50-52:3 70-100:4", "0:0 24:1 24:2 72-96:4"},
        {[](NoteData& nd) { ShiftRows(nd, 4, 1); }, "0:0 192:1 240-288:2", "0:0 240:1 288-336:2"},
        {[](NoteData& nd) { ShiftRows(nd, 4, -1); }, "0:0 192:1 240-288:2", "0:0 192-240:2"},
        {[](NoteData& nd) { ScaleRegion(nd, 2, 1, 2); }, "0-72:0 48:1 72-120:2 96:3", "0-96:0 48:1 96-168:2 144:3"},
        {[](NoteData& nd) { Scale(nd, 2.0f / 3); }, "0:0 48:0 72-144:1", "0:0 32:0 48-96:1"},
    };
    for (const auto& c : cases)
    {
        // Five tracks give the chart a middle one, track 2, which belongs to neither side and
        // stays put when the sides are swapped.
        NoteData nd = MakeChart(c.szBefore, 5);
        c.edit(nd);
        EXPECT_EQ(Describe(nd), c.szAfter) << c.szBefore;
    }
}

TEST(NoteTrackConversionTest, FitsAChartToAnotherNumberOfTracks)
{
    NoteData out;
    // The four source tracks move one track further after each 768 rows, and back again from the
    // right edge. At row 2304 the hold 2300-2310 is still running, so that move is left out and
    // the offset stays 2. At 3072 it goes back to 1.
    LoadTransformedSlidingWindow(MakeChart("0:0 768:0 1536:0 2300-2310:0 3072:0"), out, 6);
    EXPECT_EQ(Describe(out), "0:0 768:1 1536:2 2300-2310:2 3072:1");

    // Going down to four tracks, 7 becomes 3 and 6 becomes 2. Track 4 would become 0, which the
    // tap at row 0 has just used, and goes to 1 instead. The attack has to bring its modifiers
    // along, not just its cell.
    NoteData wide = MakeChart("0:0 24:4 96-144:7", 8);
    Attack attack;
    attack.sModifiers = "drunk";
    wide.SetTapAttackNote(6, 480, attack);
    LoadTransformedSlidingWindow(wide, out, 4);
    EXPECT_EQ(Describe(out), "0:0 24:1 96-144:3 A480:2");
    EXPECT_EQ(out.GetAttackAt(2, 480), attack);

    // For lights, each note of the source appears on both output tracks, whatever track it came
    // from.
    LoadTransformedLights(MakeChart("0:3 48-96:1"), out, 2);
    EXPECT_EQ(Describe(out), "0:0 0:1 48-96:0 48-96:1");

    // Tracks 0 and 4 cannot be played together on a double chart, so one of the two is dropped.
    // The pair 1 and 4 can be played and stays.
    out = MakeChart("0:0 0:4 48:1 48:4", 8);
    FixImpossibleRows(out, STEPS_TYPE_DANCE_DOUBLE);
    EXPECT_EQ(Describe(out), "0:0 48:1 48:4");
}
