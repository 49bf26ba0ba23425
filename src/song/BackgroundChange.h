#pragma once

#include "core/CStdStr.h"

// From this beat on, the background (or foreground) shows this animation, movie or picture.
struct BackgroundChange
{
    float m_fStartBeat = -1;
    CStdStr m_sBGName; // a file or folder of the song, or the name of a background animation
    float m_fRate = 1;
    bool m_bFadeLast = false;
    bool m_bRewindMovie = false;
    bool m_bLoop = true;

    bool operator==(const BackgroundChange&) const = default;
};
