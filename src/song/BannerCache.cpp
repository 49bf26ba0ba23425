/*
 * Keeps small copies of banners in memory and on disk, so that a banner can be shown without
 * loading its full image. CacheBannerIfNeeded compares hashes and either reads the cache file or
 * makes it anew, and LoadBanner does the same without the comparison. LoadCachedBanner then wraps
 * the image held in m_Images in a texture that reports the original size, which it takes from the
 * index. Index and images share the banner's path as their key, and both are needed before a
 * banner can be drawn.
 */
#include "song/BannerCache.h"

#include "actor/Sprite.h"
#include "core/Assert.h"
#include "core/CoreLog.h"
#include "core/MathUtil.h"
#include "core/PrefsManager.h"
#include "core/StringUtil.h"
#include "display/CoreDisplay.h"
#include "display/CoreTexture.h"
#include "display/CoreTextureManager.h"
#include "file/CoreFileManager.h"
#include "image/CoreSurface.h"
#include "image/CoreSurfaceUtils.h"
#include "image/CoreSurface_Load.h"

#include <algorithm>

BannerCache* BANNERCACHE = nullptr;

namespace
{
constexpr const char* INDEX_FILE = "Cache/banners.cache";
constexpr int UPRIGHT_WIDTH = 256;
constexpr int UPRIGHT_HEIGHT = 64;
constexpr int SMALLEST_REDUCED_SIDE = 32;
// Where the art lies in a diagonal banner: its top left, bottom left, bottom right and top right corner.
constexpr std::array<float, 8> DIAGONAL_CORNERS = {0.02f, 0.78f, 0.22f, 0.98f, 0.98f, 0.22f, 0.78f, 0.02f};

using Surface = std::unique_ptr<CoreSurface>;

bool IsEnabled()
{
    return PREFSMAN->m_iBannerCache == BANNER_CACHE_REDUCED;
}

// The name depends on the banner's path alone, not on its contents. A changed banner thus
// overwrites its old cache file, and it takes the FullHash entry to notice the change.
CStdStr GetCachePath(const CStdStr& sBannerPath)
{
    return FormatString("Cache/Banners/%u", GetStringHash(sBannerPath));
}

bool HasPowerOfTwoSides(const CoreSurface& image)
{
    // A power of two is its own next power, so 64 passes, while 100 fails because 128 follows it.
    return image.w == NextPowerOfTwo(image.w) && image.h == NextPowerOfTwo(image.h);
}

void TurnUpright(Surface& pImage)
{
    // The key colour has to become transparency before the bilinear copy, which blends
    // neighbouring pixels into colours that no longer match the key.
    CoreSurfaceUtils::ApplyColorKey(pImage);
    CoreSurfaceUtils::ConvertSurface(pImage, pImage->w, pImage->h, LAYOUT_RGBA);
    Surface pUpright = CreateSurface(UPRIGHT_WIDTH, UPRIGHT_HEIGHT, LAYOUT_RGBA);
    CoreSurfaceUtils::BlitQuadBilinear(*pImage, *pUpright, DIAGONAL_CORNERS);
    pImage = std::move(pUpright);
}

// The power of two nearest to half the length, unless that would leave too little of a small banner.
int GetReducedSide(int iLength)
{
    // A length of 418 has the half 209, which is nearer to 256 than to 128, so it gives 256. A tie
    // goes up: 192 has the half 96, and the result is 128. The lower limit is 32, or less for a
    // tiny banner: 40 would give 16 but is raised to 32, whereas 16 is raised from 8 only to 16.
    const int iHalf = iLength / 2;
    const int iAbove = NextPowerOfTwo(iHalf), iBelow = iAbove / 2;
    const int iNearest = iAbove - iHalf <= iHalf - iBelow ? iAbove : iBelow;
    return std::max(iNearest, std::min(NextPowerOfTwo(iLength), SMALLEST_REDUCED_SIDE));
}

// Leaves the image with sides that are powers of two and in one of two kinds of format, 16-bit
// A1R5G5B5 or with a palette. BannerTexture::Create asserts the first and picks its pixel format
// by the second.
void Reduce(Surface& pImage)
{
    CoreSurfaceUtils::ApplyColorKey(pImage);
    CoreSurfaceUtils::Zoom(pImage, GetReducedSide(pImage->w), GetReducedSide(pImage->h));

    if (!PREFSMAN->m_bPalettedBannerCache)
    {
        Surface pDithered = CreateSurface(pImage->w, pImage->h, LAYOUT_A1R5G5B5);
        CoreSurfaceUtils::ErrorDiffusionDither(*pImage, *pDithered);
        pImage = std::move(pDithered);
    }
    else if (!pImage->fmt.IsPalettized())
        CoreSurfaceUtils::Palettize(pImage, CoreSurfacePalette::MAX_COLORS, true);
}

// A reduced image that lays itself out at the size of the banner it stands for.
class BannerTexture final : public CoreTexture
{
public:
    // The image is held by reference, so its entry in the cache must stay in place for as long as
    // the texture exists.
    BannerTexture(const CoreTextureID& ID, Surface& pImage, int iSourceWidth, int iSourceHeight)
        : CoreTexture(ID), m_pImage(pImage)
    {
        m_iSourceWidth = iSourceWidth;
        m_iSourceHeight = iSourceHeight;
        Create();
    }

    ~BannerTexture() override { Destroy(); }

    void Reload() override
    {
        Destroy();
        Create();
    }

    // Forgets the handle without deleting it, for when the display has already lost its textures.
    // A Reload after this creates a new one and deletes nothing.
    void Invalidate() override { m_uTexHandle = 0; }
    unsigned GetTexHandle() const override { return m_uTexHandle; }

private:
    void Create()
    {
        ASSERT(m_pImage);
        const int iMaxSize = DISPLAY->GetMaxTextureSize();
        if (m_pImage->w > iMaxSize || m_pImage->h > iMaxSize)
        {
            LOG->Warn("Converted %s at runtime", GetID().filename.c_str());
            // This shrinks the cache's own image, so a later reload finds it small enough. With a
            // limit of 256, an image of 512 by 64 becomes 256 by 64.
            CoreSurfaceUtils::Zoom(m_pImage, std::min(m_pImage->w, iMaxSize), std::min(m_pImage->h, iMaxSize));
        }
        ASSERT(HasPowerOfTwoSides(*m_pImage));
        // The sides are powers of two, so the image fills the whole texture and needs no padding.
        m_iTextureWidth = m_iImageWidth = m_pImage->w;
        m_iTextureHeight = m_iImageHeight = m_pImage->h;

        PixelFormat pf = m_pImage->fmt.IsPalettized() ? FMT_PAL : FMT_RGB5A1;
        // If the display cannot take the preferred format, RGBA4 steps in, and that one must be
        // supported.
        if (!DISPLAY->SupportsTextureFormat(pf))
            pf = FMT_RGBA4;
        ASSERT(DISPLAY->SupportsTextureFormat(pf));

        m_uTexHandle = DISPLAY->CreateTexture(pf, m_pImage.get(), false);
        CreateFrameRects();
    }

    void Destroy()
    {
        // Zero means that there is no texture, so repeated calls do nothing.
        if (m_uTexHandle != 0)
            DISPLAY->DeleteTexture(m_uTexHandle);
        m_uTexHandle = 0;
    }

    // The cache's own entry, so that a reload sees a banner that was cached anew.
    Surface& m_pImage;
    unsigned m_uTexHandle = 0;
};
} // namespace

BannerCache::Batch::Batch(BannerCache& cache) : m_Cache(cache)
{
    // A count rather than a flag lets batches overlap: the index is written when the last one
    // closes, once for all banners cached in between.
    ++m_Cache.m_iOpenBatches;
}

BannerCache::Batch::~Batch()
{
    // The count must drop before the write is tried, or this batch would itself hold the write
    // back.
    --m_Cache.m_iOpenBatches;
    m_Cache.WriteIndexIfChanged();
}

BannerCache::BannerCache()
{
    m_Index.ReadFile(INDEX_FILE);
}

BannerCache::~BannerCache() = default;

// These are defined where CoreSurface is a complete type, which a unique_ptr needs in order to
// delete its image.
BannerCache::Reduced::Reduced() = default;
BannerCache::Reduced::~Reduced() = default;
BannerCache::Reduced::Reduced(Reduced&&) = default;

namespace
{
// Works on the file alone and touches neither the index nor m_Images, which is what lets
// ReduceAhead run it before the result is wanted. If loading fails, the image is null and sError
// tells why.
BannerCache::Reduced ReduceBanner(const CStdStr& sBannerPath)
{
    BannerCache::Reduced reduced;
    reduced.pImage = CoreSurface_Load::LoadFile(sBannerPath, reduced.sError);
    if (!reduced.pImage)
        return reduced;

    reduced.bRotated = IsDiagonalBanner(reduced.pImage->w, reduced.pImage->h);
    if (reduced.bRotated)
        TurnUpright(reduced.pImage);
    // The size is taken after turning and before reducing, because it is the size at which the
    // texture is laid out. A banner of 418 by 164 keeps those numbers although its stored image is
    // 256 by 128 or smaller, and a diagonal one is recorded as 256 by 64.
    reduced.iWidth = reduced.pImage->w;
    reduced.iHeight = reduced.pImage->h;
    Reduce(reduced.pImage);
    return reduced;
}
} // namespace

// Does not look at the hash, so the work is also done for a banner whose cache is up to date. Null
// means that the cache is off or there is no such file.
std::shared_ptr<BannerCache::Reduced> BannerCache::ReduceAhead(const CStdStr& sBannerPath)
{
    if (!IsEnabled() || !IsRegularFile(sBannerPath))
        return nullptr;
    return std::make_shared<Reduced>(ReduceBanner(sBannerPath));
}

void BannerCache::CacheBannerIfNeeded(const CStdStr& sBannerPath, const std::shared_ptr<Reduced>& pReduced)
{
    if (!IsEnabled())
        return;
    CHECKPOINT_M(sBannerPath);
    if (!IsRegularFile(sBannerPath))
        return;

    unsigned uCachedHash = 0;
    // The cache file counts as current only if it exists, has a recorded hash and that hash
    // matches the banner. Otherwise the banner is reduced again, unless that was done ahead; the
    // ready result is moved out, so it can be used only once.
    if (PathExists(GetCachePath(sBannerPath)) && m_Index.GetValue(sBannerPath, "FullHash", uCachedHash) &&
        uCachedHash == GetPathHash(sBannerPath))
        LoadBanner(sBannerPath);
    else
        CacheBanner(sBannerPath, pReduced ? std::move(*pReduced) : ReduceBanner(sBannerPath));
}

void BannerCache::LoadBanner(const CStdStr& sBannerPath)
{
    // The order matters: ReadCacheFile is the last test because it also stores the image when it
    // succeeds. Only when it fails does the banner get cached afresh.
    if (!IsEnabled() || sBannerPath.empty() || m_Images.contains(sBannerPath) || ReadCacheFile(sBannerPath))
        return;

    const CStdStr sCachePath = GetCachePath(sBannerPath);
    LOG->Trace("Cached banner load of '%s' ('%s') failed, trying to cache ...", sBannerPath.c_str(),
               sCachePath.c_str());
    CacheBanner(sBannerPath, ReduceBanner(sBannerPath));
    if (!m_Images.contains(sBannerPath))
        LOG->Trace("Cached banner load of '%s' ('%s') failed", sBannerPath.c_str(), sCachePath.c_str());
}

bool BannerCache::ReadCacheFile(const CStdStr& sBannerPath)
{
    // Without its index entry, which an interrupted start leaves unwritten, the image cannot be laid out.
    if (!m_Index.GetSection(sBannerPath))
        return false;

    const CStdStr sCachePath = GetCachePath(sBannerPath);
    CHECKPOINT_M("BannerCache::LoadBanner: " + sCachePath);
    Surface pImage = CoreSurfaceUtils::LoadSurface(sCachePath);
    // An image with other sides counts as unreadable and is made again, since creating a texture
    // from it would fail an assertion.
    if (!pImage || !HasPowerOfTwoSides(*pImage))
        return false;
    m_Images[sBannerPath] = std::move(pImage);
    return true;
}

void BannerCache::CacheBanner(const CStdStr& sBannerPath, Reduced reduced)
{
    if (!reduced.pImage)
        return LOG->Warn("BannerCache::CacheBanner: Couldn't load %s: %s", sBannerPath.c_str(), reduced.sError.c_str());

    const CStdStr sCachePath = GetCachePath(sBannerPath);
    m_Index.SetValue(sBannerPath, "Path", sCachePath);
    m_Index.SetValue(sBannerPath, "Width", reduced.iWidth);
    m_Index.SetValue(sBannerPath, "Height", reduced.iHeight);
    m_Index.SetValue(sBannerPath, "Rotated", reduced.bRotated);

    // The hash vouches for the cache file, so an old file that could not be replaced must not get it.
    if (CoreSurfaceUtils::SaveSurface(*reduced.pImage, sCachePath))
        m_Index.SetValue(sBannerPath, "FullHash", GetPathHash(sBannerPath));
    // Assigning to an existing key swaps the image inside the same entry, so a texture that refers
    // to it stays valid. This happens even if saving failed, so the banner can still be shown
    // during this run.
    m_Images[sBannerPath] = std::move(reduced.pImage);

    m_bIndexChanged = true;
    WriteIndexIfChanged();
}

void BannerCache::WriteIndexIfChanged()
{
    // A failed write leaves the flag set, so the next call tries again.
    if (m_bIndexChanged && m_iOpenBatches == 0)
        m_bIndexChanged = !m_Index.WriteFile(INDEX_FILE);
}

// Expects the image to have been loaded already and does not read the cache file itself. On
// failure it still returns an ID, but registers no texture for it.
CoreTextureID BannerCache::LoadCachedBanner(const CStdStr& sBannerPath)
{
    CoreTextureID ID(GetCachePath(sBannerPath));
    if (sBannerPath.empty())
        return ID;
    LOG->Trace("BannerCache::LoadCachedBanner(%s): %s", sBannerPath.c_str(), ID.filename.c_str());
    ID = Sprite::MakeBannerTextureID(ID);

    const auto it = m_Images.find(sBannerPath);
    if (it == m_Images.end())
    {
        LOG->Warn("Banner cache for '%s' wasn't loaded", sBannerPath.c_str());
        return ID;
    }

    int iWidth = 0, iHeight = 0;
    bool bRotated = false;
    m_Index.GetValue(sBannerPath, "Width", iWidth);
    m_Index.GetValue(sBannerPath, "Height", iHeight);
    m_Index.GetValue(sBannerPath, "Rotated", bRotated);
    // A value missing from the index leaves its zero, which ends up here too.
    if (iWidth <= 0 || iHeight <= 0)
    {
        LOG->Warn("Couldn't load '%s'", sBannerPath.c_str());
        return ID;
    }

    // The suffix becomes part of the texture's identity, so it must be added before the manager is
    // asked about the ID.
    if (bRotated)
        ID.filename += "(was rotated)";
    if (TEXTUREMAN->IsTextureRegistered(ID))
        return ID;

    Surface& pImage = it->second;
    LOG->Trace("Loading banner texture %s; src %ix%i; image %ix%i", ID.filename.c_str(), iWidth, iHeight, pImage->w,
               pImage->h);
    ID.Policy = TEXPOL_VOLATILE;
    CoreTexture* pTexture =
        TEXTUREMAN->RegisterTexture(ID, std::make_unique<BannerTexture>(ID, pImage, iWidth, iHeight));
    // From here on the manager alone decides when the texture goes.
    TEXTUREMAN->UnloadTexture(pTexture);
    return ID;
}

void BannerCache::OutputStats() const
{
    int iBytes = 0;
    for (const auto& [sPath, pImage] : m_Images)
        iBytes += pImage->pitch * pImage->h;
    LOG->Trace("%i bytes of banners loaded", iBytes);
}
