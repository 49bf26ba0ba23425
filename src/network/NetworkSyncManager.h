#pragma once

#include "core/CStdStr.h"
#include "core/CoreTimer.h"
#include "network/NetProtocol.h"
#include "rules/PlayerNumber.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class LanServer;
class LoadingWindow;
class NetSocket;
struct NetPacket;

// One player's line of the server's results. The numbers are the peer's, so any of them may be out of range.
struct NetPlayerResult
{
    int iPlayerID = 0;
    int iScore = 0;
    int iGrade = 0;
    int iDifficulty = 0;
    std::array<int, std::size(NET_RESULT_STEPS) + 1> iCounts{}; // of NET_RESULT_STEPS, then the maximum combo
    CStdStr sOptions;
};

// The game's connection to a server, and the owner of the game's own LAN server if it runs one. It reports what the
// local players do, keeps what the server says for the screens to show, and tells the top screen of news with the
// MSG_Net messages. Without a connection nothing is sent.
//
// Main thread only. PostStartUp and StartRequest hold the game up until the server answers, the connection fails or
// the server has kept us waiting too long.
class NetworkSyncManager
{
public:
    static constexpr int MAX_RESULTS = 32;

    // Acts on --runserver, --netip and --listen. The window may be null.
    explicit NetworkSyncManager(LoadingWindow* pWindow);
    ~NetworkSyncManager();

    void Update(float fDeltaTime);

    // Connects to a host, or for "LISTEN" waits for a server to call.
    void PostStartUp(const CStdStr& sAddress);
    void CloseConnection();
    void DisplayStartupStatus() const;

    // After a failure, m_pServer says why.
    bool StartServer(const CStdStr& sName);
    void StopServer();

    // In the menus
    void ReportStyle();
    // The style is reported before the profiles are loaded. This reports it again if they have brought other names.
    void RefreshReportedNames();
    void ReportSelectionStatus(NetSelectionStatus status);
    void ReportPlayerOptions();
    void SendChat(const CStdStr& sText);
    // Sends m_iSelectCode about the song in the m_sRequest texts.
    void SelectUserSong();

    // In a stage
    void StartRequest(NetStartPosition position);
    void SetLastStepOffset(float fSeconds, PlayerNumber pn) { m_fLastStepOffset[pn] = fSeconds; }
    // See NetStepCode.
    void ReportScore(PlayerNumber pn, int iStepCode, int iScore, int iCombo);
    void ReportSongOver();
    // True once for each time that the server sent the column.
    bool ChangedScoreboard(int iColumn);

    // Empty for an unknown id.
    CStdStr GetUserName(int iPlayerID) const;

    PerPlayer<int> m_iPlayerLife{}; // up to NET_FULL_LIFE; gameplay keeps it current
    bool m_bConnected = false;

    // The user list has a place for each side of each client; the active ones are those that somebody plays.
    std::vector<int> m_aUserStatus;
    int m_iActiveUsers = 0;
    std::vector<int> m_aActiveUserIndex;
    std::vector<CStdStr> m_asUserNames;

    std::array<NetPlayerResult, MAX_RESULTS> m_Results; // best first
    int m_iNumResults = 0;
    std::array<CStdStr, NUM_NET_COLUMNS> m_asScoreboard;

    CStdStr m_sRequestTitle;
    CStdStr m_sRequestArtist;
    CStdStr m_sRequestSubtitle;
    int m_iSelectCode = 0; // a NetRequestCode from the server, or a NetSelectCode for it
    CStdStr m_sChat;

    bool m_bRunServer = false;
    std::unique_ptr<LanServer> m_pServer;

    // In seconds. A server that keeps us waiting longer to take the call, or then for its hello, fails the connection;
    // one that keeps us waiting longer to start is dropped, and the stage goes on without it.
    float m_fHelloTimeLimit = 10;
    float m_fStartTimeLimit = 30;

    // A server sends a few messages a second. A frame reads for at most this long by m_ReadingClock, and what it has
    // no time for waits, in order, for the next frames, so that a flood can't stop the game. A test that hands it a
    // clock of its own decides how much a frame takes, however busy the machine.
    static constexpr uint64_t READING_MICROSECONDS_PER_FRAME = 4000;
    std::function<uint64_t()> m_ReadingClock = GetMicrosecondsSinceStart;

private:
    enum class Status
    {
        None,
        Connected,
        Failed
    };

    void StartUp();
    bool Connect(const CStdStr& sHost);
    bool AwaitServer();
    bool ExchangeHellos();
    // Drops what comes before the reply of that code. False when the connection broke or the time ran out.
    bool AwaitReply(NetPacket& packet, NetCommand code, float fTimeLimit);
    void Send(const NetPacket& packet);

    void ProcessInput();
    // Counts the traces of a frame's reading.
    bool MayTrace();
    void HandleReply(int iCode, NetPacket& packet);
    void AnswerCallToSelection(NetPacket& packet);
    void ReadResults(NetPacket& packet);
    void ReadScoreboard(NetPacket& packet);
    void ReadChat(NetPacket& packet);
    void ReadSongRequest(NetPacket& packet);
    void ReadUserList(NetPacket& packet);

    PerPlayer<float> m_fLastStepOffset{};
    std::vector<CStdStr> m_asReportedNames;
    Status m_iStatus = Status::None;
    std::array<bool, NUM_NET_COLUMNS> m_bScoreboardChanged{};
    bool m_bChatChanged = false; // the top screen hears of these at the end of the frame's reading
    bool m_bResultsChanged = false;
    int m_iTraces = 0;
    CStdStr m_sServerName;
    std::unique_ptr<NetSocket> m_pSocket;
    int m_iServerVersion = 0;
};

extern NetworkSyncManager* NSMAN;
