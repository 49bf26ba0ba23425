#include "screen/editor/EditorSession.h"

#include "course/Course.h"
#include "file/CoreFileManager.h"
#include "rules/GameState.h"
#include "screen/ScreenManager.h"
#include "song/Song.h"

void EditorSession::JoinBothSides()
{
    GAMESTATE->m_bSideJoined.fill(true);
    GAMESTATE->m_MasterPlayer = PLAYER_1;
    SCREENMAN->RefreshCreditsText();
}

bool EditorSession::SaveSong(Song& song, const CStdStr& sMessageWhenSaved)
{
    const bool bSaved = song.SaveToSongFile();
    if (!bSaved)
        ReportFailedSave();
    else if (!sMessageWhenSaved.empty())
        SCREENMAN->SystemMessage(sMessageWhenSaved);
    return bSaved;
}

void EditorSession::ReportFailedSave()
{
    SCREENMAN->PlayInvalidSound();
    SCREENMAN->SystemMessage("The save failed. The reason is in log.txt.");
}

void EditorSession::ReloadCourse(Course& course)
{
    FILEMAN->FlushDirCache(course.m_sPath);
    if (IsRegularFile(course.m_sPath))
        course.LoadFromCRSFile(course.m_sPath);
}
