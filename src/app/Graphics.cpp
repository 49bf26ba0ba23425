/*
 * Carries the video preferences to the renderer and the textures, and carries the mode that
 * resulted back into the preferences. At the start the driver's defaults are applied, the colour
 * depths repaired, and the listed renderers tried in turn until one starts. Later changes go
 * through ApplyGraphicOptions, which keeps the running renderer and sets a new mode on it. Both
 * paths end in ReportVideoMode, so the preferences then hold what the display reports and not what
 * was asked for. PREFSMAN and THEME must exist beforehand, since the mode is built from both.
 */
#include "app/Graphics.h"

#include "actor/ModelManager.h"
#include "app/VideoCardDefaults.h"
#include "arch/Dialog/Dialog.h"
#include "arch/Host/SystemUtil.h"
#include "core/CoreException.h"
#include "core/CoreLog.h"
#include "core/CoreTimer.h"
#include "core/PrefsManager.h"
#include "core/StringUtil.h"
#include "display/CoreDisplay_D3D.h"
#include "display/CoreDisplay_Null.h"
#include "display/CoreDisplay_OGL.h"
#include "display/CoreTextureManager.h"
#include "screen/ScreenManager.h"
#include "theme/ThemeManager.h"

#include <algorithm>

namespace
{
// szName is what the preference holds, and szTitle is what the error report shows. pStart gives a
// finished display or throws; it has no null result.
struct Renderer
{
    const char* szName;
    const char* szTitle;
    std::unique_ptr<CoreDisplay> (*pStart)(const VideoModeParams&);
};

// The lambdas capture nothing, so they convert to plain function pointers and the table can be
// constexpr. PREFSMAN is read when a renderer is started, not when the table is built.
constexpr Renderer RENDERERS[] = {
    {"opengl", "OpenGL",
     [](const VideoModeParams& params) -> std::unique_ptr<CoreDisplay>
     { return std::make_unique<CoreDisplay_OGL>(params, PREFSMAN->m_bAllowUnacceleratedRenderer); }},
    {"d3d", "Direct3D",
     [](const VideoModeParams& params) -> std::unique_ptr<CoreDisplay>
     { return std::make_unique<CoreDisplay_D3D>(params); }},
    {"null", "null",
     [](const VideoModeParams& params) -> std::unique_ptr<CoreDisplay>
     { return std::make_unique<CoreDisplay_Null>(params); }},
};

const Renderer& FindRenderer(const CStdStr& sName)
{
    for (const Renderer& renderer : RENDERERS)
        if (sName.EqualsNoCase(renderer.szName))
            return renderer;
    CoreException::Throw("Unknown video renderer value: %s", sName.c_str());
}

// The preference files may have been edited by hand, and 24 is an easy mistake to make.
void RepairColorDepths()
{
    constexpr int SHALLOW = 16;
    constexpr int DEEP = 32;
    for (int* pDepth :
         {&PREFSMAN->m_iDisplayColorDepth, &PREFSMAN->m_iTextureColorDepth, &PREFSMAN->m_iMovieColorDepth})
    {
        // Anything above 16 becomes 32 and everything else 16: 24 gives 32, while 15 or 0 gives
        // 16.
        const int iUsable = *pDepth > SHALLOW ? DEEP : SHALLOW;
        if (*pDepth != iUsable)
            LOG->Warn("Invalid color depth: %d bits; using %d.", *pDepth, iUsable);
        *pDepth = iUsable;
    }
}

VideoModeParams BuildVideoModeParams()
{
    // Designated initializers must follow the order in which the struct declares its members, so a
    // new entry can't go just anywhere.
    return {
        .windowed = PREFSMAN->m_bWindowed,
        .width = PREFSMAN->m_iDisplayWidth,
        .height = PREFSMAN->m_iDisplayHeight,
        .bpp = PREFSMAN->m_iDisplayColorDepth,
        .rate = PREFSMAN->m_iRefreshRate,
        .vsync = PREFSMAN->m_bVsync,
        .bSmoothLines = PREFSMAN->m_bSmoothLines,
        .bTrilinearFiltering = PREFSMAN->m_bTrilinearFiltering,
        .bAnisotropicFiltering = PREFSMAN->m_bAnisotropicFiltering,
        .interlaced = PREFSMAN->m_bInterlaced,
        .PAL = PREFSMAN->m_bPAL,
        .sWindowTitle = THEME->GetMetric("Common", "WindowTitle"),
        .sIconFile = THEME->GetPathG("Common", "window icon"),
    };
}

// Needs both DISPLAY and TEXTUREMAN, so it comes after the mode is set and the texture manager
// made.
void ApplyCenteringAndTexturePrefs()
{
    DISPLAY->ChangeCentering(PREFSMAN->m_iCenterImageTranslateX, PREFSMAN->m_iCenterImageTranslateY,
                             PREFSMAN->m_fCenterImageScaleX, PREFSMAN->m_fCenterImageScaleY);
    TEXTUREMAN->SetPrefs({
        .m_iTextureColorDepth = PREFSMAN->m_iTextureColorDepth,
        .m_iMovieColorDepth = PREFSMAN->m_iMovieColorDepth,
        .m_bDelayedDelete = PREFSMAN->m_bDelayedTextureDelete,
        .m_iMaxTextureResolution = PREFSMAN->m_iMaxTextureResolution,
        .m_bMipMaps = PREFSMAN->m_bForceMipMaps,
    });
}
} // namespace

std::unique_ptr<CoreDisplay> StartDisplay()
{
    const CStdStr sDriverName = GetPrimaryVideoDriverName();
    // May replace the renderer list, the size and the depths, so it must run before anything below
    // reads them.
    ApplyVideoCardDefaults(sDriverName);
    // Must come before the parameters are built, because they take a copy of the display depth.
    RepairColorDepths();
    const VideoModeParams params = BuildVideoModeParams();

    const std::vector<CStdStr> asNames = SplitString(PREFSMAN->m_sVideoRenderers, ",");
    if (asNames.empty())
        CoreException::Throw("No video renderers attempted.");

    CStdStr sError = "There was an error while initializing your video card.\n\n"
                     "   PLEASE DO NOT FILE THIS ERROR AS A BUG!\n\n"
                     "Video Driver: " +
                     sDriverName + "\n\n";
    for (const CStdStr& sName : asNames)
    {
        // Stands outside the try block: an unknown name ends the whole search. "foo,opengl" throws
        // before OpenGL is tried, while "opengl,foo" goes unnoticed as long as OpenGL starts.
        const Renderer& renderer = FindRenderer(sName);
        try
        {
            return renderer.pStart(params);
        }
        catch (const CoreException& e)
        {
            // Only a CoreException moves on to the next name; any other exception leaves the
            // function. The collected text is used only if no renderer starts.
            sError += FormatString("Initializing %s...\n%s\n", renderer.szTitle, e.what());
        }
    }
    // The text goes in as an argument, since a percent sign in a renderer's message would
    // otherwise be read as a format.
    CoreException::Throw("%s", sError.c_str());
}

void StartGraphics()
{
    // The global is a plain pointer and takes over the ownership, so the unique_ptr has to let go.
    // If StartDisplay throws, neither global has been touched.
    DISPLAY = StartDisplay().release();
    TEXTUREMAN = new CoreTextureManager;
    ApplyCenteringAndTexturePrefs();
    ReportVideoMode(true);
}

// Doesn't look at the renderer list: a change there takes effect only when StartDisplay runs
// again.
void ApplyGraphicOptions()
{
    RepairColorDepths();
    CoreTimer timer;
    DISPLAY->SetVideoMode(BuildVideoModeParams());
    // The reset starts the count anew, so the second time in the log line covers the preferences
    // and the reload without the mode change.
    const float fModeSeconds = timer.GetDeltaAndReset();
    ApplyCenteringAndTexturePrefs();
    MODELMAN->m_bDelayedDelete = PREFSMAN->m_bDelayedModelDelete;
    // After the new texture preferences are set, so that the reload works with the new depths and
    // size limit.
    TEXTUREMAN->ReloadAll();
    LOG->Trace("The video mode took %.3f s, and the textures %.3f s.", fModeSeconds, timer.SecondsSince());
    ReportVideoMode(false);
}

void ToggleWindowed()
{
    // Only a request: if the display stays in its old state, ReportVideoMode turns the preference
    // back, and the next toggle starts from the truth.
    PREFSMAN->m_bWindowed = !PREFSMAN->m_bWindowed;
    ApplyGraphicOptions();
}

void ReportVideoMode(bool bLogOnly)
{
    const VideoModeParams mode = DISPLAY->GetVideoModeParams();
    PREFSMAN->m_bWindowed = mode.windowed;
    PREFSMAN->m_iDisplayWidth = mode.width;
    PREFSMAN->m_iDisplayHeight = mode.height;
    PREFSMAN->m_iDisplayColorDepth = mode.bpp;
    PREFSMAN->m_iRefreshRate = mode.rate;
    PREFSMAN->m_bVsync = mode.vsync;

    // Reads like "Fullscreen 640x480 16 color 16 texture 60Hz Vsync NoAA". The texture depth and
    // the smoothing come from the preferences, the rest from the display.
    const CStdStr sReport =
        FormatString("%s %dx%d %d color %d texture %dHz %s %s", mode.windowed ? "Windowed" : "Fullscreen", mode.width,
                     mode.height, mode.bpp, PREFSMAN->m_iTextureColorDepth, mode.rate, mode.vsync ? "Vsync" : "NoVsync",
                     PREFSMAN->m_bSmoothLines ? "AA" : "NoAA");
    // The log branch doesn't touch SCREENMAN, so StartGraphics can report without any screens.
    if (bLogOnly)
        LOG->Info("%s", sReport.c_str());
    else
        SCREENMAN->SystemMessage(sReport);

    Dialog::SetWindowed(mode.windowed);
}
