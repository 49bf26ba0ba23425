#pragma once

#include <memory>

class CoreDisplay;

// The first renderer of the "VideoRenderers" preference that starts, in the preferred mode. Throws CoreException, with
// what each had to say, if none does.
std::unique_ptr<CoreDisplay> StartDisplay();

// Makes DISPLAY and TEXTUREMAN from the preferences.
void StartGraphics();

// Brings the window, the renderer and every texture into line with the preferences, and tells the player the result.
void ApplyGraphicOptions();

// Switches between a window and full screen.
void ToggleWindowed();

// Copies the mode in effect, which may be a fallback, into the preferences and reports it.
void ReportVideoMode(bool bLogOnly);
