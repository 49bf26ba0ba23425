#pragma once

#include "core/CStdStr.h"
#include "rules/PlayerNumber.h"

#include <vector>

class NoteFieldMode;

// The positioning modes that an INI file defines. A player picks one by writing its name among the modifiers.
// Names are compared without regard to case.
class NoteFieldPositioning
{
public:
    explicit NoteFieldPositioning(const CStdStr& sPath);
    ~NoteFieldPositioning();

    // A missing file gives no modes; a broken section is warned about and left out.
    void Load(const CStdStr& sPath);

    bool IsValidModeForAnyStyle(const CStdStr& sName) const;
    // The index of the mode of that name that is offered for the current style, or -1.
    int GetID(const CStdStr& sName) const;
    // Those offered for the current style.
    std::vector<CStdStr> GetNamesForCurrentGame() const;

    // Sets the player's g_NoteFieldMode to the current style's columns, placed as the player's chosen mode says.
    void LoadForPlayer(PlayerNumber pn) const;

private:
    CStdStr m_sPath;
    std::vector<NoteFieldMode> m_Modes; // only their names and styles are loaded
};
