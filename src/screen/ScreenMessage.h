#pragma once

// A number delivered to a screen's HandleScreenMessage. The ones here mean the same to every screen. A screen
// numbers its private ones itself, in its own source file, from 92 up; those of different screens may coincide.
using ScreenMessage = int;

enum : ScreenMessage
{
    MSG_None = 0,
    MSG_DoneClosing = 4, // a pop-up's out transition is over
    MSG_MenuTimer = 5,
    MSG_BeginFadingOut = 6,
    MSG_GoToNextScreen = 7,
    MSG_GoToPrevScreen = 8,
    MSG_GainFocus = 9,
    MSG_LoseFocus = 10,
    MSG_StopMusic = 11,

    // From the music wheel
    MSG_WheelSelectionChanged = 147,
    MSG_WheelSortChanging = 148,
    MSG_WheelSortChanged = 149,

    // From the score keeper
    MSG_PerfectRun = 204,

    // Every player's choice on a ScreenSelect is final
    MSG_ChoicesMade = 223,

    // From the player
    MSG_100Combo = 300,
    MSG_200Combo,
    MSG_300Combo,
    MSG_400Combo,
    MSG_500Combo,
    MSG_600Combo,
    MSG_700Combo,
    MSG_800Combo,
    MSG_900Combo,
    MSG_1000Combo,
    MSG_ComboStopped,
    MSG_ComboOverflow,
    MSG_MissComboAborted,

    // In battle
    MSG_BattleTrickLevel1 = 401,
    MSG_BattleTrickLevel2,
    MSG_BattleTrickLevel3,
    MSG_BattleDamageLevel1,
    MSG_BattleDamageLevel2,
    MSG_BattleDamageLevel3,

    // From the network client, to whichever screen is on top: no screen may use these for itself
    MSG_NetChatChanged = 1104,
    MSG_NetSongRequest,
    MSG_NetResults
};
