/*
 * Runs a real server against raw clients on the loopback and compares the exact bytes they
 * receive. Server and clients share one thread: nothing is handled until a test calls
 * ServerUpdate, mostly by way of Serve or Tell. Replies then queue up at each client until News
 * takes them, so a test clears old ones with ForgetNews before the steps it wants to judge.
 */
#include "network/LanServer.h"

#include "core/CoreTimer.h"
#include "support/GameRoot.h"
#include "support/WirePeer.h"

#include <gmock/gmock.h>

#include <random>

using namespace std::string_literals;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::StartsWith;

namespace
{
// A payload begins with a command byte. Where the server answers or passes on the same command, it
// adds 0x80: 0x03 asks to start, 0x83 is the start.
const std::string START = "\x83";
// The s suffix keeps the nulls inside the text; as a plain literal it would end after "Title".
const std::string SONG = "Title\0Artist\0Sub\0"s;
const std::string PICK = "\x08\x02" + SONG;
const std::string HAS = "\x08\0"s + SONG;
const std::string LACKS = "\x08\x01" + SONG;
const std::string ENTER = "\x0a\x01";
const std::string LEAVE = "\x0a\0"s;
const std::string START_MUSIC = "\x03\x50\x20\x10"; // player 1, meter 5, medium
const std::string SONG_OVER = "\x04";
const std::string HELLO = "\x02\x01Torvell 2 1.0\0"s;
const std::string HELLO_REPLY = "\x82\1Hall\0"s;

std::string Chat(const std::string& sText)
{
    return "\x87" + sText + '\0';
}

// Ann is the host and Bob a guest.
class LanServerTest : public testing::Test
{
protected:
    // Greets as a game does, and takes the answer.
    WirePeer Join(const std::string& sName, const char* szFrom = "127.0.0.1")
    {
        // The reply to the greeting is taken here and so never turns up in News. The name follows
        // in a second message: one player, number 0, then the name with its null.
        WirePeer peer = WirePeer::Connect(szFrom);
        Tell(peer, HELLO);
        peer.Receive(1000);
        Tell(peer, "\x06\x01\0"s + sName + '\0');
        return peer;
    }

    void Serve(int iPasses = 5)
    {
        for (int i = 0; i < iPasses; ++i)
        {
            // Gives what was just sent a moment to arrive; several passes make up for a packet
            // that misses the first.
            SleepMicroseconds(500);
            m_pServer->ServerUpdate();
        }
    }

    // The release comes two seconds after everybody is ready.
    void ServeThroughRelease()
    {
        const CoreTimer started;
        while (started.SecondsSince() < 2.2f)
            Serve(1);
        // On a busy machine the last of those passes may have come long before the time ran out.
        Serve(1);
    }

    void Tell(const WirePeer& peer, const std::string& sPayload)
    {
        // The message is served before this returns, so messages from different clients are
        // handled in the order in which a test tells them.
        peer.Send(sPayload);
        Serve();
    }

    // Everything since the last call, but for the scoreboards, which come by the clock.
    static std::vector<std::string> News(const WirePeer& peer)
    {
        std::vector<std::string> news;
        // Ends at the first Receive that brings nothing. The server must have been served before,
        // as no pass is made here.
        while (const auto payload = peer.Receive(5))
            if (!payload->starts_with('\x85'))
                news.push_back(*payload);
        return news;
    }

    void TellBoth(const std::string& sPayload)
    {
        Tell(m_Ann, sPayload);
        Tell(m_Bob, sPayload);
    }

    void ForgetNews()
    {
        News(m_Ann);
        News(m_Bob);
    }

    void SelectSongForBoth()
    {
        // The first pick just asks who has the song. Repeated after both have said yes, it selects
        // it, and both then leave the selection as a game does on its way to the stage.
        TellBoth(ENTER);
        Tell(m_Ann, PICK);
        TellBoth(HAS);
        Tell(m_Ann, PICK);
        TellBoth(LEAVE);
        ForgetNews();
    }

    static std::unique_ptr<LanServer> StartServer()
    {
        auto pServer = std::make_unique<LanServer>();
        pServer->m_sName = "Hall";
        // Not ASSERT_TRUE, which returns without a value and can't be used in a function that has
        // one to give.
        EXPECT_TRUE(pServer->ServerStart());
        return pServer;
    }

    // The order matters: Join serves the server, so that must exist before Ann and Bob. Ann joins
    // first, which makes her the host. On the way out the clients go before the server, and the
    // lock last.
    PortLock m_Lock;
    GameRoot m_Root;
    std::unique_ptr<LanServer> m_pServer = StartServer();
    WirePeer m_Ann = Join("Ann");
    WirePeer m_Bob = Join("Bob", "127.0.0.2");
};
} // namespace

TEST_F(LanServerTest, GreetsListsAndRelays)
{
    for (const std::string& sPayload : {"\x02\x01Other\0"s, "\0"s, ENTER, "\x07hello\0"s, "\x07/list\0"s})
        Tell(m_Bob, sPayload);
    // The list left over from Bob's joining has two places per client, hence 4: a flag and a name
    // for each, with 0 and an empty name for the second player who isn't there. Greeting again as
    // "Other" doesn't rename him.
    EXPECT_THAT(News(m_Bob), ElementsAre("\x89\4\4\1Ann\0\0\0\1Bob\0\0\0"s, "\x82\1Hall\0"s, "\x81",
                                         Chat("Hall: Bob entered the song selection."), Chat("Bob: hello"),
                                         Chat("Player List:\nBob\n")));

    // The first server still holds the port.
    LanServer second;
    EXPECT_FALSE(second.ServerStart());
    EXPECT_EQ(second.m_sLastError, "Failed to bind socket");
}

TEST_F(LanServerTest, TheHostSelectsASongThatAllHaveOrForcesIt)
{
    TellBoth(ENTER);
    ForgetNews();
    Tell(m_Bob, PICK);
    EXPECT_THAT(News(m_Bob), ElementsAre(Chat("Hall: You do not have permission to pick a song.")));

    Tell(m_Ann, PICK);
    Tell(m_Ann, HAS);
    Tell(m_Bob, LACKS);
    Tell(m_Ann, PICK);
    EXPECT_THAT(News(m_Ann), ElementsAre("\x88\1" + SONG, Chat("Hall: Play \"Title Sub\"?"),
                                         Chat("Hall: Bob lacks song \"Title\""), "\x88\1" + SONG));

    Tell(m_Bob, "\x07/have\0"s);
    ForgetNews();
    Tell(m_Ann, "\x07/force_start\0"s);
    // Forcing tells the clients different things: Ann, who reported the song, gets it with a 2,
    // while Bob, who reported lacking it, gets a bare 3.
    EXPECT_THAT(News(m_Ann), ElementsAre("\x88\2" + SONG));
    EXPECT_THAT(News(m_Bob), ElementsAre("\x88\3"));

    // A song without a subtitle is named without a blank after its title.
    Tell(m_Ann, "\x08\x02Solo\0Artist\0\0"s);
    EXPECT_THAT(News(m_Bob), Contains(Chat("Hall: Play \"Solo\"?")));
}

TEST_F(LanServerTest, RanksAStageAndMarksImpossibleTiming)
{
    SelectSongForBoth();
    // Split in two because a hex escape takes every hex digit that follows, and would swallow the
    // 2 of "2x".
    Tell(m_Bob, "\x0b"
                "2x\0\0"s);
    Tell(m_Ann, START_MUSIC);
    EXPECT_THAT(News(m_Ann), IsEmpty());
    Tell(m_Bob, START_MUSIC);
    ServeThroughRelease();
    EXPECT_THAT(News(m_Ann), ElementsAre(START));
    EXPECT_THAT(News(m_Bob), ElementsAre(START));

    // After the step and the grade come four bytes of score, two of combo, two of health and two
    // of timing. Ann has 256 points and a combo of 3, Bob 512 and 7. Timing is centred on 0x8000,
    // so Bob's 0x8100 is 256 units off.
    Tell(m_Ann, "\x05\x04\x20\0\0\1\0\0\3\x10\0\x80\0"s);              // a great on time
    Tell(m_Bob, "\x05\x06\x10\0\0\2\0\0\7\x10\0\x81\0"s);              // a marvelous 0.13 s off
    for (const char cPlayerAndStep : {'\x09', '\x26', '\xff', '\x80'}) // none that there is
        Tell(m_Ann, "\x05"s + cPlayerAndStep + "\0\0\0\x09\0"s);
    News(m_Ann);

    // Read directly, since News would throw scoreboards away. They come by the clock, so the
    // server is served until one does: first the places, Bob's 2 before Ann's 0, then combos and
    // grades.
    std::optional<std::string> names;
    while (!(names = m_Ann.Receive()))
        Serve();
    EXPECT_EQ(names, "\x85\0\2\2\0"s);
    EXPECT_EQ(m_Ann.Receive(1000), "\x85\1\2\0\7\0\3"s);
    EXPECT_EQ(m_Ann.Receive(1000), "\x85\2\2\1\2"s);

    Tell(m_Ann, SONG_OVER);
    EXPECT_THAT(News(m_Ann), IsEmpty());
    Tell(m_Bob, SONG_OVER);
    // One group of four bytes per judgment, two for each player in order of rank: Bob's marvelous
    // is in the first group, Ann's great in the third. The last group holds the best combos, 7 and
    // 3. TIMING goes before the options of Bob alone.
    const std::string sCounts = "\0\1\0\0"s + "\0\0\0\0"s + "\0\0\0\1"s + std::string(16, '\0') + "\0\7\0\3"s;
    EXPECT_THAT(News(m_Ann), ElementsAre("\x84\2\2\0\0\0\2\0\0\0\1\0\1\2\2\2"s + sCounts + "TIMING 2x\0\0"s));
}

TEST_F(LanServerTest, TheServersGameGoesOnWhileTheClientsWaitToStart)
{
    SelectSongForBoth();
    Tell(m_Ann, START_MUSIC);
    // The server answered at once rather than waiting for the release: nobody has been told to start.
    Tell(m_Bob, START_MUSIC);
    EXPECT_THAT(News(m_Bob), IsEmpty());

    Tell(m_Ann, "\x07waiting\0"s);
    EXPECT_THAT(News(m_Bob), ElementsAre(Chat("Ann: waiting")));
    ServeThroughRelease();
    EXPECT_THAT(News(m_Ann), ElementsAre(Chat("Ann: waiting"), START));
    EXPECT_THAT(News(m_Bob), ElementsAre(START));
}

TEST_F(LanServerTest, NobodyWaitsToStartWithAClientThatDied)
{
    SelectSongForBoth();
    Tell(m_Bob, START_MUSIC);
    // Ann never asked to start. Her leaving must count as one fewer to wait for, and Bob's new
    // list has just his own two places.
    m_Ann.Close();
    ServeThroughRelease();
    EXPECT_THAT(News(m_Bob), ElementsAre("\x89\2\2\1Bob\0\0\0"s, START));
}

TEST_F(LanServerTest, NobodyWaitsToStartWithAClientThatBackedOut)
{
    SelectSongForBoth();
    Tell(m_Bob, START_MUSIC);
    // Entering the selection again takes Ann out of the start. Bob is also told of it in chat,
    // hence Contains below.
    Tell(m_Ann, ENTER);
    ServeThroughRelease();
    EXPECT_THAT(News(m_Bob), Contains(START));
}

TEST_F(LanServerTest, ResultsDoNotWaitForAClientThatDied)
{
    SelectSongForBoth();
    TellBoth(START_MUSIC);
    ServeThroughRelease();
    Tell(m_Ann, SONG_OVER);
    m_Bob.Close();
    Serve();
    EXPECT_THAT(News(m_Ann), Contains(StartsWith("\x84\1")));
}

TEST_F(LanServerTest, AnIdleClientHoldsNobodyUp)
{
    // Ann has not asked to start, so Bob plays a round without her; then the roles are swapped.
    Tell(m_Bob, START_MUSIC);
    ServeThroughRelease();
    Tell(m_Bob, SONG_OVER);
    for (const std::string& sPayload : {ENTER, HAS, LEAVE})
        Tell(m_Ann, sPayload);
    ForgetNews();

    Tell(m_Ann, START_MUSIC);
    ServeThroughRelease();
    Tell(m_Ann, SONG_OVER);
    EXPECT_THAT(News(m_Ann), ElementsAre(START, StartsWith("\x84\1")));
    // Bob's own round was forgotten above, so this start is from Ann's: the release reaches an
    // idle client too, the results don't.
    EXPECT_THAT(News(m_Bob), ElementsAre(START));
}

TEST_F(LanServerTest, OnlyTheHostKicksAndBans)
{
    ForgetNews();
    for (const std::string& sCommand : {"/kick Ann"s, "/ban Ann"s})
    {
        Tell(m_Bob, "\x07" + sCommand);
        EXPECT_THAT(News(m_Bob), ElementsAre(Chat("You do not have permission to use server commands.")));
    }
    // No name, an empty one and one in the wrong case match nobody, and nothing is said about it.
    for (const std::string& sCommand : {"/kick"s, "/ban "s, "/kick bob"s})
        Tell(m_Ann, "\x07" + sCommand);
    EXPECT_THAT(News(m_Ann), IsEmpty());

    Tell(m_Ann, "\x07/kick Bob");
    EXPECT_THAT(News(m_Ann), ElementsAre(Chat("Hall: Kicked Bob."), "\x89\2\2\1Ann\0\0\0"s));
    EXPECT_TRUE(m_Bob.IsClosed());

    // A kick lets the player come back from the same address. A ban holds for the address, so Rob
    // is turned away under a new name, while Cat gets in from another.
    const WirePeer back = Join("Bob", "127.0.0.2");
    EXPECT_FALSE(back.IsClosed());
    Tell(m_Ann, "\x07/ban Bob");
    EXPECT_TRUE(back.IsClosed());
    EXPECT_TRUE(Join("Rob", "127.0.0.2").IsClosed());
    EXPECT_FALSE(Join("Cat", "127.0.0.3").IsClosed());
}

TEST_F(LanServerTest, KeepsServingThroughSplitJoinedOversizedAndRandomPackets)
{
    ForgetNews();
    for (const char c : WirePeer::Frame("\x07slow"))
    {
        m_Bob.SendRaw({c});
        Serve(1);
    }
    // Both frames go out in one piece. The long chat is cut to 1 + 5 + 1014 = 1020 bytes and loses
    // its closing null, and the frame behind it must still be found.
    m_Bob.SendRaw(WirePeer::Frame("\x07" + std::string(3000, 'x')) + WirePeer::Frame("\x07next"));
    Serve(10);
    EXPECT_THAT(News(m_Ann), ElementsAre(Chat("Bob: slow"),
                                         "\x87"
                                         "Bob: " +
                                             std::string(1014, 'x'),
                                         Chat("Bob: next")));

    // The fixed seed gives the same packets on each run. About half the bytes are 0 to 3, so that
    // counts and player numbers are often plausible and get past the first checks.
    std::mt19937 random(1);
    for (int i = 0; i < 3000; ++i)
    {
        std::string sPayload(1 + random() % 40, '\0');
        std::ranges::generate(sPayload, [&] { return static_cast<char>(random() % 2 ? random() : random() % 4); });
        // Not start requests, which take seconds each.
        sPayload[0] = static_cast<char>(4 + random() % 10);
        m_Bob.Send(sPayload);
        m_pServer->ServerUpdate();
    }
    // An empty payload, then a length prefix with every bit set and nothing behind it. Ann's
    // answer at the end shows that the server still serves others.
    Tell(m_Bob, "");
    m_Bob.SendRaw("\xff\xff\xff\xff");
    Serve(20);
    Tell(m_Ann, "\0"s);
    EXPECT_THAT(News(m_Ann), Contains("\x81"));
}

TEST_F(LanServerTest, TheHostIsTheFirstToGreetThatIsStillHere)
{
    m_Ann.Close();
    Serve();
    const WirePeer silent = WirePeer::Connect("127.0.0.3");
    Serve();
    WirePeer cat = Join("Cat", "127.0.0.4");
    // Connected before Cat, but without a greeting this client must not become host, whatever it
    // sends.
    Tell(silent, ENTER);
    Tell(silent, PICK);
    Tell(cat, ENTER);
    ForgetNews();
    News(cat);
    m_Bob.Close();
    Serve();

    Tell(cat, PICK);
    EXPECT_THAT(News(cat), Contains("\x88\1" + SONG));
    // Kicking is for the host, so being able to kick oneself proves the role has passed on.
    Tell(cat, "\x07/kick Cat\0"s);
    EXPECT_TRUE(cat.IsClosed());
}

TEST_F(LanServerTest, OnePassLetsInEveryoneWhoIsWaiting)
{
    // More than a queue of five would hold.
    std::vector<WirePeer> crowd;
    for (int i = 0; i < 12; ++i)
    {
        crowd.push_back(WirePeer::Connect());
        crowd.back().Send(HELLO);
    }
    // A single pass, called directly because Serve would make several.
    m_pServer->ServerUpdate();
    for (const WirePeer& peer : crowd)
        EXPECT_EQ(peer.Receive(1000), HELLO_REPLY);
}

TEST_F(LanServerTest, PlayersOfOneNameAreToldApart)
{
    ForgetNews();
    const WirePeer cat = Join("Ann", "127.0.0.3");
    Tell(cat, "\x06\x02\0Ann\0\1Ann\0"s);
    // Sending her own name again must not clash with itself: the third list equals the second, and
    // Ann gets no number.
    Tell(m_Ann, "\x06\x01\0Ann\0"s);
    Tell(cat, "\x07hi\0"s);
    const std::string sList = "\x89\6\6\1Ann\0\0\0\1Bob\0\0\0"s;
    EXPECT_THAT(News(m_Bob), ElementsAre(sList + "\1Ann (2)\0\0\0"s, sList + "\1Ann (2)\0\1Ann (3)\0"s,
                                         sList + "\1Ann (2)\0\1Ann (3)\0"s, Chat("Ann (2)&Ann (3): hi")));
}
