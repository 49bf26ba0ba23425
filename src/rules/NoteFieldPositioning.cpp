#include "rules/NoteFieldPositioning.h"

#include "file/IniFile.h"
#include "rules/GameManager.h"
#include "rules/GameState.h"
#include "rules/NoteFieldMode.h"

#include <algorithm>

namespace
{
const Style& GetStyleToLayOut()
{
    // A game of that name battles on two narrow fields, whatever style was chosen.
    const Game* pTechno = GameManager::StringToGameType("techno");
    if (GAMESTATE->IsBattleOrRave() && pTechno && pTechno == GAMESTATE->m_pCurGame)
        return *GameManager::GameAndStringToStyle(pTechno, "versus8");
    return *GAMESTATE->GetCurrentStyle();
}
} // namespace

NoteFieldPositioning::NoteFieldPositioning(const CStdStr& sPath)
{
    Load(sPath);
}

NoteFieldPositioning::~NoteFieldPositioning() = default;

void NoteFieldPositioning::Load(const CStdStr& sPath)
{
    m_sPath = sPath;
    m_Modes.clear();

    IniFile ini;
    ini.ReadFile(sPath);
    for (const auto& [sSection, keys] : ini.GetSections())
    {
        if (!m_Modes.emplace_back().Load(ini, sSection))
            m_Modes.pop_back();
    }
}

bool NoteFieldPositioning::IsValidModeForAnyStyle(const CStdStr& sName) const
{
    return std::ranges::any_of(m_Modes, [&](const NoteFieldMode& mode) { return mode.m_Name.EqualsNoCase(sName); });
}

int NoteFieldPositioning::GetID(const CStdStr& sName) const
{
    const auto it = std::ranges::find_if(m_Modes, [&](const NoteFieldMode& mode)
                                         { return mode.m_Name.EqualsNoCase(sName) && mode.MatchesCurrentStyle(); });
    return it == m_Modes.end() ? -1 : static_cast<int>(it - m_Modes.begin());
}

std::vector<CStdStr> NoteFieldPositioning::GetNamesForCurrentGame() const
{
    std::vector<CStdStr> asNames;
    for (const NoteFieldMode& mode : m_Modes)
    {
        if (mode.MatchesCurrentStyle())
            asNames.push_back(mode.m_Name);
    }
    return asNames;
}

void NoteFieldPositioning::LoadForPlayer(PlayerNumber pn) const
{
    NoteFieldMode& mode = g_NoteFieldMode[pn];
    mode = NoteFieldMode();

    const Style& style = GetStyleToLayOut();
    for (int iColumn = 0; iColumn < NUM_STYLE_COLUMNS; ++iColumn)
        mode.m_PositionTrack[iColumn].SetX(style.m_Columns[pn][iColumn].fXOffset);

    const int iID = GetID(GAMESTATE->m_PlayerOptions[pn].m_sPositioning);
    IniFile ini;
    if (iID >= 0 && ini.ReadFile(m_sPath))
        mode.Load(ini, m_Modes[iID].m_sID, pn);
}
