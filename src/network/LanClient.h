#pragma once

#include "core/CStdStr.h"
#include "network/NetProtocol.h"
#include "network/NetSocket.h"
#include "rules/PlayerNumber.h"

#include <array>

struct NetPacket;

// What the LAN server knows of one side of a client.
struct LanPlayer
{
    CStdStr sName;
    int iScore = 0;
    int iLife = 0;
    int iMeter = 0; // 0 while this side isn't playing
    int iGrade = 0;
    int iCombo = 0;
    NetStepCode lastStep = NET_STEP_HIT_MINE;
    std::array<int, NUM_NET_STEP_CODES> iStepCounts{}; // by step code - 1
    int iMaxCombo = 0;
    double fLastOffset = 0; // seconds, early or late
    int iPlayerID = 0;      // the place in the user list
    int iDifficulty = 0;
    CStdStr sOptions;
};

// One connection of the LAN server, and how far that game is on its way from the song selection to the results.
struct LanClient
{
    LanClient() { socket.m_bBlocking = false; }

    // Each takes in the message of that name, whose code has been read.
    void ReadStyle(NetPacket& packet);
    void ReadStartRequest(NetPacket& packet);
    void ReadScoreUpdate(NetPacket& packet);

    CStdStr GetNames() const;
    // Such a client plays a song of its own choice, or is in some other menu.
    bool IsOutsideSelection() const { return !bInSelection && !bHasSong; }

    bool bStartRequested = false;
    NetSocket socket;
    PerPlayer<LanPlayer> players;
    bool bInGame = false;
    bool bTwoPlayers = false;
    bool bHasSong = false;
    bool bForcedHasSong = false;
    bool bInSelection = false;
    int iStartPosition = NET_START_LOADED;
    bool bSelected = false; // was told to play the host's song, so the others wait for it
    bool bSongOver = false;
    bool bTimingOffender = false; // claimed a judgment that its offset doesn't earn by our windows
    int iGreeting = 0;            // of its hello among all clients' hellos, from 1; 0 until it greets
};
