/*
 * Checks how a .redir file, whose first line names another file, is resolved to that file's path.
 * A path of another kind comes back unchanged, and an empty string means that there is no target
 * to use.
 */
#include "file/Redirect.h"

#include "core/CoreException.h"
#include "support/GameRoot.h"

#include <gmock/gmock.h>

using namespace testing;

TEST(Redirect, IsFollowedOneLevelFromItsOwnFolder)
{
    const GameRoot root;
    // The target is taken from the folder of the redirect, with backslashes accepted: Songs/x and
    // "..\y" give Songs/y. It is itself a .redir but is returned, not followed.
    root.WriteFile("Songs/x/music.redir", "..\\y\\next.redir\r\nignored\r\n");
    root.WriteFile("Songs/y/next.redir", "");

    EXPECT_EQ(ResolveRedirect("Songs/x/music.redir"), "Songs/y/next.redir");
    // The extension is matched by case, so ".REDIR" is an ordinary file name.
    EXPECT_EQ(ResolveRedirect("Songs/x/music.REDIR"), "Songs/x/music.REDIR");
    EXPECT_EQ(ResolveRedirect("Songs/y/next.redir"), "");
    // An empty redirect is not worth a warning. This has to be checked before the missing file
    // below adds one.
    EXPECT_EQ(root.GetWarnings(), "");

    EXPECT_EQ(ResolveRedirect("missing.redir"), "");
    EXPECT_THAT(root.GetWarnings(), HasSubstr("GetRedirContents(missing.redir): "));
}

TEST(Redirect, AMissingTargetIsFatalOrAWarningAsTheCallerChooses)
{
    const GameRoot root;
    root.WriteFile("a/b.redir", "gone.png");
    // Both variants share this message; they differ only in throwing it or logging it and
    // returning an empty path.
    const auto Complains = HasSubstr("The redirect 'a/b.redir' references a file 'a/gone.png' which doesn't exist.");

    EXPECT_THAT([] { ResolveRedirect("a/b.redir"); }, ThrowsMessage<CoreException>(Complains));
    EXPECT_EQ(ResolveRedirectOrWarn("a/b.redir"), "");
    EXPECT_THAT(root.GetWarnings(), Complains);
}
