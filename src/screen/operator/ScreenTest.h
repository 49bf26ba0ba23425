#pragma once

#include "actor/AutoActor.h"
#include "screen/Screen.h"

// The title bar that every page has: the theme's graphic "<screen> header", where menu pages have theirs. Nothing
// when the theme has none.
void AddTestPageHeader(Screen& screen, AutoActor& header);

// An empty screen for developers to try things in.
class ScreenSandbox : public Screen
{
public:
    explicit ScreenSandbox(const CStdStr& sName) : Screen(sName) { AddTestPageHeader(*this, m_Header); }

private:
    AutoActor m_Header;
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
