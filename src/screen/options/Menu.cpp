/*
 * Builds a menu from a constant table, copying its labels and choices into rows that can be
 * changed afterwards.
 */
#include "screen/options/Menu.h"

#include <algorithm>

MenuRow::MenuRow(const MenuRowDef& def) : name(def.name), enabled(def.enabled), defaultChoice(def.defaultChoice)
{
    for (const char* szChoice : def.choices)
    {
        // Slots of the fixed-size array that a table leaves unfilled are null and give no choice.
        if (szChoice)
            choices.emplace_back(szChoice);
    }
}

void MenuRow::SetDefaultChoiceIfPresent(const CStdStr& sChoice)
{
    if (const auto it = std::ranges::find(choices, sChoice); it != choices.end())
        defaultChoice = static_cast<int>(it - choices.begin());
}

Menu::Menu(CStdStr sTitle, std::span<const MenuRowDef> defs) : title(std::move(sTitle))
{
    for (const MenuRowDef& def : defs)
    {
        if (!def.name)
            break;
        rows.emplace_back(def);
    }
}
