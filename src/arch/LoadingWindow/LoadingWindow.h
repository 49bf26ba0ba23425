#pragma once

#include "core/CStdStr.h"

#include <memory>

// What the user sees while the managers load, before the game's own window opens.
class LoadingWindow
{
public:
    virtual ~LoadingWindow() = default;

    // Call now and then during long work, so that the window stays alive. The start stops here when the game has been
    // told to end.
    virtual void Paint() = 0;

    virtual void SetText(const CStdStr& /*sText*/) {}
};

class LoadingWindow_Null : public LoadingWindow
{
public:
    void Paint() override;
};

// Null when no driver can open a window.
std::unique_ptr<LoadingWindow> MakeLoadingWindow();
