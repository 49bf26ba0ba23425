/*
 * Runs the credits page frame by frame and counts the pictures that have a texture, to show that
 * they are read one at a time and are all there before the page closes.
 */
#include "actor/ActorScroller.h"
#include "actor/Sprite.h"
#include "support/ScreenFixture.h"

namespace
{
class CreditsPageTest : public ScreenFixture
{
protected:
    CreditsPageTest() { StandInFor("ScreenLogo"); }

    // How many of the song pictures have been read.
    static int CountPicturesRead()
    {
        for (const Actor* pChild : GetTop().GetChildren())
        {
            const auto* pScroller = dynamic_cast<const ActorScroller*>(pChild);
            if (!pScroller || pScroller->GetName() != "Backgrounds")
                continue;
            return std::ranges::count_if(pScroller->GetChildren(), [](const Actor* pPicture)
                                         { return dynamic_cast<const Sprite&>(*pPicture).GetTexture() != nullptr; });
        }
        // No scroller of that name was found; -1 cannot be mistaken for a count.
        return -1;
    }
};
} // namespace

TEST_F(CreditsPageTest, PicturesAreReadAsTheyComeIntoViewAndAllBeforeThePageEnds)
{
    AddSongs();
    // The texts roll ten times as fast as the pictures, so the two scrollers would not finish
    // together by themselves.
    AddMetrics("[ScreenCredits]\nBackgroundsScrollSecondsPerItem=1\nTextsScrollSecondsPerItem=0.1");
    SCREENMAN->SetNewScreen("ScreenCredits");
    Run();
    int iRead = CountPicturesRead();
    EXPECT_EQ(iRead, 2);

    while (GetTopName() == "ScreenCredits")
    {
        const int iNowRead = CountPicturesRead();
        EXPECT_LE(iNowRead - iRead, 1) << "more than one picture read in a frame";
        iRead = iNowRead;
        Run();
    }
    // This is the count from the last frame in which the page was still on top.
    EXPECT_EQ(iRead, 20);
}
