#pragma once

#include "display/CoreTexture.h"

#include <map>
#include <memory>

struct TexturePrefs
{
    int m_iTextureColorDepth = 16;
    int m_iMovieColorDepth = 16;
    bool m_bDelayedDelete = false; // keep unreferenced textures across screens
    int m_iMaxTextureResolution = 1024;
    bool m_bMipMaps = false; // on every texture

    bool operator==(const TexturePrefs&) const = default;
};

// Owns every texture, one to an ID. Each LoadTexture is matched by an UnloadTexture; the texture's policy then decides
// how long it stays in memory. Made after DISPLAY and deleted before it. Main thread only.
class CoreTextureManager
{
public:
    CoreTextureManager() = default;
    ~CoreTextureManager();

    // True if they differ from the old ones.
    bool SetPrefs(const TexturePrefs& prefs);

    // Never null: an image that can't be read is warned about and shown as a blank.
    CoreTexture* LoadTexture(const CoreTextureID& ID);
    // Null is ignored.
    void UnloadTexture(CoreTexture* t);

    // Load ahead of use, holding no reference, and lengthen the texture's life to at least that policy's.
    void CacheTexture(const CoreTextureID& ID) { Preload(ID, TEXPOL_CACHED); }
    void VolatileTexture(const CoreTextureID& ID) { Preload(ID, TEXPOL_VOLATILE); }
    void PermanentTexture(const CoreTextureID& ID) { Preload(ID, TEXPOL_PERMANENT); }

    // Takes over a texture that the caller made, and returns it with the caller's one reference still held.
    // Throws CoreException if the ID is taken.
    CoreTexture* RegisterTexture(CoreTextureID ID, std::unique_ptr<CoreTexture> pTexture);
    bool IsTextureRegistered(CoreTextureID ID) const;

    // Frees unreferenced textures: those whose policy ends at a screen change, or all but the permanent ones.
    void GarbageCollect(bool bDeleteAll);
    void ReloadAll();
    void InvalidateTextures();
    void Update(float fDeltaTime);
    // Logs every texture.
    void Diagnostics() const;

    TexturePrefs m_Prefs;
    // What new IDs get. Whoever changes it for a batch of loads puts it back.
    TexturePolicy m_TexturePolicy = TEXPOL_NORMAL;
    // While above 0, odd frame sizes are not warned about.
    int m_iNoWarnings = 0;

private:
    void AdjustTextureID(CoreTextureID& ID) const;
    CoreTexture* LoadTextureInternal(CoreTextureID ID);
    void Preload(const CoreTextureID& ID, TexturePolicy policy);
    void DeleteTexture(CoreTexture* t);

    std::map<CoreTextureID, std::unique_ptr<CoreTexture>> m_mapPathToTexture;
};

extern CoreTextureManager* TEXTUREMAN;
