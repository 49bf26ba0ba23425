#pragma once

#include "core/Assert.h"
#include "core/CStdStr.h"
#include "core/CoreColor.h"

#include <array>
#include <set>

#include <GL/gl.h>
#include <GL/glext.h>

class LowLevelWindow;

// What the current context offers beyond OpenGL 1.1. An entry point is null where its extension is missing or broken.
struct GLExtensions
{
    PFNGLCOLORTABLEEXTPROC glColorTableEXT = nullptr;
    PFNGLGETCOLORTABLEPARAMETERIVEXTPROC glGetColorTableParameterivEXT = nullptr;
    PFNGLACTIVETEXTUREARBPROC glActiveTextureARB = nullptr;
    PFNGLGENBUFFERSARBPROC glGenBuffersARB = nullptr;
    PFNGLBINDBUFFERARBPROC glBindBufferARB = nullptr;
    PFNGLBUFFERDATAARBPROC glBufferDataARB = nullptr;
    PFNGLDELETEBUFFERSARBPROC glDeleteBuffersARB = nullptr;
    PFNGLDRAWRANGEELEMENTSPROC glDrawRangeElements = nullptr;

    bool bTextureEnvCombine = false;
    bool bBGRA = false;
    bool bReversedPackedPixels = false;
    int iGLUVersion = 0; // 13 for "1.3"

    // Asks the current context, and logs what had to be disabled. Call it for every new one.
    void Probe(const LowLevelWindow& window);
    bool Has(const CStdStr& sExtension) const { return m_Names.contains(sExtension); }

    // Makes array pointers mean system memory again.
    void UnbindBuffers() const;

private:
    void LoadEntryPoints(const LowLevelWindow& window);
    CStdStr FindPalettedTextureFault() const;
    void CheckReversedPackedPixels();

    std::set<CStdStr> m_Names;
};

extern GLExtensions GLExt;

// The name of a format, type or error; others come as numbers.
CStdStr GLToString(GLenum value);
CStdStr GetGLString(GLenum name);
int GetGLInteger(GLenum name);

void SetGLEnabled(GLenum capability, bool bOn);
std::array<float, 4> ToGLColor(const CoreColor& color);
void SetGLMaterial(const CoreColor& emissive, const CoreColor& ambient, const CoreColor& diffuse,
                   const CoreColor& specular, float fShininess);
void SetGLLight(GLenum light, const CoreColor& ambient, const CoreColor& diffuse, const CoreColor& specular,
                const float position[4]);

// Forgets earlier errors, so that the next check blames the right call.
void FlushGLErrors();

#define ASSERT_NO_GL_ERROR()                                                                                           \
    if (const GLenum error = glGetError(); error != GL_NO_ERROR)                                                       \
    FAIL_M(GLToString(error))
