/*
 * Shows the stage card and then drives itself by timed messages that it posts to itself. The
 * constructor adds the scenery, icons and song details and posts the first message; its handler
 * prepares the next screen and posts the message for the fade, and the fade posts the one that
 * loads the prepared screen. Actors in m_vpElements get their "Off" command at the fade, and the
 * tween time then left decides when the switch happens.
 */
#include "screen/stage/ScreenStage.h"

#include "actor/ActorUtil.h"
#include "core/CoreException.h"
#include "core/StringUtil.h"
#include "input/LightsManager.h"
#include "rules/GameState.h"
#include "screen/GameSoundManager.h"
#include "screen/ScreenManager.h"
#include "song/Character.h"
#include "song/Song.h"
#include "song/Steps.h"
#include "theme/ThemeManager.h"

REGISTER_SCREEN(ScreenStage);

namespace
{
constexpr ScreenMessage MSG_PrepScreen = 100;
constexpr int DRAW_ORDER_BACKGROUND = -100;
constexpr int DRAW_ORDER_TRANSITIONS = 100;

// With a themed difficulty of "Hard" and the description "Stream" this gives "Hard Chart: Stream",
// and with no description just "Hard Chart". It must be called only when a song is set, since a
// missing chart throws.
CStdStr DescribeChart()
{
    const Steps* pSteps = GAMESTATE->m_pCurSteps[GAMESTATE->GetFirstHumanPlayer()];
    if (!pSteps)
        CoreException::Throw("The stage has a song but no chart for its first player.");
    const CStdStr& sDescription = pSteps->GetDescription();
    return DifficultyToThemedString(pSteps->GetDifficulty()) + (sDescription.empty() ? " Chart" : " Chart: ") +
           sDescription;
}
} // namespace

ScreenStage::ScreenStage(const CStdStr& sName) : Screen(sName)
{
    SOUND->StopMusic();
    LIGHTSMAN->SetLightsMode(LIGHTSMODE_STAGE);

    AddScenery();
    AddCharacterIcons();
    AddSongDetails();
    // Sorting comes after all children are in. It puts the background, at -100, behind the
    // elements and the transitions, at 100, in front of them, whatever the order in which they
    // were added.
    SortByDrawOrder();

    m_In.StartTransitioning();
    // The delay is the background's length, so the next screen is not built while that animation
    // plays.
    PostScreenMessage(MSG_PrepScreen, m_Background.GetLengthSeconds());
    SOUND->PlayOnceFromAnnouncer("stage " + GAMESTATE->GetStageText());
}

void ScreenStage::AddScenery()
{
    m_Background.LoadFromAniDir(THEME->GetPathB(m_sName, GAMESTATE->GetStageText()));
    m_Background.SetDrawOrder(DRAW_ORDER_BACKGROUND);
    AddChild(&m_Background);
    m_vpElements.push_back(&m_Background);

    m_Overlay.SetName("Overlay");
    m_Overlay.LoadFromAniDir(THEME->GetPathB(m_sName, "overlay"));
    // The overlay gets its "On" command but does not join m_vpElements, so it stays as it is
    // during the fade.
    ActorUtil::OnCommand(m_Overlay, m_sName);
    AddChild(&m_Overlay);

    m_In.Load(THEME->GetPathB(m_sName, "in"));
    m_Out.Load(THEME->GetPathB(m_sName, "out"));
    m_Back.Load(THEME->GetPathB("Common", "back"));
    for (Transition* pTransition : {&m_In, &m_Out, &m_Back})
    {
        pTransition->SetDrawOrder(DRAW_ORDER_TRANSITIONS);
        AddChild(pTransition);
    }
}

void ScreenStage::AddElement(Actor& actor, const CStdStr& sName)
{
    ActorUtil::SetXYAndOnCommand(actor, m_sName, sName);
    AddChild(&actor);
    m_vpElements.push_back(&actor);
}

void ScreenStage::AddCharacterIcons()
{
    for (PlayerNumber pn : ALL_PLAYERS)
    {
        // Without an icon path the sprite stays unloaded, yet it is still placed and listed like
        // the other one.
        if (const CStdStr sPath = GAMESTATE->m_pCurCharacters[pn]->GetStageIconPath(); !sPath.empty())
            m_sprCharacterIcon[pn].Load(sPath);
        AddElement(m_sprCharacterIcon[pn], FormatString("CharacterIconP%d", pn + 1));
    }
}

void ScreenStage::AddText(BitmapText& text, const char* szName, const char* szFont, const CStdStr& sText)
{
    text.LoadFromFont(THEME->GetPathF("ScreenStage", szFont));
    text.SetText(sText);
    AddElement(text, szName);
}

void ScreenStage::AddSongDetails()
{
    // Without a current song the card has only its scenery and icons. DescribeChart relies on this
    // early return.
    const Song* pSong = GAMESTATE->m_pCurSong;
    if (!pSong)
        return;

    AddText(m_SongTitle, "SongTitle", "Title", pSong->m_sMainTitle);
    AddText(m_Artist, "Artist", "Artist", pSong->m_sArtist);
    AddText(m_SongGenre, "SongGenre", "Genre", pSong->m_sGenre);
    AddText(m_StepsDescription, "StepsDescription", "StepsDescription", DescribeChart());

    if (THEME->GetMetricB(m_sName, "ShowBanner") && pSong->HasBanner())
    {
        m_Banner.LoadFromSong(pSong);
        AddElement(m_Banner, "Banner");
    }
}

void ScreenStage::BeginFadingOut()
{
    m_Out.StartTransitioning();
    for (Actor* pActor : m_vpElements)
        ActorUtil::OffCommand(*pActor, m_sName);
    // The "Off" commands must have been given by now, because the time left includes the tweens
    // that they start.
    PostScreenMessage(MSG_GoToNextScreen, GetTweenTimeLeft());
}

void ScreenStage::HandleScreenMessage(ScreenMessage message)
{
    switch (message)
    {
    case MSG_PrepScreen:
        // The minimum delay comes on top of the background's length: with a background of 3
        // seconds and a delay of 1, the fade starts after 4 seconds at the earliest.
        PostScreenMessage(MSG_BeginFadingOut, THEME->GetMetricF(m_sName, "MinimumDelay"));
        return SCREENMAN->PrepareScreen(THEME->GetMetric(m_sName, "NextScreen"));
    case MSG_BeginFadingOut: return BeginFadingOut();
    case MSG_GoToNextScreen: return SCREENMAN->LoadPreparedScreen();
    // The prepared screen will not be shown on the way back, so it is dropped before another one
    // is set.
    case MSG_GoToPrevScreen: SCREENMAN->DeletePreparedScreen(); return SCREENMAN->SetNewScreen("ScreenSelectMusic");
    }
}
