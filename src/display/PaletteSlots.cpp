/*
 * Shares the device's few palette slots among textures. Add stores a palette without uploading it;
 * MakeCurrent uploads it if no slot holds it, taking over the slot at the front of the age list,
 * and then moves the slot in use to the back.
 */
#include "display/PaletteSlots.h"

#include "arch/Host/FixedFunctionDevice.h"
#include "core/Assert.h"

#include <algorithm>
#include <numeric>

PaletteSlots::PaletteSlots() : m_SlotsByAge(FixedFunctionDevice::NUM_PALETTES)
{
    std::iota(m_SlotsByAge.begin(), m_SlotsByAge.end(), 0);
}

void PaletteSlots::Add(unsigned uTexHandle, const CoreSurfacePalette& palette)
{
    ASSERT(!m_Palettes.contains(uTexHandle));
    std::copy_n(palette.colors.begin(), palette.ncolors, m_Palettes[uTexHandle].begin());
}

void PaletteSlots::Remove(unsigned uTexHandle)
{
    m_Palettes.erase(uTexHandle);
    m_SlotOfTexture.erase(uTexHandle);
}

std::optional<int> PaletteSlots::MakeCurrent(unsigned uTexHandle, FixedFunctionDevice& device)
{
    const auto palette = m_Palettes.find(uTexHandle);
    if (palette == m_Palettes.end())
        return std::nullopt;

    if (!m_SlotOfTexture.contains(uTexHandle))
    {
        const Slots::iterator oldest = m_SlotsByAge.begin();
        // The slot's former texture must lose its claim, or it would later be drawn with the new
        // palette.
        std::erase_if(m_SlotOfTexture, [oldest](const auto& entry) { return entry.second == oldest; });
        device.SetPaletteEntries(*oldest, palette->second);
        m_SlotOfTexture[uTexHandle] = oldest;
    }

    const Slots::iterator slot = m_SlotOfTexture[uTexHandle];
    // splice moves the node without invalidating iterators, so those kept in m_SlotOfTexture still
    // hold.
    m_SlotsByAge.splice(m_SlotsByAge.end(), m_SlotsByAge, slot);
    return *slot;
}
