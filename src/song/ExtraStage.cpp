/*
 * Picks the song, chart and modifiers of an extra stage. A course in the group's folder is tried
 * first and brings its own modifiers. Without a usable one, the group's charts are searched for
 * the hardest, and the fixed modifiers are set on that result alone.
 */
#include "song/ExtraStage.h"

#include "core/Assert.h"
#include "course/Course.h"
#include "file/CoreFileManager.h"
#include "rules/GameState.h"
#include "rules/Style.h"
#include "song/Song.h"
#include "song/SongManager.h"
#include "song/Steps.h"

#include <algorithm>
#include <climits>
#include <optional>
#include <tuple>

namespace
{
constexpr float EXTRA_SCROLL_SPEED = 1.5f;
// One miss ends the second extra stage, so it prefers a chart that can be played without one.
constexpr int MAX_EXTRA2_METER = 8;

std::optional<ExtraStage> ReadFromCourse(const CStdStr& sPath)
{
    if (!IsRegularFile(sPath))
        return std::nullopt;
    Course course;
    course.LoadFromCRSFile(sPath);
    const Trail* pTrail = course.GetTrail(GAMESTATE->GetCurrentStyle()->m_StepsType);
    if (!pTrail)
        return std::nullopt;

    const TrailEntry& entry = pTrail->m_vEntries.front();
    ExtraStage stage;
    stage.pSong = entry.pSong;
    stage.pSteps = entry.pSteps;
    stage.playerOptions.FromString(entry.sModifiers);
    stage.songOptions.FromString(entry.sModifiers);
    return stage;
}

// Challenge and Edit charts are not always harder than Hard ones, so their meters decide.
auto GetHardness(const Steps& steps)
{
    // Tuples compare from left to right, so the meter counts only between equal difficulties. A
    // Challenge 10 beats a Hard 9, as both rank as Hard here, but an easier difficulty loses to
    // them whatever its meter. The number of taps breaks the last ties.
    return std::tuple(std::min(steps.GetDifficulty(), DIFFICULTY_HARD), steps.GetMeter(),
                      steps.GetRadarValues()[RADAR_TAPS]);
}

ExtraStage FindHardest(const std::vector<Song*>& vpSongs, StepsType st, int iMaxMeter)
{
    ExtraStage hardest;
    for (Song* pSong : vpSongs)
    {
        for (Steps* pSteps : pSong->GetStepsByStepsType(st))
        {
            // Only a strictly harder chart replaces the one found, so among equals the first in
            // song order stays.
            if (pSteps->GetMeter() > iMaxMeter ||
                (hardest.pSteps && GetHardness(*pSteps) <= GetHardness(*hardest.pSteps)))
                continue;
            hardest.pSong = pSong;
            hardest.pSteps = pSteps;
        }
    }
    return hardest;
}
} // namespace

ExtraStage ChooseExtraStage(const CStdStr& sGroup, bool bExtra2, StepsType st)
{
    if (const auto fromCourse = ReadFromCourse("Songs/" + sGroup + (bExtra2 ? "/extra2.crs" : "/extra1.crs")))
        return *fromCourse;

    std::vector<Song*> vpSongs;
    SONGMAN->GetSongs(vpSongs, sGroup);
    ExtraStage stage = FindHardest(vpSongs, st, bExtra2 ? MAX_EXTRA2_METER : INT_MAX);
    // When each chart is above the limit of 8, a too hard stage is better than none, so the limit
    // is dropped.
    if (!stage.pSteps)
        stage = FindHardest(vpSongs, st, INT_MAX);
    ASSERT_M(stage.pSteps, "No chart for an extra stage in the group " + sGroup);

    stage.playerOptions.m_fScrollSpeed = EXTRA_SCROLL_SPEED;
    stage.playerOptions.m_fScrolls[SCROLL_REVERSE] = 1;
    stage.playerOptions.m_fDark = 1;
    stage.songOptions.m_DrainType = bExtra2 ? DRAIN_SUDDEN_DEATH : DRAIN_NO_RECOVER;
    return stage;
}
