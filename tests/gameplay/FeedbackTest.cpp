/*
 * Checks what the player is shown during play: the list of active attacks, the picture of an
 * attack and the combo. Attacks are launched through GAMESTATE, and the combo is set directly;
 * MoveTo then brings the song to a given second and updates the actors passed to it, after which
 * their text, texture, zoom and colour are read.
 */
#include "gameplay/ActiveAttackList.h"
#include "rules/GameState.h"
#include "rules/StageStats.h"
#include "support/TestStage.h"
#include "theme/ThemeManager.h"

namespace
{
class FeedbackTest : public testing::Test, protected TestStage
{
};

TEST_F(FeedbackTest, TheAttackListShowsWhatIsInForceNewestFirst)
{
    ActiveAttackList list;
    list.LoadFromFont(THEME->GetPathF("Common normal"));
    list.Init(PLAYER_1);
    GAMESTATE->LaunchAttack(PLAYER_1, {.fStartSecond = 1, .fSecsRemaining = 3, .sModifiers = "drunk, mini"});
    GAMESTATE->LaunchAttack(PLAYER_1, {.fStartSecond = 2, .fSecsRemaining = 3, .sModifiers = "boost"});

    // The first attack lasts from second 1 to 4 and the second from 2 to 5, so 2.5 shows both and
    // 4.5 only "Boost". Within one attack the modifier named last is listed first.
    const std::pair<float, const char*> CASES[] = {
        {0.5f, ""}, {1.5f, "Mini\nDrunk"}, {2.5f, "Boost\nMini\nDrunk"}, {4.5f, "Boost"}, {5.5f, ""}};
    for (const auto& [fSecond, szText] : CASES)
    {
        MoveTo(fSecond, {&list});
        EXPECT_EQ(list.GetText(), szText);
    }
}

TEST_F(FeedbackTest, AnAttackThatHitsInBattleShowsItsPicture)
{
    GAMESTATE->m_PlayMode = PLAY_MODE_RAVE;
    GAMESTATE->m_pCurCharacters.fill(GAMESTATE->GetDefaultCharacter());
    AttackDisplay attack;
    attack.Init(PLAYER_1);
    GAMESTATE->LaunchAttack(PLAYER_1, {.fSecsRemaining = 3, .sModifiers = "1.5x"});
    MoveTo(0.1f, {&attack});

    const auto& picture = static_cast<const Sprite&>(*attack.GetChildren().at(0));
    // The dot of "1.5x" appears as an underscore in the picture's file name.
    EXPECT_THAT(picture.GetTexturePath(), testing::HasSubstr("attack 1_5x"));
    EXPECT_GT(picture.GetTweenTimeLeft(), 0);
}

TEST_F(FeedbackTest, TheComboGrowsAndShowsAFullComboOnlyLaterInTheSong)
{
    song.m_fMusicLengthSeconds = 100;
    Combo combo;
    combo.Init(PLAYER_1);
    // The label and the number are found by their place among the children, so a change in the
    // order in which Combo adds them breaks this test.
    const Actor& missesLabel = *combo.GetChildren()[1];
    const Actor& number = *combo.GetChildren()[2];

    combo.SetCombo(3, 0);
    EXPECT_TRUE(number.GetHidden());
    g_CurStageStats.iTapNoteScores[PLAYER_1][TNS_PERFECT] = 100;
    combo.SetCombo(100, 0);
    EXPECT_FALSE(number.GetHidden());
    EXPECT_NEAR(number.GetZoomX(), 0.64, 1e-4);
    const CoreColor plain = number.GetDiffuse();

    // At the start a full combo of 100 still has the plain colour. At second 26 of 100 it must
    // differ.
    MoveTo(26, {&combo});
    combo.SetCombo(999, 0);
    EXPECT_NEAR(number.GetZoomX(), 0.72, 1e-4);
    EXPECT_NE(number.GetDiffuse(), plain);
    EXPECT_TRUE(missesLabel.GetHidden());
    combo.SetCombo(0, 5);
    EXPECT_FALSE(missesLabel.GetHidden());
}
} // namespace
