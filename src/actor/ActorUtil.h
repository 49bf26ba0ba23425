#pragma once

#include "core/CStdStr.h"

class Actor;

// Drives named actors from the metrics of a group: an actor with the ID "Title" is placed by "TitleX" and
// "TitleY" and started by "TitleOnCommand".
namespace ActorUtil
{
void SetXYFromMetrics(Actor& actor, const CStdStr& sGroup);

// Plays the actor's own command of that name, then runs the metric ID + name + "Command".
// Only "Off" may be run on an actor without an ID.
void RunCommand(Actor& actor, const CStdStr& sGroup, const CStdStr& sCommandName);
void OnCommand(Actor& actor, const CStdStr& sGroup);
void OffCommand(Actor& actor, const CStdStr& sGroup);
void SetXYAndOnCommand(Actor& actor, const CStdStr& sGroup);
// Names the actor first, which is how most of a screen's elements are set up.
void SetXYAndOnCommand(Actor& actor, const CStdStr& sGroup, const CStdStr& sName);

// The same for actors that a theme may have left out.
void RunCommandIfNotNull(Actor* pActor, const CStdStr& sGroup, const CStdStr& sCommandName);
void OnCommandIfNotNull(Actor* pActor, const CStdStr& sGroup);
void OffCommandIfNotNull(Actor* pActor, const CStdStr& sGroup);
void SetXYAndOnCommandIfNotNull(Actor* pActor, const CStdStr& sGroup);
} // namespace ActorUtil
