#pragma once

#include "actor/BitmapText.h"
#include "screen/operator/ScreenOperatorPage.h"

// Has the lights manager light each lamp in turn, and names the ones that should be lit.
class ScreenTestLights : public ScreenOperatorPage
{
public:
    explicit ScreenTestLights(const CStdStr& sName);
    ~ScreenTestLights() override;

    void Update(float fDeltaTime) override;

private:
    BitmapText m_textLights;
};
