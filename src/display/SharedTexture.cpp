/*
 * Ties a TEXTUREMAN load to its unload; the manager must outlive the last copy.
 */
#include "display/SharedTexture.h"

#include "display/CoreTextureManager.h"

std::shared_ptr<CoreTexture> LoadSharedTexture(const CoreTextureID& ID)
{
    return {TEXTUREMAN->LoadTexture(ID), [](CoreTexture* pTexture) { TEXTUREMAN->UnloadTexture(pTexture); }};
}
