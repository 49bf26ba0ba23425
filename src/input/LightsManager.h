#pragma once

#include "input/LightsState.h"

#include <memory>

class LightsDriver;

enum LightsMode : int
{
    LIGHTSMODE_ATTRACT,
    LIGHTSMODE_JOINING,
    LIGHTSMODE_MENU,
    LIGHTSMODE_DEMONSTRATION,
    LIGHTSMODE_GAMEPLAY,
    LIGHTSMODE_STAGE,
    LIGHTSMODE_CLEARED,
    LIGHTSMODE_TEST,
    NUM_LIGHTS_MODES,
    LIGHTSMODE_INVALID
};

const CStdStr& CabinetLightToString(CabinetLight light);
const CStdStr& LightsModeToString(LightsMode mode);

// Decides once a frame which lamps are lit, from the mode that the screens set, the beat, the joined sides, the held
// buttons and gameplay's blinks, and tells the lights driver.
class LightsManager
{
public:
    explicit LightsManager(const CStdStr& sDriverName);
    ~LightsManager();

    void SetLightsMode(LightsMode mode) { m_Mode = mode; }
    LightsMode GetLightsMode() const { return m_Mode; }

    // Both light a lamp for a moment, in the modes that follow the notes.
    void BlinkCabinetLight(CabinetLight light);
    void BlinkGameButton(GameInput GameI);

    void Update(float fDeltaTime);
    const LightsState& GetLightsState() const { return m_State; }

private:
    void LightCabinet(int iSeconds);
    void InviteToJoin();
    bool IsGameButtonLit(GameInput GameI, int iSeconds) const;

    PerLight<float> m_BlinkSecondsLeft;
    std::unique_ptr<LightsDriver> m_pDriver;
    LightsMode m_Mode = LIGHTSMODE_JOINING;
    LightsState m_State;
};

extern LightsManager* LIGHTSMAN;
