#pragma once

#include "display/CoreTextureID.h"

#include <functional>
#include <memory>

class BGAnimation;

// Loading what songs and characters bring to a stage. They come from anyone, so a fault in one must not end the game.

// Runs the loader. A fatal error in it becomes a warning that names the path, and false.
bool TryLoadContent(const CStdStr& sPath, const std::function<void()>& load);
// Null when the folder is broken.
std::unique_ptr<BGAnimation> TryLoadAnimation(const CStdStr& sDir);

// While one of these exists, textures are loaded to be freed after their first use.
class VolatileTextureScope
{
public:
    VolatileTextureScope();
    ~VolatileTextureScope();
    VolatileTextureScope(const VolatileTextureScope&) = delete;
    VolatileTextureScope& operator=(const VolatileTextureScope&) = delete;

private:
    TexturePolicy m_OldPolicy;
};
