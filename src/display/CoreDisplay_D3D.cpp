/*
 * Turns the display interface's calls into settings of a fixed-function device and draws from
 * arrays in system memory. Between draws the setters write into the DeviceState that the device
 * holds, or into a spare stage if the device lacks the chosen one. A draw method first has
 * SendMatrices copy the current matrices into that state, then hands its vertices to the device.
 * SetTexture picks the stage that later stage setters change, so it has to come before them. The
 * constructor makes the window and then, through the first mode change, the device on which nearly
 * all other methods depend.
 */
#include "display/CoreDisplay_D3D.h"

#include "arch/Host/FixedFunctionDevice.h"
#include "arch/LowLevelWindow/LowLevelWindow.h"
#include "core/Assert.h"
#include "core/CoreLog.h"
#include "core/MathUtil.h"
#include "core/StringUtil.h"
#include "display/CoreTexture.h"
#include "display/SystemMemoryGeometry.h"
#include "image/CoreSurfaceUtils.h"

namespace
{
using Device = FixedFunctionDevice;
using Arg = DeviceState::Arg;
using Blend = DeviceState::Blend;
using Compare = DeviceState::Compare;
using Op = DeviceState::Op;

// As many as 16-bit indices can reach.
constexpr int MAX_QUADS_PER_DRAW = 0x10000 / 4;

// From the reflection vector to a point on the picture of a mirrored ball.
constexpr CoreMatrix SPHERE_MAP(0.4f, 0, 0, 0, 0, -0.4f, 0, 0, 0, 0, 0, 0, 0.5f, -0.5f, 0, 1);

// Pairs a device format with the layout of the same pixels in memory, so that a locked texture can
// be wrapped as a surface.
struct TextureFormat
{
    DeviceFormat format;
    PixelFormatDesc layout;
};

// Indexed by PixelFormat, so the order must follow that enum. UpdateTexture also searches it the
// other way, from device format to index, so a format other than NONE may stand here only once.
// The entries with NONE have no texture format on this device.
constexpr TextureFormat PIXEL_FORMATS[NUM_PIX_FORMATS] = {
    {DeviceFormat::A8R8G8B8, LAYOUT_BGRA},
    {DeviceFormat::A4R4G4B4, LAYOUT_A4R4G4B4},
    {DeviceFormat::A1R5G5B5, LAYOUT_A1R5G5B5},
    {DeviceFormat::X1R5G5B5, LAYOUT_X1R5G5B5},
    {DeviceFormat::R8G8B8, LAYOUT_BGR},
    {DeviceFormat::P8, LAYOUT_PALETTIZED},
    {DeviceFormat::NONE, {}},
    {DeviceFormat::NONE, {}},
};

// With the colour depth that each stands for, in the order in which they are tried.
constexpr std::pair<DeviceFormat, int> BACK_BUFFER_FORMATS[] = {
    {DeviceFormat::R5G6B5, 16}, {DeviceFormat::X1R5G5B5, 16}, {DeviceFormat::A1R5G5B5, 16},
    {DeviceFormat::R8G8B8, 32}, {DeviceFormat::X8R8G8B8, 32}, {DeviceFormat::A8R8G8B8, 32},
};

// Returns the first format in the table that the adapter accepts, or NONE. Full screen tries only
// entries of the wanted depth: with 32, the three 16-bit ones are passed over and R8G8B8 is tried
// first. A window ignores iBPP and tries them all.
DeviceFormat FindBackBufferType(bool bWindowed, int iBPP)
{
    // A full-screen depth that the table doesn't have leaves by exception, whereas a depth for
    // which nothing fits returns NONE and becomes an error text in TryVideoMode.
    if (!bWindowed && iBPP != 16 && iBPP != 32)
        CoreException::Throw("Invalid BPP '%u' specified", iBPP);

    for (const auto& [format, iFormatBPP] : BACK_BUFFER_FORMATS)
    {
        if (!bWindowed && iFormatBPP != iBPP)
            continue;

        // A window shares the screen with the desktop and must live with its format. Full screen
        // switches the display, so there the display takes the candidate itself.
        const DeviceFormat display = bWindowed ? DisplayAdapter::GetDesktopFormat() : format;
        LOG->Trace("Testing format: display %d, back buffer %d, windowed %d...", static_cast<int>(display),
                   static_cast<int>(format), bWindowed);
        if (DisplayAdapter::CheckDeviceType(display, format))
        {
            LOG->Trace("This will work.");
            return format;
        }
    }

    LOG->Trace("Couldn't find an appropriate back buffer format.");
    return DeviceFormat::NONE;
}

// In a window the desktop sets the pace: the refresh rate has to be 0 and the interval the default
// one, so p.rate and p.vsync count only for full screen.
Device::PresentParameters MakePresentParameters(const VideoModeParams& p, DeviceFormat format)
{
    const Device::PresentInterval fullScreenInterval = p.vsync ? Device::INTERVAL_ONE : Device::INTERVAL_IMMEDIATE;
    return {
        .iWidth = p.width,
        .iHeight = p.height,
        .format = format,
        .bWindowed = p.windowed,
        .iRefreshRate = p.windowed ? 0 : p.rate,
        .interval = p.windowed ? Device::INTERVAL_DEFAULT : fullScreenInterval,
        .sWindowTitle = p.sWindowTitle,
        .sIconFile = p.sIconFile,
    };
}

void LogPresentParameters(const Device::PresentParameters& p)
{
    LOG->Trace("Present Parameters: %d, %d, %d, %d, %d, %d", p.iWidth, p.iHeight, static_cast<int>(p.format),
               p.bWindowed, p.iRefreshRate, p.interval);
}

void LogAdapter(const Device::Caps& caps)
{
    LOG->Trace("Driver: %s\nDescription: %s\nMax texture size: %d\nAlpha in palette: %s\n", caps.sDriver.c_str(),
               caps.sDescription.c_str(), caps.iMaxTextureWidth, caps.bAlphaPalette ? "yes" : "no");
    LOG->Trace("This display adaptor supports the following modes:");
    for (const DisplayAdapter::Mode& mode : DisplayAdapter::GetModes())
        LOG->Trace("  %ux%u %uHz, format %d", mode.iWidth, mode.iHeight, mode.iRefreshRate,
                   static_cast<int>(mode.format));
}

// Wraps the caller's array and its stride without copying a vertex, so the result is good only as
// long as the array is.
Device::Vertices Describe(const CoreSpriteVertex* v)
{
    return {v, sizeof(*v), true};
}

// Draws meshes straight from the arrays that its base class keeps in system memory, so a device
// reset leaves nothing to upload again. It holds a reference to the device and must not be drawn
// once the display is gone.
class DeviceGeometry : public SystemMemoryGeometry
{
public:
    explicit DeviceGeometry(Device& device) : m_Device(device) {}

    void Draw(int iMeshIndex) const override
    {
        const MeshInfo& info = m_vMeshInfo[iMeshIndex];
        // An empty mesh may start at the very end of m_vTriangles, where indexing would go out of
        // range. The whole vertex array is passed, not the mesh's part of it, so the indices in
        // the triangles must count from its beginning.
        if (info.iTriangleCount != 0)
            m_Device.DrawIndexedTriangles({m_vVertices.data(), sizeof(CoreModelVertex), false},
                                          m_vTriangles[info.iTriangleStart].data(), info.iTriangleCount);
    }

private:
    Device& m_Device;
};
} // namespace

CoreException_D3DNotInstalled::CoreException_D3DNotInstalled()
    : CoreException("DirectX 8.1 or greater is not installed.")
{
}

CoreException_D3DNoAcceleration::CoreException_D3DNoAcceleration()
    : CoreException("Your system is reporting that Direct3D hardware acceleration is not available.  "
                    "Please obtain an updated driver from your video card manufacturer.\n\n")
{
}

CoreDisplay_D3D::CoreDisplay_D3D(const VideoModeParams& params)
{
    LOG->Trace("CoreDisplay_D3D::CoreDisplay_D3D()");
    LOG->SetKeyedLine("renderer", "Current renderer: Direct3D");

    m_pWindow = MakeLowLevelWindow();
    // Checked before a device is made, so that a missing installation gets its own message and not
    // the text of a failed CreateDevice.
    const DisplayAdapter::Driver driver;
    if (!driver.IsLoaded())
        throw CoreException_D3DNotInstalled();

    SetVideoMode(params);
    // The capabilities come from the device, so this can be asked only after the first mode change
    // has made one.
    if (!m_pDevice->GetCaps().bAccelerated)
        throw CoreException_D3DNoAcceleration();
    LogAdapter(m_pDevice->GetCaps());
}

// Defined here because the header only declares the window and device classes, and destroying
// their unique_ptrs needs the full types. Members go in reverse order, so the device is destroyed
// before the window it was made for.
CoreDisplay_D3D::~CoreDisplay_D3D()
{
    LOG->Trace("CoreDisplay_D3D::~CoreDisplay()");
}

// Returns an empty text on success and the reason on failure. The first call makes the device,
// later ones reset the one that exists. If no back buffer format fits, bNewDeviceOut is left
// unwritten.
CStdStr CoreDisplay_D3D::TryVideoMode(const VideoModeParams& params, bool& bNewDeviceOut)
{
    m_Params = params;
    const DeviceFormat format = FindBackBufferType(params.windowed, params.bpp);
    if (format == DeviceFormat::NONE)
        return FormatString("FindBackBufferType(%i,%i) failed", params.windowed, params.bpp);

    const Device::PresentParameters present = MakePresentParameters(params, format);
    LogPresentParameters(present);

    bNewDeviceOut = !m_pDevice;
    if (bNewDeviceOut)
        m_pDevice = std::make_unique<Device>(*m_pWindow);
    if (const CStdStr sError = m_pDevice->Reset(present); !sError.empty())
    {
        if (!bNewDeviceOut)
            return FormatString("g_pd3dDevice->Reset failed: '%s'", sError.c_str());
        // A new device that failed is dropped, so that the next try makes one afresh and again
        // reports it as new. A device that existed before is kept even if its reset fails.
        m_pDevice.reset();
        return FormatString("CreateDevice failed: '%s'", sError.c_str());
    }

    // The stage goes back to 0 first, so that a stage setting made by ResetState without choosing
    // a stage lands there. The palette slots are forgotten so that nothing relies on palettes
    // given to the device before the reset.
    m_iCurrentStage = 0;
    ResetState();
    m_PaletteSlots.ForgetSlots();
    return {};
}

// The size is asked of the window, as it may differ from the one requested. The rest is what
// TryVideoMode was last given.
VideoModeParams CoreDisplay_D3D::GetVideoModeParams() const
{
    const VideoModeParams window = m_pWindow->GetVideoModeParams();
    VideoModeParams params = m_Params;
    params.width = window.width;
    params.height = window.height;
    return params;
}

void CoreDisplay_D3D::Update(float fDeltaTime)
{
    m_pWindow->Update(fDeltaTime);
}

bool CoreDisplay_D3D::BeginFrame()
{
    // True clears the picture together with the depths; ClearZBuffer passes false to keep the
    // picture.
    m_pDevice->Clear(true);
    return true;
}

void CoreDisplay_D3D::EndFrame()
{
    m_pDevice->Present();
    CountFrame();
}

std::unique_ptr<CoreSurface> CoreDisplay_D3D::CreateScreenshot()
{
    return m_pDevice->ReadBackBuffer();
}

// Scales shifts in virtual units to pixels of the back buffer: at twice the virtual width, a shift
// of 10 gives x = 20. Multiplying before the integer division keeps small shifts from becoming 0.
// Only the vertical shift is negated.
void CoreDisplay_D3D::SetViewport(int iShiftLeft, int iShiftDown)
{
    const Device::PresentParameters& p = m_pDevice->GetPresentParameters();
    GetState().viewport = {p.iWidth * iShiftLeft / VIRTUAL_WIDTH, -p.iHeight * iShiftDown / VIRTUAL_HEIGHT, p.iWidth,
                           p.iHeight};
}

// The device wants depths from 0 to 1, so the two elements that make z are replaced. With zn =
// -1000 and zf = 1000 they become -0.0005 and 0.5: z = 1000 gives 0, the nearest depth, and z =
// -1000 gives 1, the farthest.
CoreMatrix CoreDisplay_D3D::GetOrthoMatrix(float l, float r, float b, float t, float zn, float zf) const
{
    CoreMatrix matrix = CoreDisplay::GetOrthoMatrix(l, r, b, t, zn, zf);
    matrix(2, 2) = -1 / (zf - zn);
    matrix(3, 2) = -zn / (zf - zn);
    return matrix;
}

int CoreDisplay_D3D::GetMaxTextureSize() const
{
    return m_pDevice->GetCaps().iMaxTextureWidth;
}

bool CoreDisplay_D3D::SupportsTextureFormat(PixelFormat pf, bool) const
{
    // A driver may take palettized textures and yet ignore the alpha of their colours, so that
    // ability is asked for separately.
    if (pf == FMT_PAL && !m_pDevice->GetCaps().bAlphaPalette)
        return false;
    return DeviceTexture::SupportsFormat(PIXEL_FORMATS[pf].format);
}

// The pointer leads into a constant table: it stays valid and must not be freed. For a format
// without a device counterpart the layout is empty.
const PixelFormatDesc* CoreDisplay_D3D::GetPixelFormatDesc(PixelFormat pf) const
{
    ASSERT(pf < NUM_PIX_FORMATS);
    return &PIXEL_FORMATS[pf].layout;
}

// Both sides must be powers of two: 256 passes, while 300 fails because the next power is 512. The
// result is never 0, since that is the device's sign of failure and throws here. The flag for
// mipmaps is ignored.
unsigned CoreDisplay_D3D::CreateTexture(PixelFormat pixfmt, const CoreSurface* img, bool)
{
    ASSERT(img->w == NextPowerOfTwo(img->w) && img->h == NextPowerOfTwo(img->h));
    const unsigned uTexHandle = m_pDevice->CreateTexture(img->w, img->h, PIXEL_FORMATS[pixfmt].format);
    if (uTexHandle == 0)
        CoreException::Throw("CreateTexture(%i,%i,pixfmt=%i) failed: %s", img->w, img->h, pixfmt,
                             "unsupported size or format");

    // The pixels of such a texture are mere indices. Its colours are filed under the handle, so
    // that SetTexture can make them current when the texture is used.
    if (pixfmt == FMT_PAL)
        m_PaletteSlots.Add(uTexHandle, *img->fmt.palette);
    UpdateTexture(uTexHandle, img, 0, 0, img->w, img->h);
    return uTexHandle;
}

void CoreDisplay_D3D::UpdateTexture(unsigned uTexHandle, const CoreSurface* img, int iX, int iY, int iWidth,
                                    int iHeight)
{
    DeviceTexture* pTex = m_pDevice->FindTexture(uTexHandle);
    ASSERT(pTex != nullptr);
    ASSERT(iX + iWidth <= pTex->GetWidth());
    ASSERT(iY + iHeight <= pTex->GetHeight());
    // The distance from the start of the table is the PixelFormat: A1R5G5B5 is found at index 2. A
    // format that isn't found gives NUM_PIX_FORMATS, which the assertion catches.
    const auto texpixfmt = static_cast<PixelFormat>(
        std::ranges::find(PIXEL_FORMATS, pTex->GetFormat(), &TextureFormat::format) - PIXEL_FORMATS);
    ASSERT(texpixfmt != NUM_PIX_FORMATS);

    // The locked memory is wrapped as a surface, so the blit writes straight into the texture. The
    // pitch is passed along because a row may take more bytes than its pixels need. The wrapper is
    // gone by the end of the blit's statement, before Unlock ends access to the memory.
    const DeviceTexture::LockedRect locked = pTex->Lock(iX, iY, iWidth, iHeight);
    CoreSurfaceUtils::Blit(*img, *CreateSurfaceFromPixfmt(texpixfmt, locked.pBits, iWidth, iHeight, locked.iPitch));
    pTex->Unlock();
}

void CoreDisplay_D3D::DeleteTexture(unsigned uTexHandle)
{
    m_pDevice->ReleaseTexture(uTexHandle);
    // Done for textures without a palette too, as the format isn't looked up here.
    m_PaletteSlots.Remove(uTexHandle);
}

// Gives write access even from const methods, because the state belongs to the device and not to
// this object. It must not be called before there is a device.
DeviceState& CoreDisplay_D3D::GetState() const
{
    return m_pDevice->GetState();
}

// Lets callers set up a stage without asking whether it exists. On a device with one texture,
// everything set for stage 1 goes to m_AbsentStage, which is never drawn with.
DeviceState::Stage& CoreDisplay_D3D::GetStage()
{
    const bool bExists = m_iCurrentStage < m_pDevice->GetCaps().iMaxSimultaneousTextures;
    return bExists ? GetState().stages[m_iCurrentStage] : m_AbsentStage;
}

void CoreDisplay_D3D::ClearAllTextures()
{
    // Stage 0 comes last so that it is the current one afterwards.
    SetTexture(1, nullptr);
    SetTexture(0, nullptr);
}

// Makes iUnit the current stage for the setters that follow. The colour operation is set back to
// MODULATE, or to DISABLE without a texture, so a texture mode has to be chosen after the texture
// and not before.
void CoreDisplay_D3D::SetTexture(int iUnit, const CoreTexture* pTexture)
{
    m_iCurrentStage = iUnit;
    DeviceState::Stage& stage = GetStage();
    stage.uTexture = pTexture ? pTexture->GetTexHandle() : 0;
    stage.combiner.colorOp = pTexture ? Op::MODULATE : Op::DISABLE;
    // Without a slot for this texture the stage keeps its former palette number.
    if (const std::optional<int> slot = m_PaletteSlots.MakeCurrent(stage.uTexture, *m_pDevice))
        stage.iPalette = *slot;
}

void CoreDisplay_D3D::SetStageOps(Op colorOp, Op alphaOp, Arg arg2)
{
    DeviceState::Combiner& combiner = GetStage().combiner;
    combiner.colorOp = colorOp;
    combiner.alphaOp = alphaOp;
    combiner.arg2 = arg2;
}

void CoreDisplay_D3D::SetTextureModeModulate()
{
    SetStageOps(Op::MODULATE, Op::MODULATE, Arg::DIFFUSE);
}

void CoreDisplay_D3D::SetTextureModeGlow(GlowMode)
{
    // The colour comes from the vertex alone. The texture only has a say in the alpha, so it gives
    // the shape and not the picture.
    SetStageOps(Op::SELECT_ARG2, Op::MODULATE, Arg::DIFFUSE);
}

void CoreDisplay_D3D::SetTextureModeAdd()
{
    // CURRENT is the result of the stage before, so this adds a texture to what lies beneath it.
    // In stage 0 it means the vertex colour.
    SetStageOps(Op::ADD, Op::ADD, Arg::CURRENT);
}

void CoreDisplay_D3D::SetSphereEnvironmentMapping(bool bOn)
{
    GetStage().combiner.bReflectionCoords = bOn;
    // With SPHERE_MAP, a reflection vector of (0, 0, z) hits the middle at (0.5, -0.5), and one of
    // (1, 0, 0) gives 0.9 across. Down the picture the values run from -0.9 to -0.1, which a
    // repeating texture reads as 0.1 to 0.9.
    GetStage().transform = bOn ? SPHERE_MAP : CoreMatrix();
}

void CoreDisplay_D3D::SetBlendMode(BlendMode mode)
{
    DeviceState::Raster& raster = GetState().raster;
    // A mask multiplies its own colour by 0 and the picture by 1, so it leaves the picture as it
    // is but can still write depths.
    const bool bMask = mode == BLEND_NO_EFFECT;
    raster.bAlphaBlend = true;
    raster.srcBlend = bMask ? Blend::ZERO : Blend::SRC_ALPHA;
    raster.destBlend = mode == BLEND_NORMAL ? Blend::INV_SRC_ALPHA : Blend::ONE;
    // A mask must win against what lies in the same plane.
    raster.iZBias = bMask ? DeviceState::MAX_Z_BIAS : 0;
}

void CoreDisplay_D3D::SetZTestMode(ZTestMode mode)
{
    DeviceState::Raster& raster = GetState().raster;
    // The test stays enabled even for ZTEST_OFF, because without it the device wouldn't write
    // depths either. ALWAYS lets everything pass instead, and that is what IsZTestEnabled looks
    // for.
    raster.bZEnable = true;
    switch (mode)
    {
    case ZTEST_OFF: raster.zFunc = Compare::ALWAYS; return;
    case ZTEST_WRITE_ON_PASS: raster.zFunc = Compare::LESS_EQUAL; return;
    case ZTEST_WRITE_ON_FAIL: raster.zFunc = Compare::GREATER; return;
    }
    ASSERT(0);
}

void CoreDisplay_D3D::ClearZBuffer()
{
    m_pDevice->Clear(false);
}

void CoreDisplay_D3D::SetCullMode(CullMode mode)
{
    // The device is told which winding to drop. Front faces run counter-clockwise, so dropping the
    // back means dropping CW.
    DeviceState::Cull& cull = GetState().raster.cull;
    switch (mode)
    {
    case CULL_BACK: cull = DeviceState::Cull::CW; return;
    case CULL_FRONT: cull = DeviceState::Cull::CCW; return;
    case CULL_NONE: cull = DeviceState::Cull::NONE; return;
    }
    ASSERT(0);
}

void CoreDisplay_D3D::SetAlphaTest(bool bOn)
{
    DeviceState::Raster& raster = GetState().raster;
    raster.bAlphaTest = bOn;
    // With a reference of 0 and GREATER, only wholly transparent pixels are dropped; an alpha of 1
    // in 255 still passes.
    raster.fAlphaRef = 0;
    raster.alphaFunc = Compare::GREATER;
}

void CoreDisplay_D3D::SetLightDirectional(int iIndex, const CoreColor& ambient, const CoreColor& diffuse,
                                          const CoreColor& specular, const CoreVector3& direction)
{
    // The z of the direction is negated for this device, whereas CoreDisplay_OGL passes it on as
    // it is. An index out of range makes at() throw.
    GetState().lights.at(iIndex) = {true, ambient, diffuse, specular, {direction.x, direction.y, -direction.z}};
}

void CoreDisplay_D3D::SetMaterial(const CoreColor& emissive, const CoreColor& ambient, const CoreColor& diffuse,
                                  const CoreColor& specular, float fShininess)
{
    GetState().material = {emissive, ambient, diffuse, specular, fShininess};
}

std::unique_ptr<CoreCompiledGeometry> CoreDisplay_D3D::CreateCompiledGeometry()
{
    return std::make_unique<DeviceGeometry>(*m_pDevice);
}

// Runs before every draw, as the matrix stacks may have changed since the last one and the device
// doesn't see them.
void CoreDisplay_D3D::SendMatrices()
{
    DeviceState& state = GetState();
    state.projection = *GetProjectionTop();
    state.view = MatrixMultiply(GetCentering(), *GetViewTop());
    // The device has the centres of its pixels at whole coordinates, where we have their corners.
    state.world = MatrixMultiply(MatrixTranslation(-0.5f, -0.5f, 0), *GetWorldTop());
    // While reflection is on, stage 0 must keep the matrix from SetSphereEnvironmentMapping. Once
    // it is off, the next draw puts the texture matrix back.
    if (!state.stages[0].combiner.bReflectionCoords)
        state.stages[0].transform = *GetTextureTop();
}

// Draws quads as pairs of indexed triangles, at most 16384 at a time, since 16383 * 4 + 3 = 65535
// is the last index that 16 bits hold. Of 20000 separate quads, the first draw takes 16384 and the
// second 3616, starting at vertex 65536. The vertex pointer moves on between draws, so both use
// the same indices from the start.
void CoreDisplay_D3D::DrawQuadRun(QuadIndices& indices, const CoreSpriteVertex* v, int iNumQuads)
{
    const int iLongestDraw = std::min(iNumQuads, MAX_QUADS_PER_DRAW);
    // Only quads not yet in the array are added, each being the pattern moved on by its first
    // vertex. Quad 1 gets 4, 5, 6, 6, 7, 4 among separate quads and 2, 3, 4, 3, 4, 5 in a strip.
    for (int iQuad = indices.vIndices.size() / indices.pattern.size(); iQuad < iLongestDraw; ++iQuad)
        for (const uint16_t iCorner : indices.pattern)
            indices.vIndices.push_back(iQuad * indices.iVerticesPerQuad + iCorner);

    SendMatrices();
    for (int iFirst = 0; iFirst < iNumQuads; iFirst += MAX_QUADS_PER_DRAW)
        m_pDevice->DrawIndexedTriangles(Describe(v + iFirst * indices.iVerticesPerQuad), indices.vIndices.data(),
                                        2 * std::min(iNumQuads - iFirst, MAX_QUADS_PER_DRAW));
}

void CoreDisplay_D3D::DrawQuadsInternal(const CoreSpriteVertex* v, int iNumVerts)
{
    // Vertices left over after the last full four are not drawn.
    DrawQuadRun(m_Quads, v, iNumVerts / 4);
}

void CoreDisplay_D3D::DrawQuadStripInternal(const CoreSpriteVertex* v, int iNumVerts)
{
    // The first two vertices only open the strip and every further pair closes a quad, so 8
    // vertices make 3 quads. With fewer than 4 nothing is drawn.
    DrawQuadRun(m_QuadStrip, v, (iNumVerts - 2) / 2);
}

void CoreDisplay_D3D::DrawFanInternal(const CoreSpriteVertex* v, int iNumVerts)
{
    SendMatrices();
    // This call takes a number of vertices, unlike DrawIndexedTriangles, which takes triangles.
    m_pDevice->Draw(Device::TRIANGLE_FAN, Describe(v), iNumVerts);
}

void CoreDisplay_D3D::DrawStripInternal(const CoreSpriteVertex* v, int iNumVerts)
{
    SendMatrices();
    m_pDevice->Draw(Device::TRIANGLE_STRIP, Describe(v), iNumVerts);
}

void CoreDisplay_D3D::DrawTrianglesInternal(const CoreSpriteVertex* v, int iNumVerts)
{
    SendMatrices();
    m_pDevice->Draw(Device::TRIANGLE_LIST, Describe(v), iNumVerts);
}

void CoreDisplay_D3D::DrawCompiledGeometryInternal(const CoreCompiledGeometry* pGeometry, int iMeshIndex)
{
    SendMatrices();
    // The geometry must come from this display's CreateCompiledGeometry: it draws with the device
    // it was made for, and the matrices were sent to ours.
    pGeometry->Draw(iMeshIndex);
}
