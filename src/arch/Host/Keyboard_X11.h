#pragma once

#include "arch/Host/Keyboard.h"

// Listens to an X window's keys on a connection of its own, so that they can be read while the main thread is busy.
// Null if the window is 0, or the server can't be reached or lacks the keyboard extension.
std::unique_ptr<Keyboard> OpenX11Keyboard(unsigned long iWindow);
