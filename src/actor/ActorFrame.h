#pragma once

#include "actor/Actor.h"

#include <memory>
#include <vector>

// An actor that draws other actors, in list order, inside its own transform.
//
// AddChild borrows: the child, usually a member of the derived class, must outlive its place in the list.
// AddOwnedChild hands it over. Colour, finishing and hurrying tweens, depth settings, focus and PlayCommand are
// passed down to the children; everything else changes the frame alone.
class ActorFrame : public Actor
{
public:
    virtual void AddChild(Actor* pActor);
    // Nothing happens when it is no child. An owned child lives on until DeleteAllChildren or the frame's end.
    virtual void RemoveChild(Actor* pActor);
    virtual void MoveToTail(Actor* pActor); // drawn last
    virtual void MoveToHead(Actor* pActor); // drawn first
    virtual void SortByDrawOrder();
    virtual void RunCommandsOnChildren(const CStdStr& sCommands);

    template <typename T>
    T& AddOwnedChild(std::unique_ptr<T> pActor)
    {
        T& actor = *pActor;
        m_OwnedActors.push_back(std::move(pActor));
        AddChild(&actor);
        return actor;
    }

    // Empties the list and deletes the children that the frame owns.
    void DeleteAllChildren();
    const std::vector<Actor*>& GetChildren() const { return m_SubActors; }

    void Update(float fDeltaTime) override;
    void DrawPrimitives() override;
    void SetDiffuse(const CoreColor& color) override;
    void SetDiffuseAlpha(float fAlpha) override;
    void FinishTweening() override;
    void HurryTweening(float fFactor) override;
    float GetTweenTimeLeft() const override;
    using Actor::SetZTestMode;
    void SetZTestMode(ZTestMode mode) override;
    void SetZWrite(bool b) override;
    void GainFocus(float fRate, bool bRewindMovie, bool bLoop) override;
    void LoseFocus() override;
    void PlayCommand(const CStdStr& sName) override;

    ActorFrame() = default;
    // A copy would draw the members of the frame it was copied from.
    ActorFrame(const ActorFrame&) = delete;
    ActorFrame& operator=(const ActorFrame&) = delete;

protected:
    std::vector<Actor*> m_SubActors;

private:
    bool EraseChild(Actor* pActor);

    std::vector<std::unique_ptr<Actor>> m_OwnedActors;
};
