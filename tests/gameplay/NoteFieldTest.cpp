/*
 * Draws a note field and reads the pixels back to see where notes, holds and the combo really
 * appear. Shoot sets modifiers, places the song at beat 8, loads a chart and returns the box
 * around what was drawn. The expected places follow from 48 rows and 64 pixels to a beat, and from
 * two beats to a second. The last two tests read the arrow formulas directly and load each note
 * skin they find for its styles.
 */
#include "rules/Game.h"
#include "rules/GameManager.h"
#include "rules/GameState.h"
#include "rules/StageStats.h"
#include "rules/Style.h"
#include "support/ChartNotation.h"
#include "support/TestStage.h"

#include <cmath>

namespace
{
// The field stands at x = 320, so its first column is at 224. The receptors are at y = 96, or 392 under Reverse.
class NoteFieldTest : public testing::Test, protected TestStage
{
protected:
    // Pixels are read back after drawing, hence the display that really renders.
    NoteFieldTest() : TestStage(TestDisplay::OPENGL) { player.SetX(320); }

    // The box around all that is drawn at beat 8, with the receptors hidden. Empty when nothing is.
    std::optional<RectF> Shoot(const CStdStr& sModifiers, const std::string& sNotes)
    {
        SetModifiers(PLAYER_1, "dark,blind," + sModifiers);
        // Second 4 is beat 8, or row 384, so a note at row 480 is two beats ahead.
        GAMESTATE->UpdateSongPosition(4, song.m_Timing);
        player.Load(PLAYER_1, MakeChart(sNotes));
        player.Update(0);
        display.DrawFrame([&] { player.Draw(); });

        std::optional<RectF> box;
        for (float y = 0; y < 480; ++y)
        {
            for (float x = 0; x < 640; ++x)
            {
                if (display.GetPixel(x, y).g < 64)
                    continue;
                const RectF old = box.value_or(RectF{x, y, x, y});
                // Rows are scanned downwards, so the top is fixed by the first bright pixel and
                // the bottom by the last. The added 1 makes right and bottom lie just outside the
                // box, and width is a plain difference.
                box = {std::min(old.left, x), old.top, std::max(old.right, x + 1), y + 1};
            }
        }
        return box;
    }

    PlayerWithNoteField player;
};

TEST_F(NoteFieldTest, ModifiersPutANoteWhereTheyShould)
{
    // The note is two beats, or one second, ahead.
    const struct
    {
        const char* szModifiers;
        // The centre of the note and its width. Two beats ahead is 96 + 2 * 64 = 224; "2x" doubles
        // the distance to 352, and so does "C240" at 120 beats a minute. Under "reverse" it is 392
        // - 128 = 264, and "flip" moves column 0 by three columns to 416.
        float x, y, fSize = 56;
    } CASES[] = {
        {"", 224, 224},
        {"2x", 224, 352},
        {"0.5x", 224, 160},
        {"C240", 224, 352},
        {"boost", 224, 96 + 174.5f},
        {"brake", 224, 96 + 34.1f},
        {"wave", 224, 224 - 4.5f},
        {"boomerang", 224, 96 + 157.9f},
        {"reverse", 224, 264},
        {"split", 224, 224},
        {"centered", 224, 372.5f},
        {"flip", 416, 224},
        {"tornado", 320 + 2.8f, 224},
        {"beat", 224 - 12.6f, 224},
        {"mini", 272, 160, 28},
        {"sudden", 224, 224},
        {"dizzy", 224, 224, 54},
    };
    for (const auto& [szModifiers, x, y, fSize] : CASES)
    {
        SCOPED_TRACE(szModifiers);
        const std::optional<RectF> box = Shoot(szModifiers, "480:0");
        ASSERT_TRUE(box);
        // A turned note has a less exact box. The std::string makes this a comparison of text, not
        // of pointers.
        const float fTolerance = szModifiers == std::string("dizzy") ? 3 : 1.1f;
        EXPECT_NEAR((box->left + box->right) / 2, x, fTolerance);
        EXPECT_NEAR((box->top + box->bottom) / 2, y, fTolerance);
        EXPECT_NEAR(box->right - box->left, fSize, 2 * fTolerance);
    }

    // "sudden" hides the note at y = 352 and "hidden" the one at 160, while the same modifiers
    // leave it visible at 224 and 352. With "4x" it would be at 608, below the screen.
    for (const char* szHiding : {"stealth", "2x,sudden", "0.5x,hidden", "randomvanish", "4x"})
        EXPECT_FALSE(Shoot(szHiding, "480:0")) << szHiding;
    EXPECT_TRUE(Shoot("2x,hidden", "480:0"));
    // Five beats ahead under "hallway", or at the receptors under "distant", the note must be
    // clearly narrower than its usual 56.
    EXPECT_LT(Shoot("hallway", "624:0")->GetWidth(), 48);
    EXPECT_LT(Shoot("distant", "384:0")->GetWidth(), 48);
    // As "mini" halves the field, 200% leaves a size of zero, and a position divided by that size
    // would no longer be finite.
    Shoot("200% mini", "480-576:0");
    EXPECT_TRUE(std::isfinite(ArrowEffects::GetYPos(PLAYER_1, 0, 0, 296)));
}

TEST_F(NoteFieldTest, AHoldRunsFromItsHeadToItsCapEitherWayAndAtAnyLength)
{
    const struct
    {
        const char *szModifiers, *szNotes;
        float fTop, fBottom;
    } CASES[] = {
        {"", "432-528:0", 160 - 28, 288 + 24},
        {"reverse", "432-528:0", 200 - 24, 328 + 28},
        {"", "432-99999:0", 160 - 28, 480},
        {"reverse,bumpy", "0-99999:0", 0, 480},
    };
    // The head at row 432 is one beat ahead, at y = 160, and the end at row 528 three beats, at
    // 288. Half a note, 28, is added on the head's side and 24 for the cap on the other. Holds
    // that run past the screen are cut at 0 or 480.
    for (const auto& [szModifiers, szNotes, fTop, fBottom] : CASES)
    {
        SCOPED_TRACE(testing::Message() << szModifiers << " " << szNotes);
        const std::optional<RectF> box = Shoot(szModifiers, szNotes);
        ASSERT_TRUE(box);
        EXPECT_NEAR(box->top, fTop, 1.1f);
        EXPECT_NEAR(box->bottom, fBottom, 1.1f);
    }
}

TEST_F(NoteFieldTest, NotesAreColouredByLengthUntilTheSkinChanges)
{
    const auto IsRed = [&](int y) { return display.GetPixel(240, y).r > 180 && display.GetPixel(240, y).b < 140; };
    // The three notes are at beats 9, 9.5 and 10, which at double speed is y = 224, 288 and 352.
    Shoot("2x", "432:0 456:0 480:0");
    EXPECT_TRUE(IsRed(224));
    EXPECT_GT(display.GetPixel(240, 288).b, 180);
    EXPECT_TRUE(IsRed(352));

    // The range starts between the notes at 9.5 and 10, so only the last one changes its look.
    GAMESTATE->SetNoteSkinForBeatRange(PLAYER_1, "prism", 9.75f, 20);
    player.Update(0);
    display.DrawFrame([&] { player.Draw(); });
    EXPECT_TRUE(IsRed(224));
    EXPECT_FALSE(IsRed(352));
}

TEST_F(NoteFieldTest, TheComboStaysReadableWhileNotesPassUnderIt)
{
    // The combo's label and number stand at y = 252, either side of the middle of the field.
    const RectF COMBO_BOX{256, 236, 420, 268};
    // This local Shoot hides the one in the fixture. It returns the pixels of the combo's box in a
    // fixed order, so that the four pictures can be compared index by index.
    const auto Shoot = [&](int iCombo, const std::string& sNotes)
    {
        g_CurStageStats.iCurCombo[PLAYER_1] = iCombo;
        SetModifiers(PLAYER_1, "dark");
        GAMESTATE->UpdateSongPosition(4, song.m_Timing);
        player.Load(PLAYER_1, MakeChart(sNotes));
        player.Update(1);
        display.DrawFrame([&] { player.Draw(); });
        std::vector<CoreSurfaceColor> pixels;
        for (int y = COMBO_BOX.top; y < COMBO_BOX.bottom; ++y)
            for (int x = COMBO_BOX.left; x < COMBO_BOX.right; ++x)
                pixels.push_back(display.GetPixel(x, y));
        return pixels;
    };
    const auto Distance = [](CoreSurfaceColor a, CoreSurfaceColor b)
    { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); };
    const auto Differ = [&](CoreSurfaceColor a, CoreSurfaceColor b) { return Distance(a, b) > 24; };

    // Row 501 is 117 rows ahead, 2.4375 beats or 156 pixels, which puts both notes exactly on y =
    // 252.
    const std::string NOTES_THROUGH_THE_COMBO = "501:1 501:2";
    const std::vector<CoreSurfaceColor> empty = Shoot(0, "");
    const std::vector<CoreSurfaceColor> combo = Shoot(50, "");
    const std::vector<CoreSurfaceColor> notes = Shoot(0, NOTES_THROUGH_THE_COMBO);
    const std::vector<CoreSurfaceColor> both = Shoot(50, NOTES_THROUGH_THE_COMBO);

    // Where the combo's letters and a note meet, the letters are to be seen.
    int iMet = 0, iHidden = 0;
    for (size_t i = 0; i < empty.size(); ++i)
    {
        // A pixel counts only where the combo alone changes the background strongly and the notes
        // alone change it too.
        if (Distance(combo[i], empty[i]) < 300 || !Differ(notes[i], empty[i]))
            continue;
        ++iMet;
        // If the picture with both looks like the one with notes only, the letter is covered
        // there.
        iHidden += !Differ(both[i], notes[i]);
    }
    // Without enough shared pixels the next check would pass without showing anything.
    ASSERT_GT(iMet, 100) << "the notes cross the combo";
    EXPECT_LT(iHidden, iMet / 10) << "of " << iMet << " pixels";
}

TEST(ArrowEffects, DrunkAndTipsyFollowTheClock)
{
    TestStage stage;
    stage.SetModifiers(PLAYER_1, "drunk,tipsy");
    const float t = CoreTimer::GetTimeSinceStart();
    const float x = ArrowEffects::GetXPos(PLAYER_1, 2, 96);
    const float y = ArrowEffects::GetYPos(PLAYER_1, 2, 96, 0);
    // The clock runs on between the readings. Neither formula moves faster than 32 pixels a
    // second, so that times the elapsed time bounds the error.
    const float fTolerance = 0.01f + 32 * (CoreTimer::GetTimeSinceStart() - t);
    EXPECT_NEAR(x, 32 * std::cos(t + 0.4 + 2), fTolerance);
    EXPECT_NEAR(y, 96 + 25.6 * std::cos(1.2 * t + 3.6), fTolerance);
}

TEST(NoteSkins, HaveEveryElementForEveryStyle)
{
    TestStage stage;
    int iLoaded = 0;
    for (const char* szGame : {"dance", "lights"})
    {
        const Game* pGame = GAMESTATE->m_pCurGame = GameManager::StringToGameType(szGame);
        NOTESKIN->RefreshNoteSkinData(pGame);
        for (const Style* pStyle : GameManager::GetStylesForGame(pGame, true))
        {
            GAMESTATE->m_pCurStyle = pStyle;
            for (const CStdStr& sSkin : NOTESKIN->GetNoteSkinNames(pGame, false))
            {
                GAMESTATE->m_PlayerOptions[PLAYER_1].m_sNoteSkin = sSkin;
                PlayerWithNoteField player;
                // The chart is empty, since loading alone makes the field look up the skin's
                // elements; what it lacks would show as a warning.
                player.Load(PLAYER_1, NoteData(pStyle->m_iColsPerPlayer));
                ++iLoaded;
            }
        }
    }
    // Keeps the test from passing when no skin or style was found.
    EXPECT_GE(iLoaded, 7);
    EXPECT_EQ(stage.root.GetWarnings(), "");
    EXPECT_THAT(stage.root.GetLog(), testing::Not(testing::HasSubstr("Multiple files")));
}
} // namespace
