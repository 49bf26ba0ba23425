#pragma once

#include "core/CoreColor.h"
#include "core/Rect.h"
#include "display/VideoModeParams.h"
#include "image/CoreSurface.h"

#include <functional>
#include <memory>
#include <ostream>
#include <sys/types.h>

#include <gmock/gmock.h>

class CoreDisplay;
class CoreTexture;
class CoreTextureManager;

// An X server of its own, with a 1280 x 1024 screen. The DISPLAY environment variable names it while it lives.
class PrivateXServer
{
public:
    PrivateXServer();
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;
    ~PrivateXServer();

private:
    pid_t m_iProcess = 0;
    std::optional<std::string> m_sOldDisplay;
};

// Gives the keyboard's focus to a window of the X server that DISPLAY names, or to none with 0, as another program
// would: the game hears of it only through the server.
void SetXInputFocus(unsigned long iWindow);
// Another program takes the whole keyboard, as a menu or a screen lock does, until the handle goes.
std::shared_ptr<void> GrabXKeyboard();

// DISPLAY and TEXTUREMAN for as long as it lives. In a fixture it comes after the GameRoot, and before whatever holds
// textures. Textures are 32 bits deep, so that colours arrive as they were written.
class TestDisplay
{
public:
    enum Renderer
    {
        NULL_RENDERER, // for tests that look at no pixels: it starts at once
        OPENGL,        // a 640 x 480 window on a private X server; one unit is one pixel
        DIRECT3D       // the same, with the other renderer
    };

    explicit TestDisplay(Renderer renderer = NULL_RENDERER);
    ~TestDisplay();

    // Draws one frame and reads it back.
    const CoreSurface& DrawFrame(const std::function<void()>& Draw);
    // A pixel of that frame. Its alpha is 255.
    CoreSurfaceColor GetPixel(int x, int y) const;

private:
    std::optional<PrivateXServer> m_XServer;
    std::unique_ptr<CoreDisplay> m_pDisplay;
    std::unique_ptr<CoreTextureManager> m_pTextureManager;
    std::unique_ptr<CoreSurface> m_pFrame;
};

// One quad in a colour: with these coordinates of whatever texture is set, or with a frame of a texture or none.
void DrawTestQuad(const RectF& r, const CoreColor& color, const RectF& t);
void DrawTestRect(const RectF& r, const CoreColor& color, const CoreTexture* pTexture = nullptr, int iFrame = 0);

// Matches a colour whose red, green and blue are each within the tolerance:
//     EXPECT_THAT(m_Display.GetPixel(320, 240), IsColor(255, 128, 0));
testing::Matcher<CoreSurfaceColor> IsColor(int iRed, int iGreen, int iBlue, int iTolerance = 2);

void PrintTo(const CoreSurfaceColor& color, std::ostream* pStream);
