/*
 * Builds metric names from an actor's ID and applies what the theme says under them. The other
 * command helpers all end in RunCommand, and the IfNotNull forms do nothing for a null pointer.
 */
#include "actor/ActorUtil.h"

#include "actor/Actor.h"
#include "core/Assert.h"
#include "core/StringUtil.h"
#include "theme/ThemeManager.h"

void ActorUtil::SetXYFromMetrics(Actor& actor, const CStdStr& sGroup)
{
    ASSERT(!actor.GetID().empty());
    const float fY = THEME->GetMetricF(sGroup, actor.GetID() + "Y");
    const float fX = THEME->GetMetricF(sGroup, actor.GetID() + "X");
    actor.SetXY(fX, fY);
}

void ActorUtil::RunCommand(Actor& actor, const CStdStr& sGroup, const CStdStr& sCommandName)
{
    // Runs before the ID is looked at, so an actor without one still plays its own "Off". The
    // comma makes the name the argument of playcommand.
    actor.RunCommands("playcommand," + sCommandName);

    // Screens turn off all their elements, also those that they had no reason to load.
    if (actor.GetID().empty() && sCommandName == "Off")
        return;
    ASSERT_M(!actor.GetID().empty(),
             FormatString("!actor.GetID().empty() ('%s', '%s')", sGroup.c_str(), sCommandName.c_str()));
    // For the ID "Title" and the name "Off" this reads "TitleOffCommand".
    actor.RunCommands(THEME->GetMetric(sGroup, actor.GetID() + sCommandName + "Command"));
}

void ActorUtil::OnCommand(Actor& actor, const CStdStr& sGroup)
{
    RunCommand(actor, sGroup, "On");
}

void ActorUtil::OffCommand(Actor& actor, const CStdStr& sGroup)
{
    RunCommand(actor, sGroup, "Off");
}

void ActorUtil::SetXYAndOnCommand(Actor& actor, const CStdStr& sGroup)
{
    // Placed first, so that the On command starts from the position in the metrics and may move
    // the actor away from it.
    SetXYFromMetrics(actor, sGroup);
    OnCommand(actor, sGroup);
}

void ActorUtil::SetXYAndOnCommand(Actor& actor, const CStdStr& sGroup, const CStdStr& sName)
{
    // Has to come first, as the names of all the metrics read next begin with the ID.
    actor.SetName(sName);
    SetXYAndOnCommand(actor, sGroup);
}

void ActorUtil::RunCommandIfNotNull(Actor* pActor, const CStdStr& sGroup, const CStdStr& sCommandName)
{
    if (pActor)
        RunCommand(*pActor, sGroup, sCommandName);
}

void ActorUtil::OnCommandIfNotNull(Actor* pActor, const CStdStr& sGroup)
{
    RunCommandIfNotNull(pActor, sGroup, "On");
}

void ActorUtil::OffCommandIfNotNull(Actor* pActor, const CStdStr& sGroup)
{
    RunCommandIfNotNull(pActor, sGroup, "Off");
}

void ActorUtil::SetXYAndOnCommandIfNotNull(Actor* pActor, const CStdStr& sGroup)
{
    if (pActor)
        SetXYAndOnCommand(*pActor, sGroup);
}
