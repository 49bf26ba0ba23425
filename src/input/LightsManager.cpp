/*
 * Works out the state of all cabinet and game button lamps anew each frame and passes it to the
 * driver in one call. Blinks are kept as seconds left: the Blink functions set them and Update
 * counts them down before it picks the lamps. The mode then decides whether a lamp follows the
 * clock, the song's beat, the joined sides, held buttons or those blinks.
 */
#include "input/LightsManager.h"

#include "arch/Lights/LightsDriver.h"
#include "core/PrefsManager.h"
#include "input/InputMapper.h"
#include "rules/EnumNames.h"
#include "rules/Game.h"
#include "rules/GameState.h"

#include <algorithm>
#include <span>

LightsManager* LIGHTSMAN = nullptr;

namespace
{
constexpr float BLINK_SECONDS = 0.1f;
constexpr int INVITATION_STEPS_PER_BEAT = 4;

constexpr std::array MARQUEE_CHASE = {LIGHT_MARQUEE_UP_LEFT, LIGHT_MARQUEE_LR_RIGHT, LIGHT_MARQUEE_UP_RIGHT,
                                      LIGHT_MARQUEE_LR_LEFT};
constexpr int CHASE_LENGTH = MARQUEE_CHASE.size();

CabinetLight GetChaseLight(int iStep)
{
    // The remainder of a negative number is negative in C++, so the length is added before a
    // second remainder: step -1 gives -1, then 3, the last lamp, where a plain % would index
    // before the array.
    return MARQUEE_CHASE[(iStep % CHASE_LENGTH + CHASE_LENGTH) % CHASE_LENGTH];
}

// Each left lamp is followed by its right one.
CabinetLight OnSideOf(PlayerNumber pn, CabinetLight leftLight)
{
    return EnumAdd(leftLight, pn);
}

void CountDown(std::span<float> afSeconds, float fDeltaTime)
{
    // Stops at zero, which the lighting code reads as no blink.
    for (float& fSeconds : afSeconds)
        fSeconds = std::max(fSeconds - fDeltaTime, 0.0f);
}
} // namespace

const CStdStr& CabinetLightToString(CabinetLight light)
{
    // The names must stand in the order of the enum, as they are looked up by value.
    static const EnumNames<CabinetLight, NUM_CABINET_LIGHTS> CabinetLightNames(
        "MarqueeUpLeft", "MarqueeUpRight", "MarqueeLrLeft", "MarqueeLrRight", "ButtonsLeft", "ButtonsRight", "BassLeft",
        "BassRight");
    return CabinetLightNames.ToString(light);
}

const CStdStr& LightsModeToString(LightsMode mode)
{
    static const EnumNames<LightsMode, NUM_LIGHTS_MODES> LightsModeNames("Attract", "Joining", "Menu", "Demonstration",
                                                                         "Gameplay", "Stage", "Cleared", "Test");
    return LightsModeNames.ToString(mode);
}

LightsManager::LightsManager(const CStdStr& sDriverName) : m_pDriver(MakeLightsDriver(sDriverName)) {}

// Defined here because the header only declares LightsDriver, and unique_ptr needs the complete
// type to delete it.
LightsManager::~LightsManager() = default;

void LightsManager::BlinkCabinetLight(CabinetLight light)
{
    // A new blink starts the time afresh; it isn't added to what is left.
    m_BlinkSecondsLeft.cabinet.at(light) = BLINK_SECONDS;
}

void LightsManager::BlinkGameButton(GameInput GameI)
{
    m_BlinkSecondsLeft.gameButtons.at(GameI.controller).at(GameI.button) = BLINK_SECONDS;
}

void LightsManager::Update(float fDeltaTime)
{
    CountDown(m_BlinkSecondsLeft.cabinet, fDeltaTime);
    for (auto& afSeconds : m_BlinkSecondsLeft.gameButtons)
        CountDown(afSeconds, fDeltaTime);

    const int iSeconds = static_cast<int>(CoreTimer::GetTimeSinceStart());
    LightCabinet(iSeconds);
    // Must follow LightCabinet, which clears and refills all cabinet lamps and would wipe out the
    // flashing.
    InviteToJoin();
    for (GameController controller : EnumRange(NUM_GAME_CONTROLLERS))
    {
        for (GameButton button : EnumRange(NUM_GAME_BUTTONS))
            m_State.gameButtons[controller][button] = IsGameButtonLit({controller, button}, iSeconds);
    }
    m_pDriver->Set(m_State);
}

void LightsManager::LightCabinet(int iSeconds)
{
    auto& lit = m_State.cabinet;
    lit.fill(false);
    const int iBeat = static_cast<int>(GAMESTATE->m_fSongBeat);

    switch (m_Mode)
    {
    case LIGHTSMODE_ATTRACT:
        lit[GetChaseLight(iSeconds)] = true;
        // The bass lamps light one second in four, together with the first lamp of the chase.
        lit[LIGHT_BASS_LEFT] = lit[LIGHT_BASS_RIGHT] = iSeconds % CHASE_LENGTH == 0;
        break;

    case LIGHTSMODE_JOINING:
        for (PlayerNumber pn : ALL_PLAYERS)
        {
            for (auto light : {LIGHT_MARQUEE_UP_LEFT, LIGHT_MARQUEE_LR_LEFT, LIGHT_BUTTONS_LEFT, LIGHT_BASS_LEFT})
                lit[OnSideOf(pn, light)] = GAMESTATE->m_bSideJoined[pn];
        }
        break;

    case LIGHTSMODE_MENU:
        lit[GetChaseLight(iBeat)] = true;
        // The button lamps of a joined side are lit on even beats and dark on odd ones.
        for (PlayerNumber pn : ALL_PLAYERS)
            lit[OnSideOf(pn, LIGHT_BUTTONS_LEFT)] = GAMESTATE->m_bSideJoined[pn] && iBeat % 2 == 0;
        break;

    case LIGHTSMODE_DEMONSTRATION:
    case LIGHTSMODE_GAMEPLAY:
        for (CabinetLight light : EnumRange(NUM_CABINET_LIGHTS))
            lit[light] = m_BlinkSecondsLeft.cabinet[light] > 0;
        break;

    case LIGHTSMODE_STAGE:
    case LIGHTSMODE_CLEARED: lit.fill(true); break;

    case LIGHTSMODE_TEST: lit[iSeconds % NUM_CABINET_LIGHTS] = true; break;

    default: ASSERT(0);
    }
}

// The buttons of a side that could join flash, whatever the mode.
void LightsManager::InviteToJoin()
{
    if (!GAMESTATE->PlayersCanJoin() || !GAMESTATE->EnoughCreditsToJoin())
        return;

    // Changes every quarter of a beat: at beat 2.0 the product is 8 and the lamps are lit, at 2.25
    // it is 9 and they are dark. That makes two flashes a beat.
    const bool bLit = static_cast<int>(GAMESTATE->m_fSongBeat * INVITATION_STEPS_PER_BEAT) % 2 == 0;
    for (PlayerNumber pn : ALL_PLAYERS)
    {
        if (!GAMESTATE->m_bSideJoined[pn])
            m_State.cabinet[OnSideOf(pn, LIGHT_BUTTONS_LEFT)] = bLit;
    }
}

bool LightsManager::IsGameButtonLit(GameInput GameI, int iSeconds) const
{
    const bool bJoined = GAMESTATE->m_bSideJoined[GameI.controller];
    switch (m_Mode)
    {
    case LIGHTSMODE_JOINING:
    case LIGHTSMODE_STAGE:
    case LIGHTSMODE_CLEARED: return bJoined;

    case LIGHTSMODE_GAMEPLAY:
        // With the preference on, blinks alone decide, even for a side that hasn't joined. With it
        // off, the lamps show held buttons, as in the menus.
        if (PREFSMAN->m_bBlinkGameplayButtonLightsOnNote)
            return m_BlinkSecondsLeft.gameButtons[GameI.controller][GameI.button] > 0;
        [[fallthrough]];
    case LIGHTSMODE_MENU: return bJoined && INPUTMAPPER->IsButtonDown(GameI);

    // Lights one button a second, from 0 up to the one before Start: if Start were button 5,
    // second 7 would light button 2.
    case LIGHTSMODE_TEST: return GameI.button == iSeconds % GAMESTATE->GetCurrentGame()->GetStartButton();

    // In the attract and demonstration modes the game buttons stay dark.
    default: return false;
    }
}
