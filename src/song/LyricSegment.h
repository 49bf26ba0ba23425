#pragma once

#include "core/CStdStr.h"
#include "core/CoreColor.h"

// A line of lyrics, which may hold line feeds, and the second of the music at which it appears.
struct LyricSegment
{
    float m_fStartTime = 0;
    CStdStr m_sLyric;
    CoreColor m_Color;
};
