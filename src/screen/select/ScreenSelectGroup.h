#pragma once

#include "actor/FadingBanner.h"
#include "screen/ScreenWithMenuElements.h"
#include "sound/RandomSample.h"
#include "widget/GroupList.h"
#include "widget/MusicList.h"

// Narrows the music screens down to one song group, or to none. It needs a current style.
// With the preference ShowSelectGroup off it chooses all music and is never shown.
class ScreenSelectGroup : public ScreenWithMenuElements
{
public:
    explicit ScreenSelectGroup(const CStdStr& sName);

    void Input(const ScreenInput& input) override;
    void HandleScreenMessage(ScreenMessage message) override;
    void MenuUp(PlayerNumber) override { Move(&GroupList::Up); }
    void MenuLeft(PlayerNumber) override { Move(&GroupList::Up); }
    void MenuDown(PlayerNumber) override { Move(&GroupList::Down); }
    void MenuRight(PlayerNumber) override { Move(&GroupList::Down); }
    void MenuStart(PlayerNumber pn) override;
    void MenuBack(PlayerNumber) override { Back(MSG_GoToPrevScreen); }

private:
    void LoadGroups();
    void LoadElements();
    // Empty for all music.
    CStdStr GetSelectedGroup() const;
    void Move(void (GroupList::*pMove)());
    void AfterChange();
    void TweenOnScreen();
    void TweenOffScreen();

    Sprite m_sprExplanation;
    Sprite m_sprFrame;
    FadingBanner m_Banner;
    BitmapText m_textNumber;
    Sprite m_sprContents;
    MusicList m_MusicList;
    GroupList m_GroupList;
    std::vector<Actor*> m_vpElements; // all of the above
    RandomSample m_soundChange;
    bool m_bChosen = false;
};
