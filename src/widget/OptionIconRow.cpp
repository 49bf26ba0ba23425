/*
 * Shows a player's options as a header icon followed by one icon per slot. Refresh splits the
 * option string through AssignSlots and writes the result to the icons; the table below decides
 * where the search for a free slot begins.
 */
#include "widget/OptionIconRow.h"

#include "core/Assert.h"
#include "core/StringUtil.h"
#include "rules/GameState.h"
#include "theme/ThemeManager.h"

#include <algorithm>

namespace
{
// The options that prefer each slot. Speeds, like all that are not listed, prefer the first.
const std::vector<std::string_view> OPTIONS_OF_SLOT[OptionIconRow::NUM_SLOTS] = {
    {"Boost", "Brake", "Wave", "Expand", "Boomerang"},
    {"Drunk", "Dizzy", "Mini", "Flip", "Tornado"},
    {"Hidden", "Sudden", "Stealth", "Blink", "RandomVanish"},
    {"Mirror", "Left", "Right", "Shuffle", "SuperShuffle"},
    {"Little", "NoHolds", "Dark", "Blind"},
    {"Reverse", "Split", "Alternate", "Cross", "Centered"},
    {"Incoming", "Space", "Hallway", "Distant"},
};

// Compares the whole text, capitals included; anything else gets slot 0.
int GetPreferredSlot(std::string_view sOption)
{
    for (int i = 0; i < OptionIconRow::NUM_SLOTS; ++i)
    {
        if (std::ranges::count(OPTIONS_OF_SLOT[i], sOption) > 0)
            return i;
    }
    return 0;
}
} // namespace

OptionIconRow::OptionIconRow()
{
    const float fSpacingX = THEME->GetMetricF("OptionIconRow", "SpacingX");
    const float fSpacingY = THEME->GetMetricF("OptionIconRow", "SpacingY");
    for (size_t i = 0; i < m_Icons.size(); ++i)
    {
        m_Icons[i].SetXY(fSpacingX * i, fSpacingY * i);
        AddChild(&m_Icons[i]);
    }
}

std::array<CStdStr, OptionIconRow::NUM_SLOTS> OptionIconRow::AssignSlots(const CStdStr& sOptions)
{
    std::array<CStdStr, NUM_SLOTS> asSlots;
    for (const CStdStr& sOption : SplitString(sOptions, ", "))
    {
        // An empty string marks a free slot. The search runs to the right and does not wrap:
        // "Boost, Brake" fills slots 0 and 1, but in "Incoming, Space" the second is dropped, as
        // both prefer the last slot. Earlier options win.
        const auto itFree = std::find(asSlots.begin() + GetPreferredSlot(sOption), asSlots.end(), "");
        if (itFree != asSlots.end())
            *itFree = sOption;
    }
    return asSlots;
}

void OptionIconRow::Refresh()
{
    ASSERT(m_PlayerNumber != NUM_PLAYERS);
    m_Icons[0].Set(m_PlayerNumber, "", true);
    const auto asSlots = AssignSlots(GAMESTATE->m_PlayerOptions[m_PlayerNumber].GetString());
    // Empty slots are set too, which clears options that have been turned off. Icon 0 is the
    // header, hence i + 1.
    for (int i = 0; i < NUM_SLOTS; ++i)
        m_Icons[i + 1].Set(m_PlayerNumber, asSlots[i]);
}
