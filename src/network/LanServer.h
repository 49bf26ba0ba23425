#pragma once

#include "core/CStdStr.h"
#include "core/CoreTimer.h"
#include "network/NetProtocol.h"
#include "network/NetSocket.h"

#include <ctime>
#include <memory>
#include <vector>

struct LanClient;
struct LanPlayer;
struct NetPacket;

// A game server inside the game. It relays chat, lets the host pick songs, releases everybody into the song together,
// and sends them a scoreboard each second and the results at the end. The host is the client that greeted first and
// is still here: a connection that never says hello never picks a song for the others.
//
// It has no thread: it works only in ServerUpdate, which never waits. The clients that asked to start are released
// together two seconds after the last of them asked.
class LanServer
{
public:
    LanServer();
    ~LanServer();

    // After a failure, m_sLastError and m_iLastErrorCode say why.
    bool ServerStart();
    // Accepts the connections that are waiting, up to a few dozen, and handles at most one message of each client.
    void ServerUpdate();
    // Drops the clients. The bans stay.
    void ServerStop();

    CStdStr m_sName;
    CStdStr m_sLastError;
    int m_iLastErrorCode = 0;

private:
    struct SongName
    {
        CStdStr sTitle;
        CStdStr sArtist;
        CStdStr sSubtitle;

        bool operator==(const SongName&) const = default;
    };

    // The client may be gone afterwards.
    void ParseData(NetPacket& packet, size_t iClient);
    bool IsHost(const LanClient& client) const;

    // Coming and going
    void AcceptClients();
    bool AcceptClient();
    void RemoveClient(const LanClient& client);
    void NumberPlayers();
    void SendUserList();

    // Chat
    void HandleChat(LanClient& sender, const CStdStr& sLine);
    void HandleHostCommand(const CStdStr& sCommand, const CStdStr& sArgument);
    CStdStr ListPlayersInSelection() const;
    void Expel(const CStdStr& sName, bool bBan);
    void Announce(const CStdStr& sText);
    void SendToAll(const NetPacket& packet);

    // Choosing a song
    void HandleSelectionStatus(LanClient& sender, int iStatus);
    void HandleSongSelect(LanClient& sender, NetPacket& packet);
    void ProposeSong(NetPacket& packet);
    NetPacket MakeSongRequest(NetRequestCode code) const;
    void SelectSong();
    void ForceStart();

    // Playing it
    void StopWaitingFor(LanClient& client);
    bool IsReadyToStart() const;
    void StartIfReady();
    void ReleaseWhenDue();
    void Release();
    std::vector<const LanPlayer*> GetRanking() const;
    void SendScoreboard();
    void HandleSongOver(LanClient& sender);
    void SendResultsIfAllDone();

    bool m_bStopped = true;
    std::vector<std::unique_ptr<LanClient>> m_Clients; // oldest first
    int m_iGreetings = 0;                              // hellos from clients so far
    NetSocket m_ListenSocket;
    time_t m_LastScoreboardTime = 0;
    SongName m_CurrentSong;
    SongName m_AnnouncedSong;
    bool m_bSongConfirmed = false;           // the host picked the announced song again
    CoreTimer m_ReleaseTime = CoreZeroTimer; // zero while nobody is to be released
    std::vector<std::string> m_asBannedAddresses;
};
