/*
 * Unpacks a client's messages into its two sides and its progress flags, which the server reads to
 * decide on starts, scoreboards and results. A style message brings the names, a start request
 * resets the counters, and score updates then fill them and hold the claimed judgments against
 * this machine's own timing windows.
 */
#include "network/LanClient.h"

#include "core/PrefsManager.h"
#include "network/NetPacket.h"

#include <algorithm>
#include <cstdlib>

namespace
{
// One less than what clients send for a step that is dead on time.
constexpr int ZERO_OFFSET = 32767;

bool IsPlayerNumber(int iPlayer)
{
    return iPlayer >= 0 && iPlayer < NUM_PLAYERS;
}

// Mines, misses and holds aren't in the table, so they never count as outside. Neither does a side
// that isn't playing.
bool WasLastStepOutsideItsWindow(const LanPlayer& player)
{
    if (player.iMeter <= 0)
        return false;
    const std::pair<NetStepCode, float> windows[] = {
        {NET_STEP_BOO, PREFSMAN->m_fJudgeWindowSecondsBoo},
        {NET_STEP_GOOD, PREFSMAN->m_fJudgeWindowSecondsGood},
        {NET_STEP_GREAT, PREFSMAN->m_fJudgeWindowSecondsGreat},
        {NET_STEP_PERFECT, PREFSMAN->m_fJudgeWindowSecondsPerfect},
        {NET_STEP_MARVELOUS, PREFSMAN->m_fJudgeWindowSecondsMarvelous},
    };
    for (const auto& [step, fWindow] : windows)
        if (step == player.lastStep)
            return player.fLastOffset > fWindow;
    return false;
}
} // namespace

CStdStr LanClient::GetNames() const
{
    return players[PLAYER_1].sName + (bTwoPlayers ? "&" : "") + players[PLAYER_2].sName;
}

void LanClient::ReadStyle(NetPacket& packet)
{
    for (LanPlayer& player : players)
        player.sName.clear();

    const int iCount = packet.ReadByte();
    bTwoPlayers = iCount != 1;
    for (int i = 0; i < iCount; ++i)
    {
        const int iPlayer = packet.ReadByte();
        // Read even when the side doesn't exist, so that the next entry starts at the right byte.
        const CStdStr sName = packet.ReadString();
        if (IsPlayerNumber(iPlayer))
            players[iPlayer].sName = sName;
    }
}

void LanClient::ReadStartRequest(NetPacket& packet)
{
    for (int LanPlayer::*pField : {&LanPlayer::iMeter, &LanPlayer::iDifficulty})
    {
        // One byte serves both sides: 149 is 9 * 16 + 5, so player 1 gets 9 and player 2 gets 5.
        const int iPair = packet.ReadByte();
        players[PLAYER_1].*pField = iPair / NET_NIBBLE;
        players[PLAYER_2].*pField = iPair % NET_NIBBLE;
    }
    iStartPosition = packet.ReadByte() / NET_NIBBLE;
    if (players[PLAYER_1].iMeter > 0 && players[PLAYER_2].iMeter > 0)
        bTwoPlayers = true;

    for (LanPlayer& player : players)
    {
        player.iScore = player.iCombo = player.iGrade = player.iMaxCombo = 0;
        player.iStepCounts = {};
    }
    bStartRequested = true;

    // It walked out on the song that it had, and now starts one of its own.
    if (!bSelected && !bInSelection)
        bHasSong = false;
}

void LanClient::ReadScoreUpdate(NetPacket& packet)
{
    // Signed, so a byte from 128 up gives a negative side or step and is turned away below. 22
    // gives side 1 and step index 6, which is NET_STEP_MARVELOUS.
    const auto iPair = static_cast<int8_t>(packet.ReadByte());
    const int iPlayer = iPair / NET_NIBBLE;
    const int iStepIndex = iPair % NET_NIBBLE;
    if (!IsPlayerNumber(iPlayer) || iStepIndex < 0 || iStepIndex >= NUM_NET_STEP_CODES)
        return;

    LanPlayer& player = players[iPlayer];
    player.lastStep = static_cast<NetStepCode>(iStepIndex + 1);
    player.iGrade = static_cast<int8_t>(packet.ReadByte()) / NET_NIBBLE;
    player.iScore = packet.ReadLong();
    player.iCombo = packet.ReadShort();
    player.iMaxCombo = std::max(player.iMaxCombo, player.iCombo);
    player.iLife = packet.ReadShort();
    // 32867 lies 100 units from the middle, which is 0.05 seconds.
    player.fLastOffset = std::abs(packet.ReadShort() - ZERO_OFFSET) / NET_OFFSET_UNITS_PER_SECOND;
    ++player.iStepCounts[iStepIndex];

    // Once set, it stays whatever steps follow, until the server clears it when the music starts.
    bTimingOffender = bTimingOffender || std::ranges::any_of(players, WasLastStepOutsideItsWindow);
}
