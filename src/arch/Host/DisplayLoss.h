#pragma once

#include "core/CStdStr.h"

using Display = struct _XDisplay;

// A connection to the X server that breaks, because the server went away or dropped the game, can't be used again,
// and Xlib's own answer is to end the process on the spot, in the middle of whatever the other threads do. From
// SetDisplayLossHandler on, a break of any of the game's connections, on any thread, goes to the handler with a line
// that names the display and what happened; so does a fault while a connection to the display has broken, which is a
// library that met the break without Xlib. When Xlib met the break, or a fault did, the handler must not return.
// Set it once the crash handler is in place, which then gets every other fault.
using DisplayLossHandler = void (*)(const CStdStr& sWhat, bool bMayReturn);
void SetDisplayLossHandler(DisplayLossHandler pHandler);

// For a process forked from the game to show it something, such as a box: a break of its own connection ends it at
// once, quietly and without the saves, which are the game's to make; the game finds the loss itself. May be called
// between the fork and an exec, as it only sets a flag.
void LeaveQuietlyOnDisplayLoss();

// For a reader that can see a break before Xlib does, without reading: true when the connection has broken, which
// the handler has been told of. Such a connection is never to be used again, not even to close it.
bool ReportIfConnectionBroken(Display* pDisplay);
