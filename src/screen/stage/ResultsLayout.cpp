/*
 * Makes a screen's elements and sets them going. Each maker finishes its actor first and then
 * hands it to ShowOwned, which gives it to the screen, starts its "On" command and lists it for
 * the common exit.
 */
#include "screen/stage/ResultsLayout.h"

#include "actor/ActorFactory.h"
#include "actor/ActorFrame.h"
#include "actor/ActorUtil.h"
#include "actor/BitmapText.h"
#include "actor/Sprite.h"

// Players count from 0, the theme's names from 1.
CStdStr ForPlayer(const CStdStr& sStem, PlayerNumber pn)
{
    return sStem + std::to_string(pn + 1);
}

// For an actor that the caller keeps.
void ResultsLayout::Show(Actor& actor, const CStdStr& sName)
{
    AddTweened(actor, sName);
    ActorUtil::OnCommand(actor, GetGroup());
}

template <typename T>
T& ResultsLayout::ShowOwned(std::unique_ptr<T> pActor, const CStdStr& sName)
{
    T& actor = m_Screen.AddOwnedChild(std::move(pActor));
    ActorUtil::SetXYAndOnCommand(actor, GetGroup(), sName);
    m_vpTweened.push_back(&actor);
    return actor;
}

Actor& ResultsLayout::ShowGraphic(const CStdStr& sPath, const CStdStr& sName)
{
    return ShowOwned(ActorUtil::MakeActor(sPath), sName);
}

Sprite& ResultsLayout::ShowFrame(const CStdStr& sPath, int iFrame, const CStdStr& sName)
{
    auto pSprite = std::make_unique<Sprite>();
    pSprite->Load(sPath);
    // Stopped, or the sprite would run on from the chosen frame.
    pSprite->EnableAnimation(false);
    pSprite->SetState(iFrame);
    return ShowOwned(std::move(pSprite), sName);
}

BitmapText& ResultsLayout::ShowText(const CStdStr& sFontPath, const CStdStr& sText, const CStdStr& sName)
{
    auto pText = std::make_unique<BitmapText>();
    pText->LoadFromFont(sFontPath);
    pText->SetText(sText);
    return ShowOwned(std::move(pText), sName);
}
