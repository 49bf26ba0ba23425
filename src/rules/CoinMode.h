/*
 * Declares the coin modes and the conversion to their names.
 */
#pragma once

#include "core/CStdStr.h"
#include "rules/EnumRange.h"

enum CoinMode : int
{
    COIN_HOME,
    COIN_PAY,
    COIN_FREE,
    NUM_COIN_MODES,
    COIN_MODE_INVALID
};

const CStdStr& CoinModeToString(CoinMode cm);
