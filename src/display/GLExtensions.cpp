/*
 * Finds out what the current GL context can do, and wraps small pieces of GL state. Probe starts
 * from a blank record, collects the extension names, loads the entry points that those names
 * allow, and then tries out paletted textures and reversed packed pixels on proxy textures. The
 * names must come first, since loading asks Has, and the pointers must come before the palette
 * trial, which calls through them.
 */
#include "display/GLExtensions.h"

#include "arch/LowLevelWindow/LowLevelWindow.h"
#include "core/CoreException.h"
#include "core/CoreLog.h"
#include "core/MathUtil.h"
#include "core/StringUtil.h"

#include <map>

#include <GL/glu.h>

GLExtensions GLExt;

namespace
{
constexpr int PROBE_SIDE = 16;
constexpr int PALETTE_BITS = 8;
constexpr int PALETTE_SIZE = 1 << PALETTE_BITS;

// Turns a GL error into an exception, which FindPalettedTextureFault catches and hands on as the
// reason.
void ThrowOnError(const char* szCall)
{
    if (const GLenum error = glGetError(); error != GL_NO_ERROR)
        CoreException::ThrowSilently("%s failed (%s)", szCall, GLToString(error).c_str());
}

// Some drivers name the extension and then store something else, so a proxy texture is tried out.
void TryPalettedTexture()
{
    GLint iValue = 0;
    FlushGLErrors();
    // A proxy only works out whether such an image would be accepted; it needs no pixels and
    // leaves the bound texture alone.
    glTexImage2D(GL_PROXY_TEXTURE_2D, 0, GL_COLOR_INDEX8_EXT, PROBE_SIDE, PROBE_SIDE, 0, GL_COLOR_INDEX,
                 GL_UNSIGNED_BYTE, nullptr);
    ThrowOnError("glTexImage2D");
    glGetTexLevelParameteriv(GL_PROXY_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &iValue);
    ThrowOnError("glGetTexLevelParameteriv(GL_TEXTURE_INTERNAL_FORMAT)");
    if (iValue != GL_COLOR_INDEX8_EXT)
        CoreException::ThrowSilently("Expected format %s, got %s instead", GLToString(GL_COLOR_INDEX8_EXT).c_str(),
                                     GLToString(iValue).c_str());

    // The colours don't matter, as only the table's size and format are read back.
    const GLubyte palette[PALETTE_SIZE][4] = {};
    // Calls through GLExt itself, so Probe has to be run on that object.
    GLExt.glColorTableEXT(GL_PROXY_TEXTURE_2D, GL_RGBA8, PALETTE_SIZE, GL_RGBA, GL_UNSIGNED_BYTE, palette);
    ThrowOnError("glColorTableEXT");
    glGetTexLevelParameteriv(GL_PROXY_TEXTURE_2D, 0, GL_TEXTURE_INDEX_SIZE_EXT, &iValue);
    ThrowOnError("glGetTexLevelParameteriv(GL_TEXTURE_INDEX_SIZE_EXT)");
    if (iValue != PALETTE_BITS)
        CoreException::ThrowSilently("Expected %i-bit palette, got a %i-bit one instead", PALETTE_BITS, iValue);

    GLExt.glGetColorTableParameterivEXT(GL_PROXY_TEXTURE_2D, GL_COLOR_TABLE_WIDTH, &iValue);
    ThrowOnError("glGetColorTableParameterivEXT(GL_COLOR_TABLE_WIDTH)");
    if (iValue != PALETTE_SIZE)
        CoreException::ThrowSilently("GL_COLOR_TABLE_WIDTH returned %i instead of %i", iValue, PALETTE_SIZE);

    GLExt.glGetColorTableParameterivEXT(GL_PROXY_TEXTURE_2D, GL_COLOR_TABLE_FORMAT, &iValue);
    ThrowOnError("glGetColorTableParameterivEXT(GL_COLOR_TABLE_FORMAT)");
    if (iValue != GL_RGBA8)
        CoreException::ThrowSilently("GL_COLOR_TABLE_FORMAT returned %s instead of GL_RGBA8",
                                     GLToString(iValue).c_str());
}
} // namespace

void GLExtensions::Probe(const LowLevelWindow& window)
{
    *this = {};
    for (const CStdStr& sName : SplitString(GetGLString(GL_EXTENSIONS), " "))
        m_Names.insert(sName);
    // Rounded because a float may fall just short: "1.3" times 10 can come to a little under 13,
    // which truncation would make 12.
    iGLUVersion = RoundToInt(10 * StringToFloat(reinterpret_cast<const char*>(gluGetString(GLU_VERSION))));
    bTextureEnvCombine = Has("GL_EXT_texture_env_combine");
    bBGRA = Has("GL_EXT_bgra");
    LoadEntryPoints(window);

    // An empty string means no fault. Otherwise both pointers go back to null, so testing a
    // pointer is enough to tell whether palettes work.
    if (const CStdStr sFault = FindPalettedTextureFault(); !sFault.empty())
    {
        glColorTableEXT = nullptr;
        glGetColorTableParameterivEXT = nullptr;
        LOG->Info("Paletted textures disabled: %s.", sFault.c_str());
    }
    CheckReversedPackedPixels();
}

void GLExtensions::LoadEntryPoints(const LowLevelWindow& window)
{
    // The window system hands out addresses even for functions that the driver lacks.
    const auto Load = [&]<class Function>(Function& pFunction, const char* szExtension, const char* szName)
    {
        // Function is deduced from the member, so each address is cast to that member's own
        // signature. Without the extension the member keeps the null that Probe gave it.
        if (Has(szExtension))
            pFunction = reinterpret_cast<Function>(window.GetProcAddress(szName));
    };
    Load(glColorTableEXT, "GL_EXT_paletted_texture", "glColorTableEXT");
    Load(glGetColorTableParameterivEXT, "GL_EXT_paletted_texture", "glGetColorTableParameterivEXT");
    Load(glActiveTextureARB, "GL_ARB_multitexture", "glActiveTextureARB");
    Load(glGenBuffersARB, "GL_ARB_vertex_buffer_object", "glGenBuffersARB");
    Load(glBindBufferARB, "GL_ARB_vertex_buffer_object", "glBindBufferARB");
    Load(glBufferDataARB, "GL_ARB_vertex_buffer_object", "glBufferDataARB");
    Load(glDeleteBuffersARB, "GL_ARB_vertex_buffer_object", "glDeleteBuffersARB");
    Load(glDrawRangeElements, "GL_EXT_draw_range_elements", "glDrawRangeElements");
}

CStdStr GLExtensions::FindPalettedTextureFault() const
{
    if (!Has("GL_EXT_paletted_texture"))
        return "GL_EXT_paletted_texture missing";
    if (!glColorTableEXT)
        return "glColorTableEXT missing";
    if (!glGetColorTableParameterivEXT)
        return "glGetColorTableParameterivEXT missing";

    try
    {
        // A failed trial becomes text below, so a faulty driver loses only this feature and Probe
        // carries on.
        TryPalettedTexture();
        return {};
    }
    catch (const CoreException& e)
    {
        return e.what();
    }
}

void GLExtensions::CheckReversedPackedPixels()
{
    FlushGLErrors();
    // Decided by trial and not by extension name: any error found after this call switches the
    // format off, which is why older ones are flushed first.
    glTexImage2D(GL_PROXY_TEXTURE_2D, 0, GL_RGBA, PROBE_SIDE, PROBE_SIDE, 0, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV,
                 nullptr);
    const GLenum error = glGetError();
    bReversedPackedPixels = error == GL_NO_ERROR;
    if (!bReversedPackedPixels)
        LOG->Info("GL_UNSIGNED_SHORT_1_5_5_5_REV failed (%s), disabled", GLToString(error).c_str());
}

void GLExtensions::UnbindBuffers() const
{
    if (!glBindBufferARB)
        return;
    // Vertex arrays and index arrays have separate bindings, so both are released; buffer 0 stands
    // for none.
    glBindBufferARB(GL_ARRAY_BUFFER_ARB, 0);
    glBindBufferARB(GL_ELEMENT_ARRAY_BUFFER_ARB, 0);
}

CStdStr GLToString(GLenum value)
{
    // clang-format off
#define NAMED(name) {name, #name}
    static const std::map<GLenum, const char*> NAMES = {
        NAMED(GL_RGBA8), NAMED(GL_RGBA4), NAMED(GL_RGB5_A1), NAMED(GL_RGB5),
        NAMED(GL_RGBA), NAMED(GL_RGB), NAMED(GL_BGR), NAMED(GL_BGRA),
        NAMED(GL_COLOR_INDEX8_EXT), NAMED(GL_COLOR_INDEX4_EXT), NAMED(GL_COLOR_INDEX),
        NAMED(GL_UNSIGNED_BYTE), NAMED(GL_UNSIGNED_SHORT_4_4_4_4), NAMED(GL_UNSIGNED_SHORT_5_5_5_1),
        NAMED(GL_UNSIGNED_SHORT_1_5_5_5_REV),
        NAMED(GL_INVALID_ENUM), NAMED(GL_INVALID_VALUE), NAMED(GL_INVALID_OPERATION),
        NAMED(GL_STACK_OVERFLOW), NAMED(GL_STACK_UNDERFLOW), NAMED(GL_OUT_OF_MEMORY),
    };
#undef NAMED
    // clang-format on

    const auto it = NAMES.find(value);
    // Values outside the table come out in decimal, so GL_NO_ERROR gives "0".
    return it != NAMES.end() ? CStdStr(it->second) : FormatString("%i", static_cast<int>(value));
}

CStdStr GetGLString(GLenum name)
{
    const GLubyte* szValue = glGetString(name);
    // glGetString returns null on failure; callers get an empty string instead.
    return szValue ? reinterpret_cast<const char*>(szValue) : "";
}

int GetGLInteger(GLenum name)
{
    GLint iValue = 0;
    // There is room for one value only, so name must not be a query that returns several, such as
    // GL_VIEWPORT. If the query fails, the 0 stays.
    glGetIntegerv(name, &iValue);
    return iValue;
}

void FlushGLErrors()
{
    // There is a flag to each kind of error, and a lost context reports for ever.
    constexpr int MAX_PENDING_ERRORS = 16;
    for (int i = 0; i < MAX_PENDING_ERRORS; ++i)
        if (glGetError() == GL_NO_ERROR)
            return;
}

void SetGLEnabled(GLenum capability, bool bOn)
{
    (bOn ? glEnable : glDisable)(capability);
}

std::array<float, 4> ToGLColor(const CoreColor& color)
{
    return {color.r, color.g, color.b, color.a};
}

void SetGLMaterial(const CoreColor& emissive, const CoreColor& ambient, const CoreColor& diffuse,
                   const CoreColor& specular, float fShininess)
{
    // The array that ToGLColor returns lives until the end of the statement, and GL copies the
    // values during the call.
    glMaterialfv(GL_FRONT, GL_EMISSION, ToGLColor(emissive).data());
    glMaterialfv(GL_FRONT, GL_AMBIENT, ToGLColor(ambient).data());
    glMaterialfv(GL_FRONT, GL_DIFFUSE, ToGLColor(diffuse).data());
    glMaterialfv(GL_FRONT, GL_SPECULAR, ToGLColor(specular).data());
    glMaterialf(GL_FRONT, GL_SHININESS, fShininess);
}

void SetGLLight(GLenum light, const CoreColor& ambient, const CoreColor& diffuse, const CoreColor& specular,
                const float position[4])
{
    glLightfv(light, GL_AMBIENT, ToGLColor(ambient).data());
    glLightfv(light, GL_DIFFUSE, ToGLColor(diffuse).data());
    glLightfv(light, GL_SPECULAR, ToGLColor(specular).data());
    // GL transforms the position by the model-view matrix in force at this call, so that matrix
    // must be set first. A fourth component of 0 makes the light directional.
    glLightfv(light, GL_POSITION, position);
}
