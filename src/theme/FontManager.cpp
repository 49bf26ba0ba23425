/*
 * Hands out shared fonts from a map keyed by path and character list, so the same file with
 * another list is a separate Font. A count starts at 1 on loading, and the font is destroyed when
 * it returns to 0.
 */
#include "theme/FontManager.h"

#include "core/Assert.h"
#include "core/CoreException.h"
#include "core/CoreLog.h"
#include "core/StringUtil.h"
#include "theme/Font.h"

#include <algorithm>

FontManager* FONT = nullptr;

FontManager::FontManager() = default;

FontManager::~FontManager()
{
    for (const auto& [key, pFont] : m_mapFonts)
        LOG->Trace("FONT LEAK: '%s', RefCount = %d.", pFont->GetPath().c_str(), pFont->m_iRefCount);
}

Font* FontManager::LoadFont(const CStdStr& sPath, const CStdStr& sChars)
{
    CHECKPOINT_M(FormatString("FontManager::LoadFont(%s).", sPath.c_str()));
    const auto key = std::pair(sPath, sChars);
    if (const auto it = m_mapFonts.find(key); it != m_mapFonts.end())
    {
        ++it->second->m_iRefCount;
        return it->second.get();
    }

    auto pFont = std::make_unique<Font>();
    // Loading precedes the map entry, so a font that throws leaves nothing behind.
    pFont->Load(sPath, sChars);
    return (m_mapFonts[key] = std::move(pFont)).get();
}

void FontManager::UnloadFont(Font* pFont)
{
    // The pointer is compared, not followed, until it is known to be in the map.
    const auto it = std::ranges::find(m_mapFonts, pFont, [](const auto& entry) { return entry.second.get(); });
    if (it == m_mapFonts.end())
        CoreException::Throw("Unloaded an unknown font (%p)", static_cast<void*>(pFont));

    CHECKPOINT_M(FormatString("FontManager::UnloadFont(%s).", pFont->GetPath().c_str()));
    if (--pFont->m_iRefCount == 0)
        m_mapFonts.erase(it);
}

void FontManager::ReloadFonts()
{
    // The Font objects stay in place, so callers' pointers remain valid.
    for (const auto& [key, pFont] : m_mapFonts)
        pFont->Reload();
}
