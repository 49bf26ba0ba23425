/*
 * Stacks one sprite for each difficulty below DIFFICULTY_EDIT and runs the theme's on or off
 * command on each to match the song.
 */
#include "widget/DifficultyDisplay.h"

#include "core/StringUtil.h"
#include "song/Song.h"
#include "theme/ThemeManager.h"
#include "theme/ThemeMetric.h"

namespace
{
const ThemeMetric<CStdStr> ICON_ON_COMMAND("DifficultyDisplay", "IconOnCommand");
const ThemeMetric<CStdStr> ICON_OFF_COMMAND("DifficultyDisplay", "IconOffCommand");
} // namespace

DifficultyDisplay::DifficultyDisplay()
{
    const CStdStr sPath = THEME->GetPathG(FormatString("DifficultyDisplay bar %dx1", NUM_DIFFICULTIES));
    for (Difficulty dc : EnumRange(DIFFICULTY_EDIT))
    {
        Sprite& bar = m_sprBars[dc];
        bar.Load(sPath);
        bar.SetState(dc);
        bar.EnableAnimation(false);
        bar.SetHorizAlign(HALIGN_LEFT);
        // Subtracting half the count lays the column around y 0: with five bars the first stands
        // at -2.5 heights and the last at 1.5.
        bar.SetY((static_cast<float>(dc) - m_sprBars.size() / 2.f) * bar.GetUnzoomedHeight());
        AddChild(&bar);
    }
}

// pSong is dereferenced at once, so a caller without a song uses UnsetDifficulties.
void DifficultyDisplay::SetDifficulties(const Song* pSong, StepsType st)
{
    for (Difficulty dc : EnumRange(DIFFICULTY_EDIT))
        m_sprBars[dc].RunCommands(pSong->HasStepsTypeAndDifficulty(st, dc) ? ICON_ON_COMMAND : ICON_OFF_COMMAND);
}

void DifficultyDisplay::UnsetDifficulties()
{
    RunCommandsOnChildren(ICON_OFF_COMMAND);
}
