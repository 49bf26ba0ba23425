/*
 * Looks up actor commands by name: those for judgments come from the note skin as one table, while
 * the odd and even ones are read from the theme and run at once.
 */
#include "gameplay/ScoreCommands.h"

#include "actor/Actor.h"
#include "theme/NoteSkinManager.h"
#include "theme/ThemeManager.h"

ScoreCommands LoadScoreCommands(const CStdStr& sNoteSkin, const CStdStr& sGroup)
{
    ScoreCommands commands;
    for (TapNoteScore tns : EnumRange(NUM_TAP_NOTE_SCORES))
        commands[tns] = NOTESKIN->GetMetric(sNoteSkin, sGroup, TapNoteScoreToString(tns) + "Command");
    return commands;
}

void RunAlternatingCommands(Actor& actor, const CStdStr& sGroup, const CStdStr& sName, int iCount)
{
    // A count of 3 runs the odd command and 0 the even one.
    actor.RunCommands(THEME->GetMetric(sGroup, sName + (iCount % 2 ? "OddCommand" : "EvenCommand")));
    actor.RunCommands(THEME->GetMetric(sGroup, sName + "Command"));
}
