#pragma once

#include "rules/EnumRange.h"

#include <array>

struct CoreColor;

enum PlayerNumber : int
{
    PLAYER_1,
    PLAYER_2,
    NUM_PLAYERS,
    PLAYER_INVALID
};

// Who makes a side's steps during gameplay.
enum PlayerController : int
{
    PC_HUMAN,
    PC_CPU,
    PC_AUTOPLAY
};

template <typename T>
using PerPlayer = std::array<T, NUM_PLAYERS>;

// for (PlayerNumber pn : ALL_PLAYERS)
inline constexpr PerPlayer<PlayerNumber> ALL_PLAYERS = {PLAYER_1, PLAYER_2};

constexpr PlayerNumber OpponentOf(PlayerNumber pn)
{
    return pn == PLAYER_1 ? PLAYER_2 : PLAYER_1;
}

// The next such player after iPrevious (-1 to start), or PLAYER_INVALID.
PlayerNumber GetNextHumanPlayer(int iPrevious);
PlayerNumber GetNextEnabledPlayer(int iPrevious);
PlayerNumber GetNextCpuPlayer(int iPrevious);
PlayerNumber GetNextPotentialCpuPlayer(int iPrevious);

// Some of the players, in order, as the game state saw them when the list was made. Never allocates, and works
// with the range algorithms.
//
//     for (PlayerNumber pn : HumanPlayers())
class PlayerList
{
public:
    explicit PlayerList(PlayerNumber (*GetNext)(int iPrevious));

    const PlayerNumber* begin() const { return m_Players.data(); }
    const PlayerNumber* end() const { return begin() + m_iCount; }
    int size() const { return m_iCount; }
    bool empty() const { return m_iCount == 0; }

private:
    PerPlayer<PlayerNumber> m_Players{};
    int m_iCount = 0;
};

PlayerList HumanPlayers();
PlayerList EnabledPlayers();
PlayerList CpuPlayers();
PlayerList PotentialCpuPlayers(); // everyone who is not human

// The theme's colour for the player.
CoreColor PlayerNumberToColor(PlayerNumber pn);
