/*
 * Normalises texture file names and compares IDs, so that they can serve as map keys. Both
 * operators go through one tuple of references and therefore agree on which IDs are the same.
 */
#include "display/CoreTextureID.h"

#include "core/PathUtil.h"
#include "display/CoreTextureManager.h"

#include <tuple>

namespace
{
auto GetIdentity(const CoreTextureID& ID)
{
    // An option left out of this list would let two IDs that differ only in it compare equal and
    // share one texture.
    return std::tie(ID.filename, ID.iMaxSize, ID.bMipMaps, ID.iAlphaBits, ID.iGrayscaleBits, ID.iColorDepth, ID.bDither,
                    ID.bStretch, ID.bHotPinkColorKey, ID.AdditionalTextureHints);
}
} // namespace

// Songs are loaded, and name their banners, before there is a texture manager.
CoreTextureID::CoreTextureID() : Policy(TEXTUREMAN ? TEXTUREMAN->m_TexturePolicy : TEXPOL_NORMAL) {}

CoreTextureID::CoreTextureID(const CStdStr& sPath) : CoreTextureID()
{
    SetFilename(sPath);
}

void CoreTextureID::SetFilename(const CStdStr& sPath)
{
    filename = sPath;
    CollapsePathDots(filename);
}

bool CoreTextureID::operator==(const CoreTextureID& other) const
{
    return GetIdentity(*this) == GetIdentity(other);
}

bool CoreTextureID::operator<(const CoreTextureID& other) const
{
    return GetIdentity(*this) < GetIdentity(other);
}
