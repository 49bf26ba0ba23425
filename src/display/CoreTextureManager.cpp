/*
 * Loads, shares and frees textures through a map keyed by ID. Lookups by ID first go through
 * AdjustTextureID, so requests that come to the same thing under the preferences share one entry.
 * Loading adds a reference and UnloadTexture takes one away; at zero the texture's policy decides
 * between deletion at once and waiting for GarbageCollect. Both ways end in DeleteTexture, which
 * drops the owning pointer, so a raw pointer kept past that dangles.
 */
#include "display/CoreTextureManager.h"

#include "arch/MovieTexture/MovieTexture.h"
#include "core/Assert.h"
#include "core/CoreException.h"
#include "core/CoreLog.h"
#include "core/PathUtil.h"
#include "core/StringUtil.h"
#include "display/CoreBitmapTexture.h"
#include "display/CoreDisplay.h"

#include <algorithm>

CoreTextureManager* TEXTUREMAN = nullptr;

namespace
{
std::unique_ptr<CoreTexture> MakeTexture(const CoreTextureID& ID)
{
    const CStdStr sExtension = ToLowerCopy(GetFileExtension(ID.filename));
    if (sExtension == "avi" || sExtension == "mpg" || sExtension == "mpeg")
        return MakeMovieTexture(ID);
    return std::make_unique<CoreBitmapTexture>(ID);
}

bool IsCollectable(const CoreTexture& texture)
{
    return texture.m_iRefCount == 0 && texture.GetID().Policy != TEXPOL_PERMANENT;
}
} // namespace

CoreTextureManager::~CoreTextureManager()
{
    // Only reports: the map frees its textures after this body, even those still referenced.
    for (const auto& [ID, pTexture] : m_mapPathToTexture)
        if (pTexture->m_iRefCount != 0)
            LOG->Trace("TEXTUREMAN LEAK: '%s', RefCount = %d.", ID.filename.c_str(), pTexture->m_iRefCount);
}

bool CoreTextureManager::SetPrefs(const TexturePrefs& prefs)
{
    // exchange stores the new preferences and yields the old ones to compare. Textures already in
    // the map stay filed under IDs adjusted with the old values.
    const bool bChanged = std::exchange(m_Prefs, prefs) != prefs;
    ASSERT(m_Prefs.m_iTextureColorDepth == 16 || m_Prefs.m_iTextureColorDepth == 32);
    ASSERT(m_Prefs.m_iMovieColorDepth == 16 || m_Prefs.m_iMovieColorDepth == 32);
    return bChanged;
}

void CoreTextureManager::AdjustTextureID(CoreTextureID& ID) const
{
    if (ID.iColorDepth == -1)
        ID.iColorDepth = m_Prefs.m_iTextureColorDepth;
    // Limits a request but never raises it: with a maximum of 1024, 2048 becomes 1024 and 256
    // stays 256.
    ID.iMaxSize = std::min(ID.iMaxSize, m_Prefs.m_iMaxTextureResolution);
    ID.bMipMaps |= m_Prefs.m_bMipMaps;
}

CoreTexture* CoreTextureManager::LoadTextureInternal(CoreTextureID ID)
{
    CHECKPOINT_M(FormatString("CoreTextureManager::LoadTexture(%s).", ID.filename.c_str()));
    AdjustTextureID(ID);

    const auto it = m_mapPathToTexture.find(ID);
    // A new texture starts with a count of 1, so only a found one gains a reference below. A found
    // texture keeps its own policy, whatever the request's ID says.
    if (it == m_mapPathToTexture.end())
        return m_mapPathToTexture.emplace(ID, MakeTexture(ID)).first->second.get();

    ++it->second->m_iRefCount;
    return it->second.get();
}

CoreTexture* CoreTextureManager::LoadTexture(const CoreTextureID& ID)
{
    CoreTexture* pTexture = LoadTextureInternal(ID);
    // Preload leaves this flag alone, so a volatile texture outlives its preload and goes once a
    // real user has let go of it.
    pTexture->m_bWasUsed = true;
    return pTexture;
}

void CoreTextureManager::Preload(const CoreTextureID& ID, TexturePolicy policy)
{
    CoreTexture* pTexture = LoadTextureInternal(ID);
    // Has to come before the unload, which could otherwise free a normal texture at once. The
    // minimum only lengthens a life: a cached texture (1) preloaded as volatile (2) stays cached.
    pTexture->m_ID.Policy = std::min(pTexture->m_ID.Policy, policy);
    UnloadTexture(pTexture);
}

void CoreTextureManager::UnloadTexture(CoreTexture* t)
{
    if (!t)
        return;

    --t->m_iRefCount;
    ASSERT(t->m_iRefCount >= 0);
    if (!IsCollectable(*t))
        return;

    // A movie that is kept goes on decoding.
    const TexturePolicy policy = t->GetID().Policy;
    // Cached textures, and normal ones under delayed delete, wait for GarbageCollect, unless they
    // are movies.
    if (t->IsAMovie() || (policy == TEXPOL_NORMAL && !m_Prefs.m_bDelayedDelete) ||
        (policy == TEXPOL_VOLATILE && t->m_bWasUsed))
        DeleteTexture(t);
}

CoreTexture* CoreTextureManager::RegisterTexture(CoreTextureID ID, std::unique_ptr<CoreTexture> pTexture)
{
    AdjustTextureID(ID);
    // If the ID is taken, the map stays as it was and the rejected texture is freed along with the
    // parameter.
    const auto [it, bIsNew] = m_mapPathToTexture.try_emplace(ID, std::move(pTexture));
    if (!bIsNew)
        CoreException::Throw("Custom texture \"%s\" already registered!", ID.filename.c_str());
    return it->second.get();
}

bool CoreTextureManager::IsTextureRegistered(CoreTextureID ID) const
{
    AdjustTextureID(ID);
    return m_mapPathToTexture.contains(ID);
}

void CoreTextureManager::DeleteTexture(CoreTexture* t)
{
    ASSERT(t->m_iRefCount == 0);
    LOG->Trace("CoreTextureManager: deleting '%s'.", t->GetID().filename.c_str());

    // By value, since a registered texture need not carry the ID that it is filed under.
    const auto it = std::ranges::find(m_mapPathToTexture, t, [](const auto& entry) { return entry.second.get(); });
    ASSERT(it != m_mapPathToTexture.end());
    m_mapPathToTexture.erase(it);
}

void CoreTextureManager::GarbageCollect(bool bDeleteAll)
{
    LOG->Trace("Performing texture garbage collection.");
    for (auto it = m_mapPathToTexture.begin(); it != m_mapPathToTexture.end();)
    {
        // Steps on before the deletion, because erasing an entry invalidates the iterator to it.
        CoreTexture* t = (it++)->second.get();
        // With delayed delete on and bDeleteAll false, only volatile textures go; with it off,
        // cached and normal ones go too.
        if (IsCollectable(*t) && (bDeleteAll || t->GetID().Policy == TEXPOL_VOLATILE || !m_Prefs.m_bDelayedDelete))
            DeleteTexture(t);
    }
}

void CoreTextureManager::ReloadAll()
{
    ++m_iNoWarnings;
    GarbageCollect(true);
    LOG->Trace("Reloading %u textures.", static_cast<unsigned>(m_mapPathToTexture.size()));
    for (const auto& [ID, pTexture] : m_mapPathToTexture)
        pTexture->Reload();
    --m_iNoWarnings;
}

void CoreTextureManager::InvalidateTextures()
{
    for (const auto& [ID, pTexture] : m_mapPathToTexture)
        pTexture->Invalidate();
}

void CoreTextureManager::Update(float fDeltaTime)
{
    for (const auto& [ID, pTexture] : m_mapPathToTexture)
        pTexture->Update(fDeltaTime);
}

void CoreTextureManager::Diagnostics() const
{
    LOG->Trace("%u textures loaded:", static_cast<unsigned>(m_mapPathToTexture.size()));

    long long iTexels = 0;
    for (const auto& [ID, t] : m_mapPathToTexture)
    {
        // Height comes first: a texture 256 wide and 128 high with two references prints as
        // "128x256 ( 2)".
        CStdStr sState = FormatString("%3ix%3i (%2i)", t->GetTextureHeight(), t->GetTextureWidth(), t->m_iRefCount);
        if (const CStdStr sDetails = DISPLAY->GetTextureDiagnostics(t->GetTexHandle()); !sDetails.empty())
            sState += " " + sDetails;
        LOG->Trace(" %-40s %s", sState.c_str(), GetPathBaseName(ID.filename).c_str());
        iTexels += t->GetTextureWidth() * t->GetTextureHeight();
    }
    LOG->Trace("total %3lli texels", iTexels);
}
