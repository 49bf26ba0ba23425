#pragma once

#include "screen/Screen.h"

// Ends the program once the last sounds have died away, or after three seconds.
class ScreenExit : public Screen
{
public:
    explicit ScreenExit(const CStdStr& sName);

    void Update(float fDeltaTime) override;

private:
    bool m_bExited = false;
    CoreTimer m_ShutdownTimer;
};
