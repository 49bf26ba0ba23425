#pragma once

#include "core/CoreException.h"

#include <gmock/gmock.h>

// EXPECT_THAT([&] { Load(); }, ThrowsWith("part of the message"));
inline auto ThrowsWith(const std::string& sPart)
{
    return testing::ThrowsMessage<CoreException>(testing::HasSubstr(sPart));
}
