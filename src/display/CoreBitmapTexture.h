#pragma once

#include "display/CoreTexture.h"

// A texture made from an image file. Words in the file's name and in the ID's hints adjust how it is loaded: "16bpp",
// "32bpp", "dither", "stretch", "mipmaps", "nomipmaps", "grayscale" and "alphamap".
class CoreBitmapTexture : public CoreTexture
{
public:
    explicit CoreBitmapTexture(const CoreTextureID& ID);
    ~CoreBitmapTexture() override;

    void Reload() override;
    void Invalidate() override { m_uTexHandle = 0; }
    unsigned GetTexHandle() const override { return m_uTexHandle; }

    // A name with "(res 256x128)" asks to be laid out at that size, whatever the picture's own. Without one the two
    // values are left alone.
    static void GetResolutionFromFileName(const CStdStr& sPath, int* piWidth, int* piHeight);

private:
    void Create();
    void ChooseSizes(int iSourceWidth, int iSourceHeight, CoreTextureID& actualID);
    void WarnAboutOddFrames() const;

    unsigned m_uTexHandle = 0;
};
