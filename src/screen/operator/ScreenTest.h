#pragma once

#include "screen/Screen.h"

// An empty screen for developers to try things in.
class ScreenSandbox : public Screen
{
public:
    using Screen::Screen;
};

// Hosts the developers' screens: F9 is the sandbox, F10 the sound test and F11 the font test. Escape leaves.
class ScreenTest : public Screen
{
public:
    explicit ScreenTest(const CStdStr& sName);

    void Update(float fDeltaTime) override;
    void DrawPrimitives() override { m_pHosted->Draw(); }
    void Input(const ScreenInput& input) override;
    void HandleScreenMessage(ScreenMessage message) override { m_pHosted->HandleScreenMessage(message); }

private:
    void SetScreen(int iNumber);

    std::unique_ptr<Screen> m_pHosted;
};
