#pragma once

#include "core/CStdStr.h"

// A video mode, as asked for or as in effect.
struct VideoModeParams
{
    bool windowed = true;
    int width = 640;
    int height = 480;
    int bpp = 16; // 16 or 32
    int rate = 0; // in Hz; 0 is the display's default
    bool vsync = false;
    bool bSmoothLines = false;
    bool bTrilinearFiltering = false;
    bool bAnisotropicFiltering = false;
    bool interlaced = false;
    bool PAL = false;
    CStdStr sWindowTitle{};
    CStdStr sIconFile{};
};
