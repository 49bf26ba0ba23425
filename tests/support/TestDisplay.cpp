/*
 * Gives tests a renderer and reads back what it draws. For a real renderer a private X server is
 * forked first and named in the environment, then the display is created on it and published with
 * a texture manager through the globals. DrawFrame keeps a screenshot of each frame, from which
 * GetPixel reads, and the quad helpers and the colour matcher serve the code on either side of
 * that step. Teardown runs the other way: textures, display, then the server.
 */
#include "support/TestDisplay.h"

#include "display/CoreDisplay_D3D.h"
#include "display/CoreDisplay_Null.h"
#include "display/CoreDisplay_OGL.h"
#include "display/CoreTextureManager.h"
#include "image/CoreSurfaceUtils.h"

#include <csignal>
#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <X11/Xlib.h>

namespace
{
[[noreturn]] void BecomeXServer(const char* szReportDescriptor)
{
    // A test that crashes must not leave its server behind.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    // The server's own messages would otherwise mix with the test's output. The report descriptor
    // is left open, as the server writes its display number there.
    const int iNowhere = open("/dev/null", O_WRONLY);
    dup2(iNowhere, STDOUT_FILENO);
    dup2(iNowhere, STDERR_FILENO);
    execlp("Xvfb", "Xvfb", "-displayfd", szReportDescriptor, "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
           "-noreset", nullptr);
    // Reached only if the program could not be started. Unlike exit, this runs none of the exit
    // handlers that the child inherited from the test process.
    _exit(EXIT_FAILURE);
}

// What the graphics driver allocates once would count as leaked if it were unloaded with the window.
void KeepLibrariesLoaded()
{
    std::vector<std::string> asLibraries;
    dl_iterate_phdr(
        [](dl_phdr_info* pInfo, size_t, void* pList)
        {
            static_cast<std::vector<std::string>*>(pList)->push_back(pInfo->dlpi_name);
            return 0;
        },
        &asLibraries);
    // RTLD_NOLOAD loads nothing new; with RTLD_NODELETE it only marks a library that is already
    // present, so that a later dlclose leaves it mapped.
    for (const std::string& sLibrary : asLibraries)
        dlopen(sLibrary.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
}

// Reads a byte at a time up to a newline or the end of the pipe. The result is empty if the writer
// closes without having written.
std::string ReadLine(int iDescriptor)
{
    std::string sLine;
    for (char c; read(iDescriptor, &c, 1) == 1 && c != '\n';)
        sLine += c;
    return sLine;
}
} // namespace

// SDL looks for D-Bus when its video starts, and that library leaks where there is no bus.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libdbus-1.so\n";
}

// The sanitizer guesses the extent of a loaded library's thread-local storage from its address. For the graphics
// driver's it now and then guesses wrong, and the leak check crashes after a test has passed.
extern "C" const char* __asan_default_options()
{
    return "intercept_tls_get_addr=0";
}

PrivateXServer::PrivateXServer()
{
    int ends[2];
    if (pipe(ends) != 0)
        throw std::runtime_error("Couldn't make a pipe");
    const std::string sReportDescriptor = std::to_string(ends[1]);
    m_iProcess = fork();
    if (m_iProcess == 0)
        BecomeXServer(sReportDescriptor.c_str());

    // The server picks a free display and writes its number once it is ready.
    close(ends[1]);
    // With this process's write end closed, the child holds the last one. If the child dies, the
    // read ends instead of waiting for ever, and the empty line is reported below.
    const std::string sNumber = ReadLine(ends[0]);
    close(ends[0]);
    if (sNumber.empty())
        throw std::runtime_error("Xvfb didn't start");

    // The optional tells a variable that was unset from one that was set, so the destructor can
    // restore either state.
    if (const char* szOld = getenv("DISPLAY"))
        m_sOldDisplay = szOld;
    // A report of 99 becomes ":99".
    setenv("DISPLAY", (":" + sNumber).c_str(), true);
}

PrivateXServer::~PrivateXServer()
{
    if (m_sOldDisplay)
        setenv("DISPLAY", m_sOldDisplay->c_str(), true);
    else
        unsetenv("DISPLAY");
    // The wait collects the child, so that no zombie is left and the server has ended before the
    // next test starts one.
    kill(m_iProcess, SIGTERM);
    waitpid(m_iProcess, nullptr, 0);
}

void SetXInputFocus(unsigned long iWindow)
{
    const std::unique_ptr<Display, decltype(&XCloseDisplay)> pDisplay(XOpenDisplay(nullptr), XCloseDisplay);
    if (!pDisplay)
        throw std::runtime_error("Couldn't reach the X server");
    XSetInputFocus(pDisplay.get(), iWindow, RevertToParent, CurrentTime);
    // Waits until the server has handled the request, so the focus has moved when this returns.
    XSync(pDisplay.get(), False);
}

std::shared_ptr<void> GrabXKeyboard()
{
    Display* pDisplay = XOpenDisplay(nullptr);
    if (!pDisplay)
        throw std::runtime_error("Couldn't reach the X server");
    // The handle owns the connection before the grab is tried, so a refusal closes it too. Closing
    // the connection is also what ends a grab that succeeded.
    std::shared_ptr<void> pGrab(pDisplay, [](void* p) { XCloseDisplay(static_cast<Display*>(p)); });
    if (XGrabKeyboard(pDisplay, DefaultRootWindow(pDisplay), True, GrabModeAsync, GrabModeAsync, CurrentTime) !=
        GrabSuccess)
        throw std::runtime_error("Couldn't take the keyboard");
    XSync(pDisplay, False);
    return pGrab;
}

TestDisplay::TestDisplay(Renderer renderer)
{
    const VideoModeParams mode{.bpp = 32};
    if (renderer != NULL_RENDERER)
    {
        // Must come before the display is made, as the display finds the server through the
        // environment.
        m_XServer.emplace();
        if (renderer == OPENGL)
            m_pDisplay = std::make_unique<CoreDisplay_OGL>(mode, false);
        else
            m_pDisplay = std::make_unique<CoreDisplay_D3D>(mode);
        // Only now has creating the display loaded the driver's libraries; an earlier call would
        // miss them.
        KeepLibrariesLoaded();
    }
    else
    {
        m_pDisplay = std::make_unique<CoreDisplay_Null>(mode);
    }
    DISPLAY = m_pDisplay.get();

    m_pTextureManager = std::make_unique<CoreTextureManager>();
    TEXTUREMAN = m_pTextureManager.get();
    TEXTUREMAN->SetPrefs({.m_iTextureColorDepth = 32, .m_iMaxTextureResolution = CoreTextureID::LARGEST_SIDE});
}

TestDisplay::~TestDisplay()
{
    // Textures are released while both globals still point to live objects. The X server is a
    // member declared before these, so it outlives the window.
    m_pTextureManager.reset();
    TEXTUREMAN = nullptr;
    m_pDisplay.reset();
    DISPLAY = nullptr;
}

const CoreSurface& TestDisplay::DrawFrame(const std::function<void()>& Draw)
{
    EXPECT_TRUE(DISPLAY->BeginFrame());
    Draw();
    // Taken before the frame ends. The reference returned is good until the next DrawFrame, which
    // replaces the image.
    m_pFrame = DISPLAY->CreateScreenshot();
    DISPLAY->EndFrame();
    return *m_pFrame;
}

// Needs an earlier DrawFrame, since there is no image before the first.
CoreSurfaceColor TestDisplay::GetPixel(int x, int y) const
{
    return CoreSurfaceUtils::GetRGBAVAt(*m_pFrame, x, y);
}

void DrawTestRect(const RectF& r, const CoreColor& color, const CoreTexture* pTexture, int iFrame)
{
    DISPLAY->SetTexture(0, pTexture);
    // Without a texture the coordinates are all zero and the frame number is not used.
    DrawTestQuad(r, color, pTexture ? *pTexture->GetTextureCoordRect(iFrame) : RectF{});
}

void DrawTestQuad(const RectF& r, const CoreColor& color, const RectF& t)
{
    // The corners run top-left, bottom-left, bottom-right, top-right.
    const CoreSpriteVertex v[] = {{{r.left, r.top, 0}, {}, color, {t.left, t.top}},
                                  {{r.left, r.bottom, 0}, {}, color, {t.left, t.bottom}},
                                  {{r.right, r.bottom, 0}, {}, color, {t.right, t.bottom}},
                                  {{r.right, r.top, 0}, {}, color, {t.right, t.top}}};
    DISPLAY->DrawQuads(v, 4);
}

// With the default tolerance of 2, an expected green of 128 accepts 126 to 130. Alpha is not
// compared. The channel's name is passed on so that a failure says which one was off.
testing::Matcher<CoreSurfaceColor> IsColor(int iRed, int iGreen, int iBlue, int iTolerance)
{
    using namespace testing;
    const auto Channel = [iTolerance](const char* szName, int iChannel, int iValue)
    {
        return ResultOf(
            szName, [iChannel](CoreSurfaceColor color) { return static_cast<double>(color[iChannel]); },
            DoubleNear(iValue, iTolerance));
    };
    return AllOf(Channel("red", CHANNEL_R, iRed), Channel("green", CHANNEL_G, iGreen),
                 Channel("blue", CHANNEL_B, iBlue));
}

// GoogleTest finds this by the argument's type when it prints a mismatch. The unary plus turns
// each channel into an int, so that a byte appears as a number and not as a character.
void PrintTo(const CoreSurfaceColor& color, std::ostream* pStream)
{
    *pStream << '(' << +color.r << ", " << +color.g << ", " << +color.b << ", " << +color.a << ')';
}
