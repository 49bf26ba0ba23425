#pragma once

// The values of the preference "Premium": what a cabinet sells for less than the full price.
enum Premium : int
{
    PREMIUM_NONE,
    PREMIUM_DOUBLES, // one player gets both sides for one credit
    PREMIUM_JOINT    // every style costs one credit
};
