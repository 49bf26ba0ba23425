/*
 * Ties a screen's actors to the theme group that bears the screen's name. The Add methods hand
 * actors to the screen as children, and those added by AddTweened are also listed, so that TweenOn
 * and TweenOff can later run their commands in the order of adding.
 */
#include "screen/stage/StageLayout.h"

#include "actor/ActorUtil.h"
#include "actor/BitmapText.h"
#include "actor/Transition.h"
#include "theme/ThemeManager.h"

const CStdStr& StageLayout::GetGroup() const
{
    return m_Screen.GetName();
}

CStdStr StageLayout::GetGraphic(const CStdStr& sElement) const
{
    return THEME->GetPathG(GetGroup(), sElement);
}

void StageLayout::Place(Actor& actor, const CStdStr& sName) const
{
    // The name must be set first, since the position's metrics are looked up by it.
    actor.SetName(sName);
    ActorUtil::SetXYFromMetrics(actor, GetGroup());
}

void StageLayout::Add(Actor& actor, int iDrawOrder)
{
    actor.SetDrawOrder(iDrawOrder);
    m_Screen.AddChild(&actor);
}

void StageLayout::AddFixed(Actor& actor, const CStdStr& sName)
{
    Place(actor, sName);
    m_Screen.AddChild(&actor);
}

void StageLayout::AddTweened(Actor& actor, const CStdStr& sName)
{
    AddFixed(actor, sName);
    // The list keeps a bare pointer, so the actor must live until the last TweenOn or TweenOff.
    m_vpTweened.push_back(&actor);
}

void StageLayout::AddTransition(Transition& transition, const CStdStr& sElement, int iDrawOrder)
{
    transition.Load(THEME->GetPathB(GetGroup(), sElement));
    Add(transition, iDrawOrder);
}

void StageLayout::LoadFont(BitmapText& text, const CStdStr& sElement) const
{
    text.LoadFromFont(THEME->GetPathF(GetGroup(), sElement));
}

void StageLayout::LoadFontWithoutShadow(BitmapText& text, const CStdStr& sElement) const
{
    LoadFont(text, sElement);
    text.SetShadowLength(0);
}

// Call this once the actors are in; one added afterwards misses its "On" command.
void StageLayout::TweenOn() const
{
    for (Actor* pActor : m_vpTweened)
        ActorUtil::OnCommand(*pActor, GetGroup());
}

void StageLayout::TweenOff() const
{
    for (Actor* pActor : m_vpTweened)
        ActorUtil::OffCommand(*pActor, GetGroup());
}
