/*
 * Keeps one client connection to a game server and, when asked, runs a LAN server on the same
 * thread. Connecting goes from opening a link to an exchange of hellos, and only then does
 * m_bConnected let Send pass anything on. After that, a call of Update each frame serves the LAN
 * server, then reads packets within a time budget and hands each to a reader by its code byte. The
 * readers fill public fields and set flags, from which the top screen is told of news. Starting a
 * stage is the exception: it waits for its reply instead of leaving it to Update.
 */
#include "network/NetworkSyncManager.h"

#include "arch/LoadingWindow/LoadingWindow.h"
#include "core/CommandLine.h"
#include "core/CoreLog.h"
#include "core/CoreTimer.h"
#include "core/LuaHelpers.h"
#include "core/ProductInfo.h"
#include "course/Course.h"
#include "network/LanServer.h"
#include "network/NetPacket.h"
#include "network/NetSocket.h"
#include "rules/GameManager.h"
#include "rules/GameState.h"
#include "rules/StageStats.h"
#include "screen/Screen.h"
#include "screen/ScreenManager.h"
#include "song/Song.h"
#include "song/Steps.h"

#include <algorithm>

NetworkSyncManager* NSMAN = nullptr;

// Ties the codes sent in score reports to the game's own judgment numbers. Renumbering either
// enumeration at these values stops the build instead of sending wrong judgments.
static_assert(int{NET_STEP_HIT_MINE} == TNS_HIT_MINE && int{NET_STEP_MARVELOUS} == TNS_MARVELOUS);
static_assert(NET_STEP_HOLD_OK == NET_HOLD_STEP_BASE + HNS_OK);

namespace
{
constexpr const char* LISTEN_ADDRESS = "LISTEN";
constexpr const char* NET_SELECTION_SCREEN = "ScreenNetSelectMusic";
constexpr size_t LONGEST_CHAT = 10000;
// How long AwaitReply sleeps between turns of our own server, which can't progress while this
// thread sleeps.
constexpr unsigned IDLE_MICROSECONDS = 200;
// The same scale as GRADE_LINES, where index 7 is "E".
constexpr int FAILED_GRADE = 7;
// A flood can't fill the log either.
constexpr int MOST_TRACES_PER_FRAME = 10;
// A wait on a silent server still looks at the clock now and then.
constexpr int MOST_MILLISECONDS_PER_WAIT = 100;
// The middle of the 16-bit range: an offset of 0 seconds travels as 32768, negative ones below it
// and positive ones above.
constexpr double ZERO_OFFSET = 32768;

// Indexed by the column number from the server, so the order must follow the NET_COLUMN values.
constexpr const char* COLUMN_HEADINGS[NUM_NET_COLUMNS] = {"Names\n", "Combo\n", "Grade\n"};
constexpr const char* GRADE_LINES[] = {"AAAA\n", "AAA\n", "AA\n", "A\n", "B\n", "C\n", "D\n", "E\n"};

// Scripts may ask before the manager exists, so a null NSMAN answers false.
int LuaIsNetConnected(lua_State* L)
{
    LuaHelpers::RequireArgCount(L, "IsNetConnected", 0);
    LuaHelpers::PushBool(L, NSMAN && NSMAN->m_bConnected);
    return 1;
}
const LuaFunctionList g_IsNetConnected("IsNetConnected", LuaIsNetConnected);

// 0 stands for a judgment that has no timing.
int EncodeOffset(int iStepCode, float fSeconds)
{
    // Misses and the hold judgments, whose codes lie above the base, carry no offset.
    if (iStepCode == NET_STEP_MISS || iStepCode > NET_HOLD_STEP_BASE)
        return 0;
    // The lower bound is 1, not 0, so that a very early step can't be mistaken for a judgment
    // without timing. The sum is clamped as a double before the cast, which keeps large offsets
    // from overflowing.
    return static_cast<int>(std::clamp<double>(fSeconds * NET_OFFSET_UNITS_PER_SECOND + ZERO_OFFSET, 1, UINT16_MAX));
}

std::vector<CStdStr> GetPlayerNames()
{
    std::vector<CStdStr> asNames;
    for (PlayerNumber pn : EnabledPlayers())
        asNames.push_back(GAMESTATE->GetPlayerDisplayName(pn));
    return asNames;
}

// Writes one string for every entry, also for players who aren't enabled, so that the position of
// a string tells whose it is.
void WritePlayerOptions(NetPacket& packet)
{
    for (const PlayerOptions& options : GAMESTATE->m_PlayerOptions)
        packet.WriteString(options.GetString());
}

// Builds the request in the fixed order that the protocol expects. Without a song or a course,
// empty strings hold their places, so the fields that follow don't shift.
NetPacket MakeStartRequest(NetStartPosition position)
{
    int iMeters = 0;
    int iDifficulties = 0;
    for (PlayerNumber pn : ALL_PLAYERS)
    {
        const Steps* pSteps = GAMESTATE->IsPlayerEnabled(pn) ? GAMESTATE->m_pCurSteps[pn] : nullptr;
        // Each turn moves the earlier players up by a factor of NET_NIBBLE: meters 5 and 9 give 5
        // * NET_NIBBLE + 9. A player without steps still takes a place, with 0.
        iMeters = iMeters * NET_NIBBLE + (pSteps ? pSteps->GetMeter() & UINT8_MAX : 0);
        iDifficulties = iDifficulties * NET_NIBBLE + (pSteps ? static_cast<int>(pSteps->GetDifficulty()) : 0);
    }

    NetPacket packet(NET_CMD_START_REQUEST);
    packet.WriteByte(iMeters);
    packet.WriteByte(iDifficulties);
    packet.WriteByte(position * NET_NIBBLE);
    // Here the subtitle comes before the artist, whereas SelectUserSong and ReadSongRequest have
    // the artist first. The two orders can't share a helper.
    const Song* pSong = GAMESTATE->m_pCurSong;
    for (const CStdStr Song::*pText : {&Song::m_sMainTitle, &Song::m_sSubTitle, &Song::m_sArtist})
        packet.WriteString(pSong ? pSong->*pText : "");
    packet.WriteString(GAMESTATE->m_pCurCourse ? GAMESTATE->m_pCurCourse->GetDisplayFullTitle() : "");
    packet.WriteString(GAMESTATE->m_SongOptions.GetString());
    WritePlayerOptions(packet);
    return packet;
}

// Takes a game name and then a style name that is looked up within that game. If either is
// unknown, the selection and the screen stay as they are.
void ReadGameAndStyle(NetPacket& packet)
{
    const Game* pGame = GameManager::StringToGameType(packet.ReadString());
    const Style* pStyle = pGame ? GameManager::GameAndStringToStyle(pGame, packet.ReadString()) : nullptr;
    if (!pStyle)
        return;
    // Building the selection again would only lose the line being typed.
    const Screen* pTop = SCREENMAN->GetTopScreen();
    if (pTop && pTop->GetName() == NET_SELECTION_SCREEN && pGame == GAMESTATE->m_pCurGame &&
        pStyle == GAMESTATE->m_pCurStyle)
        return;
    // Both are set before the screen is requested, so the selection screen starts with the new
    // game and style.
    GAMESTATE->m_pCurGame = pGame;
    GAMESTATE->m_pCurStyle = pStyle;
    SCREENMAN->SetNewScreen(NET_SELECTION_SCREEN);
}
} // namespace

// The server starts before the client, so that an address on the command line may point at our own
// server. The window is tested before each use because it may be null.
NetworkSyncManager::NetworkSyncManager(LoadingWindow* pWindow) : m_pSocket(std::make_unique<NetSocket>())
{
    if (CStdStr sName; GetCommandLineArgument("runserver", &sName))
    {
        if (pWindow)
            pWindow->SetText("Initilizing server...");
        if (!StartServer(sName))
        {
            LOG->Warn("Server failed to start.");
            // StartServer has already left m_bRunServer false, so Update won't touch the pointer
            // that is dropped here.
            m_pServer.reset();
        }
    }

    if (pWindow)
        pWindow->SetText("Initilizing Client Network...");
    // With a blocking socket, ProcessInput would hold up a frame until a packet came.
    m_pSocket->m_bBlocking = false;
    StartUp();
}

// Defined here because the header only declares LanServer and NetSocket, and unique_ptr needs the
// complete types to delete them.
NetworkSyncManager::~NetworkSyncManager() = default;

// A non-empty netip wins over listen; an empty one counts as not given.
void NetworkSyncManager::StartUp()
{
    if (CStdStr sAddress; GetCommandLineArgument("netip", &sAddress) && !sAddress.empty())
        PostStartUp(sAddress);
    else if (GetCommandLineArgument("listen"))
        PostStartUp(LISTEN_ADDRESS);
}

// An existing server object is used again. m_bRunServer follows the result, and the code that
// gives the server its turns relies on it rather than on the pointer.
bool NetworkSyncManager::StartServer(const CStdStr& sName)
{
    if (!m_pServer)
        m_pServer = std::make_unique<LanServer>();
    m_pServer->m_sName = sName;
    m_bRunServer = m_pServer->ServerStart();
    return m_bRunServer;
}

void NetworkSyncManager::StopServer()
{
    if (m_pServer)
        m_pServer->ServerStop();
    m_bRunServer = false;
}

// Leaves any current connection first, then sets up the link and greets the server; the hello is
// skipped if the link fails. m_bConnected stays false until both have succeeded.
void NetworkSyncManager::PostStartUp(const CStdStr& sAddress)
{
    CloseConnection();
    m_bConnected = (sAddress == LISTEN_ADDRESS ? AwaitServer() : Connect(sAddress)) && ExchangeHellos();
    m_iStatus = m_bConnected ? Status::Connected : Status::Failed;
    if (m_bConnected)
        return LOG->Info("Server Version: %d %s", m_iServerVersion, m_sServerName.c_str());
    // CloseConnection does nothing while m_bConnected is false, so a half-made connection has to
    // be closed directly.
    m_pSocket->Close();
    LOG->Warn("Network Sync Manager failed to connect");
}

bool NetworkSyncManager::Connect(const CStdStr& sHost)
{
    LOG->Info("Beginning to connect");
    // The limit is kept in seconds and Connect wants milliseconds: 10 becomes 10000.
    return m_pSocket->Create() && m_pSocket->Connect(sHost, NET_PORT, static_cast<int>(m_fHelloTimeLimit * 1000));
}

// The listener blocks by default, so Accept waits for a caller. The listener closes on return,
// while the accepted connection lives on in m_pSocket.
bool NetworkSyncManager::AwaitServer()
{
    LOG->Info("Beginning to Listen");
    NetSocket listener;
    return listener.Create() && listener.Bind(NET_PORT) && listener.Listen() && listener.Accept(*m_pSocket);
}

bool NetworkSyncManager::ExchangeHellos()
{
    // Our own server could never answer while we block.
    m_pSocket->m_bBlocking = !m_bRunServer;
    NetPacket packet(NET_CMD_HELLO);
    packet.WriteByte(NET_PROTOCOL_VERSION);
    packet.WriteString(PRODUCT_NAME_VER);
    // Sent past Send, which would drop it because m_bConnected is still false.
    packet.SendTo(*m_pSocket);

    const bool bGreeted = AwaitReply(packet, NET_REPLY_HELLO, m_fHelloTimeLimit);
    // The packet may still hold our own hello or some other message. Clearing it keeps those bytes
    // from being read as the server's version and name.
    if (!bGreeted)
        packet.Clear();
    if (!bGreeted && !m_pSocket->IsError())
        LOG->Warn("The server did not answer our hello within %.0f seconds.", m_fHelloTimeLimit);
    m_iServerVersion = packet.ReadByte();
    m_sServerName = packet.ReadString();
    return bGreeted;
}

// On success the code byte has been consumed and the packet stands at the reply's first field.
// Messages other than the reply are lost, though pings are answered. The wait is cut into slices:
// 5 seconds left gives 5001 ms, cut to 100, and 0.0004 seconds left gives 1 ms rather than a wait
// of zero that would spin.
bool NetworkSyncManager::AwaitReply(NetPacket& packet, NetCommand code, float fTimeLimit)
{
    // Reading never blocks here, so that a server that says nothing can't hold the game for ever.
    m_pSocket->m_bBlocking = false;
    const CoreTimer started;
    // Also a server that talks without end of other things is given up in time.
    for (float fLeft = fTimeLimit; fLeft > 0; fLeft = fTimeLimit - started.SecondsSince())
    {
        // Our own server runs on this thread, so without this turn it could never send the reply
        // awaited here.
        if (m_bRunServer)
            m_pServer->ServerUpdate();
        if (packet.ReceiveFrom(*m_pSocket))
        {
            const int iCode = packet.ReadByte();
            if (iCode == code)
                return true;
            // Whatever else is dropped, the server may still ask whether we are there.
            if (iCode == NET_REPLY_PING)
                NetPacket(NET_CMD_PING_REPLY).SendTo(*m_pSocket);
            // Looks for another packet at once. WaitToRead only notices new data in the system, so
            // it could sleep while a whole packet already lies in the socket's buffer.
            continue;
        }
        if (m_pSocket->IsError())
            return false;

        // Our own server needs its turns; another one wakes us when it speaks.
        if (m_bRunServer)
            SleepMicroseconds(IDLE_MICROSECONDS);
        else
            m_pSocket->WaitToRead(std::min(static_cast<int>(fLeft * 1000) + 1, MOST_MILLISECONDS_PER_WAIT));
    }
    return false;
}

// Does nothing when not connected, which also keeps a Failed status for DisplayStartupStatus to
// show.
void NetworkSyncManager::CloseConnection()
{
    if (!m_bConnected)
        return;
    m_iServerVersion = 0;
    m_bConnected = false;
    m_iStatus = Status::None;
    m_pSocket->Close();
}

void NetworkSyncManager::DisplayStartupStatus() const
{
    if (m_iStatus == Status::Connected)
        SCREENMAN->SystemMessage("Connection to " + m_sServerName + " successful.");
    else if (m_iStatus == Status::Failed)
        SCREENMAN->SystemMessage("Connection failed.");
}

// The reports go through here, so callers needn't check for a connection; without one the packet
// is silently dropped.
void NetworkSyncManager::Send(const NetPacket& packet)
{
    if (m_bConnected)
        packet.SendTo(*m_pSocket);
}

void NetworkSyncManager::ReportStyle()
{
    NetPacket packet(NET_CMD_STYLE);
    packet.WriteByte(GAMESTATE->GetNumPlayersEnabled());
    for (PlayerNumber pn : EnabledPlayers())
    {
        packet.WriteByte(pn);
        packet.WriteString(GAMESTATE->GetPlayerDisplayName(pn));
    }
    Send(packet);
    // Remembered for RefreshReportedNames, which takes an empty list to mean that no style has
    // been reported yet.
    m_asReportedNames = GetPlayerNames();
}

void NetworkSyncManager::RefreshReportedNames()
{
    if (!m_asReportedNames.empty() && m_asReportedNames != GetPlayerNames())
        ReportStyle();
}

void NetworkSyncManager::ReportSelectionStatus(NetSelectionStatus status)
{
    NetPacket packet(NET_CMD_SELECTION_STATUS);
    packet.WriteByte(status);
    Send(packet);
}

void NetworkSyncManager::ReportPlayerOptions()
{
    NetPacket packet(NET_CMD_PLAYER_OPTIONS);
    WritePlayerOptions(packet);
    Send(packet);
}

void NetworkSyncManager::SendChat(const CStdStr& sText)
{
    NetPacket packet(NET_CMD_CHAT);
    packet.WriteString(sText);
    Send(packet);
}

void NetworkSyncManager::SelectUserSong()
{
    NetPacket packet(NET_CMD_SONG_SELECT);
    packet.WriteByte(m_iSelectCode);
    packet.WriteString(m_sRequestTitle);
    packet.WriteString(m_sRequestArtist);
    packet.WriteString(m_sRequestSubtitle);
    Send(packet);
}

// Holds the game until the server gives the start. A broken socket is left for the next
// ProcessInput to announce and close; only a timeout is handled here.
void NetworkSyncManager::StartRequest(NetStartPosition position)
{
    if (!m_bConnected || GAMESTATE->m_bDemonstration)
        return;
    LOG->Trace("Requesting Start from Server.");
    // Clears the last stage's numbers but keeps the options text, which is copied into the new
    // value before the old one is overwritten.
    for (NetPlayerResult& result : m_Results)
        result = {.sOptions = result.sOptions};
    m_iNumResults = 0;

    // Blocking covers just the sending of the request, since AwaitReply switches it off again.
    // With our own server even the sending must not block, because that server reads on this
    // thread.
    m_pSocket->m_bBlocking = !m_bRunServer;
    Send(MakeStartRequest(position));
    LOG->Trace("Waiting for RECV");
    NetPacket packet;
    if (!AwaitReply(packet, NET_REPLY_START, m_fStartTimeLimit) && !m_pSocket->IsError())
    {
        // Whatever the server sends later belongs to a start that we have given up on.
        CloseConnection();
        SCREENMAN->SystemMessage("Connection to server timed out.");
    }
}

void NetworkSyncManager::ReportScore(PlayerNumber pn, int iStepCode, int iScore, int iCombo)
{
    if (!m_bConnected)
        return;
    // The grade tells of a failure as soon as the life runs out, before the stage is judged.
    const Grade grade = g_CurStageStats.GetGrade(pn);
    const int iGrade = g_CurStageStats.bFailed[pn] || grade == GRADE_FAILED ? FAILED_GRADE : static_cast<int>(grade);
    NetPacket packet(NET_CMD_SCORE_UPDATE);
    // Step codes start at 1 but travel from 0, so code 1 of player 0 is sent as 0. EncodeOffset
    // below gets the code without this shift.
    packet.WriteByte(pn * NET_NIBBLE + iStepCode - 1);
    packet.WriteByte(iGrade * NET_NIBBLE);
    packet.WriteLong(iScore);
    packet.WriteShort(iCombo);
    packet.WriteShort(m_iPlayerLife[pn]);
    // Uses the offset last stored by SetLastStepOffset, which must therefore be called before the
    // step is reported.
    packet.WriteShort(EncodeOffset(iStepCode, m_fLastStepOffset[pn]));
    Send(packet);
}

void NetworkSyncManager::ReportSongOver()
{
    Send(NetPacket(NET_CMD_SONG_OVER));
}

// Asking clears the flag, so a second caller in the same frame would miss the change. The column
// isn't checked and must be below NUM_NET_COLUMNS.
bool NetworkSyncManager::ChangedScoreboard(int iColumn)
{
    return std::exchange(m_bScoreboardChanged[iColumn], false);
}

// Ids may come straight from the server's results, so both ends are checked.
CStdStr NetworkSyncManager::GetUserName(int iPlayerID) const
{
    return iPlayerID >= 0 && iPlayerID < std::ssize(m_asUserNames) ? m_asUserNames[iPlayerID] : "";
}

void NetworkSyncManager::Update(float /*fDeltaTime*/)
{
    if (m_bRunServer)
        m_pServer->ServerUpdate();
    if (m_bConnected)
        ProcessInput();
}

void NetworkSyncManager::ProcessInput()
{
    // Checked before reading, so an error that arises during this frame is announced in the next
    // one, after the packets that could still be read.
    if (m_pSocket->IsError())
    {
        SCREENMAN->SystemMessageStatic("Connection to server dropped.");
        m_bConnected = false;
        return m_pSocket->Close();
    }

    m_pSocket->Update();
    const uint64_t iStarted = m_ReadingClock();
    NetPacket packet;
    // The clock is tested before a packet is taken. The other way round, the packet that came
    // after time ran out would be removed from the socket and lost.
    while (m_ReadingClock() - iStarted < READING_MICROSECONDS_PER_FRAME && packet.ReceiveFrom(*m_pSocket))
    {
        const int iCode = packet.ReadByte();
        // When MayTrace refuses, the branch below doesn't match either, so an invalid code is
        // dropped whether or not it is logged.
        if (iCode < NET_REPLY_PING && MayTrace())
            LOG->Trace("CMD (below 128) Invalid> %d", iCode);
        else if (iCode >= NET_REPLY_PING)
            HandleReply(iCode, packet);
    }
    // Refused traces were counted too: 25 calls leave 15 to mention. The exchange also starts the
    // next frame's count at 0.
    if (const int iUntraced = std::exchange(m_iTraces, 0) - MOST_TRACES_PER_FRAME; iUntraced > 0)
        LOG->Trace("The server sent %d more messages in this frame that are not traced.", iUntraced);

    // A screen shows the whole chat and the last results, so once a frame is enough however many came.
    if (std::exchange(m_bChatChanged, false))
        SCREENMAN->SendMessageToTopScreen(MSG_NetChatChanged);
    if (std::exchange(m_bResultsChanged, false))
        SCREENMAN->SendMessageToTopScreen(MSG_NetResults);
}

bool NetworkSyncManager::MayTrace()
{
    return ++m_iTraces <= MOST_TRACES_PER_FRAME;
}

// Codes without a case are ignored, among them hello and start replies, which only AwaitReply
// looks for.
void NetworkSyncManager::HandleReply(int iCode, NetPacket& packet)
{
    switch (iCode)
    {
    case NET_REPLY_PING: return Send(NetPacket(NET_CMD_PING_REPLY));
    case NET_REPLY_RESULTS: return ReadResults(packet);
    case NET_REPLY_SCOREBOARD: return ReadScoreboard(packet);
    case NET_REPLY_SYSTEM_MESSAGE: return SCREENMAN->SystemMessage(packet.ReadString());
    case NET_REPLY_CHAT: return ReadChat(packet);
    case NET_REPLY_SONG_REQUEST: return ReadSongRequest(packet);
    case NET_REPLY_USER_LIST: return ReadUserList(packet);
    case NET_REPLY_GAME_STYLE: return AnswerCallToSelection(packet);
    }
}

void NetworkSyncManager::AnswerCallToSelection(NetPacket& packet)
{
    // The editors' work would be lost, and the game and style are theirs while they run. A server may call again and
    // again while the work goes on.
    if (!SCREENMAN->HoldsUnsavedChanges())
        return ReadGameAndStyle(packet);
    // The call is not kept for later; the server has to call again once the changes are saved.
    if (MayTrace())
        LOG->Info("The server calls to its song selection; staying on this screen, whose changes are not saved.");
}

void NetworkSyncManager::ReadResults(NetPacket& packet)
{
    // Each field comes for all the players before the next, so those that we don't keep must be read too.
    std::vector<NetPlayerResult> results(packet.ReadByte());
    for (NetPlayerResult& result : results)
        result.iPlayerID = packet.ReadByte();
    for (NetPlayerResult& result : results)
        result.iScore = packet.ReadLong();
    for (NetPlayerResult& result : results)
        result.iGrade = packet.ReadByte();
    for (NetPlayerResult& result : results)
        result.iDifficulty = packet.ReadByte();
    // The outer loop runs over the counts and the inner one over the players, as on the wire: for
    // two players, the first count of both comes before the second count of either.
    for (size_t i = 0; i < m_Results.front().iCounts.size(); ++i)
        for (NetPlayerResult& result : results)
            result.iCounts[i] = packet.ReadShort();
    for (NetPlayerResult& result : results)
        result.sOptions = packet.ReadString();

    // Of 40 lines the first 32 are kept. Entries from m_iNumResults on may hold older results and
    // must not be shown.
    m_iNumResults = std::min<int>(results.size(), MAX_RESULTS);
    std::copy_n(results.begin(), m_iNumResults, m_Results.begin());
    m_bResultsChanged = true;
}

// Builds one column's text, a line per value, and replaces the old text whole. The names column
// holds places in the user list, so it depends on a list received earlier.
void NetworkSyncManager::ReadScoreboard(NetPacket& packet)
{
    const int iColumn = packet.ReadByte();
    if (iColumn >= NUM_NET_COLUMNS)
        return;

    CStdStr sText = COLUMN_HEADINGS[iColumn];
    for (int iLeft = packet.ReadByte(); iLeft > 0; --iLeft)
    {
        // Combos are two bytes wide and the other columns one; reading the wrong width would
        // misplace the values after it.
        const size_t iValue = iColumn == NET_COLUMN_COMBO ? packet.ReadShort() : packet.ReadByte();
        if (iColumn == NET_COLUMN_COMBO)
            sText += std::to_string(iValue) + "\n";
        else if (iColumn == NET_COLUMN_NAMES && iValue < m_asUserNames.size())
            sText += m_asUserNames[iValue] + "\n";
        else if (iColumn == NET_COLUMN_GRADE && iValue < std::size(GRADE_LINES))
            sText += GRADE_LINES[iValue];
    }
    m_asScoreboard[iColumn] = sText;
    m_bScoreboardChanged[iColumn] = true;
}

void NetworkSyncManager::ReadChat(NetPacket& packet)
{
    const CStdStr sLine = packet.ReadString();
    if (MayTrace())
        LOG->Trace("Chat: %s", sLine.c_str());
    m_sChat += sLine + " \n ";
    // Drops the oldest text first: at 10050 bytes, the first 50 go.
    if (m_sChat.size() > LONGEST_CHAT)
        m_sChat.erase(0, m_sChat.size() - LONGEST_CHAT);
    m_bChatChanged = true;
}

// Reads the fields in the order in which SelectUserSong sends them back. A newer request
// overwrites the older one, so each is announced as it is read rather than once a frame.
void NetworkSyncManager::ReadSongRequest(NetPacket& packet)
{
    m_iSelectCode = packet.ReadByte();
    m_sRequestTitle = packet.ReadString();
    m_sRequestArtist = packet.ReadString();
    m_sRequestSubtitle = packet.ReadString();
    SCREENMAN->SendMessageToTopScreen(MSG_NetSongRequest);
}

void NetworkSyncManager::ReadUserList(NetPacket& packet)
{
    // Unused, but it must be read to reach the count behind it.
    packet.ReadByte(); // how many the server has room for
    const int iCount = packet.ReadByte();
    m_aUserStatus.clear();
    m_asUserNames.clear();
    m_aActiveUserIndex.clear();
    for (int i = 0; i < iCount; ++i)
    {
        // Status and name share an index, which is the user id that GetUserName takes. Statuses 1,
        // 0, 2 make the active list 0, 2 and the active count 2.
        m_aUserStatus.push_back(packet.ReadByte());
        m_asUserNames.push_back(packet.ReadString());
        if (m_aUserStatus.back() != 0)
            m_aActiveUserIndex.push_back(i);
    }
    m_iActiveUsers = static_cast<int>(m_aActiveUserIndex.size());
}
