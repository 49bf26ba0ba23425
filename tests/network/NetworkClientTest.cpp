/*
 * Drives the running game against a server played by the test, and checks both what the client
 * sends and what it does with what it hears. The fixture connects while it is built, so a test
 * starts on a neutral screen with the greeting done. From there Hear sends one message and runs
 * the game so that it gets read, while Sent takes the client's answers off the wire in order,
 * leaving none for the next look. A start request blocks, so a test that wants it released sends
 * the reply beforehand.
 */
#include "network/NetworkSyncManager.h"

#include "actor/BitmapText.h"
#include "core/CoreTimer.h"
#include "core/LuaHelpers.h"
#include "core/StringUtil.h"
#include "core/Utf8.h"
#include "network/LanServer.h"
#include "rules/GameState.h"
#include "rules/StageStats.h"
#include "rules/Style.h"
#include "song/Song.h"
#include "song/SongManager.h"
#include "song/Steps.h"
#include "support/LibraryFixture.h"
#include "support/ScreenFixture.h"
#include "support/WirePeer.h"

#include <future>
#include <random>

using namespace std::string_literals;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using testing::StartsWith;

namespace
{
// The game, connected to a server that the test plays by hand. It has the songs Alpha, Beta and Mute; the last has no
// chart for the style.
class NetworkClientTest : public ScreenFixture
{
protected:
    NetworkClientTest()
    {
        AddSong("Alpha", TestChart{"Easy", 3}.ToText() + TestChart{"Hard", 17}.ToText());
        AddSong("Beta", TestChart{"Medium"}.ToText());
        AddSong("Mute", TestChart{"Medium"}.ToText());
        SONGMAN->Reload();
        SONGMAN->FindSong("Group", "Mute")->RemoveAllSteps();
        StandInFor("ScreenStage");
        StandInFor("ScreenElsewhere");
        Open("ScreenElsewhere");
        // A frame reads all that a test sends it, short of a flood.
        StepReadingClock(1);
    }

    // Every look at the client's reading clock finds that many microseconds gone, so that what a frame reads is the
    // same however busy the machine is. A flood's step lets a frame read a few dozen messages.
    static constexpr uint64_t FLOOD_CLOCK_STEP = 100;
    static void StepReadingClock(uint64_t iMicroseconds)
    {
        NSMAN->m_ReadingClock = [iNow = uint64_t{0}, iMicroseconds]() mutable { return iNow += iMicroseconds; };
    }

    // How many of the numbered chat lines have come so far.
    static int CountLinesRead()
    {
        const size_t iLast = NSMAN->m_sChat.rfind("line ");
        return iLast == std::string::npos ? 0 : std::stoi(NSMAN->m_sChat.substr(iLast + 5, 5)) + 1;
    }

    void AddSong(const std::string& sTitle, const std::string& sCharts)
    {
        const std::string sDir = "Songs/Group/" + sTitle;
        m_Root.WriteFile(sDir + "/music.wav", MakeSilence(1));
        m_Root.WriteFile(sDir + "/song.vk", "#TITLE:" + sTitle + ";#ARTIST:Us;#MUSIC:music.wav;#BPMS:0=120;" + sCharts);
    }

    // PostStartUp waits for the server's greeting, so the server has to play its part in another
    // thread. It takes the hello, answers with its name, and hands the open connection back. The
    // listener outlives that thread, because get waits for its end.
    static WirePeer Connect()
    {
        const WirePeer listener = WirePeer::Listen();
        auto server = std::async(std::launch::async,
                                 [&]
                                 {
                                     WirePeer peer = listener.Accept();
                                     EXPECT_EQ(peer.Receive(10000), "\2\1Torvell 2 1.0\0"s);
                                     peer.Send("\x82\1Hall\0"s);
                                     return peer;
                                 });
        NSMAN->PostStartUp("127.0.0.1");
        return server.get();
    }

    void Hear(const std::string& sPayload)
    {
        m_Server.Send(sPayload);
        // Gives the loopback time to deliver, so that the run that follows finds the message.
        SleepMicroseconds(2000);
        Run();
    }

    // Stops once nothing has come for a short while. What it returns is gone from the wire, so a
    // later call sees just what was sent since.
    std::vector<std::string> Sent() const
    {
        std::vector<std::string> sent;
        while (const auto payload = m_Server.Receive(5))
            sent.push_back(*payload);
        return sent;
    }

    static Song* ChooseAlpha(PlayerNumber pn, Difficulty dc)
    {
        Song* pSong = GAMESTATE->m_pCurSong = SONGMAN->FindSong("Group", "Alpha");
        GAMESTATE->m_pCurSteps[pn] = pSong->GetStepsByDifficulty(STEPS_TYPE_DANCE_SINGLE, dc);
        return pSong;
    }

    void OpenSelection()
    {
        TestGame::Start();
        // The string is split because a hex escape takes in as many hex digits as follow: joined
        // up, "\x8ada" would be read as one.
        Hear("\x8a"
             "dance\0single\0"s);
        Settle();
        ASSERT_EQ(GetTopName(), "ScreenNetSelectMusic");
        EXPECT_THAT(Sent(), ElementsAre("\x0a\1", StartsWith("\x0b")));
    }

    // On the first song's first chart.
    void OpenEditor()
    {
        TestGame::Start();
        Open("ScreenEditMenu");
        PressKey(KEY_ENTER);
        Settle();
        Settle();
        ASSERT_EQ(GetTopName(), "ScreenEdit");
    }

    static CStdStr GetTitle() { return GAMESTATE->m_pCurSong->m_sMainTitle; }

    // A stage of Alpha, just finished.
    static void PlayAlpha()
    {
        TestGame::Start();
        g_CurStageStats.vpSongs = {ChooseAlpha(PLAYER_1, DIFFICULTY_EASY)};
        g_CurStageStats.vpSteps[PLAYER_1] = {GAMESTATE->m_pCurSteps[PLAYER_1]};
        g_CurStageStats.pStyle = GAMESTATE->m_pCurStyle;
        g_CurStageStats.playMode = PLAY_MODE_REGULAR;
    }

    // Declared before the connection, so that it is held before the test listens, and let go after
    // the connection is closed.
    PortLock m_Lock;
    WirePeer m_Server = Connect();
};
} // namespace

TEST_F(NetworkClientTest, ReportsAStage)
{
    TestGame::Start("versus");
    ChooseAlpha(PLAYER_1, DIFFICULTY_EASY);
    ChooseAlpha(PLAYER_2, DIFFICULTY_HARD);
    GAMESTATE->m_PlayerOptions = {};
    GAMESTATE->m_SongOptions = {};
    GAMESTATE->ApplyModifiers(PLAYER_2, "Dark");

    NSMAN->ReportStyle();
    // While it waits to start, the game drops the chat but still answers a ping.
    m_Server.Send("\x87lost\0"s);
    m_Server.Send("\x80");
    // The release has to be under way before the request, which blocks until it comes or its time
    // runs out.
    m_Server.Send("\x83");
    NSMAN->StartRequest(NET_START_MUSIC);
    // The meters 3 and 17 share a byte as 3 * 16 + 17 = 65, or 0x41. The ping's answer comes last
    // because it is read during the wait, after the request has gone out.
    EXPECT_THAT(Sent(), ElementsAre("\6\2\0Player 1\0\1Player 2\0"s,
                                    "\3\x41\x13\x10"
                                    "Alpha\0\0Us\0\0\0\0Dark\0"s,
                                    "\1"));
    EXPECT_THAT(NSMAN->m_sChat, Not(HasSubstr("lost")));

    g_CurStageStats.bFailed[PLAYER_2] = true;
    NSMAN->m_iPlayerLife[PLAYER_2] = 10000;
    // Offsets are counted from 0x8000 at 2000 to the second: -0.01 gives 32768 - 20 = 0x7fec. 20
    // seconds would be 40000, which is limited to 32767 on either side, giving 0xffff and 1. Steps
    // 2 and 9 carry no offset and send zeros instead.
    const std::tuple<int, float, std::string> cases[] = {{7, 0, "\x80\0"s}, {6, -0.01f, "\x7f\xec"},
                                                         {3, -20, "\0\1"s}, {1, 20, "\xff\xff"},
                                                         {2, 1, "\0\0"s},   {9, 1, "\0\0"s}};
    for (const auto& [iStep, fOffset, sOffset] : cases)
    {
        NSMAN->SetLastStepOffset(fOffset, PLAYER_2);
        NSMAN->ReportScore(PLAYER_2, iStep, 0x01020304, 0x10005);
        // Step 7 goes out as 15 + 7 = 22. The score takes four bytes, but of 0x10005 the low two
        // are sent, 0 and 5; the life of 10000 is 0x2710.
        EXPECT_THAT(Sent(), ElementsAre("\5"s + char(15 + iStep) + "\x70\1\2\3\4\0\5\x27\x10"s + sOffset));
    }

    // Also while the stage goes on, once the life has run out.
    g_CurStageStats.bFailed[PLAYER_2] = false;
    g_CurStageStats.bFailedEarlier[PLAYER_2] = true;
    NSMAN->ReportScore(PLAYER_2, NET_STEP_MISS, 0, 0);
    EXPECT_THAT(Sent(), ElementsAre(StartsWith("\5\x11\x70"s)));

    NSMAN->ReportSongOver();
    Hear("\x80");
    EXPECT_THAT(Sent(), ElementsAre("\4", "\1"));
}

TEST_F(NetworkClientTest, KeepsWhatTheServerSaysWithinBounds)
{
    // A byte of state goes before each name, and those with state 0 aren't active. Ann and Bob
    // therefore stay at places 1 and 3; the other messages refer to users by these places.
    Hear("\x89\4\4\0\0\1Ann\0\0\0\2Bob\0"s);
    EXPECT_THAT(NSMAN->m_aActiveUserIndex, ElementsAre(1, 3));
    // Each is a column number, a count and the entries. Names 3, 4 and 1 give Bob and Ann, as
    // there is no user 4. The combo bytes 1, 0 and 0, 2 give 256 and 2. Grade 9 is unknown and
    // gets no line, and a column 3 doesn't exist.
    for (const std::string& sColumn : {"\0\3\3\4\1"s, "\1\2\1\0\0\2"s, "\2\3\0\x09\7"s, "\3\1\1"s})
        Hear("\x85" + sColumn);
    EXPECT_THAT(NSMAN->m_asScoreboard, ElementsAre("Names\nBob\nAnn\n", "Combo\n256\n2\n", "Grade\nAAAA\nE\n"));
    EXPECT_TRUE(NSMAN->ChangedScoreboard(1));
    // Asking clears the mark, so a second look finds nothing new.
    EXPECT_FALSE(NSMAN->ChangedScoreboard(1));

    // 33 results, one more than the client keeps. Fields come in columns: 33 ids, 33 scores of
    // four bytes, then 18 more bytes per player. The surplus has to be read over in each column,
    // or the options text at the end would be looked for in the wrong place.
    Hear("\x84\x21" + std::string(33, '\1') + std::string(33 * 4, '\0') + std::string(33 * 18, '\2') + "first\0"s);
    EXPECT_EQ(NSMAN->m_iNumResults, 32);
    EXPECT_EQ(NSMAN->m_Results[0].sOptions, "first");

    NSMAN->m_sChat.assign(9990, 'x');
    // The text of 20 gets 3 more characters, " \n ", so 9990 + 23 is 13 over the limit of 10000
    // and as many go from the front.
    Hear("\x87twenty characters...\0"s);
    EXPECT_EQ(NSMAN->m_sChat, std::string(9977, 'x') + "twenty characters... \n ");

    Hear("\x8a"
         "dance\0waltz\0"s);
    Hear("\x8a"
         "chess\0single\0"s);
    EXPECT_EQ(GetTopName(), "ScreenElsewhere");
}

TEST_F(NetworkClientTest, NoticesAServerThatDiesOrNeverGreets)
{
    EXPECT_TRUE(LuaHelpers::RunExpression("IsNetConnected()"));
    NSMAN->DisplayStartupStatus();
    EXPECT_THAT(m_Root.GetLog(), HasSubstr("Connection to Hall successful."));
    m_Server.Close();
    // Returns although no release comes: the closed connection ends the wait.
    NSMAN->StartRequest(NET_START_LOADED);
    Run();
    EXPECT_FALSE(LuaHelpers::RunExpression("IsNetConnected()"));

    const WirePeer listener = WirePeer::Listen();
    const auto hangUp = std::async(std::launch::async, [&] { listener.Accept(); });
    for (const char* szAddress : {"127.0.0.1", "LISTEN"})
    {
        NSMAN->PostStartUp(szAddress);
        EXPECT_FALSE(NSMAN->m_bConnected) << szAddress;
    }
}

TEST_F(NetworkClientTest, GivesUpOnAServerThatStaysSilent)
{
    // Each wait is given its limit, and ends when that runs out with the server still silent.
    constexpr float LIMIT = 0.3f;
    NSMAN->m_fStartTimeLimit = LIMIT;
    const CoreTimer askedToStart;
    NSMAN->StartRequest(NET_START_LOADED);
    EXPECT_GE(askedToStart.SecondsSince(), LIMIT);
    EXPECT_FALSE(NSMAN->m_bConnected);
    EXPECT_THAT(m_Root.GetLog(), HasSubstr("Connection to server timed out."));
    Run();

    const WirePeer listener = WirePeer::Listen();
    // The accepted connection stays open inside the future until it is fetched below. Were it
    // closed, the client would stop before its limit.
    auto silent = std::async(std::launch::async, [&] { return listener.Accept(); });
    NSMAN->m_fHelloTimeLimit = LIMIT;
    const CoreTimer greeted;
    NSMAN->PostStartUp("127.0.0.1");
    EXPECT_GE(greeted.SecondsSince(), LIMIT);
    EXPECT_FALSE(NSMAN->m_bConnected);
    EXPECT_THAT(m_Root.GetLog(), HasSubstr("did not answer our hello"));
    const WirePeer peer = silent.get();
    EXPECT_EQ(peer.Receive(1000), "\2\1Torvell 2 1.0\0"s);
}

TEST_F(NetworkClientTest, StopsWaitingForItsOwnServerWhenThatHangsUp)
{
    ASSERT_TRUE(NSMAN->StartServer("Mine"));
    NSMAN->PostStartUp("127.0.0.1");
    ASSERT_TRUE(NSMAN->m_bConnected);
    NSMAN->m_pServer->ServerStop();
    NSMAN->StartRequest(NET_START_LOADED);
    Run();
    EXPECT_FALSE(NSMAN->m_bConnected);
}

TEST_F(NetworkClientTest, TheSelectionBrowsesChatsAndProposes)
{
    OpenSelection();
    // A second call to the selection that is already open keeps the line being typed.
    PressKey('z');
    Hear("\x8a"
         "dance\0single\0"s);
    Settle();
    EXPECT_THAT(GetTexts(), Contains("z"));
    EXPECT_THAT(Sent(), IsEmpty());
    PressKey(KEY_BACKSPACE);
    Press(MENU_BUTTON_DOWN);
    Press(MENU_BUTTON_LEFT);
    EXPECT_THAT(GetTexts(), Contains("Beta\nMute\nAlpha\nBeta\nMute\nAlpha\nBeta\nMute\nAlpha"));

    // Enter on an empty line sends nothing. With Ctrl held, Enter proposes the song instead, and
    // no chat message with the b goes out.
    for (const DeviceButton key : {DeviceButton(KEY_ENTER), DeviceButton('a'), DeviceButton(KEY_ENTER)})
        PressKey(key);
    SetKey(KEY_LCTRL, true);
    PressKey('b');
    PressKey(KEY_ENTER);
    SetKey(KEY_LCTRL, false);
    EXPECT_THAT(Sent(), ElementsAre("\7a\0"s, "\x08\2Beta\0Us\0\0"s));

    Press(MENU_BUTTON_UP);
    Press(MENU_BUTTON_UP);
    Press(MENU_BUTTON_RIGHT);
    Settle();
    EXPECT_EQ(GetTopName(), "ScreenPlayerOptions");
    Hear("\x87said meanwhile\0"s);
    PressKey(KEY_ESC);
    Settle();
    EXPECT_THAT(Sent(), ElementsAre("\x0a\2", "\x0a\3", StartsWith("\x0b")));
    EXPECT_THAT(GetTexts(), Contains(HasSubstr("said meanwhile")));
}

TEST_F(NetworkClientTest, TheSelectionStartsOnlySongsThatItCanPlay)
{
    OpenSelection();
    for (const std::string& sSong : {"Gone\0Us\0\0"s, "Mute\0Us\0\0"s})
    {
        // The question whether it has the song is answered, with 1 for no. The order to start such
        // a song is dropped without a reply, and the current song stays.
        Hear("\x88\1" + sSong);
        Hear("\x88\2" + sSong);
        EXPECT_THAT(Sent(), ElementsAre("\x08\1" + sSong));
        EXPECT_EQ(GetTitle(), "Alpha");
    }
    Press(MENU_BUTTON_DOWN);
    Press(MENU_BUTTON_LEFT);
    Hear("\x88\3");
    EXPECT_THAT(Sent(), IsEmpty());

    Hear("\x88\1"
         "Alpha\0Us\0\0"s);
    Press(MENU_BUTTON_DOWN);
    Press(MENU_BUTTON_LEFT);
    Press(MENU_BUTTON_LEFT);
    Hear("\x88\2"
         "Alpha\0Us\0\0"s);
    // The repeated order has no further effect: a single "\x0a\0" goes out.
    Hear("\x88\2"
         "Alpha\0Us\0\0"s);
    Settle();
    EXPECT_THAT(Sent(), ElementsAre("\x08\0Alpha\0Us\0\0"s, "\x0a\0"s));
    EXPECT_EQ(GetTopName(), "ScreenStage");
    EXPECT_EQ(GAMESTATE->m_pCurSteps[PLAYER_1]->GetMeter(), 3);
}

TEST_F(NetworkClientTest, TheResultsListThoseWhoPlayedAndShowEach)
{
    PlayAlpha();
    Hear("\x89\3\3\1Idle\0\1Ann\0\1Bob\0"s);
    Open("ScreenBranchEvaluation");
    Press(MENU_BUTTON_UP);
    EXPECT_THAT(GetTexts(), Contains(HasSubstr("The ranking comes")));

    // The second has an unknown id, grade and difficulty.
    Hear("\x84\2\2\x63\0\0\x30\x39\0\0\x10\xe1\1\xff\1\xff"s + std::string(28, '\0') +
         "\0\x4d\0\x58"
         "Dark\0Mini\0"s);
    // The columns hold ids 2 and 99, scores 0x3039 = 12345 and 0x10e1 = 4321, and at their end 77
    // and 88. Id 2 is Bob, counted from 0 in the user list; Idle has no result and so isn't
    // listed.
    EXPECT_THAT(GetTexts(), testing::AllOf(Contains("Bob"), Contains("12345"), Not(Contains("Idle"))));
    EXPECT_THAT(GetTexts(), testing::AllOf(Contains(HasSubstr("everyone's results")),
                                           Not(Contains(HasSubstr("The ranking comes")))));
    const auto localStats = Contains(testing::MatchesRegex(" *[0-9]+/ *[0-9]+"));
    EXPECT_THAT(GetTexts(), localStats);
    Press(MENU_BUTTON_UP);
    EXPECT_THAT(GetTexts(), testing::IsSupersetOf({"     4321", "  88", "Mini"}));
    EXPECT_THAT(GetTexts(), Not(localStats)) << "the server sends no such counts";
    Press(MENU_BUTTON_RIGHT);
    EXPECT_THAT(GetTexts(), testing::IsSupersetOf({"    12345", "  77", "Dark"}));

    Press(MENU_BUTTON_START);
    Settle();
    EXPECT_THAT(Sent(), ElementsAre("\x0a\1", "\x0a\0"s, "\x0a\1", StartsWith("\x0b")));
}

TEST_F(NetworkClientTest, TheRankingShortensALongNameAndTheHelpSaysWhenTheServerHasGone)
{
    PlayAlpha();
    std::string sLong;
    while (sLong.size() < 200)
        sLong += "Twenty Character Nam";
    Hear("\x89\2\2\1"s + sLong + "\0\1Ann\0"s);
    Open("ScreenBranchEvaluation");
    // Both ranked, the long name first, with no options.
    Hear("\x84\2\0\1\0\0\0\2\0\0\0\1\1\1\1\1"s + std::string(32, '\0') + "\0\0"s);
    const auto* pName = dynamic_cast<const BitmapText*>(FindActor("User"));
    ASSERT_TRUE(pName);
    ASSERT_EQ(pName->GetLines().size(), 1u);
    EXPECT_THAT(WideToUtf8(pName->GetLines()[0]), testing::MatchesRegex("Twe.*\\.\\..*am"));
    // A label squeezed into its space is drawn narrower than its own width times its zoom, so
    // equality shows that the name was cut instead.
    EXPECT_FLOAT_EQ(pName->GetZoomedWidth(), pName->GetUnzoomedWidth() * pName->GetZoomX()) << "not squeezed";
    EXPECT_THAT(GetTexts(), Contains("Ann"));

    // Without the server, the ranking that the help promises never comes.
    Open("ScreenBranchEvaluation");
    EXPECT_THAT(GetTexts(), Contains(HasSubstr("The ranking comes")));
    m_Server.Close();
    Run(0.1f);
    EXPECT_THAT(GetTexts(), testing::AllOf(Contains(HasSubstr("The server has gone")),
                                           Not(Contains(HasSubstr("The ranking comes")))));
}

TEST_F(NetworkClientTest, TheCallToTheSelectionSparesUnsavedEdits)
{
    const std::string sCall = "\x8a"
                              "dance\0single\0"s;
    ASSERT_NO_FATAL_FAILURE(OpenEditor());
    PressKey('2');
    Hear(sCall);
    Settle();
    EXPECT_EQ(GetTopName(), "ScreenEdit");

    // The same key takes the note out again, which leaves nothing unsaved, so the call now gets
    // through.
    PressKey('2');
    Hear(sCall);
    Settle();
    EXPECT_EQ(GetTopName(), "ScreenNetSelectMusic");
}

TEST_F(NetworkClientTest, AFloodOfCallsToTheSelectionLeavesTheEditorAndTheLogAsTheyWere)
{
    ASSERT_NO_FATAL_FAILURE(OpenEditor());
    PressKey(KEY_ESC);
    Settle();
    ASSERT_EQ(GetTopName(), "ScreenMiniMenu");

    StepReadingClock(FLOOD_CLOCK_STEP);
    constexpr int NUM_CALLS = 5000;
    std::string sFlood;
    for (int i = 0; i < NUM_CALLS; ++i)
        sFlood += WirePeer::Frame("\x8a"
                                  "dance\0single\0"s);
    const auto iLogLines = std::ranges::count(m_Root.GetLog(), '\n');
    // Messages are read in order, so the answer to this closing ping shows that the whole flood
    // has been read.
    m_Server.SendRaw(sFlood + WirePeer::Frame("\x80"));
    int iFrames = 0;
    for (; !m_Server.Receive(); ++iFrames)
    {
        ASSERT_LT(iFrames, NUM_CALLS) << "the ping never came back";
        Run();
    }
    EXPECT_EQ(GetTopName(), "ScreenMiniMenu");
    // Bounds the log by frames, not by calls: a line for each of the 5000 calls would break it, as
    // a frame reads a few dozen.
    EXPECT_LT(std::ranges::count(m_Root.GetLog(), '\n') - iLogLines, 20 * iFrames);
}

TEST_F(NetworkClientTest, SurvivesSplitOversizedAndRandomPackets)
{
    OpenSelection();
    std::mt19937 random(1);
    for (int i = 0; i < 200; ++i)
    {
        std::string sPayload(i % 20 == 0 ? 3000 : random() % 60, '\0');
        std::ranges::generate(sPayload, [&] { return static_cast<char>(random()); });
        // The first byte runs from 126 to 139, that is 0x80 to 0x8b and two values below. Every
        // twentieth payload has 3000 bytes, the others up to 59.
        const std::string sBytes = WirePeer::Frame(static_cast<char>(126 + random() % 14) + sPayload);
        const size_t iSplit = random() % sBytes.size();
        m_Server.SendRaw(sBytes.substr(0, iSplit));
        Run();
        m_Server.SendRaw(sBytes.substr(iSplit));
    }
    Run(0.2f);
    // Random pings may have been answered; those replies are cleared before the real check.
    Sent();
    Hear("\x80");
    EXPECT_THAT(Sent(), ElementsAre("\1"));
}

TEST_F(NetworkClientTest, AFloodIsTakenAFewMillisecondsAFrameInOrderAndWithoutEndlessLogs)
{
    constexpr int MOST_PER_FRAME = NetworkSyncManager::READING_MICROSECONDS_PER_FRAME / FLOOD_CLOCK_STEP;
    StepReadingClock(FLOOD_CLOCK_STEP);
    // Mixed with commands that only clients send, which are skipped without ending the frame's reading. It all fits
    // in the system's buffers, so that every frame finds more than it may take.
    constexpr int NUM_LINES = 2000;
    std::string sFlood;
    for (int i = 0; i < NUM_LINES; ++i)
        sFlood += WirePeer::Frame(FormatString("\x87line %05d", i) + '\0') + (i % 10 ? "" : WirePeer::Frame("\5"));
    const auto iLogLines = std::ranges::count(m_Root.GetLog(), '\n');
    m_Server.SendRaw(sFlood + WirePeer::Frame("\x80"));

    int iFrames = 0;
    int iMostInAFrame = 0;
    for (int iRead = 0; !m_Server.Receive(); ++iFrames)
    {
        ASSERT_LT(iFrames, 10 * NUM_LINES) << "the ping never came back";
        NSMAN->Update(0);
        const int iReadNow = CountLinesRead();
        ASSERT_LE(iReadNow - iRead, MOST_PER_FRAME) << "in frame " << iFrames;
        iMostInAFrame = std::max(iMostInAFrame, iReadNow - iRead);
        // A busy system may be slow to hand over what was sent.
        if (iReadNow == iRead)
            SleepMicroseconds(1000);
        iRead = iReadNow;
    }
    // Every tenth line is followed by a client's command. Were reading to stop there, no frame
    // could take more than 10 lines.
    EXPECT_GT(iMostInAFrame, 10) << "a client's command ended a frame's reading";

    // A line with its ending takes 13 characters, so the 10000 kept hold the last 769 whole lines,
    // from 1231 on. The remains of a cut line before them are skipped, and the rest must run on
    // without a gap to 1999.
    const size_t iFirst = NSMAN->m_sChat.find("line ") + 5;
    const int iNumber = std::stoi(NSMAN->m_sChat.substr(iFirst, 5));
    std::string sExpected;
    for (int i = iNumber; i < NUM_LINES; ++i)
        sExpected += FormatString("line %05d \n ", i);
    EXPECT_EQ(NSMAN->m_sChat.substr(iFirst - 5), sExpected);
    EXPECT_LT(std::ranges::count(m_Root.GetLog(), '\n') - iLogLines, 20 * iFrames);
}

TEST_F(NetworkClientTest, TheNetworkOptionsOfferWhatCanBeDoneNow)
{
    TestGame::Start();
    Open("ScreenNetworkOptions");
    Press(MENU_BUTTON_START);
    EXPECT_FALSE(NSMAN->m_bConnected);
    Press(MENU_BUTTON_START);
    Settle();
    EXPECT_EQ(GetTopName(), "ScreenTextEntry") << "a machine that isn't connected is offered a connection";
    PressKey(KEY_ESC);
    Settle();

    Press(MENU_BUTTON_DOWN);
    Press(MENU_BUTTON_START);
    Settle();
    EXPECT_EQ(GetTopName(), "ScreenTextEntry") << "a machine without a server is offered one";
    PressKey(KEY_ESC);
    Settle();
}

TEST_F(NetworkClientTest, TheScoreboardShortensALongNameAndLeavesTheOthers)
{
    TestGame::Start();
    ChooseAlpha(PLAYER_1, DIFFICULTY_EASY);
    const std::string sLong = "Twenty Character Nam";
    Hear("\x89\6\6\1Ann\0\0\0\1"s + sLong + "\0\0\0\1"s + sLong + " (2)\0\0\0"s);
    // Released once for loading and once for the music.
    m_Server.Send("\x83");
    m_Server.Send("\x83");
    // Loading waits for the server, so both releases have to be sent before the screen opens.
    Open("ScreenGameplay");
    Hear("\x85\0\3\2\4\0"s);
    Run();

    const auto* pNames = dynamic_cast<const BitmapText*>(FindActor("ScoreboardC1P2"));
    ASSERT_TRUE(pNames);
    const std::vector<std::u16string>& lines = pNames->GetLines();
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[3], u"Ann");
    EXPECT_THAT(WideToUtf8(lines[1]), testing::MatchesRegex("Twe.*\\.\\..*am"));
    // The shortening keeps the end of the name, so the number that tells two like names apart
    // survives.
    EXPECT_THAT(WideToUtf8(lines[2]), testing::MatchesRegex("Twe.*\\.\\..* \\(2\\)"));
    EXPECT_FLOAT_EQ(pNames->GetZoomedWidth(), pNames->GetUnzoomedWidth() * pNames->GetZoomX()) << "not squeezed";
}
