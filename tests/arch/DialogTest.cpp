/*
 * Checks that messages can be switched off by name, and that questions are answered without a box
 * in full screen.
 */
#include "arch/Dialog/Dialog.h"

#include "core/PrefsManager.h"
#include "support/GameRoot.h"

#include <gmock/gmock.h>

TEST(Dialog, AMessageSwitchedOffIsSavedOnceWhateverItsCase)
{
    GameRoot root;
    PREFSMAN->m_sIgnoredMessageWindows = "FIRST";
    Dialog::IgnoreMessage("Second");
    Dialog::IgnoreMessage("SECOND");
    Dialog::IgnoreMessage("");

    EXPECT_TRUE(Dialog::IsMessageIgnored("second"));
    // Whole names are compared, so the start of one is no match.
    EXPECT_FALSE(Dialog::IsMessageIgnored("sec"));
    // Neither the second spelling nor the empty name added an entry.
    EXPECT_THAT(root.ReadFile("Data/Torvell.ini"), testing::HasSubstr("IgnoredMessageWindows=FIRST,Second\r\n"));
}

TEST(Dialog, QuestionsAnswerThemselvesInFullScreen)
{
    GameRoot root;
    Dialog::SetWindowed(false);
    EXPECT_EQ(Dialog::AbortRetryIgnore("?"), Dialog::ignore);
    EXPECT_EQ(Dialog::AbortRetry("?"), Dialog::cancel);
    EXPECT_FALSE(Dialog::IsShowingDialog());
}
