#pragma once

// The numbers that clients and servers agree on. docs/network.md lists the fields of each message.

inline constexpr unsigned short NET_PORT = 8765;
inline constexpr int NET_PROTOCOL_VERSION = 1;

// The first byte of every message. Clients send the codes below 128, servers the rest.
enum NetCommand : int
{
    NET_CMD_PING = 0,
    NET_CMD_PING_REPLY = 1,
    NET_CMD_HELLO = 2,
    NET_CMD_START_REQUEST = 3,
    NET_CMD_SONG_OVER = 4,
    NET_CMD_SCORE_UPDATE = 5,
    NET_CMD_STYLE = 6,
    NET_CMD_CHAT = 7,
    NET_CMD_SONG_SELECT = 8,
    NET_CMD_SELECTION_STATUS = 10,
    NET_CMD_PLAYER_OPTIONS = 11,

    NET_REPLY_PING = 128,
    NET_REPLY_PING_REPLY = 129,
    NET_REPLY_HELLO = 130,
    NET_REPLY_START = 131,
    NET_REPLY_RESULTS = 132,
    NET_REPLY_SCOREBOARD = 133,
    NET_REPLY_SYSTEM_MESSAGE = 134,
    NET_REPLY_CHAT = 135,
    NET_REPLY_SONG_REQUEST = 136,
    NET_REPLY_USER_LIST = 137,
    NET_REPLY_GAME_STYLE = 138
};

// A client asks to start twice in every stage.
enum NetStartPosition : int
{
    NET_START_LOADED,
    NET_START_MUSIC
};

// What a client says about a song.
enum NetSelectCode : int
{
    NET_SELECT_HAS,
    NET_SELECT_LACKS,
    NET_SELECT_PICK
};

// What a server wants done with a song.
enum NetRequestCode : int
{
    NET_REQUEST_ASK = 1,
    NET_REQUEST_SELECT,
    NET_REQUEST_START // whichever song the client has highlighted
};

// With the odd ones, the client is in the song selection.
enum NetSelectionStatus : int
{
    NET_SELECTION_LEFT,
    NET_SELECTION_ENTERED,
    NET_SELECTION_IN_OPTIONS,
    NET_SELECTION_BACK_FROM_OPTIONS
};

enum NetScoreboardColumn : int
{
    NET_COLUMN_NAMES,
    NET_COLUMN_COMBO,
    NET_COLUMN_GRADE,
    NUM_NET_COLUMNS
};

// A judgment as a score update names it: a TapNoteScore, or NET_HOLD_STEP_BASE plus a HoldNoteScore.
enum NetStepCode : int
{
    NET_STEP_HIT_MINE = 1,
    NET_STEP_MISS,
    NET_STEP_BOO,
    NET_STEP_GOOD,
    NET_STEP_GREAT,
    NET_STEP_PERFECT,
    NET_STEP_MARVELOUS,
    NET_STEP_HOLD_NG,
    NET_STEP_HOLD_OK
};

inline constexpr int NET_HOLD_STEP_BASE = NET_STEP_MARVELOUS;
inline constexpr int NUM_NET_STEP_CODES = NET_STEP_HOLD_OK;

// The counts of a results message, in its order. The maximum combo follows them.
inline constexpr NetStepCode NET_RESULT_STEPS[] = {NET_STEP_MARVELOUS, NET_STEP_PERFECT, NET_STEP_GREAT,  NET_STEP_GOOD,
                                                   NET_STEP_BOO,       NET_STEP_MISS,    NET_STEP_HOLD_OK};

// Several bytes hold two values: the first times this, plus the second.
inline constexpr int NET_NIBBLE = 16;
inline constexpr int NET_FULL_LIFE = 10000;
inline constexpr double NET_OFFSET_UNITS_PER_SECOND = 2000;
