#pragma once

#include "screen/Screen.h"

// A fork in the theme's flow of screens, never seen itself. Of the names in its metric "Choices" it takes the first
// whose "Condition<Name>" is true, and applies the commands in "NextScreen<Name>", which must name a screen.
class ScreenBranch : public Screen
{
public:
    // Throws CoreException when the theme leads nowhere.
    explicit ScreenBranch(const CStdStr& sName);

private:
    CStdStr ChooseBranch() const;
    void TakeBranch(const CStdStr& sChoice) const;
};
