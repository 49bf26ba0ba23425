#pragma once

#include "actor/Actor.h"

#include <memory>

// Owns an actor whose kind follows from the file that it is loaded from (see ActorFactory.h). It is used like a
// pointer, and is null until it is loaded. Take it out of its frame before loading it again.
class AutoActor
{
public:
    void Load(const CStdStr& sPath);
    // Also names the actor after the element.
    void LoadFromThemeGraphic(const CStdStr& sGroup, const CStdStr& sElement);
    void Unload() { m_pActor.reset(); }

    Actor* Get() const { return m_pActor.get(); }
    operator Actor*() const { return Get(); }
    Actor* operator->() const { return Get(); }

private:
    std::unique_ptr<Actor> m_pActor;
};
