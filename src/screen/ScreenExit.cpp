/*
 * Stops the music, then looks at the playing sounds in each update until there are none or the
 * wait is over, and asks once for the game to end.
 */
#include "screen/ScreenExit.h"

#include "app/GameLoop.h"
#include "core/CoreLog.h"
#include "screen/GameSoundManager.h"
#include "sound/CoreSound.h"
#include "sound/CoreSoundManager.h"

REGISTER_SCREEN(ScreenExit);

namespace
{
constexpr float LONGEST_WAIT_SECONDS = 3;

void WarnAbout(const std::set<CoreSound*>& sounds)
{
    CStdStr sPaths;
    for (const CoreSound* pSound : sounds)
        sPaths += pSound->GetLoadedFilePath() + "; ";
    LOG->Warn("ScreenExit: %i sound%s failed to finish playing quickly: %s", static_cast<int>(sounds.size()),
              sounds.size() == 1 ? "" : "s", sPaths.c_str());
}
} // namespace

ScreenExit::ScreenExit(const CStdStr& sName) : Screen(sName)
{
    SOUND->StopMusic();
}

void ScreenExit::Update(float)
{
    // Keeps a further update from asking for the exit again.
    if (m_bExited)
        return;

    std::set<CoreSound*> playing;
    SOUNDMAN->GetPlayingSounds(playing);
    if (!playing.empty())
    {
        // A sound still playing at 2.5 seconds holds the exit back; at 3.1 seconds it is only
        // named in the log.
        if (m_ShutdownTimer.SecondsSince() <= LONGEST_WAIT_SECONDS)
            return;
        WarnAbout(playing);
    }

    m_bExited = true;
    LOG->Trace("ScreenExit: shutting down");
    ExitGame();
}
