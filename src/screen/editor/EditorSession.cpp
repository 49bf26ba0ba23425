/*
 * Puts the game state into the shape the editors need, and moves songs and courses between memory
 * and disk for them. Saving trusts the result and the file name that the song reports back, and
 * picks the message from those two.
 */
#include "screen/editor/EditorSession.h"

#include "core/PathUtil.h"
#include "core/StringUtil.h"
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

namespace
{
// The song file is written first, so it is saved when another one failed.
CStdStr DescribeUnwrittenFile(const Song& song, const CStdStr& sUnwritten)
{
    const CStdStr sName = GetPathBaseName(sUnwritten);
    // When the song file itself failed, the message must not claim that anything was saved.
    if (sUnwritten == song.GetSongFilePath())
        return FormatString("The save failed: %s could not be written. The reason is in log.txt.", sName.c_str());
    return FormatString("The save failed: %s was saved, but %s could not be written. The reason is in log.txt.",
                        GetPathBaseName(song.GetSongFilePath()).c_str(), sName.c_str());
}
} // namespace

bool EditorSession::SaveSong(Song& song, const CStdStr& sMessageWhenSaved)
{
    CStdStr sUnwritten;
    const bool bSaved = song.SaveToSongFile(&sUnwritten);
    // There are four outcomes: a save with a message shows it, a save with an empty one stays
    // silent, a failure without a file name gets the general report, and a failure with one names
    // the file.
    if (bSaved && !sMessageWhenSaved.empty())
        SCREENMAN->SystemMessage(sMessageWhenSaved);
    else if (!bSaved && sUnwritten.empty())
        ReportFailedSave();
    else if (!bSaved)
    {
        SCREENMAN->PlayInvalidSound();
        SCREENMAN->SystemMessage(DescribeUnwrittenFile(song, sUnwritten));
    }
    return bSaved;
}

void EditorSession::ReportFailedSave()
{
    SCREENMAN->PlayInvalidSound();
    SCREENMAN->SystemMessage("The save failed. The reason is in log.txt.");
}

void EditorSession::ReloadCourse(Course& course)
{
    // The flush comes before both the check and the load. Without a regular file at the path
    // nothing is loaded, and the course keeps what it holds in memory.
    FILEMAN->FlushDirCache(course.m_sPath);
    if (IsRegularFile(course.m_sPath))
        course.LoadFromCRSFile(course.m_sPath);
}
