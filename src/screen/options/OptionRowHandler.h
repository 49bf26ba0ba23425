#pragma once

#include "rules/ModeChoice.h"
#include "screen/options/OptionRowData.h"

#include <vector>

class ConfOption;
class OptionRow;

// What stands behind a row that a theme defines: it reads the present state into the row's selection, and applies
// the selection. A preference row has a ConfOption; every other kind has a ModeChoice for each choice.
class OptionRowHandler
{
public:
    // Each fills in the definition. The first two throw CoreException for a mistake in the theme.
    void SetList(OptionRowData& def, const CStdStr& sListName);
    void SetConf(OptionRowData& def, const CStdStr& sConfName);
    void SetSteps(OptionRowData& def);
    void SetCharacters(OptionRowData& def);
    // Puts the choice that only moves the cursor down in front of the others.
    void AddNextRowChoice(OptionRowData& def);

    // May leave nothing selected.
    void ImportOption(OptionRow& row, PlayerNumber pn) const;
    // Gives the ConfEffect flags that are due.
    int ExportOption(const OptionRow& row, PlayerNumber pn) const;

    CStdStr GetIconText(const OptionRow& row, PlayerNumber pn) const;
    // Empty when the choice leads to no screen.
    CStdStr GetScreen(int iChoice) const;

private:
    enum Type
    {
        ROW_LIST,
        ROW_STEPS,
        ROW_CHARACTERS,
        ROW_CONFIG
    };

    ModeChoice& AddEntry(OptionRowData& def, const CStdStr& sText);
    void AddNoteSkins(OptionRowData& def);
    void AddThemeList(OptionRowData& def, const CStdStr& sListName);
    void AddTrails(OptionRowData& def);
    void AddCharts(OptionRowData& def);
    void ImportEntries(OptionRow& row, PlayerNumber pn) const;

    Type m_Type = ROW_LIST;
    std::vector<ModeChoice> m_Entries;
    ModeChoice m_DefaultEntry; // applied before the selected entries
    const ConfOption* m_pConf = nullptr;
    int m_iFirstRealChoice = 0;
};
