/*
 * Checks which lamps are lit for a given mode, beat, blink or held button, and what a driver then
 * writes out. Each lights test sets up the game state, calls UpdateLights and compares the lamps
 * as text, one digit per lamp. The driver test skips the manager and hands over a state of its
 * own.
 */
#include "InputFixture.h"
#include "arch/Lights/LightsDriver_Win32Parallel.h"
#include "input/LightsManager.h"

using namespace testing;

namespace
{
std::string Show(std::span<const bool> lamps)
{
    std::string sText;
    for (bool bLit : lamps)
        sText += bLit ? '1' : '0';
    return sText;
}

// The cabinet, then the arrows of each pad.
std::string UpdateLights(float fDeltaTime = 0)
{
    LIGHTSMAN->Update(fDeltaTime);
    const LightsState& state = LIGHTSMAN->GetLightsState();
    // A pad has more lamps than its arrows, so the text is cut to four. A lit right arrow reads
    // 0100 and a lit up arrow 0010.
    return Show(state.cabinet) + " " + Show(state.gameButtons[0]).substr(0, 4) + " " +
           Show(state.gameButtons[1]).substr(0, 4);
}
} // namespace

using LightsTest = InputFixture;

TEST_F(LightsTest, EachModeLightsItsLamps)
{
    EXPECT_EQ(LIGHTSMAN->GetLightsMode(), LIGHTSMODE_ATTRACT);
    TestGame::Start();
    // No input frame is run after this, so the 0010 expected below comes from the held state, not
    // from an event taken by the fixture.
    INPUTFILTER->ButtonPressed(OnKeyboard(KEY_UP), true);

    // Beats below zero must pick a lamp too: -0.5 lights the same cabinet lamps as 0.3 does in the
    // next test.
    const std::tuple<LightsMode, float, const char*> cases[] = {
        {LIGHTSMODE_JOINING, 0, "10101010 1111 0000"},       {LIGHTSMODE_MENU, -0.5f, "10001000 0010 0000"},
        {LIGHTSMODE_MENU, -1.2f, "00100000 0010 0000"},      {LIGHTSMODE_MENU, 5, "00010000 0010 0000"},
        {LIGHTSMODE_STAGE, 0, "11111111 1111 0000"},         {LIGHTSMODE_GAMEPLAY, 0, "00000000 0010 0000"},
        {LIGHTSMODE_DEMONSTRATION, 0, "00000000 0000 0000"},
    };
    for (const auto& [mode, fBeat, szLamps] : cases)
    {
        LIGHTSMAN->SetLightsMode(mode);
        GAMESTATE->m_fSongBeat = fBeat;
        EXPECT_EQ(UpdateLights(), szLamps) << LightsModeToString(mode) << " at beat " << fBeat;
    }
}

TEST_F(LightsTest, AFreeSideFlashesOnQuarterBeats)
{
    GAMESTATE->JoinPlayer(PLAYER_1);
    LIGHTSMAN->SetLightsMode(LIGHTSMODE_MENU);
    // The sixth lamp is lit in the first quarter of the beat and dark in the second, while the
    // first and fifth stay lit through both.
    GAMESTATE->m_fSongBeat = 0.1f;
    EXPECT_EQ(UpdateLights(), "10001100 0000 0000");
    GAMESTATE->m_fSongBeat = 0.3f;
    EXPECT_EQ(UpdateLights(), "10001000 0000 0000");
}

TEST_F(LightsTest, ABlinkLastsATenthOfASecond)
{
    TestGame::Start();
    PREFSMAN->m_bBlinkGameplayButtonLightsOnNote = true;
    LIGHTSMAN->SetLightsMode(LIGHTSMODE_GAMEPLAY);
    LIGHTSMAN->BlinkCabinetLight(LIGHT_BASS_LEFT);
    LIGHTSMAN->BlinkGameButton({GAME_CONTROLLER_2, DANCE_BUTTON_RIGHT});
    // The two steps add up to 0.11 s, just past the tenth.
    EXPECT_EQ(UpdateLights(0.09f), "00000010 0000 0100");
    EXPECT_EQ(UpdateLights(0.02f), "00000000 0000 0000");
}

TEST_F(LightsTest, TheParallelDriverWritesThreePortsThroughItsLibrary)
{
    root.WriteFile("ports.c", R"(#include <stdio.h>
        void PortOut(short address, unsigned char byte) { printf("%x=%02x ", address, byte); })");
    ASSERT_EQ(root.Run("cc -shared -fPIC ports.c -o ports.so").iStatus, 0);
    LightsState state;
    state.cabinet[LIGHT_BASS_RIGHT] = state.gameButtons[1][0] = state.gameButtons[0][3] = state.gameButtons[0][4] =
        true;

    // Capturing starts before the driver is made, so a stray write as it loads or goes away would
    // show as well.
    internal::CaptureStdout();
    LightsDriver_Win32Parallel(root.GetPath("ports.so").c_str()).Set(state);
    EXPECT_EQ(internal::GetCapturedStdout(), "378=80 278=02 3bc=10 ");
}
