/*
 * Lists the states of a memory card and declares how a state is turned into text.
 */
#pragma once

#include "core/CStdStr.h"
#include "rules/EnumRange.h"

enum MemoryCardState : int
{
    MEMORY_CARD_STATE_READY,
    MEMORY_CARD_STATE_TOO_LATE,
    MEMORY_CARD_STATE_ERROR,
    MEMORY_CARD_STATE_NO_CARD,
    NUM_MEMORY_CARD_STATES,
    MEMORY_CARD_STATE_INVALID
};

const CStdStr& MemoryCardStateToString(MemoryCardState mcs);
