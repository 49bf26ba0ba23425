/*
 * Polls the state of every button of every device on each update and rebuilds the text from those
 * that are down, instead of following press and release events. Describe turns one button into its
 * line, with the game button it is mapped to if there is one.
 */
#include "screen/operator/ScreenTestInput.h"

#include "core/CoreLog.h"
#include "core/StringUtil.h"
#include "input/InputFilter.h"
#include "input/InputMapper.h"
#include "rules/Game.h"
#include "rules/GameState.h"

REGISTER_SCREEN(ScreenTestInput);

namespace
{
constexpr float MAX_TEXT_WIDTH = 730;

CStdStr Describe(const DeviceInput& DeviceI)
{
    GameInput GameI;
    // GameI is read only after this call has reported a mapping. Controllers count from 0, so
    // controller 0 is shown as "Controller 1".
    if (!INPUTMAPPER->DeviceToGame(DeviceI, GameI))
        return DeviceI.toString() + "  (not mapped)";

    const Game& game = *GAMESTATE->GetCurrentGame();
    return DeviceI.toString() + FormatString("  (Controller %d %s)  %s", GameI.controller + 1,
                                             game.m_szButtonNames[GameI.button].c_str(),
                                             game.m_szButtonMenuHints[GameI.button].c_str());
}
} // namespace

ScreenTestInput::ScreenTestInput(const CStdStr& sName) : ScreenOperatorPage(sName)
{
    LOG->Trace("ScreenTestInput::ScreenTestInput()");
    AddText(m_textInput, "Common normal", 320, 240, 0.8f);
    m_textInput.SetMaxWidth(MAX_TEXT_WIDTH);
}

ScreenTestInput::~ScreenTestInput()
{
    LOG->Trace("ScreenTestInput::~ScreenTestInput()");
}

void ScreenTestInput::Update(float fDeltaTime)
{
    Screen::Update(fDeltaTime);

    std::vector<CStdStr> asLines;
    for (int iDevice = 0; iDevice < NUM_INPUT_DEVICES; ++iDevice)
    {
        // Walks the buttons from 0 up and relies on IsValid turning false after the device's last
        // one.
        for (DeviceInput DeviceI(static_cast<InputDevice>(iDevice), 0); DeviceI.IsValid(); ++DeviceI.button)
        {
            if (INPUTFILTER->IsBeingPressed(DeviceI))
                asLines.push_back(Describe(DeviceI));
        }
    }
    m_textInput.SetText(JoinStrings("\n ", asLines));
}
