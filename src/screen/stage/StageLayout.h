#pragma once

#include "core/CStdStr.h"

#include <vector>

class Actor;
class ActorFrame;
class BitmapText;
class Transition;

// Puts actors on a screen as the screen's group of the theme says, and remembers which of them come and go with
// "On" and "Off" commands. The screen and the actors are borrowed.
class StageLayout
{
public:
    explicit StageLayout(ActorFrame& screen) : m_Screen(screen) {}

    const CStdStr& GetGroup() const;
    CStdStr GetGraphic(const CStdStr& sElement) const;

    // Names the actor and moves it to that name's position.
    void Place(Actor& actor, const CStdStr& sName) const;
    void Add(Actor& actor, int iDrawOrder = 0);
    // Places and adds it. Only the second kind gets the commands.
    void AddFixed(Actor& actor, const CStdStr& sName);
    void AddTweened(Actor& actor, const CStdStr& sName);
    void AddTransition(Transition& transition, const CStdStr& sElement, int iDrawOrder = 0);

    void LoadFont(BitmapText& text, const CStdStr& sElement) const;
    void LoadFontWithoutShadow(BitmapText& text, const CStdStr& sElement) const;

    void TweenOn() const;
    void TweenOff() const;

protected:
    ActorFrame& m_Screen;
    std::vector<Actor*> m_vpTweened;
};
