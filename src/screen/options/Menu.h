#pragma once

#include "core/CStdStr.h"

#include <array>
#include <span>
#include <vector>

// A row as it stands in a constant table: {"Quantize", true, 0, {"4TH", "8TH"}}.
struct MenuRowDef
{
    static constexpr int MAX_CHOICES = 32;

    const char* name = nullptr;
    bool enabled = true;
    int defaultChoice = 0;
    std::array<const char*, MAX_CHOICES> choices{};
};

// A label with a list of choices, which may be empty.
struct MenuRow
{
    CStdStr name;
    bool enabled = true;
    int defaultChoice = 0;
    std::vector<CStdStr> choices;

    MenuRow() = default;
    explicit MenuRow(const MenuRowDef& def);

    // Nothing changes unless a choice is exactly this text.
    void SetDefaultChoiceIfPresent(const CStdStr& sChoice);
};

// What a ScreenMiniMenu shows. Its owner may change the rows before each opening.
struct Menu
{
    CStdStr title;
    std::vector<MenuRow> rows;

    // A definition without a name ends the table early.
    Menu(CStdStr sTitle, std::span<const MenuRowDef> defs);
};
