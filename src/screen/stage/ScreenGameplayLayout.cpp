// What the gameplay screen shows. Actors of equal draw order are drawn in the order in which they are added here.
#include "core/PrefsManager.h"
#include "core/StringUtil.h"
#include "gameplay/CombinedLifeMeterTug.h"
#include "gameplay/LifeMeter.h"
#include "network/NetworkSyncManager.h"
#include "screen/stage/ScreenGameplay.h"
#include "theme/ThemeManager.h"

// The order of the calls is the layering: the frames lie over the players, the life meters over
// the frames. Moving a call changes what covers what wherever draw orders are equal.
void ScreenGameplay::AddActors()
{
    AddScenery();
    for (GameplaySide& side : m_Sides)
        side.AddPlayer();
    // These share one draw order, so m_SongFinished covers the other two. m_NextSongOut only takes
    // its place here; LeadOutOfSong loads its animation once the next song is known.
    for (Transition* pTransition : {&m_NextSongIn, &m_NextSongOut, &m_SongFinished})
        m_Layout.Add(*pTransition, DRAW_ORDER_OVERLAY);

    AddFrames();
    NSMAN->StartRequest(NET_START_LOADED);
    AddLifeMeters();
    AddScoreboard();
    AddSongStatus();
    for (GameplaySide& side : m_Sides)
        side.AddScoreDisplays();
    AddStageLabels();
    AddOptionTexts();
    for (GameplaySide& side : m_Sides)
        side.AddDifficulty();
    if (PREFSMAN->m_bShowLyrics)
        m_Layout.Add(m_LyricDisplay);

    m_Layout.AddTweened(m_BPMDisplay, "BPMDisplay");
    m_BPMDisplay.Load();
    if (!m_bDemonstration)
        AddAnnouncements();
}

void ScreenGameplay::AddScenery()
{
    // The foreground's order of 200 puts it above even the transitions at 100. The static
    // background shares -100 with m_Background and is added later, so it is drawn over it.
    m_Layout.Add(m_Background, DRAW_ORDER_BACKGROUND);
    m_Layout.Add(m_Foreground, DRAW_ORDER_FOREGROUND);

    m_sprStaticBackground.Load(m_Layout.GetGraphic("Static Background"));
    m_Layout.Place(m_sprStaticBackground, "StaticBG");
    m_Layout.Add(m_sprStaticBackground, DRAW_ORDER_BACKGROUND);

    if (!m_bDemonstration)
        m_Layout.AddTransition(m_Toasty, "toasty");
}

void ScreenGameplay::AddFrames()
{
    // The prefix carries its own space: battery life loads "oni life frame", other life types
    // "life frame".
    const CStdStr sKind = GAMESTATE->m_SongOptions.m_LifeType == LIFE_BATTERY ? "oni " : "";
    m_sprLifeFrame.Load(m_Layout.GetGraphic(sKind + "life frame"));
    m_Layout.AddTweened(m_sprLifeFrame, "LifeFrame");
    m_sprScoreFrame.Load(m_Layout.GetGraphic(sKind + "score frame"));
    m_Layout.AddTweened(m_sprScoreFrame, "ScoreFrame");
}

void ScreenGameplay::AddLifeMeters()
{
    // Both sides fight over one meter here. The screen owns it and hands each side a reference, so
    // no side makes its own and the idle meter is not needed.
    if (GAMESTATE->IsBattleOrRave())
    {
        m_pCombinedLifeMeter = std::make_unique<CombinedLifeMeterTug>();
        m_Layout.AddTweened(*m_pCombinedLifeMeter, "CombinedLife");
        for (GameplaySide& side : m_Sides)
            side.ShareLifeMeter(*m_pCombinedLifeMeter);
        return;
    }

    // This goes through all players and not just m_Sides, because a player who is not taking part
    // can get a meter too. A single pointer holds that meter, so a second idle player would
    // replace the first one's.
    for (PlayerNumber pn : ALL_PLAYERS)
    {
        if (GameplaySide* pSide = FindSide(pn))
        {
            pSide->AddLifeMeter();
        }
        else if (THEME->GetMetricB(m_sName, "ShowLifeMeterForDisabledPlayers"))
        {
            m_pIdleLifeMeter = GameplaySide::MakeLifeMeter(pn);
            m_Layout.AddTweened(*m_pIdleLifeMeter, FormatString("LifeP%d", pn + 1));
        }
    }
}

// The other machines' players are listed on the side where nobody dances.
void ScreenGameplay::AddScoreboard()
{
    // With only player 2 enabled this gives player 1's side, with only player 1 enabled player
    // 2's. With both enabled it gives player 1's side, which is taken, so the next line turns the
    // scoreboard off.
    const PlayerNumber freeSide = GAMESTATE->IsPlayerEnabled(PLAYER_2) ? PLAYER_1 : PLAYER_2;
    m_bShowScoreboard = NSMAN->m_bConnected && !GAMESTATE->IsPlayerEnabled(freeSide);
    if (!m_bShowScoreboard)
        return;

    m_sprScoreboardFrame.Load(m_Layout.GetGraphic("scoreboard frame"));
    m_Layout.AddTweened(m_sprScoreboardFrame, FormatString("ScoreboardFrameP%i", freeSide + 1));
    for (int i = 0; i < NUM_NET_COLUMNS; ++i)
    {
        BitmapText& text = m_textScoreboard[i];
        m_Layout.LoadFontWithoutShadow(text, "scoreboard");
        text.SetVertAlign(VALIGN_TOP);
        // Theme names count from 1: column 0 on player 2's side is placed by "ScoreboardC1P2".
        m_Layout.AddTweened(text, FormatString("ScoreboardC%iP%i", i + 1, freeSide + 1));
        ShowScoreboardColumn(i);
    }
}

void ScreenGameplay::AddSongStatus()
{
    m_Layout.LoadFontWithoutShadow(m_textSongTitle, "song title");
    m_Layout.AddTweened(m_textSongTitle, "SongTitle");

    m_meterSongPosition.Load(m_Layout.GetGraphic("song position meter"),
                             THEME->GetMetricF(m_sName, "SongPositionMeterWidth"),
                             m_Layout.GetGraphic("song position tip"));
    m_meterSongPosition.SetPercent(0);
    m_Layout.AddTweened(m_meterSongPosition, "SongPositionMeter");

    m_Layout.LoadFont(m_textPlayerGrade, "player grade");
    m_Layout.AddTweened(m_textPlayerGrade, "PlayerGrade");
    m_Layout.LoadFont(m_textMaxCombo, "max combo");
    m_Layout.AddTweened(m_textMaxCombo, "MaxCombo");
}

void ScreenGameplay::AddStageLabels()
{
    for (GameplaySide& side : m_Sides)
        side.AddLabels();

    // A course's graphic changes from song to song, so it is only placed here and
    // UpdateCourseSongGraphic supplies the picture. The stage graphic stays the same for the whole
    // stage and is loaded at once.
    if (GAMESTATE->IsCourseMode())
    {
        m_Layout.AddTweened(m_sprCourseSongNumber, "CourseSongNumber");
    }
    else
    {
        m_sprStage.Load(m_Layout.GetGraphic("stage " + GAMESTATE->GetStageText()));
        m_Layout.AddTweened(m_sprStage, "Stage");
    }

    m_pStageFrame.Load(m_Layout.GetGraphic("stage frame"));
    m_Layout.AddTweened(*m_pStageFrame, "StageFrame");
}

void ScreenGameplay::AddOptionTexts()
{
    for (GameplaySide& side : m_Sides)
        side.AddOptions();
    m_Layout.LoadFontWithoutShadow(m_textSongOptions, "song options");
    m_Layout.AddTweened(m_textSongOptions, "SongOptions");

    if (!m_bDemonstration)
    {
        m_Layout.LoadFont(m_textAutoPlay, "autoplay");
        m_Layout.AddTweened(m_textAutoPlay, "AutoPlay");
        // Autoplay or autosync can be on before the stage begins, so the text is filled now and
        // not just when it is toggled.
        UpdateAutoPlayText();
    }
}

// Announcements at draw order 99 lie below m_In and m_Back at 100, so entering and backing out
// cover them.
void ScreenGameplay::AddAnnouncements()
{
    m_Layout.AddTransition(m_Ready, "ready");
    m_Layout.AddTransition(m_Go, "go");
    m_Layout.AddTransition(m_Cleared, "cleared", DRAW_ORDER_OVERLAY);
    m_Layout.AddTransition(m_Failed, "failed", DRAW_ORDER_OVERLAY);
    // The final stage can lead to the first extra stage and loads "extra1"; the extra stage itself
    // loads "extra2". Otherwise m_Extra is added without an animation.
    if (PREFSMAN->m_bAllowExtraStage && (GAMESTATE->IsFinalStage() || GAMESTATE->IsExtraStage()))
        m_Layout.AddTransition(m_Extra, GAMESTATE->IsExtraStage() ? "extra2" : "extra1");
    else
        m_Layout.Add(m_Extra);

    if (GAMESTATE->IsBattleOrRave())
    {
        // The winner is known only in BeginCleared, so both players' animations and the draw are
        // loaded beforehand.
        for (PlayerNumber pn : ALL_PLAYERS)
            m_Layout.AddTransition(m_Win[pn], FormatString("win p%d", pn + 1));
        m_Layout.AddTransition(m_Draw, "draw");
    }

    m_textDebug.LoadFromFont(THEME->GetPathF("Common", "normal"));
    m_Layout.AddFixed(m_textDebug, "Debug");
    m_Overlay.LoadFromAniDir(THEME->GetPathB(m_sName, "Overlay"));
    m_Layout.Add(m_Overlay, DRAW_ORDER_OVERLAY);

    m_Layout.AddTransition(m_In, "in", DRAW_ORDER_TRANSITIONS);
    // The back animation belongs to the theme's common elements and not to this screen, so it is
    // loaded by its own path.
    m_Back.Load(THEME->GetPathB("Common", "back"));
    m_Layout.Add(m_Back, DRAW_ORDER_TRANSITIONS);

    if (GAMESTATE->IsExtraStage() || GAMESTATE->IsExtraStage2())
    {
        m_Layout.LoadFontWithoutShadow(m_textSurviveTime, "survive time");
        // An alpha of 0 keeps the text hidden until BeginFailed fills in the time and runs its On
        // command.
        m_textSurviveTime.SetDiffuse({1, 1, 1, 0});
        m_Layout.Add(m_textSurviveTime, DRAW_ORDER_OVERLAY);
    }
}

void ScreenGameplay::LoadSounds()
{
    m_AssistTick.Load(THEME->GetPathS(m_sName, "assist tick"));
    // Outside battle mode the trick sounds stay unloaded, which is why CommentOn asks IsLoaded
    // before playing one.
    if (GAMESTATE->m_PlayMode != PLAY_MODE_BATTLE)
        return;
    for (int i = 0; i < NUM_ATTACK_LEVELS; ++i)
        m_soundBattleTrick[i].Load(THEME->GetPathS(m_sName, FormatString("battle trick level%d", i + 1)));
}

void ScreenGameplay::TweenOnScreen()
{
    m_Layout.TweenOn();
    // The scoreboard's columns have their widths from their commands.
    for (int i = 0; m_bShowScoreboard && i < NUM_NET_COLUMNS; ++i)
        ShowScoreboardColumn(i);
    // The overlay was added without a tween, so its On command is played by hand, as its Off
    // command is in TweenOffScreen.
    m_Overlay.PlayCommand("On");
}

void ScreenGameplay::TweenOffScreen()
{
    m_Layout.TweenOff();
    m_Overlay.PlayCommand("Off");
    m_textDebug.FadeOut();
}

void ScreenGameplay::UpdateAutoPlayText()
{
    // With both on the text reads AutoPlay, a gap, then AutoSync; with neither it is empty, which
    // clears what stood there before.
    std::vector<CStdStr> asWords;
    if (PREFSMAN->m_bAutoPlay)
        asWords.push_back("AutoPlay");
    if (GAMESTATE->m_SongOptions.m_bAutoSync)
        asWords.push_back("AutoSync");
    m_textAutoPlay.SetText(JoinStrings("     ", asWords));
    m_textAutoPlay.SetZoom(0.5f);
}
