#pragma once

#include "actor/Actor.h"
#include "core/CStdStr.h"
#include "rules/PlayerNumber.h"
#include "rules/Style.h"

#include <array>
#include <set>

class IniFile;

// Where a note field and each of its columns stand in space, and the commands that its parts are given. One section
// of Positioning.ini; a default mode changes nothing.
class NoteFieldMode
{
public:
    static constexpr int WHOLE_FIELD = -1;

    template <typename T>
    using PerColumn = std::array<T, NUM_STYLE_COLUMNS>;

    // Reads the name and the styles; false, with a warning, when they are missing or wrong. With a player it reads
    // the placement too, preferring keys that begin with "P1" or "P2".
    bool Load(const IniFile& ini, const CStdStr& sID, PlayerNumber pn = PLAYER_INVALID);
    bool MatchesCurrentStyle() const;

    // These bracket the drawing of a column, or of WHOLE_FIELD.
    void BeginDrawTrack(int iColumn);
    void EndDrawTrack(int iColumn);

    CStdStr m_Name;
    CStdStr m_sID;                   // the section
    std::set<const Style*> m_Styles; // empty for all

    // The centre is applied before the camera's perspective, the position after it.
    Actor m_Center;
    PerColumn<Actor> m_CenterTrack;
    Actor m_Position;
    PerColumn<Actor> m_PositionTrack;
    float m_fFov = 0; // degrees; 0 leaves the camera alone
    float m_fNear = 5;
    float m_fFar = 1000;
    float m_fPixelsDrawAheadScale = 1;
    float m_fPixelsDrawBehindScale = 1;

    CStdStr m_Backdrop;
    CStdStr m_JudgmentCommand;
    CStdStr m_ComboCommand;
    PerColumn<CStdStr> m_GrayButtonCommand;
    PerColumn<CStdStr> m_NoteButtonCommand;
    PerColumn<CStdStr> m_GhostButtonCommand;
    PerColumn<CStdStr> m_HoldJudgmentCommand;

private:
    bool LoadStyles(const CStdStr& sGames);
    void LoadPlacement(const IniFile& ini, PlayerNumber pn);
};

// Each player's placement, as NoteFieldPositioning::LoadForPlayer last set it.
extern PerPlayer<NoteFieldMode> g_NoteFieldMode;
