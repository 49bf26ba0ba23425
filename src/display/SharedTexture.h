#pragma once

#include <memory>

class CoreTexture;
struct CoreTextureID;

// One reference of TEXTUREMAN, given back when the last copy of the pointer goes. Never null.
std::shared_ptr<CoreTexture> LoadSharedTexture(const CoreTextureID& ID);
