/*
 * Keeps life as a whole number of lives, shown by a battery picture, with a number beside it when
 * the picture runs out of frames. Judgments come down to LoseLife, which plays the sound and
 * starts a blink that Update carries on between the old and the new count. Failing is not read
 * from the count but from a flag in g_CurStageStats, set when the last life goes, and the methods
 * that change lives check it first.
 */
#include "gameplay/LifeMeterBattery.h"

#include "core/Assert.h"
#include "core/StringUtil.h"
#include "rules/GameState.h"
#include "rules/StageStats.h"
#include "song/Steps.h"
#include "theme/ThemeManager.h"

#include <algorithm>

namespace
{
constexpr const char* GROUP = "LifeMeterBattery";
constexpr int NUM_BATTERY_FRAMES = 4;
constexpr float BATTERY_X = -92;
constexpr float BLINK_SECONDS = 1.2f;
constexpr int BLINK_CHANGES_PER_SECOND = 15;
constexpr int METER_FOR_TWO_LIVES = 8;

int GetFullLives()
{
    return GAMESTATE->m_SongOptions.m_iBatteryLives;
}
} // namespace

LifeMeterBattery::LifeMeterBattery() : m_iLives(GetFullLives()), m_iLivesBefore(m_iLives)
{
    m_sprFrame.Load(THEME->GetPathG(GROUP, "frame"));
    m_sprBattery.Load(THEME->GetPathG(GROUP, "lives 1x4"));
    m_sprBattery.EnableAnimation(false);
    m_textLives.LoadFromFont(THEME->GetPathF(GROUP, "lives"));
    m_textLives.SetShadowLength(0);
    m_Percent.SetName("LifeMeterBattery Percent");

    m_soundGain.Load(THEME->GetPathS(GROUP, "gain"));
    m_soundLose.Load(THEME->GetPathS(GROUP, "lose"));
}

void LifeMeterBattery::Load(PlayerNumber pn)
{
    LifeMeter::Load(pn);

    const float fMirror = pn == PLAYER_1 ? 1 : -1;
    m_sprFrame.SetZoomX(fMirror);
    m_sprBattery.SetZoomX(fMirror);
    m_sprBattery.SetX(BATTERY_X * fMirror);
    m_textLives.SetXY(BATTERY_X * fMirror, 2);

    // Children are added here and not in the constructor, since a side that is not playing gets
    // the frame alone.
    AddChild(&m_sprFrame);
    if (GAMESTATE->IsPlayerEnabled(pn))
    {
        m_Percent.Load(pn, &g_CurStageStats, true);
        AddChild(&m_sprBattery);
        AddChild(&m_textLives);
        AddChild(&m_Percent);
    }
    Refresh();
}

void LifeMeterBattery::OnSongEnded()
{
    if (IsFailing() || m_iLives >= GetFullLives())
        return;

    // The steps just played decide the gain, so they must still be the current ones. With 3 of 4
    // lives, a meter of 9 would give 2, but the cap below leaves 4.
    const int iGain = GAMESTATE->m_pCurSteps[m_PlayerNumber]->GetMeter() >= METER_FOR_TWO_LIVES ? 2 : 1;
    m_iLivesBefore = m_iLives;
    m_iLives = std::min(m_iLives + iGain, GetFullLives());
    m_soundGain.Play();
    Refresh();
}

void LifeMeterBattery::ChangeLife(TapNoteScore score)
{
    if (IsFailing())
        return;

    ASSERT(score >= TNS_MISS && score <= TNS_MARVELOUS);
    if (score <= TNS_GOOD)
        LoseLife();
    // This flag is what IsFailing reads, so from the next judgment on the method returns at its
    // top.
    if (m_iLives <= 0)
        g_CurStageStats.bFailedEarlier[m_PlayerNumber] = true;
}

void LifeMeterBattery::ChangeLife(HoldNoteScore score, TapNoteScore /*headScore*/)
{
    ASSERT(score == HNS_OK || score == HNS_NG);
    if (score == HNS_NG)
        ChangeLife(TNS_MISS);
}

void LifeMeterBattery::LoseLife()
{
    // Keeps the old count for the blink: from 3 lives, m_iLivesBefore is 3 and m_iLives 2.
    m_iLivesBefore = m_iLives--;
    m_soundLose.Play();
    // A second loss during the zoom starts it afresh instead of queueing behind it.
    m_textLives.StopTweening();
    m_textLives.RunCommands("zoom,1.5;linear,0.15;zoom,1");
    Refresh();
    m_fBlinkSeconds = BLINK_SECONDS;
}

bool LifeMeterBattery::IsFailing() const
{
    return g_CurStageStats.bFailedEarlier[m_PlayerNumber];
}

float LifeMeterBattery::GetLife() const
{
    // Without the test, a setting of no lives would divide by zero.
    return GetFullLives() == 0 ? 1 : static_cast<float>(m_iLives) / GetFullLives();
}

// Both the picture and the number count the lives in reserve, without the one in use.
void LifeMeterBattery::Refresh()
{
    // Five lives read "x4" beside a full battery; four or fewer leave the text empty, as the
    // picture can show them.
    m_textLives.SetText(m_iLives > NUM_BATTERY_FRAMES ? FormatString("x%d", m_iLives - 1) : "");
    ShowLives(m_iLives);
}

void LifeMeterBattery::ShowLives(int iLives)
{
    // One life and none both give frame 0, and more than four stay at frame 3.
    m_sprBattery.SetState(std::clamp(iLives - 1, 0, NUM_BATTERY_FRAMES - 1));
}

void LifeMeterBattery::Update(float fDeltaTime)
{
    LifeMeter::Update(fDeltaTime);

    m_fBlinkSeconds = std::max(m_fBlinkSeconds - fDeltaTime, 0.0f);
    // The picture changes every fifteenth of a second: 0.55 seconds left give 8, even, so the old
    // count; 0.5 give 7, so the new one.
    const bool bShowOld = m_fBlinkSeconds > 0 && static_cast<int>(m_fBlinkSeconds * BLINK_CHANGES_PER_SECOND) % 2 == 0;
    ShowLives(bShowOld ? m_iLivesBefore : m_iLives);
}
