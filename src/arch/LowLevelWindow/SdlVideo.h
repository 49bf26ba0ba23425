#pragma once

#include "core/CStdStr.h"

// Starting SDL's video so that a window can be seen. A desktop that is too busy to answer turns the game away now
// and then; SDL then falls back to a driver that draws where nobody can see. So each driver that could show a window
// here is asked again, by name, for a few seconds, and every try is logged. Once a display has let all those seconds
// pass without an answer, later starts ask it once more only.
enum class HiddenVideo
{
    Refused, // the game's own window: one that nobody sees would seem to hang
    Accepted // the splash: when nothing else starts, out of sight will do
};

// "" once SDL's video runs, else SDL's reason. A driver that SDL_VIDEODRIVER names is kept whatever it draws on. The X
// server that let the game in first must still be there: its going is told to the display-loss handler.
CStdStr StartSdlVideo(HiddenVideo hidden);

// True when that server has gone, which the display-loss handler has then been told of. A window that doesn't open may
// have had its answers cut off: that is no fault of the video card.
bool IsWatchedDisplayGone();

// Where the game looked for a display, and why each video driver that it tried said no: the lines that an error
// gives when the game can open no window.
CStdStr DescribeVideoDrivers();
