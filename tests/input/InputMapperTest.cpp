/*
 * Checks the table that binds device buttons to game buttons. Bindings are set, saved to
 * Data/Keymaps.ini and read back, so that dropped entries and filled-in defaults show both in the
 * table and in the file. The last test sends presses through the input filter and asks the mapper
 * for the held state in style and menu terms.
 */
#include "InputFixture.h"
#include "rules/GameManager.h"

using namespace testing;

class InputMapperTest : public InputFixture
{
protected:
    static GameInput MappingOf(const DeviceInput& DeviceI)
    {
        GameInput GameI;
        INPUTMAPPER->DeviceToGame(DeviceI, GameI);
        return GameI;
    }

    static constexpr GameInput P1_LEFT{GAME_CONTROLLER_1, DANCE_BUTTON_LEFT};
    static constexpr GameInput P2_UP{GAME_CONTROLLER_2, DANCE_BUTTON_UP};
};

TEST_F(InputMapperTest, AButtonIsBoundInOnePlaceAndDefaultsDoNotTakeItBack)
{
    // The second call takes the slot from 'a', and takes KEY_LEFT away from P1_LEFT, its default
    // place. That place must stay empty after the reload, or one key would serve two buttons.
    INPUTMAPPER->SetInputMap(OnKeyboard('a'), P2_UP, 0);
    INPUTMAPPER->SetInputMap(OnKeyboard(KEY_LEFT), P2_UP, 0);
    INPUTMAPPER->SaveMappingsToDisk();
    INPUTMAPPER->ReadMappingsFromDisk();

    DeviceInput DeviceI;
    EXPECT_FALSE(INPUTMAPPER->GameToDevice(P1_LEFT, DEFAULT_KEY_SLOT, DeviceI));
    EXPECT_FALSE(INPUTMAPPER->IsMapped(OnKeyboard('a')));
    EXPECT_EQ(MappingOf(OnKeyboard(KEY_LEFT)), P2_UP);

    INPUTMAPPER->ClearFromInputMap(P2_UP, 0);
    INPUTMAPPER->AddDefaultMappingsForCurrentGame();
    EXPECT_EQ(MappingOf(OnKeyboard(KEY_LEFT)), P1_LEFT);
}

TEST_F(InputMapperTest, JunkInTheFileDoesNoHarmAndOtherSectionsSurvive)
{
    // The letters checked below, 97 to 99, 120 and 121, each sit where no binding is taken from:
    // controller 2, button 20, a name that is no pair, the third slot, which gets its default
    // instead, and a fourth slot.
    root.WriteFile("Data/Keymaps.ini", "[dance]\n0-0=0-9999,10-0,0-120\n0-1=7-11,1-55\n0-2=x,99999999999-1,,0-121\n"
                                       "2-0=0-97\n0-20=0-98\nnonsense=0-99\n1-2=0-100\n[other]\n0-0=0-5,,\n");
    INPUTMAPPER->ReadMappingsFromDisk();
    INPUTMAPPER->SaveMappingsToDisk();

    for (char key : {'a', 'b', 'c', 'x', 'y'})
        EXPECT_FALSE(INPUTMAPPER->IsMapped(OnKeyboard(key))) << key;
    const std::string sSaved = root.ReadFile("Data/Keymaps.ini");
    for (const char* szLine : {"0-0=,,0-166", "0-1=,1-55,0-167", "0-2=,,0-164", "1-2=0-100,,", "1-19=,,", "0-0=0-5,,"})
        EXPECT_THAT(sSaved, HasSubstr(szLine));
}

TEST_F(InputMapperTest, ANegativeDefaultKeyMeansNone)
{
    GAMESTATE->m_pCurGame = GameManager::StringToGameType("lights");
    INPUTMAPPER->ReadMappingsFromDisk();

    DeviceInput DeviceI;
    EXPECT_FALSE(INPUTMAPPER->GameToDevice({GAME_CONTROLLER_2, 0}, DEFAULT_KEY_SLOT, DeviceI));
    EXPECT_EQ(MappingOf(OnKeyboard('q')), GameInput(GAME_CONTROLLER_1, 0));
    EXPECT_FALSE(INPUTMAPPER->IsMapped(OnKeyboard(KEY_LEFT)));
}

TEST_F(InputMapperTest, AHeldKeyShowsInEveryView)
{
    // Starts out filled in, so that the check fails if GameToStyle leaves it untouched while there
    // is no style.
    StyleInput StyleI{PLAYER_1, 0};
    INPUTMAPPER->GameToStyle(P1_LEFT, StyleI);
    EXPECT_FALSE(StyleI.IsValid());

    TestGame::Start();
    INPUTMAPPER->SetInputMap(OnKeyboard('a'), P1_LEFT, 1);
    INPUTFILTER->ButtonPressed(OnKeyboard('a'), true);
    RunFrame(0.5f);
    RunFrame(0.5f);
    INPUTFILTER->ButtonPressed(OnKeyboard(KEY_LEFT), true);
    RunFrame(0.5f);

    const MenuInput menuLeft{PLAYER_1, MENU_BUTTON_LEFT};
    INPUTMAPPER->GameToStyle(P1_LEFT, StyleI);
    EXPECT_TRUE(INPUTMAPPER->IsButtonDown(StyleI));
    EXPECT_TRUE(INPUTMAPPER->IsButtonDown(menuLeft));
    EXPECT_FALSE(INPUTMAPPER->IsButtonDown(MenuInput{PLAYER_2, MENU_BUTTON_LEFT}));
    // 'a' was down for three frames and the arrow for one: the longest hold counts, not the sum of
    // 2.0.
    EXPECT_EQ(INPUTMAPPER->GetSecsHeld(menuLeft), 1.5f);
    INPUTMAPPER->ResetKeyRepeat(menuLeft);
    EXPECT_EQ(INPUTMAPPER->GetSecsHeld(StyleI), 0);
}
