/*
 * Keeps a texture's pixels in system memory and copies them to OpenGL when they change. Writers
 * fill the memory between Lock and Unlock; Unlock uploads at once, except for P8, whose indices
 * become colours in Bind, where the palette is known. BindName creates OpenGL's copy on first use
 * and again after Evict, and its result tells the callers to send the whole texture. Upload writes
 * to whichever texture is bound, so BindName has to come first.
 */
#include "arch/Host/DeviceTexture.h"

#include <algorithm>

#include <GL/gl.h>

namespace
{
struct GLFormat
{
    DeviceFormat device;
    int iBytesPerPixel;
    GLint internalFormat;
    GLenum format;
    GLenum type;
};

// For P8 the byte count is that of an index in memory, while OpenGL's columns describe the colours
// that Upload looks up.
constexpr GLFormat FORMATS[] = {
    {DeviceFormat::R8G8B8, 3, GL_RGB8, GL_BGR, GL_UNSIGNED_BYTE},
    {DeviceFormat::A8R8G8B8, 4, GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE},
    {DeviceFormat::X1R5G5B5, 2, GL_RGB5, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV},
    {DeviceFormat::A1R5G5B5, 2, GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV},
    {DeviceFormat::A4R4G4B4, 2, GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV},
    {DeviceFormat::P8, 1, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE},
};

// Gives the table's end for a format that isn't listed, so whoever dereferences the result needs a
// format that SupportsFormat accepts.
const GLFormat* FindFormat(DeviceFormat format)
{
    return std::ranges::find(FORMATS, format, &GLFormat::device);
}
} // namespace

bool DeviceTexture::SupportsFormat(DeviceFormat format)
{
    return FindFormat(format) != std::end(FORMATS);
}

DeviceTexture::DeviceTexture(int iWidth, int iHeight, DeviceFormat format)
    : m_iWidth(iWidth), m_iHeight(iHeight), m_Format(format),
      m_vPixels(static_cast<size_t>(iWidth) * iHeight * FindFormat(format)->iBytesPerPixel)
{
}

uint8_t* DeviceTexture::GetAddress(int iX, int iY)
{
    return m_vPixels.data() + (static_cast<size_t>(iY) * m_iWidth + iX) * FindFormat(m_Format)->iBytesPerPixel;
}

DeviceTexture::LockedRect DeviceTexture::Lock(int iX, int iY, int iWidth, int iHeight)
{
    m_Locked = {iX, iY, iWidth, iHeight};
    return {GetAddress(iX, iY), m_iWidth * FindFormat(m_Format)->iBytesPerPixel};
}

// Uploading now keeps the cost in the loading time. Only indexed pixels must wait to learn their palette.
void DeviceTexture::Unlock()
{
    // With no palette stored, the next Bind takes any palette for a new one and uploads the
    // changed indices.
    if (m_Format == DeviceFormat::P8)
        m_pPalette.reset();
    else
        Upload(BindName() ? GetWholeArea() : m_Locked);
}

void DeviceTexture::Bind(const DeviceState::Sampler& sampler, const DevicePalette& palette)
{
    const bool bNewPalette = m_Format == DeviceFormat::P8 && (!m_pPalette || *m_pPalette != palette);
    if (bNewPalette)
        m_pPalette = std::make_unique<DevicePalette>(palette);
    // BindName stands first so that it runs even when the palette is new: the upload and the
    // parameters below act on the bound texture.
    if (BindName() || bNewPalette)
        Upload(GetWholeArea());

    // An empty m_Sampler equals no sampler, so a copy made after Evict gets all its parameters
    // again.
    if (std::exchange(m_Sampler, sampler) == sampler)
        return;
    for (const GLenum axis : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T})
        glTexParameteri(GL_TEXTURE_2D, axis, sampler.bWrap ? GL_REPEAT : GL_CLAMP_TO_EDGE);
    for (const GLenum filter : {GL_TEXTURE_MIN_FILTER, GL_TEXTURE_MAG_FILTER})
        glTexParameteri(GL_TEXTURE_2D, filter, sampler.bLinear ? GL_LINEAR : GL_NEAREST);
}

void DeviceTexture::Evict()
{
    if (m_uName != 0)
        glDeleteTextures(1, &m_uName);
    m_uName = 0;
    m_Sampler.reset();
}

bool DeviceTexture::BindName()
{
    if (m_uName != 0)
    {
        glBindTexture(GL_TEXTURE_2D, m_uName);
        return false;
    }

    const GLFormat& gl = *FindFormat(m_Format);
    glGenTextures(1, &m_uName);
    glBindTexture(GL_TEXTURE_2D, m_uName);
    // With the default filter the driver would set memory aside for mipmaps.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, gl.internalFormat, m_iWidth, m_iHeight, 0, gl.format, gl.type, nullptr);
    return true;
}

void DeviceTexture::Upload(const Area& area)
{
    const void* pPixels = GetAddress(area.iX, area.iY);
    std::vector<CoreSurfaceColor> vColors;
    if (m_Format == DeviceFormat::P8)
    {
        vColors.resize(m_vPixels.size());
        std::ranges::transform(m_vPixels, vColors.begin(), [this](uint8_t iIndex) { return (*m_pPalette)[iIndex]; });
        pPixels = &vColors[area.iY * m_iWidth + area.iX];
    }

    const GLFormat& gl = *FindFormat(m_Format);
    // Rows are packed: three R8G8B8 pixels take 9 bytes, where the default alignment of 4 would
    // step 12.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // A smaller area still steps by whole rows of the texture.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, m_iWidth);
    glTexSubImage2D(GL_TEXTURE_2D, 0, area.iX, area.iY, area.iWidth, area.iHeight, gl.format, gl.type, pPixels);
}
