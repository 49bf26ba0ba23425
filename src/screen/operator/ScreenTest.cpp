/*
 * Runs one developers' page at a time inside a host screen. Input replaces the hosted page, leaves
 * for the title menu or passes the event on to the page. The constructor fills m_pHosted through
 * SetScreen, so the other methods use it without a check.
 */
#include "screen/operator/ScreenTest.h"

#include "core/StringUtil.h"
#include "screen/GameSoundManager.h"
#include "screen/ScreenManager.h"
#include "screen/operator/ScreenTestFonts.h"
#include "screen/operator/ScreenTestSound.h"
#include "theme/ThemeManager.h"

REGISTER_SCREEN(ScreenSandbox);
REGISTER_SCREEN(ScreenTest);

ScreenTest::ScreenTest(const CStdStr& sName) : Screen(sName)
{
    SOUND->StopMusic();
    SetScreen(0);
}

void ScreenTest::SetScreen(int iNumber)
{
    // Destroys the old page before the next is built; a plain assignment would have both alive for
    // a while.
    m_pHosted.reset();
    if (iNumber == 1)
        m_pHosted = std::make_unique<ScreenTestSound>("ScreenTestSound");
    else if (iNumber == 2)
        m_pHosted = std::make_unique<ScreenTestFonts>("ScreenTestFonts");
    else
        m_pHosted = std::make_unique<ScreenSandbox>("ScreenSandbox");
    m_pHosted->AddTips(SplitString(THEME->GetMetric(m_sName, "HelpText"), "\n"));
}

void ScreenTest::Update(float fDeltaTime)
{
    m_pHosted->Update(fDeltaTime);
    Screen::Update(fDeltaTime);
}

void ScreenTest::Input(const ScreenInput& input)
{
    const DeviceButton key = input.DeviceI.button;
    // F12 has no page of its own and ends in the sandbox, as F9 does.
    const bool bSwitch = input.DeviceI.device == DEVICE_KEYBOARD && key >= KEY_F9 && key <= KEY_F12;
    if (!bSwitch && !input.IsKey(KEY_ESC))
        m_pHosted->Input(input);
    else if (input.IsFirstPress())
        bSwitch ? SetScreen(key - KEY_F9) : SCREENMAN->SetNewScreen("ScreenTitleMenu");
}
