#pragma once

#include <span>

struct CreditLine
{
    enum Kind
    {
        NORMAL,
        INTRO,
        HEADER
    };

    const char* szText = "";
    Kind kind = NORMAL;
};

// The credits, in the order in which they roll.
std::span<const CreditLine> GetCreditLines();
