#pragma once

#include "screen/ScreenWithMenuElements.h"

// Lets the operator move the picture on the monitor and, with Shift or a second stick, scale it.
class ScreenCenterImage : public ScreenWithMenuElements
{
public:
    explicit ScreenCenterImage(const CStdStr& sName);
    ~ScreenCenterImage() override;

    void Update(float fDeltaTime) override;
    void Input(const ScreenInput& input) override;
    void HandleScreenMessage(ScreenMessage message) override;

private:
    static constexpr int NUM_AXES = 4; // translate x and y, scale x and y

    bool HandleCommandKey(const ScreenInput& input);
    void Move(int iAxis, float fAmount);

    std::array<float, NUM_AXES> m_fScrollSpeed{};
    std::array<float, 2> m_fTranslateRemainder{}; // what a frame moved beyond the whole units that can be stored
};
