/*
 * Packs the lamps into the low 24 bits of a word and sends these as three bytes, one to each port.
 * The constructor loads the library and looks up its functions, and Set does nothing unless the
 * one for writing was found.
 */
#include "arch/Lights/LightsDriver_Win32Parallel.h"

#include "arch/Host/MessageBox.h"
#include "core/StringUtil.h"

#include <climits>

#include <dlfcn.h>

namespace
{
constexpr short PORT_ADDRESSES[] = {0x378, 0x278, 0x3BC};
constexpr int NUM_LAMPS = std::size(PORT_ADDRESSES) * CHAR_BIT;

// The wiring leaves room for four controllers.
constexpr int LAMPS_PER_GAME_BUTTON = 4;
// Rounds down, so that every lamp fits: 8 cabinet lights, for example, would leave (24 - 8) / 4 =
// 4 buttons.
constexpr int NUM_WIRED_BUTTONS = (NUM_LAMPS - NUM_CABINET_LIGHTS) / LAMPS_PER_GAME_BUTTON;

// The cabinet has the lowest bits, then each button has four neighbouring bits, one per
// controller. Button 1 of controller 1 is at NUM_CABINET_LIGHTS + 5.
uint32_t PackLamps(const LightsState& state)
{
    uint32_t iBits = 0;
    for (CabinetLight light : EnumRange(NUM_CABINET_LIGHTS))
        iBits |= state.cabinet[light] << light;
    for (int iController = 0; iController < NUM_GAME_CONTROLLERS; ++iController)
    {
        for (GameButton button = 0; button < NUM_WIRED_BUTTONS; ++button)
            iBits |= state.gameButtons[iController][button]
                     << (NUM_CABINET_LIGHTS + button * LAMPS_PER_GAME_BUTTON + iController);
    }
    return iBits;
}
} // namespace

LightsDriver_Win32Parallel::LightsDriver_Win32Parallel(const char* szLibrary)
    : m_pLibrary(dlopen(szLibrary, RTLD_NOW), dlclose)
{
    if (!m_pLibrary)
    {
        MessageBox{MessageBox::Icon::Error, "ERROR", FormatString("Could not LoadLibrary( %s ).", szLibrary), {"OK"}}
            .Show();
        return;
    }
    m_PortOut = reinterpret_cast<decltype(m_PortOut)>(dlsym(m_pLibrary.get(), "PortOut"));
    m_IsDriverInstalled = reinterpret_cast<decltype(m_IsDriverInstalled)>(dlsym(m_pLibrary.get(), "IsDriverInstalled"));
}

void LightsDriver_Win32Parallel::Set(const LightsState& state)
{
    if (!m_PortOut)
        return;

    uint32_t iBits = PackLamps(state);
    for (short iAddress : PORT_ADDRESSES)
    {
        // The cast keeps the lowest byte and the shift brings down the next: 0x030201 goes out as
        // 01, 02, 03.
        m_PortOut(iAddress, static_cast<char>(iBits));
        iBits >>= CHAR_BIT;
    }
}
