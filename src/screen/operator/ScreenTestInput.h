#pragma once

#include "actor/BitmapText.h"
#include "screen/operator/ScreenOperatorPage.h"

// Lists the buttons that are held, and what each is mapped to.
class ScreenTestInput : public ScreenOperatorPage
{
public:
    explicit ScreenTestInput(const CStdStr& sName);
    ~ScreenTestInput() override;

    void Update(float fDeltaTime) override;

private:
    BitmapText m_textInput;
};
