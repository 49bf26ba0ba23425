#pragma once

#include "core/CStdStr.h"
#include "file/IniFile.h"

#include <map>
#include <memory>

struct CoreSurface;
struct CoreTextureID;

// The values of the BannerCache preference.
enum BannerCacheMode : int
{
    BANNER_CACHE_OFF,
    BANNER_CACHE_REDUCED,
    BANNER_CACHE_FULL
};

// Keeps a small copy of every banner in Cache/Banners/ and in memory, so that the music wheel can scroll
// without reading image files. It works only while the BannerCache preference asks for reduced banners.
class BannerCache
{
public:
    // While one of these lives, the index is written once at its end instead of once for each banner.
    class Batch
    {
    public:
        explicit Batch(BannerCache& cache);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        BannerCache& m_Cache;
    };

    // A banner read and reduced, ready to be cached. Making one touches nothing of the cache, so any thread may.
    struct Reduced
    {
        Reduced();
        ~Reduced();
        Reduced(Reduced&&);

        std::unique_ptr<CoreSurface> pImage; // null when the image could not be read
        CStdStr sError;
        int iWidth = 0, iHeight = 0; // of the upright image before it was reduced
        bool bRotated = false;
    };
    // Null when the cache is off or there is no such file.
    static std::shared_ptr<Reduced> ReduceAhead(const CStdStr& sBannerPath);

    BannerCache();
    ~BannerCache();

    // Brings the banner into memory, reducing it again if the image file has changed; with pReduced, which must come
    // from the same file, without reading it again.
    void CacheBannerIfNeeded(const CStdStr& sBannerPath, const std::shared_ptr<Reduced>& pReduced = nullptr);
    // The same, but trusts a cache file that can be read.
    void LoadBanner(const CStdStr& sBannerPath);

    // Registers the small copy with the texture manager and gives the ID to load a sprite from.
    CoreTextureID LoadCachedBanner(const CStdStr& sBannerPath);

    void OutputStats() const;

private:
    void CacheBanner(const CStdStr& sBannerPath, Reduced reduced);
    bool ReadCacheFile(const CStdStr& sBannerPath);
    void WriteIndexIfChanged();

    IniFile m_Index;
    bool m_bIndexChanged = false;
    int m_iOpenBatches = 0;
    // Textures refer to these entries, so none is erased while the cache lives.
    std::map<CStdStr, std::unique_ptr<CoreSurface>> m_Images;
};

extern BannerCache* BANNERCACHE;
