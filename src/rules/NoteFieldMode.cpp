#include "rules/NoteFieldMode.h"

#include "core/CoreLog.h"
#include "core/StringUtil.h"
#include "display/CoreDisplay.h"
#include "file/IniFile.h"
#include "rules/GameManager.h"
#include "rules/GameState.h"

PerPlayer<NoteFieldMode> g_NoteFieldMode;

bool NoteFieldMode::Load(const IniFile& ini, const CStdStr& sID, PlayerNumber pn)
{
    m_sID = sID;
    if (!ini.GetValue(sID, "Name", m_Name))
    {
        LOG->Warn("%s: section \"%s\" has no Name and is ignored", ini.GetPath().c_str(), sID.c_str());
        return false;
    }

    CStdStr sGames;
    ini.GetValue(sID, "Games", sGames);
    if (!LoadStyles(sGames))
    {
        LOG->Warn("%s: section \"%s\" is ignored, since \"%s\" is not a list of known game-style pairs",
                  ini.GetPath().c_str(), sID.c_str(), sGames.c_str());
        return false;
    }

    if (pn != PLAYER_INVALID)
        LoadPlacement(ini, pn);
    return true;
}

bool NoteFieldMode::LoadStyles(const CStdStr& sGames)
{
    for (const CStdStr& sPair : SplitString(sGames, ","))
    {
        const std::vector<CStdStr> asNames = SplitString(sPair, "-");
        if (asNames.size() != 2)
            return false;
        const Style* pStyle = GameManager::GameAndStringToStyle(GameManager::StringToGameType(asNames[0]), asNames[1]);
        if (!pStyle)
            return false;
        m_Styles.insert(pStyle);
    }
    return true;
}

void NoteFieldMode::LoadPlacement(const IniFile& ini, PlayerNumber pn)
{
    const auto Read = [&](const CStdStr& sKey, auto& value)
    { return ini.GetValue(m_sID, FormatString("P%i", pn + 1) + sKey, value) || ini.GetValue(m_sID, sKey, value); };
    const auto Run = [&](const CStdStr& sKey, Actor& actor)
    {
        CStdStr sCommands;
        if (Read(sKey, sCommands))
            actor.RunCommands(sCommands);
    };

    Read("Backdrop", m_Backdrop);
    Read("FOV", m_fFov);
    Read("NearClipDistance", m_fNear);
    Read("FarClipDistance", m_fFar);
    Read("PixelsDrawAheadScale", m_fPixelsDrawAheadScale);
    Read("PixelsDrawBehindScale", m_fPixelsDrawBehindScale);
    Run("Center", m_Center);
    Run("Position", m_Position);
    Read("Judgment", m_JudgmentCommand);
    Read("Combo", m_ComboCommand);

    for (int iColumn = 0; iColumn < NUM_STYLE_COLUMNS; ++iColumn)
    {
        const CStdStr sNumber = FormatString("%i", iColumn + 1);
        const auto ReadForColumn = [&](const CStdStr& sKey, PerColumn<CStdStr>& asCommands)
        {
            Read(sKey, asCommands[iColumn]);
            Read(sKey + sNumber, asCommands[iColumn]);
        };

        Run("Center" + sNumber, m_CenterTrack[iColumn]);
        Run("Position" + sNumber, m_PositionTrack[iColumn]);
        ReadForColumn("GrayButton", m_GrayButtonCommand);
        ReadForColumn("NoteButton", m_NoteButtonCommand);
        ReadForColumn("GhostButton", m_GhostButtonCommand);
        ReadForColumn("HoldJudgment", m_HoldJudgmentCommand);
    }
}

bool NoteFieldMode::MatchesCurrentStyle() const
{
    return m_Styles.empty() || m_Styles.contains(GAMESTATE->GetCurrentStyle());
}

void NoteFieldMode::BeginDrawTrack(int iColumn)
{
    DISPLAY->CameraPushMatrix();
    m_Center.BeginDraw();
    if (iColumn != WHOLE_FIELD)
        m_CenterTrack[iColumn].BeginDraw();

    if (m_fFov != 0)
        DISPLAY->LoadMenuPerspective(m_fFov);

    m_Position.BeginDraw();
    if (iColumn != WHOLE_FIELD)
        m_PositionTrack[iColumn].BeginDraw();
}

void NoteFieldMode::EndDrawTrack(int iColumn)
{
    if (iColumn != WHOLE_FIELD)
        m_PositionTrack[iColumn].EndDraw();
    m_Position.EndDraw();

    if (iColumn != WHOLE_FIELD)
        m_CenterTrack[iColumn].EndDraw();
    m_Center.EndDraw();
    DISPLAY->CameraPopMatrix();
}
