/*
 * Checks that matching ignores case, that groups come back in order, and that a bad pattern throws
 * with its text.
 */
#include "core/Regex.h"

#include "core/CoreException.h"

#include <gmock/gmock.h>

TEST(Regex, MatchesCaselesslyAndGivesEveryGroup)
{
    // The copy must keep working after the original is released. Groups that took no part come
    // back empty, and a failed match clears old results.
    Regex original("(a)?(b)(c)?$");
    const Regex copy = original;
    original.Release();
    EXPECT_FALSE(original.IsMatch("b"));

    std::vector<CStdStr> asGroups = {"stale"};
    EXPECT_TRUE(copy.Match("xB", asGroups));
    EXPECT_THAT(asGroups, testing::ElementsAre("", "B", ""));
    EXPECT_FALSE(copy.Match("", asGroups));
    EXPECT_TRUE(asGroups.empty());
}

TEST(Regex, NamesABadPattern)
{
    EXPECT_THAT([] { Regex("a("); },
                testing::ThrowsMessage<CoreException>(testing::StartsWith("Invalid regex: 'a(' (")));
}
