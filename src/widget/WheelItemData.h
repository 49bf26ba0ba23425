#pragma once

#include "core/CoreColor.h"
#include "rules/ModeChoice.h"
#include "rules/SortOrder.h"
#include "widget/WheelNotifyIcon.h"

#include <memory>
#include <vector>

enum WheelItemType : int
{
    ITEM_SECTION,
    ITEM_SONG,
    ITEM_ROULETTE,
    ITEM_RANDOM,
    ITEM_PORTAL, // a random song that is revealed as soon as the wheel stops on it
    ITEM_COURSE,
    ITEM_SORT
};

// What an entry of the sort menu or the mode menu says and does.
struct WheelMenuEntry
{
    CStdStr m_sLabel;
    ModeChoice m_Choice;
    SortOrder m_SortOrder = SORT_INVALID;
};

// One entry of the music wheel. There is one for every song in every order, so it is kept small.
struct WheelItemData
{
    WheelItemType m_Type = ITEM_SECTION;
    CoreColor m_Color{1, 0, 0, 1};
    WheelNotifyIcon::Flags m_Flags{};
    CStdStr m_sSectionName{}; // a header's own name; empty outside any section
    Song* m_pSong = nullptr;
    Course* m_pCourse = nullptr;
    std::unique_ptr<const WheelMenuEntry> m_pMenuEntry{}; // of an ITEM_SORT

    // Stands in a list that would have nothing to show.
    static WheelItemData MakeEmptyNotice() { return {.m_sSectionName = "- EMPTY -"}; }
};

using WheelItemList = std::vector<WheelItemData>;
