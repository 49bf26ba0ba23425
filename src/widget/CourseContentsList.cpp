/*
 * Shows the course's entries as rows and scrolls them when they outnumber the window.
 * SetFromGameState fills the rows, TweenOnScreen puts them at the start, Update advances
 * m_fTopEntry, and DrawPrimitives turns that into positions. The entries are not added as
 * children, so this class updates and draws them itself.
 */
#include "widget/CourseContentsList.h"

#include "course/Trail.h"
#include "rules/GameState.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int NUM_VISIBLE = 5;
// In rows from the middle. The masks cover the row above the window and the one below it.
constexpr float TOP_ROW = -(NUM_VISIBLE / 2);
// The integer division gives a top row of -2, so the window is rows -2 to 2 and the masks lie at
// -3 and 3.
constexpr float MASK_ROWS[] = {TOP_ROW - 1, TOP_ROW + NUM_VISIBLE};

constexpr float REST_SECONDS = 3;
constexpr float FAN_OUT_SECONDS_PER_ROW = 0.1f;
// A step's slide is complete after two thirds of a second, and the row rests for the last third.
constexpr float SLIDE_SPEED = 1.5f; // so each second's step ends in a short rest
} // namespace

CourseContentsList::CourseContentsList()
{
    for (CourseEntryDisplay& entry : m_Entries)
    {
        entry.SetName("CourseEntryDisplay");
        entry.Load();
        entry.SetUseZBuffer(true);
    }
    m_fEntryHeight = m_Entries[0].GetUnzoomedHeight();

    m_quadMask.SetDiffuse({0, 0, 0, 1});
    // The mask is meant to leave only depth behind, not color; its Z of 1 puts it in front of the
    // entries.
    m_quadMask.SetBlendMode(BLEND_NO_EFFECT);
    m_quadMask.SetUseZBuffer(true);
    m_quadMask.SetZ(1);
    m_quadMask.ZoomToWidth(m_Entries[0].GetUnzoomedWidth());
    m_quadMask.ZoomToHeight(m_fEntryHeight);
}

void CourseContentsList::SetFromGameState()
{
    if (!GAMESTATE->m_pCurCourse)
    {
        m_iNumEntries = 0;
        return;
    }
    const Trail* pMasterTrail = GAMESTATE->m_pCurTrail[GAMESTATE->m_MasterPlayer];
    if (!pMasterTrail)
        return;

    m_iNumEntries = std::min(static_cast<int>(pMasterTrail->m_vEntries.size()), MAX_ENTRIES);
    for (int i = 0; i < m_iNumEntries; ++i)
    {
        // A player without a trail, or with a shorter one, keeps null here, and LoadFromTrailEntry
        // skips that player's meter.
        PerPlayer<const TrailEntry*> entries{};
        for (PlayerNumber pn : EnabledPlayers())
        {
            const Trail* pTrail = GAMESTATE->m_pCurTrail[pn];
            if (pTrail && i < std::ssize(pTrail->m_vEntries))
                entries[pn] = &pTrail->m_vEntries[i];
        }
        m_Entries[i].LoadFromTrailEntry(i + 1, entries);
    }
}

void CourseContentsList::TweenOnScreen()
{
    m_fTopEntry = 0;
    m_fSecondsUntilScroll = REST_SECONDS;
    for (int i = 0; i < m_iNumEntries; ++i)
    {
        CourseEntryDisplay& entry = m_Entries[i];
        entry.StopTweening();
        entry.SetXY(0, TOP_ROW * m_fEntryHeight);
        // The time grows with the distance, so all rows move equally fast: entry 3 takes 0.3
        // seconds for three rows.
        entry.BeginTweening(i * FAN_OUT_SECONDS_PER_ROW);
        entry.SetY((TOP_ROW + i) * m_fEntryHeight);
    }
}

void CourseContentsList::Update(float fDeltaTime)
{
    ActorFrame::Update(fDeltaTime);

    if (m_iNumEntries <= NUM_VISIBLE)
        m_fTopEntry = 0;
    else
    {
        m_fSecondsUntilScroll = std::max(m_fSecondsUntilScroll - fDeltaTime, 0.f);
        // One entry passes each second, and the wrap keeps the value below the number of entries.
        if (m_fSecondsUntilScroll == 0)
            m_fTopEntry = std::fmod(m_fTopEntry + fDeltaTime, static_cast<float>(m_iNumEntries));
    }

    for (int i = 0; i < m_iNumEntries; ++i)
        m_Entries[i].Update(fDeltaTime);
}

void CourseContentsList::DrawPrimitives()
{
    // The masks go first, because their depth must be in the buffer when the entries are tested
    // against it.
    for (float fRow : MASK_ROWS)
    {
        m_quadMask.SetY(fRow * m_fEntryHeight);
        m_quadMask.Draw();
    }

    const int iFirst = static_cast<int>(m_fTopEntry);
    const float fSlide = std::min((m_fTopEntry - iFirst) * SLIDE_SPEED, 1.f);
    // The sixth row is the one sliding in. With 8 entries and a top of 6.5, the slide is 0.75, and
    // entries 6, 7, 0, 1, 2, 3 are drawn at rows -2.75 to 2.25.
    for (int i = 0; i < std::min(m_iNumEntries, NUM_VISIBLE + 1); ++i)
    {
        CourseEntryDisplay& entry = m_Entries[(iFirst + i) % m_iNumEntries];
        // During the rest, Y still belongs to the tweens that TweenOnScreen started.
        if (m_fSecondsUntilScroll == 0)
            entry.SetY((TOP_ROW + i - fSlide) * m_fEntryHeight);
        entry.Draw();
    }
}
