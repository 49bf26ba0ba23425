/*
 * Plays short charts against a Player and checks the judgments it hands to the score keeper, the
 * notes it leaves and the stage statistics. Time is the music's: Load sets the start, and PlayTo
 * and PlayFrames move on in frames of a chosen length. StepAt calls Step directly, while
 * PlayFrames sends panel changes through the input filter as the game loop does. Panels stay down
 * in the shared input state, so tests that play several times call ReleasePanels first.
 */
#include "arch/InputHandler/InputHandler.h"
#include "core/PrefsManager.h"
#include "gameplay/LifeMeterBar.h"
#include "input/CoreInput.h"
#include "input/InputFilter.h"
#include "input/InputMapper.h"
#include "rules/GameState.h"
#include "rules/PlayerAI.h"
#include "rules/RadarValues.h"
#include "rules/ScoreKeeper.h"
#include "rules/StageStats.h"
#include "support/ChartNotation.h"
#include "support/TestStage.h"

using testing::ElementsAre;
using testing::IsEmpty;

namespace
{
// Stands in for real scoring and keeps the judgments in the order in which they arrive.
struct RecordingScoreKeeper : ScoreKeeper
{
    using ScoreKeeper::ScoreKeeper;

    void OnNextSong(int, const Steps*, const NoteData*) override {}
    void HandleTapScore(TapNoteScore score) override { iMinesHit += score == TNS_HIT_MINE; }
    void HandleHoldScore(HoldNoteScore score, TapNoteScore) override { holds.push_back(score); }
    void HandleTapRowScore(TapNoteScore score, int iNumTaps) override
    {
        rows.push_back(score);
        // A poor row adds nothing but does not reset the count either, so where a test sees the
        // combo broken, that was done outside this class.
        g_CurStageStats.iCurCombo[m_PlayerNumber] += score >= TNS_GREAT ? iNumTaps : 0;
    }

    std::vector<TapNoteScore> rows;
    std::vector<HoldNoteScore> holds;
    int iMinesHit = 0;
};

// A panel going down or up at a second of the music.
struct PanelChange
{
    float fSecond;
    int iCol;
    bool bDown = true;
};

// A device read only once a frame, after the screens' update, as without the input thread.
struct ReadOnceAFrame : InputHandler
{
    void GetDevicesAndDescriptions(std::vector<InputDevice>&, std::vector<CStdStr>&) const override {}
    std::optional<CoreTimer> GetUnreportedSince() const override { return unreportedSince; }

    // Set by a test to the time from which the device has not been read; empty when nothing is
    // outstanding.
    std::optional<CoreTimer> unreportedSince;
};

// Row 96 is second 1.
class PlayerTest : public testing::Test, protected TestStage
{
protected:
    void Load(const NoteData& notes, float fSecond = 0)
    {
        // The position has to be set before the player is loaded, because rows before the start
        // are not to be judged.
        GAMESTATE->UpdateSongPosition(fSecond, song.m_Timing, clock);
        // iMinesHit is not reset here; tests that count mines over several charts set it to 0
        // themselves.
        keeper.rows.clear();
        keeper.holds.clear();
        player.Load(PLAYER_1, notes, {.pPrimaryScoreKeeper = &keeper}, field);
    }

    void Load(const std::string& sNotes, float fSecond = 0) { Load(MakeChart(sNotes), fSecond); }

    void PlayTo(float fSecond, float fFrameSeconds = 0.01f)
    {
        // The last frame is shortened so that play stops exactly at fSecond. If that second has
        // already passed, nothing is updated.
        while (GAMESTATE->m_fMusicSeconds < fSecond)
            MoveTo(std::min(GAMESTATE->m_fMusicSeconds + fFrameSeconds, fSecond), {&player});
    }

    void StepAt(float fSecond, int iCol)
    {
        PlayTo(fSecond);
        // Only the step is reported. The panel does not count as held afterwards, so a hold needs
        // SetPanelNow or PlayFrames.
        player.Step(iCol, GetTimeOf(fSecond));
    }

    static void SetPanel(int iCol, bool bDown, const CoreTimer& when)
    {
        // Each column gets its own letter key, mapped afresh before use, so the change takes the
        // same way as one from a real keyboard. The time it carries may lie before the present.
        const DeviceInput key{DEVICE_KEYBOARD, static_cast<DeviceButton>('a' + iCol), 0, when};
        GameInput GameI;
        INPUTMAPPER->StyleToGame({PLAYER_1, iCol}, GameI);
        INPUTMAPPER->SetInputMap(key, GameI, 0);
        INPUTFILTER->ButtonPressed(key, bDown);
    }

    // One frame of the game loop: the update sees the changes made during the frame queued, and the screen is handed
    // them after it.
    void RunFrame(float fSecond, const std::vector<PanelChange>& changes)
    {
        // The song moves first, so panel changes within the frame carry times before the present
        // position. The player is updated while they are still queued, and must not judge as
        // though they had not happened.
        const float fDelta = SetSongPosition(fSecond);
        for (const PanelChange& change : changes)
            SetPanel(change.iCol, change.bDown, GetTimeOf(change.fSecond));
        GAMESTATE->Update(fDelta);
        player.Update(fDelta);

        std::vector<InputEvent> events;
        INPUTFILTER->GetInputEvents(events);
        for (const InputEvent& event : events)
        {
            GameInput GameI;
            StyleInput StyleI;
            // Only a fresh press becomes a step. Releases and repeats are taken out of the queue
            // and passed over here; the player has to learn of a release from the input filter.
            if (event.type == IET_FIRST_PRESS && INPUTMAPPER->DeviceToGame(event, GameI))
            {
                INPUTMAPPER->GameToStyle(GameI, StyleI);
                player.Step(StyleI.col, event.ts);
            }
        }
    }

    // Frames of that length from the present on, each change made during the frame in which it falls.
    void PlayFrames(float fTo, float fFrameSeconds, const std::vector<PanelChange>& changes)
    {
        for (float fFrom = GAMESTATE->m_fMusicSeconds; fFrom < fTo; fFrom += fFrameSeconds)
        {
            std::vector<PanelChange> during;
            // The start of a frame is left out and its end included, so a change on a border falls
            // into one frame only. Unlike in PlayTo, the last frame keeps its full length and may
            // end after fTo.
            std::ranges::copy_if(changes, std::back_inserter(during),
                                 [&](const PanelChange& change)
                                 { return change.fSecond > fFrom && change.fSecond <= fFrom + fFrameSeconds; });
            RunFrame(fFrom + fFrameSeconds, during);
        }
    }

    // At the present, and handed over at once.
    static void SetPanelNow(int iCol, bool bDown)
    {
        SetPanel(iCol, bDown, GetTimeOf(GAMESTATE->m_fMusicSeconds));
        std::vector<InputEvent> events;
        // The events are fetched and dropped, which leaves the panel in its new state without a
        // step.
        INPUTFILTER->GetInputEvents(events);
    }

    static void ReleasePanels()
    {
        for (int iCol = 0; iCol < 4; ++iCol)
            SetPanelNow(iCol, false);
    }

    // Declared before player, which is given the addresses of both, so the player is destroyed
    // first.
    RecordingScoreKeeper keeper{PLAYER_1};
    NoteField field;
    Player player;
};

TEST_F(PlayerTest, WindowsAreInRealTimeAtAnyRateAndForLateFrames)
{
    // The values stand in pairs around the window edges: 25, 45, 90, 100 and 200 ms.
    const std::pair<float, TapNoteScore> CASES[] = {
        {0, TNS_MARVELOUS},  {0.024f, TNS_MARVELOUS}, {0.026f, TNS_PERFECT}, {0.044f, TNS_PERFECT},
        {0.046f, TNS_GREAT}, {0.089f, TNS_GREAT},     {0.091f, TNS_GOOD},    {0.099f, TNS_GOOD},
        {0.101f, TNS_BOO},   {0.199f, TNS_BOO},       {0.201f, TNS_MISS}};
    for (float fRate : {1.f, 1.5f})
    {
        // At rate 1.5 an error of 0.2 real seconds covers 0.3 seconds of music, so the step is
        // placed at 1 + fLate * fRate to keep the same real error.
        GAMESTATE->m_SongOptions.m_fMusicRate = fRate;
        for (const auto& [fError, expected] : CASES)
        {
            for (float fLate : {-fError, fError})
            {
                SCOPED_TRACE(testing::Message() << fLate << " s late at rate " << fRate);
                Load("96:0", 0.6f);
                player.Update(0);
                // As in the game loop, the step is handled after the position has moved on.
                const float fSecond = 1 + fLate * fRate;
                GAMESTATE->UpdateSongPosition(fSecond + 0.07f, song.m_Timing);
                player.Step(0, GetTimeOf(fSecond));
                MoveTo(1.31f, {&player});

                EXPECT_THAT(keeper.rows, ElementsAre(expected));
                // The offset is kept in real seconds, without the rate, and stays 0 for a note
                // that was missed.
                EXPECT_NEAR(player.GetNoteData().GetTapNoteOffset(0, 96), expected == TNS_MISS ? 0 : fLate, 1e-5);
                // A Great or better takes the note off the field, while a weaker judgment leaves
                // it to scroll on.
                EXPECT_EQ(field.m_NoteData.IsRowEmpty(96), expected >= TNS_GREAT);
            }
        }
    }
}

TEST_F(PlayerTest, ABooWindowOfLessThanNothingMissesNoNoteBeforeItsTime)
{
    // The Marvelous window is 15 ms and the Boo window -10 ms: a note is a miss once its time has passed.
    PREFSMAN->m_fJudgeWindowSecondsBoo = 0;
    PREFSMAN->m_fJudgeWindowAdd = -0.01f;
    struct Case
    {
        std::optional<float> fStep;
        float fPlayTo;
        std::vector<TapNoteScore> expected;
    };
    // The step at 1.01 is 10 ms late and so within the Marvelous window, yet the note has already
    // been missed by then.
    const Case CASES[] = {
        {0.997f, 1.2f, {TNS_MARVELOUS}},
        {1.01f, 1.2f, {TNS_MISS}},
        {std::nullopt, 0.999f, {}},
        {std::nullopt, 1.01f, {TNS_MISS}},
    };
    // Runs the cases one after another on the same player, each with its panels up and a chart
    // loaded at 0.9 s.
    for (const auto& [fStep, fPlayTo, expected] : CASES)
    {
        SCOPED_TRACE(testing::Message() << "step at " << fStep.value_or(-1) << ", played to " << fPlayTo);
        ReleasePanels();
        Load("96:0", 0.9f);
        std::vector<PanelChange> played;
        if (fStep)
            played = {{*fStep, 0}, {*fStep + 0.05f, 0, false}};
        PlayFrames(fPlayTo, 0.008f, played);
        EXPECT_EQ(keeper.rows, expected);
    }
}

TEST_F(PlayerTest, AStepThatWaitsOutALongFrameIsJudgedByItsStamp)
{
    // Each step is 70 ms early, the second on the head of a hold that is kept down to its end.
    for (float fFrameSeconds : {0.016f, 0.3f, 0.5f, 1.5f})
    {
        SCOPED_TRACE(testing::Message() << fFrameSeconds << " s frames");
        ReleasePanels();
        Load("96:0 198:0 288-384:1");
        PlayTo(0.92f);
        PlayFrames(6, fFrameSeconds, {{0.93f, 0}, {2.93f, 1}});

        // With 1.5 s frames the first one ends at 2.42 s, beyond both rows 96 and 198. The waiting
        // step must still be judged first, as a Great 70 ms early, before row 198 is reported as
        // missed.
        EXPECT_THAT(keeper.rows, ElementsAre(TNS_GREAT, TNS_MISS, TNS_GREAT));
        EXPECT_THAT(keeper.holds, ElementsAre(HNS_OK));
        EXPECT_NEAR(player.GetNoteData().GetTapNoteOffset(0, 96), -0.07f, 1e-3);
    }
}

TEST_F(PlayerTest, AStepTakesTheNearestOpenNoteAndARowItsLatestStep)
{
    Load("96:0 120:0 192:1 192:2");
    // The notes are at 1 s and 1.25 s, so this step is 125 ms from both. The second step at the
    // same moment finds only the earlier note left.
    StepAt(1.125f, 0);
    EXPECT_EQ(player.GetNoteData().GetTapNoteScore(0, 120), TNS_BOO) << "on a tie, the later note";
    StepAt(1.125f, 0);
    EXPECT_EQ(player.GetNoteData().GetTapNoteScore(0, 96), TNS_BOO);

    StepAt(1.94f, 2);
    // Row 192 has two notes, and nothing is reported for it until both have been stepped on.
    EXPECT_EQ(keeper.rows.size(), 2u);
    StepAt(2.03f, 1);
    // The later step decides the row: 30 ms late is a Perfect, although the other foot was 60 ms
    // early.
    EXPECT_THAT(keeper.rows, ElementsAre(TNS_BOO, TNS_BOO, TNS_PERFECT));
    EXPECT_EQ(g_CurStageStats.iMaxCombo[PLAYER_1], 2);
    EXPECT_EQ(g_CurStageStats.iTotalError[PLAYER_1], 125 + 125 + 60 + 30);
    EXPECT_EQ(player.TakeDancerState(), DANCER_GREAT);
    // Taking the state also clears it, so a second call finds no news.
    EXPECT_EQ(player.TakeDancerState(), DANCER_UNCHANGED);
}

TEST_F(PlayerTest, EveryRowIsMissedOnceHoweverSlowTheFrames)
{
    NoteData notes(4);
    for (int i = 0; i < 100; ++i)
    {
        // Two taps in each of 100 rows, 1/16 s apart. The attack in the first row must not turn
        // that row into an extra miss, and the stop shifts the times of the rows after beat 4.
        notes.SetTapNote(1 + i % 2, 96 + 6 * i, TAP_TAP);
        notes.SetTapNote(3, 96 + 6 * i, TAP_TAP);
    }
    notes.SetTapAttackNote(0, 96, {.fSecsRemaining = 1, .sModifiers = "unheard of"});
    song.m_Timing.AddStopSegment({4, 1});

    for (float fFrameSeconds : {0.016f, 0.3f, 4.f})
    {
        Load(notes);
        // One short frame comes before the long ones. A frame of 4 s then crosses dozens of rows
        // at once, and they must still be reported singly.
        PlayTo(0.01f);
        PlayTo(10, fFrameSeconds);
        EXPECT_EQ(keeper.rows, std::vector(100, TNS_MISS)) << fFrameSeconds;
    }
    // The statistics are not cleared by Load, so the three passes add up to 300.
    EXPECT_EQ(g_CurStageStats.iCurMissCombo[PLAYER_1], 300);

    // The last row, 690, is at about 8.2 s with the stop included, so a start at 9 s has the whole
    // chart behind it.
    Load(notes, 9);
    PlayTo(10);
    EXPECT_THAT(keeper.rows, IsEmpty()) << "what lies before the start is not missed";
}

TEST_F(PlayerTest, AHoldIsLostOnlyByALongEnoughReleaseHoweverLongTheFrames)
{
    // A hold from second 1 to 3. The panel goes down on the head, up and down again at the seconds given, and up
    // after the end if it is still down.
    struct Case
    {
        std::vector<float> changes;
        HoldNoteScore expected;
        float fHead = 0.99f;
    };
    // A release of 0.14 s is forgiven and one of 0.16 s is not. Three releases of 0.1 s do not add
    // up, and one at 2.9 has only 0.1 s left before the end at 3.
    const Case CASES[] = {
        {{}, HNS_OK},
        {{1.65f, 1.75f}, HNS_OK},
        {{1.65f, 1.79f}, HNS_OK},
        {{1.65f, 1.81f}, HNS_NG},
        {{1.65f, 1.95f}, HNS_NG},
        // Each release is forgiven by the press after it.
        {{1.5f, 1.6f, 1.7f, 1.8f, 1.9f, 2}, HNS_OK},
        // Only the part of a release before the end counts.
        {{2.9f}, HNS_OK},
        {{2.8f}, HNS_NG},
        // Nor does any before a late step on the head.
        {{}, HNS_OK, 1.18f},
    };
    for (float fFrameSeconds : {0.016f, 0.2f, 0.4f, 0.7f})
    {
        for (const auto& [changes, expected, fHead] : CASES)
        {
            SCOPED_TRACE(testing::Message()
                         << fFrameSeconds << " s frames, " << changes.size() << " changes, head at " << fHead);
            ReleasePanels();
            Load("96-288:1");
            PlayTo(0.9f);
            std::vector<PanelChange> played = {{fHead, 1}};
            // The changes alternate, beginning with a release, so those at odd places are presses.
            for (size_t i = 0; i < changes.size(); ++i)
                played.push_back({changes[i], 1, i % 2 == 1});
            // An even number of changes leaves the panel down, and it is then let go half a second
            // after the hold has ended.
            if (changes.size() % 2 == 0)
                played.push_back({3.5f, 1, false});
            PlayFrames(4, fFrameSeconds, played);

            // Pressing again in the middle of the hold must not bring a second judgment of its
            // head.
            EXPECT_EQ(keeper.rows.size(), 1u);
            EXPECT_THAT(keeper.holds, ElementsAre(expected));
        }
    }
}

TEST_F(PlayerTest, AnOKWindowOfNothingLosesAHoldToAnyReleaseAndKeepsOneHeldToItsEnd)
{
    // The OK window as the sum that the settings make of it, and the hold from second 1 to 3 for each way of playing
    // it: kept down, or let go at 1.5 s for a moment or for a tenth of a second.
    struct Window
    {
        float fSeconds, fAdd, fWindow;
        std::array<HoldNoteScore, 3> expected;
    };
    // Only the last window is wide enough to forgive the 1 ms release. For the others even that
    // loses the hold, while one kept down to its end must still be OK.
    const Window WINDOWS[] = {
        {0, -0.01f, -0.01f, {HNS_OK, HNS_NG, HNS_NG}},
        {0, 0, 0, {HNS_OK, HNS_NG, HNS_NG}},
        {0.000001f, 0, 0.000001f, {HNS_OK, HNS_NG, HNS_NG}},
        {0.04f, 0, 0.04f, {HNS_OK, HNS_OK, HNS_NG}},
    };
    const std::vector<PanelChange> PLAYS[] = {{}, {{1.5f, 1, false}, {1.501f, 1}}, {{1.5f, 1, false}, {1.6f, 1}}};
    const char* PLAY_NAMES[] = {"kept", "let go 1 ms", "let go 0.1 s"};

    for (const auto& [fSeconds, fAdd, fWindow, expected] : WINDOWS)
    {
        PREFSMAN->m_fJudgeWindowSecondsOK = fSeconds;
        PREFSMAN->m_fJudgeWindowAdd = fAdd;
        for (size_t i = 0; i < std::size(PLAYS); ++i)
        {
            // Late and early steps on the head, short and long frames, and a music clock that is read 2 ms further
            // on once the head is judged, as a sound card's may.
            const std::tuple<float, float, float> WAYS[] = {
                {0.995f, 0.016f, 0}, {1.004f, 0.016f, 0}, {0.995f, 0.4f, 0}, {1.004f, 0.016f, 0.002f}};
            for (const auto& [fHead, fFrameSeconds, fClockJump] : WAYS)
            {
                SCOPED_TRACE(testing::Message() << "W(OK) " << fWindow << ", " << PLAY_NAMES[i] << ", head at " << fHead
                                                << ", " << fFrameSeconds << " s frames, clock jump " << fClockJump);
                ReleasePanels();
                Load("96-288:1");
                PlayTo(0.9f);
                std::vector<PanelChange> played = {{fHead, 1}};
                played.insert(played.end(), PLAYS[i].begin(), PLAYS[i].end());
                played.push_back({3.5f, 1, false});
                PlayFrames(1.005f, fFrameSeconds, played);
                // The music jumps without a frame, and the player must not take the skipped 2 ms
                // for a release. The same list can be passed again afterwards because only changes
                // later than the present are picked up.
                GAMESTATE->UpdateSongPosition(GAMESTATE->m_fMusicSeconds + fClockJump, song.m_Timing, clock);
                PlayFrames(4, fFrameSeconds, played);

                EXPECT_THAT(keeper.rows, ElementsAre(TNS_MARVELOUS));
                EXPECT_THAT(keeper.holds, ElementsAre(expected[i]));
                const NoteDataWithScoring& notes = player.GetNoteData();
                const float fLife = notes.GetHoldNoteLife(notes.GetHoldNote(0));
                // A window of zero or less is no usable divisor, so the life left is checked to
                // stay within 0 and 1.
                EXPECT_GE(fLife, 0);
                EXPECT_LE(fLife, 1);
            }
        }
    }
}

TEST_F(PlayerTest, AMinePassingWhileAPanelIsUnheardWaitsForItToBeRead)
{
    auto pOwned = std::make_unique<ReadOnceAFrame>();
    // Taken before ownership moves on, so that the test can still set the device while CoreInput
    // holds it.
    ReadOnceAFrame& device = *pOwned;
    std::vector<std::unique_ptr<InputHandler>> handlers;
    handlers.push_back(std::move(pOwned));
    INPUTMAN = new CoreInput(std::move(handlers));

    // The panel goes down at 0.5 s, and the game stops from 0.8 s to 1.1 s, over the mine at 1 s. The frame after the
    // stop updates before the device is read, which tells whether the foot left the panel at 0.9 s.
    for (const bool bLetGo : {true, false})
    {
        SCOPED_TRACE(bLetGo ? "let go in the stop" : "held through it");
        ReleasePanels();
        keeper.iMinesHit = 0;
        Load("M96:0");
        PlayTo(0.5f);
        SetPanelNow(0, true);
        PlayTo(0.8f);
        // From here on the state of the panel is unknown, and that stretch includes the mine at 1
        // s.
        device.unreportedSince = GetTimeOf(0.8f);
        RunFrame(1.1f, {});
        // The mine has passed, but neither a hit nor a miss can be settled before the device has
        // been heard.
        EXPECT_EQ(keeper.iMinesHit, 0);
        // The release arrives after the frame at 1.1 s but carries the time 0.9 s, before the
        // mine, so it must spare the player.
        if (bLetGo)
            SetPanel(0, false, GetTimeOf(0.9f));
        device.unreportedSince.reset();
        PlayFrames(1.5f, 0.01f, {});
        EXPECT_EQ(keeper.iMinesHit, bLetGo ? 0 : 1);
    }
    // The global pointer is set to null before the object is deleted, and the tests that follow
    // start without an input manager.
    delete std::exchange(INPUTMAN, nullptr);
}

TEST_F(PlayerTest, AHoldNeedsItsHeadEvenWhenThatComesAfterItsEnd)
{
    // The first hold ends at 1.06 s, so the step at 1.15 s comes after its end but still within
    // the head's Boo window. The head of the second is never stepped on; holding the panel does
    // not replace that, and the hold gets no score.
    Load("96-102:0 192-288:0");
    SetPanelNow(0, true);
    StepAt(1.15f, 0);
    PlayTo(4);
    EXPECT_THAT(keeper.rows, ElementsAre(TNS_BOO, TNS_MISS));
    EXPECT_THAT(keeper.holds, ElementsAre(HNS_OK));
}

TEST_F(PlayerTest, AMineGoesOffUnderAStepOrUnderAPanelThatWasDownAsItPassed)
{
    Load("M96:0");
    // A step 150 ms before the mine is too early to set it off; one 50 ms before does.
    StepAt(0.85f, 0);
    EXPECT_EQ(keeper.iMinesHit, 0);
    StepAt(0.95f, 0);
    EXPECT_EQ(keeper.iMinesHit, 1);
    // The mine's attack is launched at the player who stepped on it.
    EXPECT_EQ(GAMESTATE->m_ActiveAttacks[PLAYER_1].size(), 1u);

    for (float fFrameSeconds : {0.016f, 0.1f, 0.2f, 0.4f, 0.7f})
    {
        SCOPED_TRACE(testing::Message() << fFrameSeconds << " s frames");
        ReleasePanels();
        keeper.iMinesHit = 0;
        // Held across the three in column 1; down in column 2 only once its mine has passed, and in column 3 only
        // until just before.
        Load("M96:1 M144:1 M192:1 M288:2 M288:3");
        PlayTo(0.5f);
        PlayFrames(4, fFrameSeconds, {{0.6f, 1}, {2.4f, 1, false}, {2.7f, 3}, {2.98f, 3, false}, {3.2f, 2}});
        EXPECT_EQ(keeper.iMinesHit, 3);
        // Mines that went off are gone from the field, and the two that were avoided stay.
        EXPECT_EQ(Describe(field.m_NoteData), "M288:2 M288:3");
        EXPECT_THAT(keeper.rows, IsEmpty());
    }

    // A pad may stick for a moment after the foot has left it.
    PREFSMAN->m_fPadStickSeconds = 0.1f;
    for (float fFrameSeconds : {0.016f, 0.4f})
    {
        ReleasePanels();
        keeper.iMinesHit = 0;
        Load("M96:1 M192:1");
        PlayTo(0.5f);
        // The mine at 1 s is spared because the panel comes up 50 ms later, within the 0.1 s
        // allowed. At 2 s it stays down for 150 ms more, and that mine goes off.
        PlayFrames(3, fFrameSeconds, {{0.6f, 1}, {1.05f, 1, false}, {1.9f, 1}, {2.15f, 1, false}});
        EXPECT_EQ(Describe(field.m_NoteData), "M96:1") << fFrameSeconds;
    }
}

TEST_F(PlayerTest, APanelHeldAsAMinePassesIsOnItsTimeForAMineWindowOfNothing)
{
    // Eleven mines at odd seconds, under a panel held across them all.
    std::string sMines;
    // Steps of 23 rows, about 0.24 s, keep the mines off the regular beats and frame ends. The
    // last is at row 326, or 3.4 s, before the release at 3.7.
    for (int iRow = 96; iRow <= 96 + 10 * 23; iRow += 23)
        sMines += "M" + std::to_string(iRow) + ":1 ";
    // A panel held as the mine passes has an error of exactly 0, which a window of 0 still admits
    // and one of -10 ms does not.
    for (const auto& [fAdd, iExpected] : {std::pair{0.f, 11}, {-0.01f, 0}})
    {
        SCOPED_TRACE(testing::Message() << "W(Mine) " << fAdd);
        PREFSMAN->m_fJudgeWindowSecondsMine = 0;
        PREFSMAN->m_fJudgeWindowAdd = fAdd;
        ReleasePanels();
        keeper.iMinesHit = 0;
        Load(sMines);
        PlayTo(0.5f);
        PlayFrames(4, 0.016f, {{0.6f, 1}, {3.7f, 1, false}});
        EXPECT_EQ(keeper.iMinesHit, iExpected);
    }
}

TEST_F(PlayerTest, AnAttackNoteHitsTheOpponentAndClearsItsRow)
{
    NoteData notes(4);
    notes.SetTapAttackNote(0, 96, {.fSecsRemaining = 5, .sModifiers = "drunk"});
    notes.SetTapAttackNote(2, 96, {.fSecsRemaining = 5, .sModifiers = "dizzy"});
    Load(notes);
    StepAt(1, 2);

    ASSERT_EQ(GAMESTATE->m_ActiveAttacks[PLAYER_2].size(), 1u);
    EXPECT_EQ(GAMESTATE->m_ActiveAttacks[PLAYER_2][0].sModifiers, "dizzy");
    // Taking one attack removes the other in the same row as well, from the player's notes and
    // from the field.
    EXPECT_EQ(Describe(player.GetNoteData()) + Describe(field.m_NoteData), "");
}

TEST_F(PlayerTest, AnAttackLeftAloneHoldsNoRowBack)
{
    NoteData notes = MakeChart("96:0 192:0 192:2");
    notes.SetTapAttackNote(1, 96, {.fSecsRemaining = 5, .sModifiers = "drunk"});
    notes.SetTapAttackNote(1, 192, {.fSecsRemaining = 5, .sModifiers = "dizzy"});
    Load(notes);
    StepAt(1, 0);
    // The row is complete with its only tap, without waiting for the attack beside it.
    EXPECT_THAT(keeper.rows, ElementsAre(TNS_MARVELOUS));
    EXPECT_EQ(Describe(field.m_NoteData), "A96:1 192:0 A192:1 192:2") << "the attack may still be taken";
    StepAt(1.05f, 1);
    EXPECT_EQ(GAMESTATE->m_ActiveAttacks[PLAYER_2].size(), 1u);

    StepAt(2, 2);
    PlayTo(3);
    // Of the two taps at row 192 only one is hit, so the row is a miss, and the miss combo grows
    // by the one tap that was left.
    EXPECT_THAT(keeper.rows, ElementsAre(TNS_MARVELOUS, TNS_MISS));
    EXPECT_EQ(g_CurStageStats.iCurMissCombo[PLAYER_1], 1);
}

TEST_F(PlayerTest, AutoplayHitsEveryNoteAndIsScoredOnlyInDemonstrations)
{
    GAMESTATE->m_PlayerControl[PLAYER_1] = PC_AUTOPLAY;
    for (bool bDemonstration : {false, true})
    {
        GAMESTATE->m_bDemonstration = bDemonstration;
        // Frames longer than the miss window too: the computer steps on what it crossed before anything is missed.
        for (float fFrameSeconds : {0.15f, 0.37f, 1.1f})
        {
            SCOPED_TRACE(testing::Message() << fFrameSeconds << " s frames");
            Load("96:0 102:0 108:0 M114:0 144-192:1 240:2 240:3");
            PlayTo(0.01f);
            PlayTo(4, fFrameSeconds);
            // Three single taps, the head of the hold and the two notes of the jump make 6.
            EXPECT_EQ(player.GetNoteData().GetNumTapNotesWithScore(TNS_MARVELOUS), 6) << "every tap";
            EXPECT_EQ(player.GetNoteData().GetNumHoldNotesWithScore(HNS_OK), 1);
            // The same number comes about differently here: five rows, with the jump as one, and
            // one hold.
            EXPECT_EQ(keeper.rows.size() + keeper.holds.size(), bDemonstration ? 6u : 0u);

            // What nobody was judged on is nobody's achievement.
            RadarValues actual;
            player.GetActualRadarValues(4, actual);
            const int iAchieved = bDemonstration ? 1 : 0;
            EXPECT_EQ(actual[RADAR_TAPS], 5 * iAchieved);
            EXPECT_EQ(actual[RADAR_JUMPS], iAchieved);
            EXPECT_EQ(actual[RADAR_HOLDS], iAchieved);
            EXPECT_EQ(actual[RADAR_MINES], iAchieved);
        }
    }
    EXPECT_EQ(keeper.iMinesHit, 0);
}

TEST_F(PlayerTest, OnlyTheStepsTakenWithoutAutoPlayAreAchieved)
{
    GAMESTATE->m_PlayerControl[PLAYER_1] = PC_AUTOPLAY;
    Load("96:0 96:1 M120:2 144-192:1 240:2 240:3 288:0");
    // By now the computer has played the tap row at 1 s and the hold from 1.5 to 2 s, and has
    // passed the mine.
    PlayTo(2.2f);
    GAMESTATE->m_PlayerControl[PLAYER_1] = PC_HUMAN;
    StepAt(2.5f, 2);
    StepAt(2.5f, 3);
    PlayTo(4);

    RadarValues actual;
    player.GetActualRadarValues(4, actual);
    EXPECT_EQ(actual[RADAR_TAPS], 1) << "the jump at row 240; the one at 288 was missed";
    EXPECT_EQ(actual[RADAR_JUMPS], 1);
    EXPECT_EQ(actual[RADAR_HOLDS], 0);
    EXPECT_EQ(actual[RADAR_MINES], 0);

    // They are still part of what the stage is graded on.
    EXPECT_THAT(keeper.rows, ElementsAre(TNS_MARVELOUS, TNS_MISS));
    // The two rows played by the computer, 96 and 144, are counted under TNS_NONE, and its hold in
    // the same way under HNS_NONE.
    EXPECT_EQ(g_CurStageStats.iTapNoteScores[PLAYER_1][TNS_NONE], 2);
    EXPECT_EQ(g_CurStageStats.iHoldNoteScores[PLAYER_1][HNS_NONE], 1);
}

TEST_F(PlayerTest, RowsPlayedByAutoPlayBreakTheComboAndCountForNone)
{
    // A tap on every beat: four by hand, four by AutoPlay, eight by hand.
    NoteData notes(4);
    for (int iBeat = 1; iBeat <= 16; ++iBeat)
        notes.SetTapNote(0, iBeat * 48, TAP_TAP);
    Load(notes);
    for (int iBeat = 1; iBeat <= 16; ++iBeat)
    {
        const bool bByHand = iBeat <= 4 || iBeat > 8;
        GAMESTATE->m_PlayerControl[PLAYER_1] = bByHand ? PC_HUMAN : PC_AUTOPLAY;
        // By hand the step falls exactly on the beat. For the computer the song goes 10 ms past
        // it, so that the note is crossed before control changes back.
        if (bByHand)
            StepAt(iBeat * 0.5f, 0);
        else
            PlayTo(iBeat * 0.5f + 0.01f);
    }

    const StageStats& stats = g_CurStageStats;
    EXPECT_EQ(stats.iCurCombo[PLAYER_1], 8);
    EXPECT_EQ(stats.iMaxCombo[PLAYER_1], 8);
    // The eight steps after the computer's part begin a new combo and do not continue the first
    // four.
    ASSERT_EQ(stats.ComboList[PLAYER_1].size(), 2u);
    EXPECT_EQ(stats.ComboList[PLAYER_1][0].cnt, 4);
    EXPECT_EQ(stats.GetMaxCombo(PLAYER_1).cnt, 8);
}

TEST_F(PlayerTest, TheLifeRecordFollowsTheSongAfterTheSideFailedAndHoldsWhatEachJudgmentLeft)
{
    // A tap on every beat; the first eight are missed, which empties the bar, and the other eight are stepped on.
    PREFSMAN->m_bMercifulDrain = false;
    PREFSMAN->m_fLifeDeltaPercentChangeMiss = -0.08f;
    NoteData notes(4);
    for (int iBeat = 1; iBeat <= 16; ++iBeat)
        notes.SetTapNote(0, iBeat * 48, TAP_TAP);
    LifeMeterBar meter;
    meter.Load(PLAYER_1);
    GAMESTATE->UpdateSongPosition(0, song.m_Timing, clock);
    player.Load(PLAYER_1, notes, {.pLifeMeter = &meter, .pPrimaryScoreKeeper = &keeper}, field);

    // As the gameplay screen keeps them: the side fails as its bar empties, and its time alive stops there.
    StageStats& stats = g_CurStageStats;
    const auto CountTime = [&]
    {
        stats.fSongSeconds = GAMESTATE->m_fMusicSeconds;
        // Failure is kept once set, even if the meter should no longer report it. It has to be
        // updated before the time alive, or the frame in which the bar empties would still be
        // counted.
        stats.bFailed[PLAYER_1] |= meter.IsFailing();
        if (!stats.bFailed[PLAYER_1])
            stats.fAliveSeconds[PLAYER_1] = stats.fSongSeconds;
    };
    for (int iBeat = 1; iBeat <= 16; ++iBeat)
    {
        PlayTo(iBeat * 0.5f);
        CountTime();
        if (iBeat > 8)
            player.Step(0, GetTimeOf(iBeat * 0.5f));
    }
    ASSERT_TRUE(stats.bFailed[PLAYER_1]);
    // Six misses leave 0.02 of the 0.5, and the seventh empties the bar. Its note is at 3.5 s and
    // is missed 0.2 s later, so the time alive stops before 4 s.
    EXPECT_LT(stats.fAliveSeconds[PLAYER_1], 4);
    // The last tap is at beat 16, or 8 s, well after the failure.
    EXPECT_EQ(stats.fLastSecond[PLAYER_1], 8);

    // 0.42 after the first miss, empty at the seventh, and so to the end.
    const std::vector<float> life = stats.GetLifeRecord(PLAYER_1, 16);
    EXPECT_NEAR(life.front(), 0.42f, 0.01f);
    EXPECT_GT(life[4], 0);
    EXPECT_THAT(std::span(life).subspan(7), testing::Each(0.f));
}

TEST_F(PlayerTest, TheComputerHasEveryRowScoredOnceAndDoesBetterWithSkill)
{
    GAMESTATE->m_PlayerControl[PLAYER_1] = PC_CPU;
    NoteData notes(4);
    // The rows are 62.5 ms apart, closer than the wider timing windows, so the computer's aim at
    // one note can easily overlap the next. The last is at 12.5 s, before play ends at 14.
    for (int i = 1; i <= 200; ++i)
        notes.SetTapNote(0, 6 * i, TAP_TAP);
    const auto CountPerfects = [&](int iSkill)
    {
        GAMESTATE->m_iComputerSkill[PLAYER_1] = iSkill;
        Load(notes);
        PlayTo(14, 0.05f);
        EXPECT_EQ(keeper.rows.size(), 200u);
        return player.GetNoteData().GetNumTapNotesWithScore(TNS_PERFECT);
    };
    // Both counts come from the same chart, loaded anew, and only the skill differs.
    EXPECT_LT(CountPerfects(0), CountPerfects(PlayerAI::MAX_SKILL));
}

TEST_F(PlayerTest, AutoSyncMovesTheOffsetOnTheSixteenthSteadyStep)
{
    GAMESTATE->m_SongOptions.m_bAutoSync = true;
    NoteData notes(4);
    for (int i = 1; i <= 16; ++i)
        notes.SetTapNote(0, 96 * i, TAP_TAP);
    Load(notes);

    for (int i = 1; i <= 16; ++i)
    {
        // Checked before each step, including the sixteenth, so fifteen early steps must not have
        // moved anything.
        EXPECT_EQ(song.m_Timing.m_fBeat0OffsetInSeconds, 0);
        StepAt(i - 0.04f, 0);
    }
    // Beat 2 was at 1 s; sixteen steps of 40 ms early bring it to 0.96.
    EXPECT_NEAR(song.GetElapsedTimeFromBeat(2), 0.96, 1e-4);
}

TEST_F(PlayerTest, AutoSyncStopsTheOffsetWhereASongFileEnds)
{
    GAMESTATE->m_SongOptions.m_bAutoSync = true;
    // The correction of 0.04 would lead to 300.03, and the offset has to stop at 300.
    song.m_Timing.m_fBeat0OffsetInSeconds = 299.99f;
    NoteData notes(4);
    for (int i = 1; i <= 16; ++i)
        notes.SetTapNote(0, 96 * i, TAP_TAP);
    // With this offset beat 0 lies at -299.99 s, so play starts just before it.
    Load(notes, -300);
    for (int i = 1; i <= 16; ++i)
        StepAt(song.GetElapsedTimeFromBeat(2.f * i) - 0.04f, 0);
    EXPECT_EQ(song.m_Timing.m_fBeat0OffsetInSeconds, 300);
}

TEST_F(PlayerTest, AnAttackChangesTheNotesAndTheSkinOfItsOwnBeats)
{
    Load("96:0 480:0 528-576:1 960:0");
    GAMESTATE->LaunchAttack(PLAYER_1, {.fStartSecond = 4, .fSecsRemaining = 3, .sModifiers = "mirror,prism"});
    PlayTo(0.1f);
    // The attack lasts from second 4 to 7, rows 384 to 672. Only the notes at 480 and 528 are
    // mirrored, from column 0 to 3 and from 1 to 2, and this is already done at 0.1 s.
    EXPECT_EQ(Describe(player.GetNoteData()), "96:0 480:3 528-576:2 960:0");
    EXPECT_EQ(Describe(field.m_NoteData), Describe(player.GetNoteData()));
    EXPECT_EQ(GAMESTATE->m_BeatToNoteSkin[PLAYER_1].at(8), "prism");

    // The hold now lies in column 2, so that is the panel which must be down and stepped on at its
    // head, at 5.5 s.
    SetPanelNow(2, true);
    StepAt(5.5f, 2);
    PlayTo(7);
    EXPECT_THAT(keeper.holds, ElementsAre(HNS_OK));
}

TEST_F(PlayerTest, RandomVanishNeverHasARowJudgedTwice)
{
    for (const char* szSpeed : {"0x", "1x", "2x"})
    {
        SetModifiers(PLAYER_1, CStdStr("randomvanish,") + szSpeed);
        NoteData notes(4);
        for (int i = 1; i <= 40; ++i)
            notes.SetTapNote(0, 12 * i, TAP_TAP);
        Load(notes);
        PlayTo(6);
        // Nobody steps, so 40 rows must give exactly 40 judgments at any speed, including none at
        // all.
        EXPECT_EQ(keeper.rows.size(), 40u) << szSpeed;
        EXPECT_EQ(player.GetNoteData().GetNumTapNotesWithScore(TNS_MISS), 40) << szSpeed;
        EXPECT_EQ(Describe(field.m_NoteData), Describe(player.GetNoteData()));
    }
}

TEST_F(PlayerTest, SurvivesAbsurdPositionsAndTheLossOfItsNotes)
{
    Load("96:0 96-192:1 288:2", -1e9f);
    for (float fSecond : {-1e9f, -3000.f, 1.f})
    {
        // MoveTo jumps there in one go. PlayTo would not end at -1e9, because adding 0.01 to a
        // float of that size changes nothing.
        MoveTo(fSecond, {&player});
        player.Step(3, GetTimeOf(GAMESTATE->m_fMusicSeconds));
        player.Draw();
    }
    // After this there is nothing left to hit or miss, so neither a step nor a jump far beyond the
    // chart may report a row.
    player.ClearNotes();
    player.Step(0, GetTimeOf(1));
    MoveTo(1e9f, {&player});
    player.Draw();
    EXPECT_THAT(keeper.rows, IsEmpty());
}
} // namespace
