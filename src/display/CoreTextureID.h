#pragma once

#include "core/CStdStr.h"

// What becomes of a texture that nobody refers to. Of two claims on a texture the lower value wins.
enum TexturePolicy
{
    TEXPOL_PERMANENT, // never freed
    TEXPOL_CACHED,    // kept until the screen changes
    TEXPOL_VOLATILE,  // kept until it has been used once, or the screen changes
    TEXPOL_NORMAL     // freed at once
};

// Names a texture: its file, and every option that changes the pixels which reach the renderer.
// The policy is not part of its identity.
struct CoreTextureID
{
    static constexpr int LARGEST_SIDE = 2048;

    CStdStr filename;
    int iMaxSize = LARGEST_SIDE;
    bool bMipMaps = false;
    int iAlphaBits = 4;      // in a 16-bit texture
    int iGrayscaleBits = -1; // -1 is colour
    int iColorDepth = -1;    // 16 or 32; -1 is the manager's preference
    bool bDither = false;
    bool bStretch = false; // fill the whole texture, as tiling needs
    bool bHotPinkColorKey = false;
    CStdStr AdditionalTextureHints; // searched like the file name
    TexturePolicy Policy;           // starts as the manager's current default

    CoreTextureID();
    CoreTextureID(const CStdStr& sPath);
    CoreTextureID(const char* szPath) : CoreTextureID(CStdStr(szPath)) {}

    // Collapses "." and "..", so that one file has one name.
    void SetFilename(const CStdStr& sPath);

    bool operator==(const CoreTextureID& other) const;
    bool operator<(const CoreTextureID& other) const;
};
