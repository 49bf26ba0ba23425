#include "core/PrefsManager.h"
#include "profile/ProfileManager.h"
#include "rules/GameState.h"
#include "rules/StageStats.h"
#include "song/Song.h"
#include "support/HasOnce.h"
#include "support/ScreenFixture.h"

using testing::Contains;
using testing::Each;
using testing::HasSubstr;
using testing::Not;

namespace
{
// Made-up records wait for the names of both players.
class NameEntryTest : public ScreenFixture
{
protected:
    NameEntryTest()
    {
        AddSongs();
        PREFSMAN->m_bScreenTestMode = true;
        AddMetrics("[ScreenNameEntryTraditional]\nKeyboardLetters=AB\nMaxRankingNameLength=3\nTimerSeconds=30\n"
                   "NextScreen=ScreenNext");
        StandInFor("ScreenNext");
    }

    // Of every record of the machine's on the songs played.
    static std::vector<CStdStr> GetNames()
    {
        std::vector<CStdStr> asNames;
        for (const StageStats& stats : g_vPlayedStageStats)
        {
            const HighScoreList& list = PROFILEMAN->GetMachineProfile()->GetStepsHighScoreList(
                stats.vpSongs.front(), stats.vpSteps[PLAYER_1].front());
            for (const HighScore& hs : list.vHighScores)
                asNames.push_back(hs.sName);
        }
        return asNames;
    }
};

TEST_F(NameEntryTest, ALetterTooManyIsRefusedAndTheTimerSignsWhatIsThere)
{
    Open("ScreenNameEntryTraditional");
    EXPECT_THAT(GetTexts(), Contains("_"));

    // A full name puts the cursor on OK. Back on a letter, one more is refused, and the cursor goes to backspace.
    for (int i = 0; i < 3; ++i)
        Press(MENU_BUTTON_START);
    EXPECT_THAT(GetTexts(), Contains("AAA"));
    Press(MENU_BUTTON_LEFT);
    Press(MENU_BUTTON_LEFT);
    Press(MENU_BUTTON_START);
    EXPECT_THAT(GetTexts(), Contains("AAA"));
    Press(MENU_BUTTON_START);
    EXPECT_THAT(GetTexts(), Contains("AA_"));
    Press(MENU_BUTTON_RIGHT);
    Press(MENU_BUTTON_START);
    EXPECT_THAT(GetTexts(), Contains("AA"));
    EXPECT_EQ(GetTopName(), "ScreenNameEntryTraditional");

    // Player 2 takes back the one letter typed, and the timer leaves that side's records without a name.
    Press(MENU_BUTTON_START, PLAYER_2);
    EXPECT_THAT(GetTexts(), Contains("A_"));
    Press(MENU_BUTTON_LEFT, PLAYER_2);
    Press(MENU_BUTTON_LEFT, PLAYER_2);
    Press(MENU_BUTTON_START, PLAYER_2);
    Press(MENU_BUTTON_START, PLAYER_2);
    EXPECT_THAT(GetTexts(), Contains("_"));
    Run(31);
    Settle();
    EXPECT_EQ(GetTopName(), "ScreenNext");
    EXPECT_THAT(GetNames(), Contains("AA"));
    EXPECT_THAT(GetNames(), Each(testing::AnyOf("AA", "")));
}

TEST_F(NameEntryTest, TheRankingListsShowTheNameBeingTypedAndNeverThePlaceholder)
{
    const auto Count = [](const std::string& sText) { return std::ranges::count(GetTexts(), sText); };
    Open("ScreenNameEntryTraditional");
    EXPECT_THAT(GetTexts(), Not(Contains(HasSubstr("#P"))));

    // The new record's row follows the box above it, and keeps the name once it is signed.
    Press(MENU_BUTTON_START);
    EXPECT_GE(Count("A_"), 2);
    Press(MENU_BUTTON_LEFT);
    Press(MENU_BUTTON_START);
    EXPECT_GE(Count("A"), 2);
    EXPECT_EQ(Count("A_"), 0);
    EXPECT_THAT(GetTexts(), Not(Contains(HasSubstr("#P"))));
}
// Of the actors under one, those with the name that are not faded out.
int CountShown(const Actor& actor, const std::string& sName)
{
    int iShown = actor.GetName() == sName && actor.GetDiffuse().a > 0 ? 1 : 0;
    if (const auto* pFrame = dynamic_cast<const ActorFrame*>(&actor))
        for (const Actor* pChild : pFrame->GetChildren())
            iShown += CountShown(*pChild, sName);
    return iShown;
}

TEST_F(NameEntryTest, NoMoreLettersAreShownThanTheScreenHasRoomFor)
{
    const struct
    {
        const char* szDisplayed;
        int iShown;
    } CASES[] = {{"100000", 17}, {"7", 7}, {"-4", 1}};
    for (const auto& [szDisplayed, iShown] : CASES)
    {
        AddMetrics(std::string("[ScreenNameEntryTraditional]\nKeyboardLetters=ABCDEFGHIJKLMNOPQRSTUVWXYZ\n"
                               "AlphabetGapX=36\nNumAlphabetDisplayed=") +
                   szDisplayed);
        Open("ScreenNameEntryTraditional");
        Press(MENU_BUTTON_RIGHT);
        Press(MENU_BUTTON_RIGHT, PLAYER_2);
        // For each of the two players; 640 / 36 is a little over 17.
        EXPECT_EQ(CountShown(GetTop(), "LetterP1"), iShown) << szDisplayed;
        EXPECT_EQ(CountShown(GetTop(), "LetterP2"), iShown) << szDisplayed;
    }
    const std::string sWarning =
        "ScreenNameEntryTraditional::NumAlphabetDisplayed is 100000, but only 0 to 17 make sense; 17 is used.";
    const std::string sWarnings = m_Root.GetWarnings();
    EXPECT_THAT(sWarnings, HasOnce(sWarning));
}
} // namespace
