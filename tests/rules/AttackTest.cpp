/*
 * Checks how attacks change a player's options over time, and how the super meter and the item
 * inventory launch them in the rave and battle modes. The tests launch attacks directly or through
 * a score keeper or inventory, move the music clock with OptionsAt and compare the resulting
 * option text. All of them work on the one global GAMESTATE, so attacks, life and meter carry over
 * from step to step within a test, and the order of the steps matters.
 */
#include "core/CoreException.h"
#include "rules/Inventory.h"
#include "rules/PlayerAI.h"
#include "rules/RulesFixture.h"
#include "rules/ScoreKeeperRave.h"
#include "song/Character.h"

using testing::ElementsAre;
using testing::Field;
using testing::HasSubstr;

class AttackTest : public RulesFixture
{
protected:
    AttackTest() { ChooseSong(1); }

    CStdStr OptionsAt(float fSecond, PlayerNumber pn = PLAYER_2)
    {
        // Has to be worked out before UpdateSongPosition moves the clock. Going back in time
        // counts as no time passed.
        const float fDelta = std::max(0.f, fSecond - state.m_fMusicSeconds);
        state.UpdateSongPosition(fSecond, state.m_pCurSong->m_Timing);
        state.Update(fDelta);
        return state.m_PlayerOptions[pn].GetString();
    }

    std::pair<float, float> Beats(float fStart, float fLength, PlayerNumber pn)
    {
        std::pair<float, float> beats;
        Attack attack;
        attack.fStartSecond = fStart;
        attack.fSecsRemaining = fLength;
        attack.GetAttackBeats(state.m_pCurSong, pn, beats.first, beats.second);
        return beats;
    }

    GameState& state = *GAMESTATE;
};

TEST_F(AttackTest, AnAttackIsInForceStrictlyWithinItsTime)
{
    state.ApplyModifiers(PLAYER_2, "2x");
    state.StoreSelectedOptions();
    // In force from second 5 to 5 + 10 = 15. At exactly 5 and exactly 15 it is not, as the checks
    // below show.
    state.LaunchAttack(PLAYER_2, {.fStartSecond = 5, .fSecsRemaining = 10, .sModifiers = "dark"});
    // A global attack does not depend on the clock, so Mini is there even at second -5000.
    state.LaunchAttack(PLAYER_2, {.sModifiers = "mini", .bGlobal = true});
    EXPECT_EQ(OptionsAt(-5000), "2x, Mini");
    EXPECT_EQ(OptionsAt(5), "2x, Mini");
    EXPECT_EQ(OptionsAt(5.5f), "2x, Mini, Dark");
    EXPECT_TRUE(state.m_bAttackStarted[PLAYER_2]);
    EXPECT_EQ(OptionsAt(15), "2x, Mini");
    EXPECT_TRUE(state.m_bAttackEnded[PLAYER_2]);
}

TEST_F(AttackTest, BeatsComeFromTheSongOrFromWhatIsNotYetOnScreen)
{
    state.m_fSongBeat = 10;
    state.m_fLastDrawnBeat[PLAYER_1] = 14.5f;
    // The song has two beats a second: second 30 is beat 60, and 10 seconds more end at beat 80. A
    // negative length gives an end equal to the start.
    EXPECT_EQ(Beats(30, 10, PLAYER_1), std::pair(60.f, 80.f));
    EXPECT_EQ(Beats(30, -10, PLAYER_1), std::pair(60.f, 60.f));
    // Starting now means after the last beat already drawn, 14.5, taken up to the whole beat 15,
    // so that arrows on screen do not change.
    EXPECT_EQ(Beats(Attack::START_NOW, 10, PLAYER_1), std::pair(15.f, 36.f));
    EXPECT_EQ(Beats(Attack::START_NOW, 10, PLAYER_INVALID), std::pair(0.f, 20.f));
}

TEST_F(AttackTest, TheComputerPlaysWorseUntilAnAttackHasFaded)
{
    // Skills 0 to 4 have a single weight each and so give a certain score, which tells from one
    // draw which skill is in use. Only Skill5 leaves something to chance.
    root.WriteFile("Data/AI.ini", "[Skill0]\nMissWeight=1\n[Skill1]\nBooWeight=1\n[Skill2]\nGoodWeight=7\n"
                                  "[Skill3]\nGreatWeight=1\n[Skill4]\nGreatWeight=1\n"
                                  "[Skill5]\nPerfectWeight=1\nMarvelousWeight=3\n");
    PlayerAI::InitFromDisk();
    state.m_PlayerControl[PLAYER_2] = PC_CPU;

    state.LaunchAttack(PLAYER_2, {.level = 1, .fSecsRemaining = 5, .sModifiers = "dark"});
    // The attack lasts 5 seconds, but the computer still plays worse at 6.5 and has recovered by
    // 7.5.
    for (float fSecond : {4.9f, 5.f, 6.5f})
    {
        OptionsAt(fSecond);
        EXPECT_EQ(PlayerAI::GetTapNoteScore(PLAYER_2), TNS_GOOD) << fSecond;
    }

    OptionsAt(7.5f);
    std::map<TapNoteScore, int> counts;
    for (int i = 0; i < 40'000; ++i)
        ++counts[PlayerAI::GetTapNoteScore(PLAYER_2)];
    EXPECT_EQ(counts.size(), 2u);
    // Weights of 1 and 3 make a quarter of 40,000 draws Perfects. The standard deviation is about
    // 87, so the tolerance of 1000 won't fail by chance.
    EXPECT_NEAR(counts[TNS_PERFECT], 10'000, 1000);

    for (const char* szBroken : {"", "[Skill0]\nMissWeight=0\n"})
    {
        root.WriteFile("Data/AI.ini", szBroken);
        EXPECT_THROW(PlayerAI::InitFromDisk(), CoreException);
    }
}

TEST_F(AttackTest, EachLevelOfTheSuperMeterAttacksTheOpponent)
{
    game.Start("single", PLAY_MODE_RAVE);
    game.theme.SetMetric("ScoreKeeperRave", "AttackDurationSeconds", "8");
    // With the same modifier in each place, it doesn't matter which of the attacks is picked.
    std::ranges::fill(state.m_pCurCharacters[PLAYER_1]->m_sAttacks[2], "blink");
    ScoreKeeperRave keeper(PLAYER_1);
    float& fMeter = state.m_fSuperMeter[PLAYER_1];

    state.m_fTugPosition = 0;
    fMeter = 0.95f;
    keeper.HandleTapRowScore(TNS_MARVELOUS, 1);
    EXPECT_NEAR(fMeter, 0.95 + 0.05 * 1.7, 1e-5);
    EXPECT_THAT(state.m_ActiveAttacks[PLAYER_2], ElementsAre(Field(&Attack::level, 0)));

    // The hold takes the meter to 3, which launches the attack and drops the meter back to 2. The
    // earlier attack makes way, as one is left.
    fMeter = 2.99f;
    keeper.HandleHoldScore(HNS_OK, TNS_GREAT);
    EXPECT_EQ(fMeter, 2);
    EXPECT_EQ(state.m_ActiveAttacks[PLAYER_2].size(), 1u);
    EXPECT_EQ(OptionsAt(7.9f), "Blink");

    state.LaunchAttack(PLAYER_1, {.fSecsRemaining = 5, .sModifiers = "dark"});
    keeper.HandleTapRowScore(TNS_MISS, 1);
    EXPECT_NEAR(fMeter, 2 - 0.2 * (5. / 6) / 1.7 * 1.99, 1e-5);
    EXPECT_TRUE(state.m_ActiveAttacks[PLAYER_1].empty()) << "a miss frees the player who is behind";
    EXPECT_EQ(state.GetWinner(), PLAYER_2);
}

TEST_F(AttackTest, CombosEarnItemsThatDamageTheOpponent)
{
    game.Start("single", PLAY_MODE_BATTLE);
    game.theme.AddMetrics("[Inventory]\nNumItemTypes=2\nItemDurationSeconds=10\nItem1Level=1\nItem1Combo=50\n"
                          "Item1Effect=dark\nItem2Level=3\nItem2Combo=100\nItem2Effect=mini");
    Inventory inventory;
    inventory.Load(PLAYER_1);
    const auto SlotsAfter = [&](std::initializer_list<int> combos)
    {
        for (int iCombo : combos)
        {
            stats.iCurCombo[PLAYER_1] = iCombo;
            inventory.Update(0);
        }
        const auto& slots = state.m_InventorySlots[PLAYER_1];
        return slots[0].sModifiers + "|" + slots[1].sModifiers + "|" + slots[2].sModifiers;
    };
    // An item is earned on reaching its combo: 50 gives the first one, and going on to 99 gives no
    // other.
    EXPECT_EQ(SlotsAfter({49, 50, 99}), "|dark|");
    EXPECT_EQ(SlotsAfter({100, 0, 120, 0, 50}), "mini|dark|dark");

    inventory.UseItem(0);
    // The slot is empty by now, so the second use takes no life: only the first item's 0.3 is
    // gone.
    inventory.UseItem(0);
    EXPECT_FLOAT_EQ(state.m_fOpponentLife, 0.7f);
    EXPECT_EQ(OptionsAt(1), "Mini");

    // With this preference a combo of 150 earns nothing while it lasts; the item comes when it
    // breaks.
    PREFSMAN->m_bBreakComboToGetItem = true;
    EXPECT_EQ(SlotsAfter({150}), "|dark|dark");
    EXPECT_EQ(SlotsAfter({0}), "dark|dark|dark");
}

TEST_F(AttackTest, AnItemLevelOutsideTheRangeIsTakenAsTheNearestOne)
{
    game.Start("single", PLAY_MODE_BATTLE);
    game.theme.AddMetrics("[Inventory]\nNumItemTypes=2\nItemDurationSeconds=10\nItem1Level=0\nItem1Combo=10\n"
                          "Item1Effect=dark\nItem2Level=9\nItem2Combo=20\nItem2Effect=mini");
    Inventory inventory;
    inventory.Load(PLAYER_1);
    for (int iCombo : {10, 20})
    {
        stats.iCurCombo[PLAYER_1] = iCombo;
        inventory.Update(0);
    }
    EXPECT_THAT(root.GetWarnings(), HasSubstr("Inventory::Item1Level is 0"));
    EXPECT_THAT(root.GetWarnings(), HasSubstr("Inventory::Item2Level is 9"));

    // Level 0 is taken as 1 and costs 0.1 of the life; level 9 is taken as 3 and costs 0.3, which
    // leaves 0.6. Attacks count levels from 0, so level 3 is removed below as NUM_ATTACK_LEVELS -
    // 1.
    inventory.UseItem(1);
    EXPECT_FLOAT_EQ(state.m_fOpponentLife, 0.9f);
    inventory.UseItem(0);
    EXPECT_FLOAT_EQ(state.m_fOpponentLife, 0.6f);
    state.RemoveActiveAttacksForPlayer(PLAYER_2, NUM_ATTACK_LEVELS - 1);
    EXPECT_EQ(OptionsAt(1), "Dark");
}
