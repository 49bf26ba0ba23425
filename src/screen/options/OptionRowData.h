#pragma once

#include "core/CStdStr.h"

#include <vector>

// The definition of one row of an options screen.
struct OptionRowData
{
    // Without its line breaks and spaces, it leads the names of the row's texts: "Sound\nVolume" has the title
    // OptionTitles::SoundVolumeTitle and the explanation OptionExplanations::SoundVolumeHelp.
    CStdStr name;
    bool bOneChoiceForAllPlayers = false;
    bool bMultiSelect = false;
    std::vector<CStdStr> choices;
};
