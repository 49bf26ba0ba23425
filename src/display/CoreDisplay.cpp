/*
 * Holds the part of the renderer that is independent of the graphics library: the fallback between
 * video modes, the matrix stacks and cameras, screenshots and frame statistics. Draw calls enter
 * through public methods, which pass the vertices to a virtual Internal method and, except for
 * lines and circles, add to the vertex count. Lines and circles are by default built here from
 * quads and fans, so they come back through the public methods and are counted there. CountFrame
 * turns the counts into published figures about once a second.
 */
#include "display/CoreDisplay.h"

#include "core/Assert.h"
#include "core/CoreException.h"
#include "core/CoreLog.h"
#include "core/MathUtil.h"
#include "core/Preference.h"
#include "display/CoreCompiledGeometry.h"
#include "file/CoreFile.h"
#include "image/CoreSurfaceUtils.h"

CoreDisplay* DISPLAY = nullptr;

namespace
{
Preference<bool> g_bLogFPS(PREFS_DEBUG, "LogFPS", true);

// How far behind the virtual screen things stay visible.
constexpr float SCENE_DEPTH = 1000;

// Each asks for less than the one before, and keeps what that gave up.
constexpr void (*VIDEO_MODE_FALLBACKS[])(VideoModeParams&) = {
    [](VideoModeParams& p) { p.windowed = false; },
    [](VideoModeParams& p) { p.bpp = 16; },
    [](VideoModeParams& p) { p.width = CoreDisplay::VIRTUAL_WIDTH, p.height = CoreDisplay::VIRTUAL_HEIGHT; },
};

CoreSpriteVertex Moved(CoreSpriteVertex v, float fX, float fY)
{
    v.p.x += fX;
    v.p.y += fY;
    return v;
}
} // namespace

CStdStr PixelFormatToString(PixelFormat pf)
{
    constexpr const char* NAMES[] = {"FMT_RGBA8", "FMT_RGBA4", "FMT_RGB5A1", "FMT_RGB5", "FMT_RGB8", "FMT_PAL"};
    // The table ends before FMT_BGR8, so that format and the values after it get an empty string.
    return pf < std::size(NAMES) ? NAMES[pf] : "";
}

CoreDisplay::CoreDisplay() = default;
CoreDisplay::~CoreDisplay() = default;

bool CoreDisplay::SetVideoMode(VideoModeParams params)
{
    bool bNewDevice = false;
    // Only this first error is kept for the exception, since it concerns the mode that was asked
    // for.
    const CStdStr sError = TryVideoMode(params, bNewDevice);
    if (sError.empty())
        return bNewDevice;

    for (const auto FallBack : VIDEO_MODE_FALLBACKS)
    {
        // Changes add up: a 1024 x 768 window at 32 bits is tried full screen, then also at 16
        // bits, then also at 640 x 480.
        FallBack(params);
        if (TryVideoMode(params, bNewDevice).empty())
            return bNewDevice;
    }
    CoreException::ThrowSilently("SetVideoMode failed: %s", sError.c_str());
}

void CoreDisplay::ResetState()
{
    SetLighting(false);
    SetCullMode(CULL_NONE);
    SetZWrite(false);
    SetZTestMode(ZTEST_OFF);
    SetAlphaTest(true);
    SetBlendMode(BLEND_NORMAL);
    // Acts on whichever texture unit is current.
    SetTextureFiltering(true);
    // Replaces only the top of the camera stacks, so cameras pushed earlier survive. The world and
    // texture matrices are left alone.
    LoadMenuPerspective(0);
    ChangeCentering(0, 0, 1, 1);
}

bool CoreDisplay::SaveScreenshot(const CStdStr& sPath, GraphicFileFormat format)
{
    std::unique_ptr<CoreSurface> pImage = CreateScreenshot();
    if (format != SAVE_LOSSLESS && (pImage->w != VIRTUAL_WIDTH || pImage->h != VIRTUAL_HEIGHT))
        CoreSurfaceUtils::Zoom(pImage, VIRTUAL_WIDTH, VIRTUAL_HEIGHT);

    CoreFile file;
    const auto Write = [&]
    {
        return format == SAVE_LOSSLESS ? CoreSurfaceUtils::SaveBMP(*pImage, file)
                                       : CoreSurfaceUtils::SaveJPEG(*pImage, file, format != SAVE_LOSSY_LOW_QUAL);
    };
    // A failure at any of the three steps skips the rest, and the file counts as written only once
    // Close succeeds.
    if (file.Open(sPath, CoreFile::WRITE) && Write() && file.Close())
        return true;

    LOG->Warn("Couldn't write %s: %s", sPath.c_str(), file.GetError().c_str());
    return false;
}

PixelFormat CoreDisplay::FindPixelFormat(const PixelFormatDesc& layout, bool bRealtime) const
{
    for (int i = 0; i < NUM_PIX_FORMATS; ++i)
    {
        const auto pf = static_cast<PixelFormat>(i);
        // Support is tested first, so the layout of an unsupported format is never looked at.
        if (SupportsTextureFormat(pf, bRealtime) && *GetPixelFormatDesc(pf) == layout)
            return pf;
    }
    return NUM_PIX_FORMATS;
}

std::unique_ptr<CoreSurface> CoreDisplay::CreateSurfaceFromPixfmt(PixelFormat pf, void* pPixels, int iWidth,
                                                                  int iHeight, int iPitch) const
{
    return CreateSurfaceFrom(iWidth, iHeight, *GetPixelFormatDesc(pf), pPixels, iPitch);
}

void CoreDisplay::DeleteCompiledGeometry(std::unique_ptr<CoreCompiledGeometry>& pGeometry)
{
    pGeometry.reset();
}

void CoreDisplay::DrawQuads(const CoreSpriteVertex* v, int iNumVerts)
{
    ASSERT_M(iNumVerts % 4 == 0, "Assertion '(iNumVerts%4) == 0' failed");
    if (iNumVerts == 0)
        return;
    DrawQuadsInternal(v, iNumVerts);
    m_Stats.iVerticesThisSecond += iNumVerts;
}

void CoreDisplay::DrawQuadStrip(const CoreSpriteVertex* v, int iNumVerts)
{
    ASSERT_M(iNumVerts % 2 == 0, "Assertion '(iNumVerts%2) == 0' failed");
    // Two vertices make just one edge. The first quad needs 4, and each further pair adds another.
    if (iNumVerts < 4)
        return;
    DrawQuadStripInternal(v, iNumVerts);
    m_Stats.iVerticesThisSecond += iNumVerts;
}

void CoreDisplay::DrawFan(const CoreSpriteVertex* v, int iNumVerts)
{
    ASSERT(iNumVerts >= 3);
    DrawFanInternal(v, iNumVerts);
    m_Stats.iVerticesThisSecond += iNumVerts;
}

void CoreDisplay::DrawStrip(const CoreSpriteVertex* v, int iNumVerts)
{
    ASSERT(iNumVerts >= 3);
    DrawStripInternal(v, iNumVerts);
    m_Stats.iVerticesThisSecond += iNumVerts;
}

void CoreDisplay::DrawTriangles(const CoreSpriteVertex* v, int iNumVerts)
{
    // An empty list is fine here, unlike in DrawFan and DrawStrip, which insist on at least one
    // triangle.
    if (iNumVerts == 0)
        return;
    ASSERT(iNumVerts >= 3);
    DrawTrianglesInternal(v, iNumVerts);
    m_Stats.iVerticesThisSecond += iNumVerts;
}

void CoreDisplay::DrawLineStrip(const CoreSpriteVertex* v, int iNumVerts, float fLineWidth)
{
    ASSERT(iNumVerts >= 2);
    // Nothing is counted here, because the default version draws through DrawQuads and DrawCircle,
    // and their vertices are counted on the way.
    DrawLineStripInternal(v, iNumVerts, fLineWidth);
}

void CoreDisplay::DrawCircle(const CoreSpriteVertex& center, float fRadius)
{
    DrawCircleInternal(center, fRadius);
}

void CoreDisplay::DrawCompiledGeometry(const CoreCompiledGeometry* pGeometry, int iMeshIndex,
                                       const std::vector<ModelMesh>& vMeshes)
{
    DrawCompiledGeometryInternal(pGeometry, iMeshIndex);
    m_Stats.iVerticesThisSecond += vMeshes[iMeshIndex].Triangles.size();
}

void CoreDisplay::DrawLineStripInternal(const CoreSpriteVertex* v, int iNumVerts, float fLineWidth)
{
    const float fRadius = fLineWidth / 2;
    for (int i = 0; i + 1 < iNumVerts; ++i)
    {
        const CoreVector3 along = v[i + 1].p - v[i].p;
        const float fLength = std::hypot(along.x, along.y);
        // Two equal points have no direction. A scale of 0 collapses their quad instead of
        // dividing by zero, and the circles still mark the spot.
        const float fScale = fLength > 0 ? fRadius / fLength : 0;
        // This is the segment turned by a quarter and cut to half the line's width. From (0, 0) to
        // (10, 0) at width 4, the scale is 0.2 and the offset (0, -2), so the quad covers y from
        // -2 to 2.
        const float x = along.y * fScale, y = -along.x * fScale;
        const CoreSpriteVertex quad[] = {Moved(v[i], x, y), Moved(v[i], -x, -y), Moved(v[i + 1], -x, -y),
                                         Moved(v[i + 1], x, y)};
        DrawQuads(quad, std::size(quad));
    }

    // Besides filling the gaps at the joints, these round off both ends.
    for (int i = 0; i < iNumVerts; ++i)
        DrawCircle(v[i], fRadius);
}

void CoreDisplay::DrawCircleInternal(const CoreSpriteVertex& center, float fRadius)
{
    constexpr int SEGMENTS = 32;
    // The centre and 33 points on the rim, the last of which repeats the first to close the
    // circle.
    CoreSpriteVertex fan[SEGMENTS + 2] = {center};
    for (int i = 0; i <= SEGMENTS; ++i)
    {
        const float fAngle = i * 2 * PI / SEGMENTS;
        // As y points down, the minus makes the rim run counter-clockwise on the screen.
        fan[i + 1] = Moved(center, fRadius * std::cos(fAngle), -fRadius * std::sin(fAngle));
    }
    DrawFan(fan, std::size(fan));
}

void CoreDisplay::Translate(float x, float y, float z)
{
    m_World.MultLocal(MatrixTranslation(x, y, z));
}

void CoreDisplay::Scale(float x, float y, float z)
{
    m_World.MultLocal(MatrixScaling(x, y, z));
}

void CoreDisplay::RotateX(float fDegrees)
{
    m_World.MultLocal(MatrixRotationX(fDegrees));
}

void CoreDisplay::RotateY(float fDegrees)
{
    m_World.MultLocal(MatrixRotationY(fDegrees));
}

void CoreDisplay::RotateZ(float fDegrees)
{
    m_World.MultLocal(MatrixRotationZ(fDegrees));
}

void CoreDisplay::TranslateWorld(float x, float y, float z)
{
    // After Scale(2, 2, 1), moving by 10 here shifts the object 10 units, while Translate would
    // shift it 20, because its step is scaled too.
    m_World.Mult(MatrixTranslation(x, y, z));
}

void CoreDisplay::TextureTranslate(float x, float y, float z)
{
    m_Texture.MultLocal(MatrixTranslation(x, y, z));
}

void CoreDisplay::CameraPushMatrix()
{
    // The two stacks move in step, so each push needs one CameraPopMatrix.
    m_Projection.Push();
    m_View.Push();
}

void CoreDisplay::CameraPopMatrix()
{
    m_Projection.Pop();
    m_View.Pop();
}

void CoreDisplay::LoadMenuPerspective(float fFovDegrees, float fVanishX, float fVanishY)
{
    CoreMatrix view;
    if (fFovDegrees == 0)
    {
        // Passing the height as the bottom and 0 as the top turns y over: 0 lands on 1, the upper
        // edge, and 480 on -1.
        m_Projection.SetTop(GetOrthoMatrix(0, VIRTUAL_WIDTH, VIRTUAL_HEIGHT, 0, -SCENE_DEPTH, SCENE_DEPTH));
    }
    else
    {
        // The screen as seen from in front of the vanishing point, scaled down to a near plane at distance 1.
        const float fHalfAngle = DegreesToRadians(std::clamp(fFovDegrees, 0.1f, 179.9f)) / 2;
        // The distance at which the angle spans the full width: 90 degrees gives 320 / tan(45) =
        // 320. The clamp keeps the tangent away from zero and from its pole at 90 degrees.
        const float fDistance = VIRTUAL_WIDTH / 2 / std::tan(fHalfAngle);
        // At distance 320 with the vanishing point in the middle, the sides are -1 and 1, the
        // bottom 0.75 and the top -0.75, which again turns y over. Moving the vanishing point
        // skews the frustum but leaves points at depth 0 where they were.
        m_Projection.SetTop(GetFrustumMatrix(-fVanishX / fDistance, (VIRTUAL_WIDTH - fVanishX) / fDistance,
                                             (VIRTUAL_HEIGHT - fVanishY) / fDistance, -fVanishY / fDistance, 1,
                                             fDistance + SCENE_DEPTH));
        MatrixLookAt(view, {fVanishX, fVanishY, fDistance}, {fVanishX, fVanishY, 0}, {0, 1, 0});
    }
    m_View.SetTop(view);
}

void CoreDisplay::LoadLookAt(float fFovDegrees, const CoreVector3& eye, const CoreVector3& at, const CoreVector3& up)
{
    constexpr float ASPECT = static_cast<float>(VIRTUAL_WIDTH) / VIRTUAL_HEIGHT;
    m_Projection.SetTop(GetPerspectiveMatrix(fFovDegrees, ASPECT, 1, SCENE_DEPTH));
    // Y grows downwards here as everywhere else.
    m_Projection.Mult(MatrixScaling(1, -1, 1));

    CoreMatrix view;
    MatrixLookAt(view, eye, at, up);
    m_View.SetTop(view);
}

CoreMatrix CoreDisplay::GetPerspectiveMatrix(float fFovY, float fAspect, float fNear, float fFar) const
{
    // The angle spans the height here, whereas the one given to LoadMenuPerspective spans the
    // width.
    const float fTop = fNear * std::tan(DegreesToRadians(fFovY) / 2);
    return GetFrustumMatrix(-fTop * fAspect, fTop * fAspect, -fTop, fTop, fNear, fFar);
}

// clang-format off
CoreMatrix CoreDisplay::GetOrthoMatrix(float l, float r, float b, float t, float zn, float zf) const
{
    // The translation sits in the last row, so points are row vectors multiplied from the left.
    // The eye looks along negative z: -zn maps to -1 and -zf to 1.
    return {2 / (r - l),        0,                  0,                      0,
            0,                  2 / (t - b),        0,                      0,
            0,                  0,                  -2 / (zf - zn),         0,
            -(r + l) / (r - l), -(t + b) / (t - b), -(zf + zn) / (zf - zn), 1};
}

CoreMatrix CoreDisplay::GetFrustumMatrix(float l, float r, float b, float t, float zn, float zf) const
{
    // The -1 passes -z on as w, and the division by w then makes distant things smaller.
    return {2 * zn / (r - l),  0,                 0,                        0,
            0,                 2 * zn / (t - b),  0,                        0,
            (r + l) / (r - l), (t + b) / (t - b), -(zf + zn) / (zf - zn),   -1,
            0,                 0,                 -2 * zf * zn / (zf - zn), 0};
}
// clang-format on

void CoreDisplay::ChangeCentering(int iTranslateX, int iTranslateY, float fScaleX, float fScaleY)
{
    m_Centering = MatrixMultiply(MatrixTranslation(iTranslateX, iTranslateY, 0), MatrixScaling(fScaleX, fScaleY, 1));
}

void CoreDisplay::CountFrame()
{
    FrameStats& stats = m_Stats;
    ++stats.iFramesThisSecond;
    ++stats.iFramesSinceReset;
    if (m_SecondTimer.SecondsSince() < 1)
        return;

    // An interval ends on the first frame after a full second, so it can run a little over.
    m_SecondTimer.SetNow();
    // The seconds are raised before dividing, so the divisor is at least 1: 130 frames after 2
    // intervals give 65.
    stats.iCumFPS = stats.iFramesSinceReset / ++stats.iSecondsSinceReset;
    stats.iFPS = std::exchange(stats.iFramesThisSecond, 0);
    // Must follow the line that sets iFPS. That can't be 0, as this frame was counted above; 6000
    // vertices in 60 frames give 100.
    stats.iVPF = std::exchange(stats.iVerticesThisSecond, 0) / stats.iFPS;
    if (g_bLogFPS)
        LOG->Trace("FPS: %d, CFPS %d, VPF: %d", stats.iFPS, stats.iCumFPS, stats.iVPF);
}

void CoreDisplay::ResetStats()
{
    // Clears everything but the average, which stays readable until the next interval replaces it.
    m_Stats = {.iCumFPS = m_Stats.iCumFPS};
    m_SecondTimer.SetNow();
}
