#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A modal box of the desktop with a text and a row of buttons. Needs no other part of the program, so it can be shown
// before start-up and after shutdown.
//
// The box may be drawn by a process of its own, which goes with the thread that waits for it.
//
// The text is wrapped, and if need be cut, to fit the screen. The box takes the keyboard when it opens, as a window
// manager would give it, and hands it back when it closes, so that a cabinet without a mouse can answer it.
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
    // Alt+F4 answers a box as Escape does, and asks for the whole program to end. From then on every box gives that
    // answer at once, unseen.
    static bool IsQuitAsked();
    // Does for the program what Alt+F4 in a box does, from any thread: the box on show, if any, closes at once.
    static void QuitAll();

    // The index of the pressed button; nothing when the box could not be shown.
    std::optional<int> Show() const;
};

// Breaks the text into lines that are at most iMaxWidth wide by Measure, at spaces where it can and inside a word
// that is too long for a line of its own. Beyond iMaxLines lines, the last one kept says "..." in place of the rest.
std::string FitText(std::string_view sText, const std::function<int(std::string_view)>& Measure, int iMaxWidth,
                    int iMaxLines);
