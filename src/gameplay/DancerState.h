#pragma once

// What a side's 2D dancer is acting out.
enum DancerState : int
{
    DANCER_IDLE,
    DANCER_MISS,
    DANCER_GOOD,
    DANCER_GREAT,
    DANCER_FEVER,
    DANCER_FAIL,
    DANCER_WIN,
    DANCER_WIN_FEVER,
    NUM_DANCER_STATES,
    DANCER_UNCHANGED = NUM_DANCER_STATES
};
