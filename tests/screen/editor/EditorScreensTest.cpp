/*
 * Works the chart editor and the course editor through their real screens, with keys, menus and
 * prompts, against a small library written to disk. Each test opens an editor, sends keys, lets
 * the screens settle and then looks at the notes, the song in memory, the saved file or the log.
 * Opening a menu or a prompt puts another screen on top, so the helpers wait before the next key
 * is sent. Recording and playing follow the music's real clock, and their tests wait for a beat
 * and not for a number of frames.
 */
#include "actor/BitmapText.h"
#include "core/PrefsManager.h"
#include "core/StringUtil.h"
#include "course/Course.h"
#include "input/InputFilter.h"
#include "rules/GameState.h"
#include "screen/ScreenManager.h"
#include "screen/editor/ScreenEdit.h"
#include "song/QNLoader.h"
#include "song/Song.h"
#include "song/SongManager.h"
#include "song/Steps.h"
#include "support/ChartNotation.h"
#include "support/LibraryFixture.h"
#include "support/ScreenFixture.h"

#include <filesystem>
#include <functional>

using testing::AllOf;
using testing::Contains;
using testing::HasSubstr;
using testing::Not;

namespace
{
const std::string SONG_FILE = "Songs/Group/Song/song.vk";
const std::string COURSE_FILE = "Courses/Set.crs";

class EditorScreens : public ScreenFixture
{
protected:
    EditorScreens()
    {
        m_Root.WriteFile("Songs/Group/Song/music.wav", MakeSilence(1));
        // One measure of four rows, so each row is a beat. Easy begins with a note on track 0 and
        // Hard with one on track 3, which tells the two apart when the editor switches charts.
        m_Root.WriteFile(SONG_FILE, "#TITLE:Song;#MUSIC:music.wav;#BPMS:0=120;\n"
                                    "#NOTES:dance-single::Easy:2::1000\n0000\n0000\n0000;\n"
                                    "#NOTES:dance-single::Hard:18::0001\n0000\n0000\n0000;\n");
        // The entry has an attack, a difficulty and modifiers for player and song, so that a save
        // which loses one of them shows.
        m_Root.WriteFile(COURSE_FILE,
                         "#COURSE:Set;#LIVES:20;#MODS:TIME=0:LEN=9:MODS=drunk;#SONG:Group/Song:easy:1.5x,1.2xmusic;");
        // The library must be read after the files are written, as the editors work on what
        // SONGMAN holds.
        SONGMAN->Reload();
    }

    // Repeats the whole sequence. A count of 0 presses nothing, which lets Choose take row 0 and
    // choice 0 without a special case.
    void Keys(std::initializer_list<DeviceButton> keys, int iTimes = 1)
    {
        for (int i = 0; i < iTimes; ++i)
            for (const DeviceButton key : keys)
                PressKey(key);
    }

    void KeysWith(DeviceButton held, std::initializer_list<DeviceButton> keys)
    {
        SetKey(held, true);
        Keys(keys);
        SetKey(held, false);
    }

    // Presses Enter, and waits for whatever that closes and opens.
    void Confirm()
    {
        PressKey(KEY_ENTER);
        Settle();
        Settle();
    }

    // The rows are counted among the enabled ones.
    void Choose(DeviceButton opener, int iRow, int iChoice = 0)
    {
        // The menu opens on its first row and first choice, so the two numbers are simply how
        // often Down and Right are pressed.
        PressKey(opener);
        Settle();
        Keys({KEY_DOWN}, iRow);
        Keys({KEY_RIGHT}, iChoice);
        Confirm();
    }

    // By the exit row, which is the one before the first.
    void LeaveOptions()
    {
        PressKey(KEY_UP);
        Confirm();
        Settle();
    }

    void OpenEditor()
    {
        Open("ScreenEditMenu");
        Confirm();
    }

    // A take of the first measure, on 8 s of music; whether Record began.
    bool StartRecordingFirstMeasure()
    {
        // The fixture's second of silence is too short for a take of 2 s, a measure at 120 BPM, so
        // longer music is written before the editor opens.
        m_Root.WriteFile("Songs/Group/Song/music.wav", MakeSilence(8));
        OpenEditor();
        // Space marks beat 0, Page Down goes on by a measure, and Space closes the area at beat 4,
        // which Ctrl+R then records.
        Keys({' ', KEY_PGDN, ' '});
        KeysWith(KEY_LCTRL, {'r'});
        // Returned and not asserted here, since an ASSERT only works in a function that returns
        // nothing. The caller asserts it.
        return GetTop<ScreenEdit>().GetMode() == MODE_RECORDING;
    }

    // Needs the editor itself on top, not one of its menus.
    static std::string Notes() { return Describe(GetTop<ScreenEdit>().GetNotes()); }
    // Looked up at each call and not kept, because reloading can replace the object.
    static Song& GetSong() { return *SONGMAN->FindSong("Group/Song"); }
    static Course& GetCourse() { return *SONGMAN->FindCourse("Set"); }
};

TEST_F(EditorScreens, EditsSurviveSwitchingChartsAndTheOptions)
{
    OpenEditor();
    // Down goes to beat 1 and '2' lays a note on track 1 of Easy. F6 switches to Hard, where '3'
    // lays one on track 2.
    Keys({KEY_DOWN, '2', KEY_F6, '3'});
    Choose(KEY_ESC, MAIN_PLAYER_OPTIONS);
    ASSERT_EQ(GetTopName(), "ScreenPlayerOptions");
    LeaveOptions();
    Choose(KEY_ESC, MAIN_SONG_OPTIONS);
    LeaveOptions();
    Choose(KEY_ESC, MAIN_STATISTICS);
    // The visits to the options and the statistics must not have moved the cursor.
    EXPECT_EQ(GAMESTATE->m_fSongBeat, 1);

    Choose(KEY_ESC, MAIN_SAVE);
    // Laid after the save, so the reload has to drop it. The prompt needs Right to get from its
    // first answer to the one that goes ahead.
    Keys({'4'});
    Choose(KEY_ESC, MAIN_RELOAD);
    Keys({KEY_RIGHT});
    Confirm();
    EXPECT_EQ(Notes(), "0:3 48:2");
    EXPECT_EQ(GAMESTATE->m_pCurSteps[PLAYER_1]->GetMeter(), 18);
    // Back on Easy, whose note was laid before the switch and saved along with Hard's.
    Keys({KEY_F5});
    EXPECT_EQ(Notes(), "0:0 48:1");
}

TEST_F(EditorScreens, ExitAfterAChangeOfDifficultyLeavesTheFolderAlone)
{
    // Checksums of the whole folder show a changed, added or missing file alike.
    const std::string sBefore = m_Root.Run("cksum Songs/Group/Song/*").sOutput;
    OpenEditor();
    // Changes the notes, the tempo, a stop, the offset and the preview, so that leaving has
    // something of every kind to drop.
    Keys({'2', KEY_F8, KEY_F10, KEY_F12, ']'});
    Choose(KEY_ESC, MAIN_STATISTICS);
    Keys({KEY_RIGHT});
    Confirm();
    EXPECT_EQ(GAMESTATE->m_pCurSteps[PLAYER_1]->GetDifficulty(), DIFFICULTY_MEDIUM);

    Choose(KEY_ESC, MAIN_EXIT);
    Keys({KEY_RIGHT});
    Confirm();
    EXPECT_EQ(GetTopName(), "ScreenEditMenu");
    EXPECT_EQ(m_Root.Run("cksum Songs/Group/Song/*").sOutput, sBefore);
    // The song in memory must be restored too, as it outlives the editor.
    EXPECT_FALSE(GetSong().m_Timing.HasBpmChangesOrStops());
}

TEST_F(EditorScreens, LeavingAsksOnlyWhileThereIsUnsavedWork)
{
    OpenEditor();
    // Goes to the next chart and back without an edit, which must not count as work.
    Keys({KEY_F6, KEY_F5});
    Choose(KEY_ESC, MAIN_EXIT);
    ASSERT_EQ(GetTopName(), "ScreenEditMenu");

    Confirm();
    for (const DeviceButton key : {DeviceButton('2'), DeviceButton(KEY_F8), DeviceButton(']')})
    {
        Keys({key});
        Choose(KEY_ESC, MAIN_EXIT);
        EXPECT_EQ(GetTopName(), "ScreenPrompt");
        // Enter alone takes the first answer, which stays in the editor.
        Confirm();
        ASSERT_EQ(GetTopName(), "ScreenEdit");
    }
    Choose(KEY_ESC, MAIN_STATISTICS);
    // The second row of the statistics is the meter, which goes from 2 to 3. The file must then
    // hold both it and the note of '2' next to the one on track 0.
    Keys({KEY_DOWN, KEY_RIGHT});
    Confirm();
    Choose(KEY_ESC, MAIN_SAVE);
    EXPECT_THAT(m_Root.ReadFile(SONG_FILE), AllOf(HasSubstr("1100"), HasSubstr("3:")));
    Choose(KEY_ESC, MAIN_EXIT);
    EXPECT_EQ(GetTopName(), "ScreenEditMenu");

    // The operator button leaves without asking, and the song is as saved.
    Confirm();
    // Raises the tempo again after the save. Only the step saved earlier may remain, 120 and 0.02,
    // and not the 120.04 reached here.
    Keys({KEY_F8, '4'});
    Open("ScreenTitleMenu");
    EXPECT_NEAR(GetSong().m_Timing.GetBPMAtBeat(0), 120.02f, 1e-4f);
}

// What the server's call to its selection asks before it replaces the screens.
TEST_F(EditorScreens, ATakeAndWhatIsOpenOverAnEditorCountAsUnsavedWork)
{
    ASSERT_TRUE(StartRecordingFirstMeasure());
    EXPECT_TRUE(SCREENMAN->HoldsUnsavedChanges()) << "a take without a tap yet";
    // The beat follows the music, so frames are run until it gets there, however many that takes.
    while (GAMESTATE->m_fSongBeat < 1)
        Run();
    PressKey(KEY_LEFT);
    EXPECT_TRUE(SCREENMAN->HoldsUnsavedChanges());
    Keys({KEY_ESC});
    EXPECT_EQ(GetTop<ScreenEdit>().GetMode(), MODE_EDITING);
    // The key near beat 1 falls on row 48, and the note that the chart already had on row 0 is
    // still there.
    EXPECT_EQ(Notes(), "0:0 48:0");
    Choose(KEY_ESC, MAIN_SAVE);
    ASSERT_FALSE(SCREENMAN->HoldsUnsavedChanges());

    // The menus on the way to a song title, and the title being typed.
    Keys({KEY_ESC});
    Settle();
    EXPECT_TRUE(SCREENMAN->HoldsUnsavedChanges()) << "the main menu";
    // Pressed one by one instead of through Choose, so that the state can be checked while the
    // menu is open.
    Keys({KEY_DOWN}, MAIN_SONG_INFO);
    Confirm();
    EXPECT_TRUE(SCREENMAN->HoldsUnsavedChanges()) << "the song's texts";
    Confirm();
    Keys({'x'});
    ASSERT_EQ(GetTopName(), "ScreenTextEntry");
    EXPECT_TRUE(SCREENMAN->HoldsUnsavedChanges()) << "the title";
    Confirm();
    EXPECT_EQ(GetSong().m_sMainTitle, "Songx");
    Choose(KEY_ESC, MAIN_SAVE);

    // The course editor's menu, an entry being edited, and an entry's options, each over a saved course.
    Open("ScreenEditCoursesMenu");
    Keys({KEY_DOWN, KEY_ENTER});
    Settle();
    Keys({KEY_RIGHT});
    EXPECT_TRUE(SCREENMAN->HoldsUnsavedChanges()) << "the course's options";
    Confirm();
    Keys({KEY_DOWN, KEY_ENTER});
    EXPECT_TRUE(GetCourse().m_bRepeat);
    ASSERT_FALSE(SCREENMAN->HoldsUnsavedChanges());
    Keys({KEY_DOWN}, 3);
    Keys({KEY_ENTER});
    EXPECT_TRUE(SCREENMAN->HoldsUnsavedChanges()) << "an entry";
    // Ends the editing of the entry, goes back up to the row that saves, and saves.
    Keys({KEY_ENTER, KEY_UP, KEY_UP, KEY_UP, KEY_ENTER});
    ASSERT_FALSE(SCREENMAN->HoldsUnsavedChanges());
    Keys({KEY_DOWN}, 4);
    Confirm();
    ASSERT_EQ(GetTopName(), "ScreenPlayerOptions");
    EXPECT_TRUE(SCREENMAN->HoldsUnsavedChanges()) << "an entry's options";
}

TEST_F(EditorScreens, RecordLaysTapsAndHoldsWhereTheirKeysWentDownAndUpHoweverSlowTheFrames)
{
    m_Root.WriteFile("Songs/Group/Song/music.wav", MakeSilence(8));
    OpenEditor();
    // Each Right makes the snap finer, from 4ths over 8ths and 12ths to 16ths, the grid that RowAt
    // rounds to.
    Keys({KEY_RIGHT}, 3);
    Keys({' ', KEY_PGDN, KEY_PGDN, ' '});
    KeysWith(KEY_LCTRL, {'r'});
    ASSERT_EQ(GetTop<ScreenEdit>().GetMode(), MODE_RECORDING);
    while (GAMESTATE->m_fSongBeat < 1)
        Run();

    // Five frames a second, and each key stamped soon after a frame, as the input thread stamps it.
    constexpr unsigned GAP_MICROSECONDS = 200'000;
    const auto Frames = [this](int iFrames)
    {
        for (int i = 0; i < iFrames; ++i)
        {
            // Real time has to pass here, since the music does not wait for the frames.
            SleepMicroseconds(GAP_MICROSECONDS);
            Run();
        }
    };
    // The row of 16th notes nearest to where the song was then, as the frame after the key tells.
    const auto RowAt = [](const CoreTimer& when)
    {
        const float fBeat =
            GAMESTATE->m_fSongBeat + when.Minus(GAMESTATE->m_BeatUpdateTime) * GAMESTATE->m_fBeatsPerSecond;
        // Beat 1.3 is 5.2 sixteenths, rounded to 5, which is row 60. The multiplication comes
        // before the division, so the integers lose nothing.
        return std::lround(fBeat * 4) * ROWS_PER_BEAT / 4;
    };
    const auto Key = [&](bool bDown)
    {
        // The stamp lies 0.05 s after the last frame, but the key is handed over only after the
        // whole gap. By then it is old, and a recorder going by the time of the frame would put it
        // on a later row.
        const CoreTimer when = CoreTimer().Plus(0.05f);
        SleepMicroseconds(GAP_MICROSECONDS);
        INPUTFILTER->ButtonPressed({DEVICE_KEYBOARD, KEY_LEFT, 1, when}, bDown);
        Run();
        // Worked out after the frame has run, from the beat and time which that frame stored.
        return RowAt(when);
    };

    // Down for a single gap, which still counts as a tap. The next key stays down over three more
    // frames and becomes a hold.
    const long iTap = Key(true);
    Key(false);
    Frames(1);
    const long iHead = Key(true);
    Frames(3);
    const long iEnd = Key(false);
    Frames(2);
    Keys({KEY_ESC});
    // If the two fell on one row, the comparison below could not tell a tap from the hold.
    ASSERT_LT(iTap, iHead);
    EXPECT_EQ(Notes(), FormatString("0:0 %ld:0 %ld-%ld:0", iTap, iHead, iEnd));
}

// Nothing beyond the selection is kept: a hold still held when the take ends, and one let go in the beats that
// follow the selection, both end on its end.
TEST_F(EditorScreens, RecordEndsHoldsThatLastBeyondTheSelectionOnItsEnd)
{
    ASSERT_TRUE(StartRecordingFirstMeasure());

    // Bounded, so that a take that never ends fails the test.
    const auto RunUntil = [this](const std::function<bool()>& done)
    {
        // With 2 ms of sleep a round, this gives up after 20 s or a little more.
        for (int i = 0; i < 10'000 && !done(); ++i)
        {
            SleepMicroseconds(2'000);
            Run();
        }
        return done();
    };
    const auto Key = [](DeviceButton key, bool bDown) {
        INPUTFILTER->ButtonPressed({DEVICE_KEYBOARD, key, 1, CoreTimer()}, bDown);
    };
    // Left goes down in the second beat and stays down until the take is over. Down is pressed
    // from beat 2 and let go at beat 5, a beat after the selection has ended.
    ASSERT_TRUE(RunUntil([] { return GAMESTATE->m_fSongBeat >= 1; }));
    Key(KEY_LEFT, true);
    ASSERT_TRUE(RunUntil([] { return GAMESTATE->m_fSongBeat >= 2; }));
    Key(KEY_DOWN, true);
    ASSERT_TRUE(RunUntil([] { return GAMESTATE->m_fSongBeat >= 5; }));
    Key(KEY_DOWN, false);
    // The take must end by itself, as no key is pressed to stop it.
    ASSERT_TRUE(RunUntil([this] { return GetTop<ScreenEdit>().GetMode() == MODE_EDITING; }));
    Key(KEY_LEFT, false);
    Run();

    // Where the holds begin depends on the real clock, so any row will do there. Both must end on
    // row 192, which is beat 4.
    EXPECT_THAT(Notes(), testing::MatchesRegex("0:0 [0-9]+-192:0 [0-9]+-192:1"));
}

TEST_F(EditorScreens, AFailedSaveSaysSoAndKeepsTheFileAndTheWork)
{
    const std::string sBefore = m_Root.ReadFile(SONG_FILE);
    OpenEditor();
    Keys({'2'});
    // Makes the save fail before the disk matters, as the first of two ways to fail. It is undone
    // below so that the second failure is the disk's.
    GetSong().m_bIsIncluded = true;
    Choose(KEY_ESC, MAIN_SAVE);
    EXPECT_THAT(m_Root.GetLog(), AllOf(HasSubstr("The save failed"), Not(HasSubstr("Saved as"))));

    GetSong().m_bIsIncluded = false;
    {
        // The braces end the full disk before the checks, which read files and run a command.
        const FullDisk full(sBefore.size());
        Choose(KEY_ESC, MAIN_SAVE);
    }
    EXPECT_EQ(m_Root.ReadFile(SONG_FILE), sBefore);
    // The file that a save first writes under a temporary name must not be left behind.
    EXPECT_EQ(m_Root.Run("find Songs -name 'new.*.new'").sOutput, "");
    EXPECT_EQ(Notes(), "0:0 0:1");
}

TEST_F(EditorScreens, AFailedSaveNamesTheFileThatWasNotWritten)
{
    // Nothing can take the place of a folder.
    m_Root.WriteFile("Songs/Group/Song/song.dwi/in the way", "");
    SONGMAN->Reload();
    OpenEditor();
    Keys({'2'});
    Choose(KEY_ESC, MAIN_SAVE);
    EXPECT_THAT(m_Root.GetLog(),
                AllOf(HasSubstr("The save failed: song.vk was saved, but song.dwi could not be written."),
                      Not(HasSubstr("Saved as"))));
    // The first file was written before the second failed, so it holds the new note, as the
    // message says.
    EXPECT_THAT(m_Root.ReadFile(SONG_FILE), HasSubstr("1100"));

    // The message stands inside the window, above the help and the chart's details, which start at their positions.
    const RectF message = GetSystemMessageBox(SCREENMAN->GetSystemMessage());
    // The top edge is tested as well, since a long message that grows upwards could leave the
    // window while still clearing the texts below.
    EXPECT_GE(message.top, 0);
    const auto [help, details] = GetTop<ScreenEdit>().GetPanelTexts();
    EXPECT_THAT(help.GetText(), testing::StartsWith("Up/Down"));
    EXPECT_LE(message.bottom, help.GetY());
    EXPECT_LE(message.bottom, details.GetY());
}

TEST_F(EditorScreens, NamesChartTypesAsPlayersKnowThemAndKeepsHeadingsOffTheEdge)
{
    Open("ScreenEditMenu");
    EXPECT_THAT(GetTexts(), AllOf(Contains("Chart Type"), Contains("Single"), Not(Contains("StepsType")),
                                  Not(Contains("dance-single"))));

    Confirm();
    Keys({KEY_F6});
    // The message names type and difficulty the way the menu does.
    EXPECT_THAT(m_Root.GetLog(), HasSubstr("Switched to Single Hard"));
    PressKey(KEY_F1);
    Settle();
    EXPECT_THAT(GetTexts(), Contains("F5/F6: Previous/next chart of the same type"));
    const Actor& title = *FindActor("Title");
    // Half the height is taken off because the title's position is its middle.
    EXPECT_GE(title.GetY() - title.GetZoomedHeight() / 2, 10);
}

TEST_F(EditorScreens, SelectsCutsPastesAndShifts)
{
    OpenEditor();
    Keys({KEY_DOWN});
    // Shift with a move selects what the cursor passes, here from beat 1 back to 0, the only beat
    // with a note.
    KeysWith(KEY_LSHIFT, {KEY_PGUP});
    Choose(KEY_ENTER, AREA_CUT);
    EXPECT_EQ(Notes(), "");
    // Page Down goes to beat 4, Right refines the snap to 8ths, and Down adds half a beat: 4.5
    // beats are row 216. The other paste goes to the start of the area, beat 0.
    Keys({KEY_PGDN, KEY_RIGHT, KEY_DOWN});
    Choose(KEY_ENTER, AREA_PASTE_AT_BEAT);
    Choose(KEY_ENTER, AREA_PASTE_AT_MARKER);
    EXPECT_EQ(Notes(), "0:0 216:0");

    // Left returns the snap to whole beats. Two beats inserted and one deleted move the note at
    // the cursor by one beat, from row 216 to 264.
    Keys({KEY_LEFT, KEY_INSERT, KEY_INSERT, KEY_DEL, KEY_END});
    KeysWith(KEY_LALT, {'2', '3'});
    Choose(KEY_ENTER, AREA_TURN, 2);
    EXPECT_EQ(Notes(), "0:3 264:0 264:3");

    Keys({KEY_HOME, KEY_F10});
    KeysWith(KEY_LCTRL, {KEY_INSERT, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_UP});
    // The stop set on beat 0 moves to beat 1 with Ctrl+Insert. The first tempo has to stay at 0,
    // or the song would begin without one.
    EXPECT_EQ(GetSong().m_Timing.m_StopSegments.at(0).m_fStartBeat, 1);
    EXPECT_EQ(GetSong().m_Timing.m_BPMSegments.at(0).m_fStartBeat, 0);
    EXPECT_EQ(GAMESTATE->m_PlayerOptions[PLAYER_1].m_fScrollSpeed, 2);
}

TEST_F(EditorScreens, ShiftCountsAsItWasAtEachKeyHoweverLateTheFrame)
{
    // Each burst reaches the filter before a frame looks at it, as keys sent with no delay between them do.
    const auto Burst = [this](std::initializer_list<std::pair<DeviceButton, bool>> keys)
    {
        for (const auto& [key, bDown] : keys)
            INPUTFILTER->ButtonPressed({DEVICE_KEYBOARD, key, bDown ? 1.0f : 0.0f, CoreTimer()}, bDown);
        Settle();
    };
    OpenEditor();
    // Shift is already up again when the frame comes, yet it was down when '3' was pressed, and
    // that is what decides.
    Burst({{KEY_LSHIFT, true}, {'3', true}, {'3', false}, {KEY_LSHIFT, false}});
    EXPECT_EQ(Notes(), "0:0 M0:2");
    // The other way round: Shift comes after '2' went down, so the note is a plain one.
    Burst({{'2', true}, {KEY_LSHIFT, true}, {'2', false}, {KEY_LSHIFT, false}});
    EXPECT_EQ(Notes(), "0:0 0:1 M0:2");
    // The right Shift with a digit opens the attack's menu, though it is let go before the digit
    // is.
    Burst({{KEY_RSHIFT, true}, {'4', true}, {KEY_RSHIFT, false}, {'4', false}});
    EXPECT_EQ(GetTopName(), "ScreenMiniMenu");
}

TEST_F(EditorScreens, KeepsTheCursorAndTheNotesBeforeTheChartsEnd)
{
    OpenEditor();
    GAMESTATE->m_fSongBeat = MAX_CHART_BEAT - 3;
    // A measure on from 3 beats before the end would lie outside, so the cursor stops on the last
    // beat. The note laid there leaves no room for an inserted beat, which is refused as a whole.
    Keys({KEY_PGDN, '1', KEY_INSERT});
    const std::string sNotes = "0:0 " + std::to_string(BeatToNoteRow(MAX_CHART_BEAT - 1)) + ":0";
    EXPECT_EQ(Notes(), sNotes);
    EXPECT_THAT(m_Root.GetLog(), HasSubstr("Not changed: a chart ends at beat 99999"));
}

TEST_F(EditorScreens, InsertsAnAttackAndPutsTheOptionsBack)
{
    OpenEditor();
    KeysWith(KEY_RSHIFT, {'3'});
    Settle();
    Confirm();
    ASSERT_EQ(GetTopName(), "ScreenPlayerOptions");
    Keys({KEY_RIGHT});
    LeaveOptions();

    // The digit '3' stands for track 2 and the cursor is on row 0, so the attack is found there.
    ASSERT_EQ(Notes(), "0:0 A0:2");
    EXPECT_EQ(GetTop<ScreenEdit>().GetNotes().GetAttackAt(2, 0).fSecsRemaining, 20);
    EXPECT_THAT(GetTop<ScreenEdit>().GetNotes().GetAttackAt(2, 0).sModifiers, HasSubstr("x"));
    // The player's own options are empty again, although the attack's modifiers were chosen on the
    // screen for them.
    EXPECT_EQ(GAMESTATE->m_PlayerOptions[PLAYER_1].GetString(), "");
}

TEST_F(EditorScreens, PlaysWithACoursesAttacksAndTheSongsBackgrounds)
{
    OpenEditor();
    // The second choice of the first row is the library's course, whose attack begins at time 0
    // and so is active as soon as playing begins.
    Choose('c', 0, 1);
    Choose('b', 4);
    EXPECT_EQ(GetSong().GetBackgroundAtBeat(0), "-random-");
    Choose(KEY_ESC, MAIN_PREFERENCES);
    Keys({KEY_RIGHT});
    Confirm();
    EXPECT_TRUE(PREFSMAN->m_bShowBGChangesPlay);

    Choose(KEY_ESC, MAIN_PLAY_WHOLE_SONG);
    EXPECT_EQ(GetTop<ScreenEdit>().GetMode(), MODE_PLAYING);
    EXPECT_EQ(GAMESTATE->m_ActiveAttacks[PLAYER_1].size(), 1u);
    Keys({KEY_ESC});
    EXPECT_TRUE(GAMESTATE->m_ActiveAttacks[PLAYER_1].empty());

    // Reloading makes the courses anew.
    Choose(KEY_ESC, MAIN_RELOAD);
    Keys({KEY_RIGHT});
    Confirm();
    // The course was chosen before the reload, so playing now must not use its attacks.
    KeysWith(KEY_LSHIFT, {'p'});
    EXPECT_TRUE(GAMESTATE->m_ActiveAttacks[PLAYER_1].empty());
}

TEST_F(EditorScreens, TheLoweringKeysAndTheDescription)
{
    OpenEditor();
    // F7 takes 0.02 from the tempo and F11 the same from the offset. At beat 1, two presses of F10
    // and one of F9 leave a stop of 0.02 s.
    Keys({KEY_F4, KEY_F7, KEY_F11, KEY_DOWN, KEY_F10, KEY_F10, KEY_F9});
    const TimingData& timing = GetSong().m_Timing;
    EXPECT_TRUE(GAMESTATE->m_SongOptions.m_bAssistTick);
    EXPECT_NEAR(timing.GetBPMAtBeat(0), 119.98f, 1e-3f);
    EXPECT_NEAR(timing.m_fBeat0OffsetInSeconds, -0.02f, 1e-5f);
    EXPECT_NEAR(timing.m_StopSegments.at(0).m_fStopSeconds, 0.02f, 1e-5f);

    Choose(KEY_ESC, MAIN_STATISTICS);
    // The row's number is used as the count of Down presses, so it must match the row's place in
    // the menu.
    Keys({KEY_DOWN}, STATISTICS_DESCRIPTION);
    Confirm();
    Keys({'h', 'i'});
    Confirm();
    EXPECT_EQ(GAMESTATE->m_pCurSteps[PLAYER_1]->GetDescription(), "hi");
}

TEST_F(EditorScreens, TheNumbersStopWhereASongFileEndsAndSaySo)
{
    // Each value is 0.01 below its limit, less than one step of 0.02.
    GetSong().m_Timing = {"", {{0, 99999.99f}}, {{0, 299.99f}}, 299.99f};
    OpenEditor();
    const std::pair<DeviceButton, const char*> KEYS[] = {
        {KEY_F12, "The offset goes no further than 300 seconds."},
        {KEY_F8, "The tempo goes no further than 100000 BPM."},
        {KEY_F10, "A stop goes no further than 300 seconds."},
    };
    for (const auto& [key, szMessage] : KEYS)
    {
        // The first press lands on the limit and the second finds the value already there. The
        // message must be right after both.
        Keys({key}, 2);
        EXPECT_EQ(SCREENMAN->GetSystemMessage(), szMessage);
    }
    // Tempo, Expand 2x, over the first beat.
    Keys({KEY_SPACE, KEY_DOWN, KEY_SPACE});
    // Doubling the highest tempo would give 200000 BPM, so the area stays as it is and the save
    // below has the values from the keys.
    Choose(KEY_ENTER, 7, 5);
    EXPECT_EQ(SCREENMAN->GetSystemMessage(), "Not changed: a tempo must lie between 0.001 and 100000 BPM.");

    Choose(KEY_ESC, MAIN_SAVE);
    // The song's own file and its cache are written apart, so both are read back for the same
    // limits.
    for (const auto& [sFile, bCache] : {std::pair{SONG_FILE, false}, {GetSong().GetCacheFilePath(), true}})
    {
        Song saved;
        ASSERT_TRUE(QNLoader::LoadFromQNFile(sFile, saved, bCache));
        EXPECT_THAT(saved.m_Timing.m_BPMSegments, testing::ElementsAre(BPMSegment{0, 100000}));
        EXPECT_THAT(saved.m_Timing.m_StopSegments, testing::ElementsAre(StopSegment{0, 300}));
        EXPECT_EQ(saved.m_Timing.m_fBeat0OffsetInSeconds, 300);
    }
    EXPECT_THAT(m_Root.GetWarnings(), Not(HasSubstr("makes no sense")));
}

TEST_F(EditorScreens, ThePreviewStopsAtTheMusicsEndAndReadsBackAsTheEditorLeftIt)
{
    struct Case
    {
        // A step is 0.02 s. In the first case the start may reach 16.323 less 8.02, which is
        // 8.303, so 8.313 is cut back to it. In the second, 18.283 and a step are exactly the
        // 18.303 allowed, so no message is due.
        float fMusicSeconds, fStart, fLength;
        DeviceButton key;
        // Chooses Shift with the key, which changes the length, over the key alone, which moves
        // the start.
        bool bLength;
        const char* szMessage;
        float fStartAfter, fLengthAfter;
    };
    const Case CASES[] = {
        // To the millisecond of the music's end, and no further.
        {16.323f, 8.293f, 8.02f, ']', false, "The preview's start goes no further than 8.303 seconds.", 8.303f, 8.02f},
        // Added in floating point, the step would land a little beyond the end it reaches.
        {30.323f, 18.283f, 12.02f, ']', false, "", 18.303f, 12.02f},
        {20, 8, 11.99f, ']', true, "The preview's length goes no further than 12 seconds.", 8, 12},
        // A length that just reaches the end takes no message.
        {20, 8, 11.98f, ']', true, "", 8, 12},
        {60, 10, 29.99f, ']', true, "The preview's length goes no further than 30 seconds.", 10, 30},
        {20, 8, 3.01f, '[', true, "The preview's length goes no further than 3 seconds.", 8, 3},
        // A start of 0 would be read as none.
        {20, 0.01f, 12, '[', false, "The preview's start goes no further than 0.001 seconds.", 0.001f, 12},
        {20, 20, 12, ']', true,
         "The preview's length can't change: it starts less than 3 seconds before the end of "
         "the music.",
         20, 12},
        {0, 5, 12, '[', false, "The preview's start can't move: the music is no longer than the preview.", 5, 12},
    };
    for (const Case& test : CASES)
    {
        SCOPED_TRACE(FormatString("%g s of music, %g + %g", test.fMusicSeconds, test.fStart, test.fLength));
        // The music's length sets the limits, so each case writes its own file and reloads before
        // the song is looked up.
        m_Root.WriteFile("Songs/Group/Song/music.wav", MakeSilence(test.fMusicSeconds));
        SONGMAN->Reload();
        GetSong().m_fMusicSampleStartSeconds = test.fStart;
        GetSong().m_fMusicSampleLengthSeconds = test.fLength;
        OpenEditor();
        Run(10);
        if (test.bLength)
            KeysWith(KEY_LSHIFT, {test.key});
        else
            Keys({test.key});
        EXPECT_EQ(SCREENMAN->GetSystemMessage(), test.szMessage);
        EXPECT_EQ(GetSong().m_fMusicSampleStartSeconds, test.fStartAfter);
        EXPECT_EQ(GetSong().m_fMusicSampleLengthSeconds, test.fLengthAfter);

        // Read from the song's folder, as the next start reads a song whose cache is gone. A preview with no room
        // to move is none that a load keeps.
        if (std::string_view(test.szMessage).find("can't") != std::string_view::npos)
        {
            // Nothing was changed in these cases, so leaving must not ask.
            Choose(KEY_ESC, MAIN_EXIT);
            ASSERT_EQ(GetTopName(), "ScreenEditMenu");
            continue;
        }
        Choose(KEY_ESC, MAIN_SAVE);
        // Without the cache, the reload has to take the values from the song's file, which shows
        // that they were written so that they read back the same.
        std::filesystem::remove(m_Root.GetPath(GetSong().GetCacheFilePath()));
        Choose(KEY_ESC, MAIN_RELOAD);
        Keys({KEY_RIGHT});
        Confirm();
        ASSERT_EQ(GetSong().m_sMusicFile, "music.wav");
        EXPECT_EQ(GetSong().m_fMusicSampleStartSeconds, test.fStartAfter);
        EXPECT_EQ(GetSong().m_fMusicSampleLengthSeconds, test.fLengthAfter);
        Choose(KEY_ESC, MAIN_EXIT);
        ASSERT_EQ(GetTopName(), "ScreenEditMenu");
    }
}

TEST_F(EditorScreens, OffersTheFilesThatCanBeBackgrounds)
{
    // In the order of the menu's rows, which follow the one for a random background.
    constexpr int FIRST_ROW = 5;
    const std::pair<const char*, const char*> FILES[] = {
        {"Songs/Group/Song/Waves/BGAnimation.ini", "Waves"}, {"Songs/Group/Song/own.avi", "own.avi"},
        {"Songs/Group/Song/still.png", "still.png"},         {"RandomMovies/any.mpg", "any.mpg"},
        {"BGAnimations/Stars/BGAnimation.ini", "Stars"},     {"Visualizations/bars.avi", "bars.avi"},
    };
    for (const auto& [szPath, szName] : FILES)
        m_Root.WriteFile(szPath, "");
    OpenEditor();

    int iRow = FIRST_ROW;
    for (const auto& [szPath, szName] : FILES)
    {
        // The row goes up with each file, so a wrong order in the menu shows as a wrong name.
        Choose('b', iRow++);
        EXPECT_EQ(GetSong().GetBackgroundAtBeat(GAMESTATE->m_fSongBeat), szName);
        // Goes on to another beat, so that each background is set on a beat of its own.
        Keys({KEY_DOWN});
    }
}

TEST_F(EditorScreens, JudgesAndTakesItsKeysWhilePlaying)
{
    // Widens the judging window greatly, because the key comes at a moment of the real clock that
    // the test cannot set exactly.
    PREFSMAN->m_fJudgeWindowScale = 40;
    OpenEditor();
    Choose(KEY_ESC, MAIN_PLAY_WHOLE_SONG);
    Keys({KEY_F4, KEY_F11});
    EXPECT_TRUE(GAMESTATE->m_SongOptions.m_bAssistTick);
    EXPECT_NEAR(GetSong().m_Timing.m_fBeat0OffsetInSeconds, -0.02f, 1e-5f);
    Keys({KEY_F8});
    EXPECT_TRUE(PREFSMAN->m_bAutoPlay);
    // Switched off again, so that the step judged below is the key's and not one of automatic
    // play.
    Keys({KEY_F8});

    // The music keeps real time.
    for (const CoreTimer started; GAMESTATE->m_fSongBeat < -1 && started.SecondsSince() < 30;)
        Run();
    Keys({KEY_LEFT});
    EXPECT_THAT(m_Root.GetLog(), HasSubstr("XXX: 7 col 0"));
}

TEST_F(EditorScreens, RefusesATitleThatWouldBreakTheFile)
{
    OpenEditor();
    // The first key is accepted and makes "Songs". The second title has a semicolon, which would
    // end the entry in the file, so the title must still be the one from the first round.
    for (const DeviceButton key : {'s', ';'})
    {
        Choose(KEY_ESC, MAIN_SONG_INFO);
        Confirm();
        Keys({key});
        Confirm();
        EXPECT_EQ(GetSong().m_sMainTitle, "Songs");
    }
}

TEST_F(EditorScreens, CreatesAndDeletesCharts)
{
    Open("ScreenEditMenu");
    // Changes the chart type to double, then goes down to the row of the action, which creates a
    // chart because there is none yet.
    Keys({KEY_DOWN, KEY_DOWN, KEY_RIGHT});
    Keys({KEY_DOWN}, 4);
    Confirm();
    // Eight columns in a row of notes show that the chart was really made for the double type.
    EXPECT_THAT(m_Root.ReadFile(SONG_FILE), AllOf(HasSubstr("dance-double"), HasSubstr("10000000")));
    EXPECT_THAT(GetTexts(), Contains("Edit Existing"));

    // With a chart there, one step right of editing is deleting. The second Right and Enter answer
    // its prompt.
    Keys({KEY_RIGHT});
    Confirm();
    Keys({KEY_RIGHT});
    Confirm();
    EXPECT_THAT(m_Root.ReadFile(SONG_FILE), Not(HasSubstr("dance-double")));

    Keys({KEY_RIGHT});
    Confirm();
    EXPECT_THAT(m_Root.GetLog(), HasSubstr("Steps created from AutoGen."));
    Confirm();
    // The generated chart opens in the editor with the double type's 8 tracks.
    EXPECT_EQ(GetTop<ScreenEdit>().GetNotes().GetNumTracks(), 8);
}

TEST_F(EditorScreens, ACourseIsEditedSavedAndReadBack)
{
    Open("ScreenEditCoursesMenu");
    Keys({KEY_DOWN});
    Choose(KEY_ENTER, 0, 1);
    Keys({KEY_DOWN, KEY_RIGHT, KEY_ENTER});

    // The first copy becomes the second best song; the other passes through the player options.
    Keys({KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_ENTER, KEY_DOWN, KEY_DOWN});
    Keys({KEY_RIGHT}, 3);
    Keys({KEY_DOWN, KEY_RIGHT, KEY_ENTER, KEY_UP, KEY_UP, KEY_RIGHT, KEY_DOWN, KEY_DOWN, KEY_DOWN});
    Confirm();
    ASSERT_EQ(GetTopName(), "ScreenPlayerOptions");
    LeaveOptions();
    Keys({KEY_UP}, 4);
    Keys({KEY_LEFT, KEY_ENTER});

    // Reads the courses from disk again, so the checks below see what was saved and not what the
    // editor had in memory. The course is looked up only after this.
    SONGMAN->RefreshCourses();
    const Course& course = *SONGMAN->FindCourse("Set");
    EXPECT_TRUE(course.m_bRepeat);
    EXPECT_EQ(course.m_iLives, 20);
    ASSERT_EQ(course.m_entries.size(), 2u);
    EXPECT_EQ(course.m_entries[0].type, COURSE_ENTRY_BEST);
    // The index counts from 0, so 1 is the second best song.
    EXPECT_EQ(course.m_entries[0].iPlayersIndex, 1);
    EXPECT_EQ(course.m_entries[1].pSong, &GetSong());
    EXPECT_EQ(course.m_entries[1].attacks.size(), 1u);
    // Compared in lower case, as only the modifiers matter here and not how they are spelt.
    EXPECT_THAT(ToLowerCopy(course.m_entries[1].sModifiers), AllOf(HasSubstr("1.5x"), HasSubstr("1.2xmusic")));
}

TEST_F(EditorScreens, LeavingTheCourseEditorAsksAndDropsWhatWasNotSaved)
{
    Open("ScreenEditCoursesMenu");
    EXPECT_FALSE(SCREENMAN->HoldsUnsavedChanges());
    Keys({KEY_DOWN});
    Choose(KEY_ENTER, 0, 1);
    EXPECT_TRUE(SCREENMAN->HoldsUnsavedChanges());
    Keys({KEY_ESC});
    Settle();
    // The first answer stays in the editor and keeps the change.
    Confirm();
    ASSERT_EQ(GetTopName(), "ScreenEditCoursesMenu");
    EXPECT_TRUE(GetCourse().m_bRepeat);

    Keys({KEY_ESC});
    Settle();
    // The second answer leaves. The repeat is gone, while the lives from the file are as before.
    Keys({KEY_RIGHT});
    Confirm();
    EXPECT_NE(GetTopName(), "ScreenEditCoursesMenu");
    EXPECT_FALSE(GetCourse().m_bRepeat);
    EXPECT_EQ(GetCourse().m_iLives, 20);

    Open("ScreenEditCoursesMenu");
    Keys({KEY_DOWN});
    Choose(KEY_ENTER, 0, 1);
    // The same change, but saved first, so Escape leaves without a prompt and the change stays.
    Keys({KEY_DOWN, KEY_ENTER, KEY_ESC});
    Settle();
    EXPECT_NE(GetTopName(), "ScreenEditCoursesMenu");
    EXPECT_TRUE(GetCourse().m_bRepeat);
}

// A theme may begin with the course editor, and a change of game or F2 in the test mode goes to the first screen.
// The editor's work is dropped before the course editor reads the courses, which reading the song makes anew.
TEST_F(EditorScreens, WhatReplacesAnEditorWithUnsavedWorkFindsTheCoursesWhole)
{
    AddMetrics("[Common]\nInitialScreen=ScreenEditCoursesMenu\nFirstRunInitialScreen=ScreenEditCoursesMenu");
    PREFSMAN->m_bScreenTestMode = true;
    // Reads the chart in the library and not in the editor, so it shows whether unsaved notes were
    // left in the song.
    const auto SavedNotes = []
    {
        NoteData notes;
        GetSong().GetStepsByDifficulty(STEPS_TYPE_DANCE_SINGLE, DIFFICULTY_EASY)->GetNoteData(notes);
        return Describe(notes);
    };
    const std::string sSaved = SavedNotes();

    const struct
    {
        const char* szWay;
        bool bByKey;
        bool bUnderOptions;
    } ways[] = {{"a screen change", false, false}, {"F2", true, false}, {"F2 over the song options", true, true}};
    for (const auto& way : ways)
    {
        SCOPED_TRACE(way.szWay);
        OpenEditor();
        Keys({'2'});
        // Makes sure that there is unsaved work to drop; without it the cases below would pass for
        // nothing.
        ASSERT_NE(Notes(), sSaved);
        if (way.bUnderOptions)
        {
            // Puts an options screen over the editor, which is then no longer on top when the key
            // comes.
            Choose(KEY_ESC, MAIN_SONG_OPTIONS);
            ASSERT_EQ(GetTopName(), "ScreenSongOptions");
        }
        if (way.bByKey)
            PressKey(KEY_F2);
        else
            SCREENMAN->SetNewScreen("ScreenEditCoursesMenu");
        Settle();
        ASSERT_EQ(GetTopName(), "ScreenEditCoursesMenu");
        EXPECT_EQ(SavedNotes(), sSaved);

        // Editing and dropping a change uses the course list fully and also leaves the course
        // unrepeated for the next case.
        Keys({KEY_DOWN});
        Choose(KEY_ENTER, 0, 1);
        EXPECT_TRUE(GetCourse().m_bRepeat);
        Keys({KEY_ESC});
        Settle();
        Keys({KEY_RIGHT});
        Confirm();
        EXPECT_FALSE(GetCourse().m_bRepeat);
    }
}

TEST_F(EditorScreens, AnEntryKeepsItsModifiersAndSecrecyWhenItsSongChanges)
{
    Open("ScreenEditCoursesMenu");
    Keys({KEY_DOWN}, 5);
    Keys({KEY_ENTER, KEY_DOWN, KEY_DOWN, KEY_RIGHT, KEY_DOWN, KEY_RIGHT, KEY_ENTER});
    Keys({KEY_UP}, 3);
    Keys({KEY_ENTER});

    const std::string sFile = ToLowerCopy(m_Root.ReadFile(COURSE_FILE));
    // Any song is written as an asterisk. The entry's modifiers and its attack must both come
    // through the change of song.
    EXPECT_THAT(sFile, AllOf(HasSubstr("#song:*:medium:1.5x,1.2xmusic;"), HasSubstr("mods=drunk")));
    EXPECT_THAT(sFile, Not(HasSubstr("showcourse")));
}

TEST_F(EditorScreens, ACourseEntryWithoutItsGroupIsNotSaved)
{
    const std::string sBefore = m_Root.ReadFile(COURSE_FILE);
    Open("ScreenEditCoursesMenu");
    Keys({KEY_DOWN}, 4);
    Keys({KEY_RIGHT, KEY_RIGHT, KEY_UP, KEY_UP, KEY_ENTER});
    // A refused save must leave the old file as it is, and the log must not claim success next to
    // the failure.
    EXPECT_EQ(m_Root.ReadFile(COURSE_FILE), sBefore);
    EXPECT_THAT(m_Root.GetLog(), AllOf(HasSubstr("The save failed"), Not(HasSubstr("Course saved."))));
}

TEST_F(EditorScreens, AnEmptyLibraryIsHarmless)
{
    // Removes the only group and the only course, so neither menu has anything to list.
    m_Root.Run("rm -r Songs/Group Courses/Set.crs");
    SONGMAN->Reload();
    for (const char* szScreen : {"ScreenEditMenu", "ScreenEditCoursesMenu"})
    {
        Open(szScreen);
        // Eight rounds of change, choose and move down try the keys on row after row, and the
        // screen must stay where it is.
        Keys({KEY_RIGHT, KEY_ENTER, KEY_DOWN}, 8);
        EXPECT_EQ(GetTopName(), szScreen);
    }
}
} // namespace
