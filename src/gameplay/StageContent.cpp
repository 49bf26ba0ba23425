/*
 * Contains failures while stage content loads, and switches the texture policy for the lifetime of
 * a scope object.
 */
#include "gameplay/StageContent.h"

#include "actor/BGAnimation.h"
#include "core/CoreException.h"
#include "core/CoreLog.h"
#include "display/CoreTextureManager.h"

bool TryLoadContent(const CStdStr& sPath, const std::function<void()>& load)
{
    // Only a CoreException is caught; other exceptions pass through to the caller.
    try
    {
        load();
        return true;
    }
    catch (const CoreException& error)
    {
        LOG->Warn("Playing without \"%s\": %s", sPath.c_str(), error.what());
        return false;
    }
}

std::unique_ptr<BGAnimation> TryLoadAnimation(const CStdStr& sDir)
{
    auto pAnimation = std::make_unique<BGAnimation>();
    // On failure the half-loaded animation is freed on return.
    if (!TryLoadContent(sDir, [&] { pAnimation->LoadFromAniDir(sDir); }))
        return nullptr;
    return pAnimation;
}

// The exchange sets the new policy and yields the old one, so nested scopes restore correctly in
// reverse order.
VolatileTextureScope::VolatileTextureScope() : m_OldPolicy(std::exchange(TEXTUREMAN->m_TexturePolicy, TEXPOL_VOLATILE))
{
}

VolatileTextureScope::~VolatileTextureScope()
{
    TEXTUREMAN->m_TexturePolicy = m_OldPolicy;
}
