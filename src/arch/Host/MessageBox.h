#pragma once

#include <optional>
#include <string>
#include <vector>

// A modal box of the desktop with a text and a row of buttons. Needs no other part of the program, so it can be shown
// before start-up and after shutdown.
struct MessageBox
{
    enum class Icon
    {
        Information,
        Warning,
        Error
    };

    Icon icon;
    std::string sTitle;
    std::string sText;
    std::vector<const char*> vszButtons;
    int iDefaultButton = 0; // pressed by Enter
    int iCloseButton = 0;   // pressed by Escape and by closing the box

    // Whether there is a desktop to show boxes on.
    static bool IsAvailable();

    // The index of the pressed button; nothing when the box could not be shown.
    std::optional<int> Show() const;
};
