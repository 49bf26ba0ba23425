/*
 * Turns a DeviceState into OpenGL fixed-function calls. Changes made through GetState reach OpenGL
 * at the next draw, when PrepareToDraw sends the raster state, viewport, projection, stages,
 * lights and arrays in turn. The raster state and the combiners are sent only when they differ
 * from m_AppliedRaster and m_AppliedCombiners, so code that changes those settings elsewhere must
 * reset the caches. Reset must succeed before a draw, since it makes the palettes and reads the
 * limits.
 */
#include "arch/Host/FixedFunctionDevice.h"

#include "arch/LowLevelWindow/LowLevelWindow.h"
#include "display/GLExtensions.h"
#include "image/CoreSurfaceUtils.h"

namespace
{
using State = DeviceState;

// The share of the depth buffer by which the greatest bias moves a surface.
constexpr double Z_BIAS_RANGE = 0.05;
// glMaterial rejects a shininess outside 0 to 128, so ApplyLighting clamps to this.
constexpr float MAX_SPECULAR_POWER = 128;

// In the order of the enumerations.
constexpr GLenum PRIMITIVES[] = {GL_TRIANGLES, GL_TRIANGLE_STRIP, GL_TRIANGLE_FAN};
constexpr GLenum BLENDS[] = {GL_ZERO, GL_ONE, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
constexpr GLenum COMPARISONS[] = {GL_ALWAYS, GL_LEQUAL, GL_GREATER};
constexpr GLenum OPS[] = {GL_REPLACE, GL_MODULATE, GL_REPLACE, GL_ADD};
constexpr GLenum ARGS[] = {GL_PRIMARY_COLOR, GL_PREVIOUS};

// The value is an unchecked index, so a new enumerator needs its entry at the same place in the
// table.
GLenum ToGL(const GLenum* pTable, auto value)
{
    return pTable[static_cast<int>(value)];
}

void ApplyRaster(const State::Raster& raster)
{
    SetGLEnabled(GL_BLEND, raster.bAlphaBlend);
    glBlendFunc(ToGL(BLENDS, raster.srcBlend), ToGL(BLENDS, raster.destBlend));

    const double fBias = Z_BIAS_RANGE * raster.iZBias / State::MAX_Z_BIAS;
    SetGLEnabled(GL_DEPTH_TEST, raster.bZEnable);
    glDepthMask(raster.bZWrite);
    glDepthFunc(ToGL(COMPARISONS, raster.zFunc));
    // Using 0.95 of the depth range leaves room to shift it: no bias gives 0.05 to 1, and
    // MAX_Z_BIAS gives 0 to 0.95. The length stays the same, so a bias moves depths without
    // scaling them.
    glDepthRange(Z_BIAS_RANGE - fBias, 1 - fBias);

    SetGLEnabled(GL_ALPHA_TEST, raster.bAlphaTest);
    glAlphaFunc(ToGL(COMPARISONS, raster.alphaFunc), raster.fAlphaRef);

    SetGLEnabled(GL_CULL_FACE, raster.cull != State::Cull::NONE);
    // OpenGL's front faces are counterclockwise unless it is told otherwise, so culling clockwise
    // ones means culling the back.
    glCullFace(raster.cull == State::Cull::CW ? GL_BACK : GL_FRONT);
}

void ApplyCombiner(const State::Combiner& combiner)
{
    // GL_REPLACE takes source 0, and the other operations don't care about the order.
    const std::pair<GLenum, GLenum> settings[] = {
        {GL_TEXTURE_ENV_MODE, GL_COMBINE},
        {GL_COMBINE_RGB, ToGL(OPS, combiner.colorOp)},
        {GL_COMBINE_ALPHA, ToGL(OPS, combiner.alphaOp)},
        {GL_SOURCE0_RGB, ToGL(ARGS, combiner.arg2)},
        {GL_SOURCE0_ALPHA, ToGL(ARGS, combiner.arg2)},
        {GL_SOURCE1_RGB, GL_TEXTURE},
        {GL_SOURCE1_ALPHA, GL_TEXTURE},
    };
    for (const auto& [setting, value] : settings)
        glTexEnvi(GL_TEXTURE_ENV, setting, value);

    for (const auto& [coord, generator] : {std::pair(GL_S, GL_TEXTURE_GEN_S), {GL_T, GL_TEXTURE_GEN_T}})
    {
        glTexGeni(coord, GL_TEXTURE_GEN_MODE, GL_REFLECTION_MAP);
        SetGLEnabled(generator, combiner.bReflectionCoords);
    }
}

// The model-view matrix must hold the view alone.
void ApplyLight(GLenum name, const State::Light& light)
{
    SetGLEnabled(name, light.bEnabled);
    if (!light.bEnabled)
        return;

    // OpenGL wants the vector towards the light, and the 0 marks a light infinitely far away: a
    // direction of (0, 0, 1) becomes (0, 0, -1, 0).
    const float towardsLight[] = {-light.direction.x, -light.direction.y, -light.direction.z, 0};
    SetGLLight(name, light.ambient, light.diffuse, light.specular, towardsLight);
}

void ApplyLighting(const State& state, bool bVertexColors)
{
    const State::Material& material = state.material;
    SetGLEnabled(GL_LIGHTING, state.bLighting);
    // Must come before SetGLMaterial: while colour tracking is on, OpenGL ignores a diffuse colour
    // set through glMaterial, so a draw without vertex colours would keep the colour left by an
    // earlier one.
    SetGLEnabled(GL_COLOR_MATERIAL, state.bLighting && bVertexColors);
    if (!state.bLighting)
    {
        if (!bVertexColors)
            glColor4fv(ToGLColor(material.emissive + material.ambient + material.diffuse).data());
        return;
    }

    SetGLMaterial(material.emissive, material.ambient, material.diffuse, material.specular,
                  std::clamp(material.fPower, 0.f, MAX_SPECULAR_POWER));
    for (int i = 0; i < State::MAX_LIGHTS; ++i)
        ApplyLight(GL_LIGHT0 + i, state.lights[i]);
}

// OpenGL reads the caller's memory during the draw itself, so it must stay valid until then. With
// 12 bytes to a vector, the normal is at 12, the colour at 24, and the texture coordinate at 28,
// or at 24 without a colour.
void SetArrays(const FixedFunctionDevice::Vertices& vertices, int iNumStages)
{
    constexpr int COLOR_SIZE = 4;
    const auto* pPosition = static_cast<const uint8_t*>(vertices.pFirst);
    const uint8_t* pNormal = pPosition + sizeof(CoreVector3);
    const uint8_t* pColor = pNormal + sizeof(CoreVector3);
    const uint8_t* pCoord = pColor + (vertices.bHasColor ? COLOR_SIZE : 0);

    glVertexPointer(3, GL_FLOAT, vertices.iStride, pPosition);
    glNormalPointer(GL_FLOAT, vertices.iStride, pNormal);
    (vertices.bHasColor ? glEnableClientState : glDisableClientState)(GL_COLOR_ARRAY);
    glColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, vertices.iStride, pColor);
    for (int i = 0; i < iNumStages; ++i)
    {
        glClientActiveTexture(GL_TEXTURE0 + i);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glTexCoordPointer(2, GL_FLOAT, vertices.iStride, pCoord);
    }
}

void SetUpContext()
{
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glColorMaterial(GL_FRONT, GL_DIFFUSE);
    // OpenGL's own default is a grey of 0.2, which would brighten lit surfaces that have an
    // ambient colour.
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ToGLColor({0, 0, 0, 1}).data());
    glClearColor(0, 0, 0, 1);
}
} // namespace

CStdStr FixedFunctionDevice::Reset(const PresentParameters& params)
{
    // A change of mode may bring a new context, and OpenGL's textures die with the old one. The
    // map entries stay, so numbers already given out remain valid.
    for (auto& [uNumber, texture] : m_Textures)
        texture.Evict();

    const VideoModeParams mode{
        .windowed = params.bWindowed,
        .width = params.iWidth,
        .height = params.iHeight,
        .bpp = params.format == DeviceFormat::R5G6B5 ? 16 : 32,
        .rate = params.iRefreshRate,
        .vsync = params.interval != INTERVAL_IMMEDIATE,
        .sWindowTitle = params.sWindowTitle,
        .sIconFile = params.sIconFile,
    };
    bool bNewContext = false;
    if (CStdStr sError = m_Window.TryVideoMode(mode, bNewContext); !sError.empty())
        return sError;

    m_Params = params;
    m_State = {};
    m_State.viewport = {0, 0, params.iWidth, params.iHeight};
    m_vPalettes.assign(NUM_PALETTES, {});
    m_AppliedRaster.reset();
    m_AppliedCombiners = {};
    ReadCaps();
    SetUpContext();
    return {};
}

void FixedFunctionDevice::ReadCaps()
{
    // Any driver that has this extension also has all else that is used here.
    m_Caps.bAccelerated = GetGLString(GL_EXTENSIONS).find("_vertex_array_bgra") != CStdStr::npos;
    m_Caps.sDriver = GetGLString(GL_VENDOR);
    m_Caps.sDescription = GetGLString(GL_RENDERER);
    m_Caps.iMaxTextureWidth = GetGLInteger(GL_MAX_TEXTURE_SIZE);
    m_Caps.iMaxSimultaneousTextures = std::min(GetGLInteger(GL_MAX_TEXTURE_UNITS), State::MAX_STAGES);
}

unsigned FixedFunctionDevice::CreateTexture(int iWidth, int iHeight, DeviceFormat format)
{
    if (std::max(iWidth, iHeight) > m_Caps.iMaxTextureWidth || !DeviceTexture::SupportsFormat(format))
        return 0;
    // Numbers only go up, so a released one finds nothing rather than a newer texture, and 0 stays
    // free to mean none.
    m_Textures.try_emplace(++m_uLastTexture, iWidth, iHeight, format);
    return m_uLastTexture;
}

DeviceTexture* FixedFunctionDevice::FindTexture(unsigned uTexture)
{
    const auto it = m_Textures.find(uTexture);
    return it != m_Textures.end() ? &it->second : nullptr;
}

void FixedFunctionDevice::Clear(bool bTargetToo)
{
    // glClear obeys the depth mask, so after a draw with bZWrite off the depth would stay as it
    // was. The mask may now differ from what m_AppliedRaster records, hence the reset below.
    glDepthMask(true);
    m_AppliedRaster.reset();
    glClear(GL_DEPTH_BUFFER_BIT | (bTargetToo ? GL_COLOR_BUFFER_BIT : 0));
}

void FixedFunctionDevice::Draw(Primitive primitive, const Vertices& vertices, int iNumVertices)
{
    PrepareToDraw(vertices);
    glDrawArrays(PRIMITIVES[primitive], 0, iNumVertices);
}

void FixedFunctionDevice::DrawIndexedTriangles(const Vertices& vertices, const uint16_t* pIndices, int iNumTriangles)
{
    PrepareToDraw(vertices);
    glDrawElements(GL_TRIANGLES, iNumTriangles * 3, GL_UNSIGNED_SHORT, pIndices);
}

void FixedFunctionDevice::PrepareToDraw(const Vertices& vertices)
{
    // std::exchange stores the new state and yields the old one to compare. An empty cache equals
    // no state, so the first draw after a reset sends everything.
    if (std::exchange(m_AppliedRaster, m_State.raster) != m_State.raster)
        ApplyRaster(m_State.raster);
    ApplyViewportAndProjection();
    ApplyStages();

    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(m_State.view.Data());
    // The lights are placed while the matrix holds just the view; with the world matrix already
    // in, they would turn with each object.
    ApplyLighting(m_State, vertices.bHasColor);
    glMultMatrixf(m_State.world.Data());
    SetArrays(vertices, m_Caps.iMaxSimultaneousTextures);
}

void FixedFunctionDevice::ApplyViewportAndProjection() const
{
    const State::Viewport& port = m_State.viewport;
    const LowLevelWindow::Size window = m_Window.GetDrawableSize();
    const auto ScaleX = [&](int x) { return x * window.iWidth / m_Params.iWidth; };
    const auto ScaleY = [&](int y) { return y * window.iHeight / m_Params.iHeight; };
    // OpenGL counts rows from the bottom. A 640x480 back buffer in a 1280x960 window, with a port
    // over its top half (iY 0, iHeight 240), gives a lower edge of 960 - 480 = 480.
    glViewport(ScaleX(port.iX), window.iHeight - ScaleY(port.iY + port.iHeight), ScaleX(port.iWidth),
               ScaleY(port.iHeight));

    // OpenGL has its pixel centres half a pixel further right and down, and its depth from -1 to 1.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // These act after the projection. Clip space is 2 wide, so half a pixel is 1 / iWidth; depth
    // becomes 2z - 1, which takes 0 to -1 and 1 to 1.
    glTranslatef(1.f / port.iWidth, -1.f / port.iHeight, -1);
    glScalef(1, 1, 2);
    glMultMatrixf(m_State.projection.Data());
}

void FixedFunctionDevice::ApplyStages()
{
    bool bEnabled = true;
    glMatrixMode(GL_TEXTURE);
    for (int i = 0; i < m_Caps.iMaxSimultaneousTextures; ++i)
    {
        const State::Stage& stage = m_State.stages[i];
        DeviceTexture* pTexture = FindTexture(stage.uTexture);
        // The first stage without a texture, or with DISABLE, turns off those after it: with
        // textures in stages 0 and 2 alone, just stage 0 is drawn. The loop still runs on, to
        // switch off units that an earlier draw left on.
        bEnabled = bEnabled && pTexture && stage.combiner.colorOp != State::Op::DISABLE;
        glActiveTexture(GL_TEXTURE0 + i);
        SetGLEnabled(GL_TEXTURE_2D, bEnabled);
        if (!bEnabled)
            continue;

        pTexture->Bind(stage.sampler, m_vPalettes[stage.iPalette]);
        glLoadMatrixf(stage.transform.Data());
        if (std::exchange(m_AppliedCombiners[i], stage.combiner) != stage.combiner)
            ApplyCombiner(stage.combiner);
    }
}

std::unique_ptr<CoreSurface> FixedFunctionDevice::ReadBackBuffer() const
{
    const auto [iWidth, iHeight] = m_Window.GetDrawableSize();
    auto pImage = CreateSurface(iWidth, iHeight, LAYOUT_BGRA);
    // The back buffer has no alpha, whatever the driver keeps in its spare bits.
    glPixelTransferf(GL_ALPHA_BIAS, 1);
    glReadPixels(0, 0, iWidth, iHeight, GL_BGRA, GL_UNSIGNED_BYTE, pImage->pixels);
    // Pixel transfer also applies to texture uploads, which would turn opaque if the bias stayed.
    glPixelTransferf(GL_ALPHA_BIAS, 0);
    CoreSurfaceUtils::FlipVertically(*pImage);
    return pImage;
}

void FixedFunctionDevice::Present()
{
    m_Window.SwapBuffers();
}
