/*
 * Keeps an ordered list of child actors and passes updates, drawing and many settings on to them.
 * The list holds plain pointers in drawing order, while a second list owns some of the same
 * actors, so taking a child off the first does not delete it. Most setters change the frame
 * through Actor and then each child; focus and PlayCommand go to the children alone.
 */
#include "actor/ActorFrame.h"

#include "core/Assert.h"

#include <algorithm>

void ActorFrame::AddChild(Actor* pActor)
{
    ASSERT(pActor);
    // Duplicates are not filtered out: a child added twice is updated and drawn twice, and
    // EraseChild takes out only its first entry.
    m_SubActors.push_back(pActor);
}

bool ActorFrame::EraseChild(Actor* pActor)
{
    const auto it = std::ranges::find(m_SubActors, pActor);
    if (it == m_SubActors.end())
        return false;
    m_SubActors.erase(it);
    return true;
}

void ActorFrame::RemoveChild(Actor* pActor)
{
    EraseChild(pActor);
}

void ActorFrame::MoveToTail(Actor* pActor)
{
    const bool bWasChild = EraseChild(pActor);
    ASSERT(bWasChild);
    m_SubActors.push_back(pActor);
}

void ActorFrame::MoveToHead(Actor* pActor)
{
    const bool bWasChild = EraseChild(pActor);
    ASSERT(bWasChild);
    m_SubActors.insert(m_SubActors.begin(), pActor);
}

void ActorFrame::SortByDrawOrder()
{
    // Stable, so children with equal draw orders keep their places. The order is not maintained
    // afterwards: a child added later goes to the end until the next sort.
    std::ranges::stable_sort(m_SubActors, {}, &Actor::GetDrawOrder);
}

void ActorFrame::DeleteAllChildren()
{
    // The plain pointers go first, so the list never points to actors already deleted. Borrowed
    // children are only forgotten.
    m_SubActors.clear();
    m_OwnedActors.clear();
}

void ActorFrame::Update(float fDeltaTime)
{
    Actor::Update(fDeltaTime);
    // Checked after the base update, which is given the time first. While the frame hibernates its
    // children stand still.
    if (IsHibernating())
        return;
    // By index, because a child's update may change the list.
    for (size_t i = 0; i < m_SubActors.size(); ++i)
        m_SubActors[i]->Update(fDeltaTime);
}

void ActorFrame::DrawPrimitives()
{
    for (Actor* pChild : m_SubActors)
        pChild->Draw();
}

float ActorFrame::GetTweenTimeLeft() const
{
    float fSeconds = Actor::GetTweenTimeLeft();
    // Children get no time while the frame hibernates, so that wait is added to theirs: with 2
    // seconds of hibernation and 3 seconds of tweening in a child, the result is at least 5.
    for (const Actor* pChild : m_SubActors)
        fSeconds = std::max(fSeconds, m_fHibernateSecondsLeft + pChild->GetTweenTimeLeft());
    return fSeconds;
}

void ActorFrame::RunCommandsOnChildren(const CStdStr& sCommands)
{
    for (Actor* pChild : m_SubActors)
        pChild->RunCommands(sCommands);
}

void ActorFrame::SetDiffuse(const CoreColor& color)
{
    Actor::SetDiffuse(color);
    for (Actor* pChild : m_SubActors)
        pChild->SetDiffuse(color);
}

void ActorFrame::SetDiffuseAlpha(float fAlpha)
{
    Actor::SetDiffuseAlpha(fAlpha);
    for (Actor* pChild : m_SubActors)
        pChild->SetDiffuseAlpha(fAlpha);
}

void ActorFrame::FinishTweening()
{
    Actor::FinishTweening();
    for (Actor* pChild : m_SubActors)
        pChild->FinishTweening();
}

void ActorFrame::HurryTweening(float fFactor)
{
    Actor::HurryTweening(fFactor);
    for (Actor* pChild : m_SubActors)
        pChild->HurryTweening(fFactor);
}

void ActorFrame::SetZTestMode(ZTestMode mode)
{
    Actor::SetZTestMode(mode);
    for (Actor* pChild : m_SubActors)
        pChild->SetZTestMode(mode);
}

void ActorFrame::SetZWrite(bool b)
{
    Actor::SetZWrite(b);
    for (Actor* pChild : m_SubActors)
        pChild->SetZWrite(b);
}

void ActorFrame::GainFocus(float fRate, bool bRewindMovie, bool bLoop)
{
    for (Actor* pChild : m_SubActors)
        pChild->GainFocus(fRate, bRewindMovie, bLoop);
}

void ActorFrame::LoseFocus()
{
    for (Actor* pChild : m_SubActors)
        pChild->LoseFocus();
}

void ActorFrame::PlayCommand(const CStdStr& sName)
{
    for (Actor* pChild : m_SubActors)
        pChild->PlayCommand(sName);
}
