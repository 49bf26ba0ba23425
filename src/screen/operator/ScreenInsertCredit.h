#pragma once

#include "screen/Screen.h"

// Gives one credit, counted like paid coins, and moves on unseen.
class ScreenInsertCredit : public Screen
{
public:
    explicit ScreenInsertCredit(const CStdStr& sName);
};
