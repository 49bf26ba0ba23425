#pragma once

#include "screen/operator/ScreenTestPage.h"

#include <memory>

// An empty page for developers to try things in.
class ScreenSandbox : public ScreenTestPage
{
public:
    using ScreenTestPage::ScreenTestPage;
};

// Hosts the developers' pages: F9 is the sandbox, F10 the sound test and F11 the font test. Escape leaves. The page's
// help line names these keys too.
class ScreenTest : public Screen
{
public:
    explicit ScreenTest(const CStdStr& sName);

    void Update(float fDeltaTime) override;
    void DrawPrimitives() override { m_pHosted->Draw(); }
    void Input(const ScreenInput& input) override;
    void HandleScreenMessage(ScreenMessage message) override { m_pHosted->HandleScreenMessage(message); }

    const ScreenTestPage& GetHostedPage() const { return *m_pHosted; }

private:
    void SetScreen(int iNumber);

    std::unique_ptr<ScreenTestPage> m_pHosted;
};
