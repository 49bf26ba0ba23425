#pragma once

#include "core/CStdStr.h"

#include <cstdint>

struct SDL_Window;
union SDL_Event;

// Starts SDL, with no subsystems, until the process ends. Further calls do nothing.
void InitSdl();

// SDL's last error, or "(none)".
CStdStr GetSdlError();

// The X window that the game draws in; 0 while there is none, and under other window systems. Any thread may ask.
unsigned long GetSdlWindowHandle();
// For the window's owner, as soon as the window is made (the window is then known to the X server, for other
// connections to use), and null when it closes.
void RecordSdlWindowHandle(SDL_Window* pWindow);

// An empty path, or an image that doesn't load, leaves the window the icon that it has.
void SetSdlWindowIcon(SDL_Window* pWindow, const CStdStr& sPath);

// Takes the next queued event whose type is in the range, and leaves all others for whoever wants them.
bool PeepSdlEvent(SDL_Event& event, uint32_t iFirstType, uint32_t iLastType);
