#pragma once

#include "arch/Host/DeviceTexture.h"

#include <list>
#include <map>

class FixedFunctionDevice;

// Keeps the palettes of any number of textures, and lends them the device's few slots. The least recently used slot
// is the next to change hands.
class PaletteSlots
{
public:
    PaletteSlots();

    void Add(unsigned uTexHandle, const CoreSurfacePalette& palette);
    void Remove(unsigned uTexHandle);
    // For when the device has lost its palettes.
    void ForgetSlots() { m_SlotOfTexture.clear(); }

    // The slot that holds the texture's palette, uploaded now if need be. None if it has no palette.
    std::optional<int> MakeCurrent(unsigned uTexHandle, FixedFunctionDevice& device);

private:
    using Slots = std::list<int>;

    std::map<unsigned, DevicePalette> m_Palettes;
    Slots m_SlotsByAge; // the least recently used first
    std::map<unsigned, Slots::iterator> m_SlotOfTexture;
};
