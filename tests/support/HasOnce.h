/*
 * Defines a matcher that passes when a text occurs exactly once, and otherwise says whether it was
 * missing or repeated.
 */
#pragma once

#include <gmock/gmock.h>

#include <string>

// EXPECT_THAT(root.GetWarnings(), HasOnce("the warning")): the text stands there, and only once.
MATCHER_P(HasOnce, sText, "has \"" + std::string(sText) + "\" once")
{
    const std::string sWhole(arg);
    const std::string sPart(sText);
    const size_t iFirst = sWhole.find(sPart);
    if (iFirst == std::string::npos)
    {
        *result_listener << "which lacks it";
        return false;
    }
    // Searching from the next character counts overlaps too: "aa" stands twice in "aaa".
    if (sWhole.find(sPart, iFirst + 1) != std::string::npos)
    {
        *result_listener << "which has it more than once";
        return false;
    }
    return true;
}
