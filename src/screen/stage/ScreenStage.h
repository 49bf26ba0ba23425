#pragma once

#include "actor/Banner.h"
#include "actor/BitmapText.h"
#include "actor/Transition.h"
#include "screen/Screen.h"

// The card that names the stage and its song. The next screen is built while it shows, so that the switch is
// immediate. No button has any effect.
class ScreenStage : public Screen
{
public:
    explicit ScreenStage(const CStdStr& sName);

    void HandleScreenMessage(ScreenMessage message) override;

private:
    void AddScenery();
    void AddCharacterIcons();
    void AddSongDetails();
    void AddText(BitmapText& text, const char* szName, const char* szFont, const CStdStr& sText);
    void AddElement(Actor& actor, const CStdStr& sName);
    void BeginFadingOut();

    Transition m_In;
    Transition m_Out;
    Transition m_Back;
    BGAnimation m_Background;
    BGAnimation m_Overlay;
    Banner m_Banner;
    BitmapText m_SongTitle;
    BitmapText m_Artist;
    BitmapText m_SongGenre;
    BitmapText m_StepsDescription;
    PerPlayer<Sprite> m_sprCharacterIcon;
    std::vector<Actor*> m_vpElements; // those that leave by their "Off" command
};
