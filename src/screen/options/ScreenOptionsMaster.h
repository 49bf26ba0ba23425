#pragma once

#include "screen/options/OptionRowHandler.h"
#include "screen/options/ScreenOptions.h"

#include <vector>

// An options screen whose rows the theme defines, in the metrics "LineNames" and "OptionMenuFlags" of the screen's
// group. Themes make any number of them under names of their own. While the editor is active it is a pop-up.
class ScreenOptionsMaster : public ScreenOptions
{
public:
    // Throws CoreException for a mistake in the theme's lines.
    explicit ScreenOptionsMaster(const CStdStr& sName);

protected:
    void ImportOptions() override;
    // Reads one player's own rows again, and shows the result.
    virtual void ImportOptionsForPlayer(PlayerNumber pn);
    void ExportOptions() override;
    void RefreshIcons() override;
    void GoToNextScreen() override;
    void GoToPrevScreen() override;

    // Goes to the screen, if one is named, or back to the editor that this screen was pushed over.
    static void LeaveFor(const CStdStr& sScreen);

private:
    InputMode ApplyMenuFlags();
    OptionRowData ParseLine(int iLine, const CStdStr& sLineName);
    CStdStr ChooseNextScreen() const;
    void ApplyEffects(int iEffects);

    std::vector<OptionRowHandler> m_Handlers; // one for each row but the exit row
    CStdStr m_sNextScreen;
};
