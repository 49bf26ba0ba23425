/*
 * Turns a side's shown options, the song position and the clock into the place, rotation and
 * visibility of a note. GetYOffset comes first: it makes a distance out of a beat, and callers
 * hand that distance to the position and visibility functions as fYOffset. Options and song
 * position are read from GAMESTATE on each call, so results hold for the current moment only. The
 * one state kept here is the clock behind Expand, which both sides share.
 */
#include "gameplay/ArrowEffects.h"

#include "core/MathUtil.h"
#include "rules/GameState.h"
#include "rules/Style.h"
#include "song/Song.h"

#include <algorithm>
#include <cmath>

namespace ArrowEffects
{
namespace
{
constexpr float SCREEN_HEIGHT = 480;
constexpr float CENTER_LINE = 160;
constexpr float FADE_DISTANCE = 40;
constexpr float ACCEL_LIMIT = 400;
constexpr float TIPSY_HEIGHT = 25.6f;

const PlayerOptions& Options(PlayerNumber pn)
{
    return GAMESTATE->m_ShownPlayerOptions[pn];
}

// Undoes the zoom that Mini gives the whole field, for what must stay in its place on the screen.
float WithoutMini(PlayerNumber pn, float fDistance)
{
    // Mini at 1 gives a zoom of 0.5, so 160 becomes 320. Mini at 2 would divide by zero, hence the
    // floor.
    constexpr float SMALLEST_ZOOM = 0.01f;
    const float fZoom = 1 - 0.5f * Options(pn).m_fEffects[EFFECT_MINI];
    return fDistance / (std::abs(fZoom) <= SMALLEST_ZOOM ? SMALLEST_ZOOM : fZoom);
}

float GetCenterLine(PlayerNumber pn)
{
    return WithoutMini(pn, CENTER_LINE);
}

float GetHiddenSudden(PlayerNumber pn)
{
    // A product, so it is zero unless both modifiers are on.
    return Options(pn).m_fAppearances[APPEARANCE_HIDDEN] * Options(pn).m_fAppearances[APPEARANCE_SUDDEN];
}

struct ShiftAndScale
{
    float fShift, fScale;
};

ShiftAndScale GetReverseShiftAndScale(PlayerNumber pn, int iCol, float fReverseOffset)
{
    // Reverse 0 gives scale 1 and a shift of minus half the offset; reverse 1 gives scale -1 and
    // plus half, which mirrors the field. At 0.5 both are 0. Centered draws the shift towards 0.5
    // and leaves the scale alone.
    const float fReverse = Options(pn).GetReversePercentForColumn(iCol);
    const float fShift = WithoutMini(pn, fReverseOffset) * (fReverse - 0.5f);
    return {fShift + (0.5f - fShift) * Options(pn).m_fScrolls[SCROLL_CENTERED], 1 - 2 * fReverse};
}

float GetTipsyShift(PlayerNumber pn, float fPhase)
{
    const float fTipsy = Options(pn).m_fEffects[EFFECT_TIPSY];
    return fTipsy > 0 ? fTipsy * std::cos(CoreTimer::GetTimeSinceStart() * 1.2f + fPhase) * TIPSY_HEIGHT : 0;
}

// The distance at 1x, before any acceleration.
float GetSpacing(const PlayerOptions& options, float fNoteBeat)
{
    // Blends two spacings. By beats, a note 2 beats ahead is 128 away whatever the tempo. By time,
    // a note half a second ahead at a scroll BPM of 120 is 64 away. Without a song only the beat
    // share counts.
    float y = (1 - options.m_fTimeSpacing) * (fNoteBeat - GAMESTATE->m_fSongBeat) * ARROW_SIZE;
    if (options.m_fTimeSpacing != 0 && GAMESTATE->m_pCurSong)
    {
        const float fSeconds = GAMESTATE->m_pCurSong->GetElapsedTimeFromBeat(fNoteBeat) - GAMESTATE->m_fMusicSeconds;
        y += options.m_fTimeSpacing * (options.m_fScrollBPM / 60) * fSeconds * ARROW_SIZE;
    }
    return y;
}

float Accelerate(PlayerNumber pn, float y)
{
    const auto& accels = Options(pn).m_fAccels;
    const float fHeight = GetDrawDistance(pn);
    const auto Towards = [&](float fTarget, Accel accel)
    { return std::clamp((fTarget - y) * accels[accel], -ACCEL_LIMIT, ACCEL_LIMIT); };

    // Boost, Brake and Wave all work from the unchanged y and are summed, so their order doesn't
    // matter. With a height of 480 and y at 240, full Boost aims at 270 and adds 30, while full
    // Brake aims at 120 and takes off 120.
    float fAdjust = 0;
    if (accels[ACCEL_BOOST] > 0)
        fAdjust += Towards(y * 1.5f / ((y + fHeight / 1.2f) / fHeight), ACCEL_BOOST);
    if (accels[ACCEL_BRAKE] > 0)
        fAdjust += Towards(y / fHeight * y, ACCEL_BRAKE);
    if (accels[ACCEL_WAVE] > 0)
        fAdjust += accels[ACCEL_WAVE] * 20 * std::sin(y / 38);
    y += fAdjust;

    // Works on the already adjusted y. At full strength 240 stays 240, 360 becomes 270 and 480
    // falls back to 240, so far notes first move away and then return.
    if (accels[ACCEL_BOOMERANG] > 0)
        y += ((1.5f - y / SCREEN_HEIGHT) * y - y) * accels[ACCEL_BOOMERANG];
    return y;
}

// A clock that stands still with the notes during a stop.
double GetExpandSeconds()
{
    static CoreTimer s_LastReading;
    static double s_fSeconds = 0;
    // The timer is reset during a stop too, or the whole stop would be added at once afterwards.
    // Several calls in a frame add up to the time that really passed.
    const float fDelta = s_LastReading.GetDeltaAndReset();
    if (!GAMESTATE->m_bInStop)
        s_fSeconds += fDelta;
    return s_fSeconds;
}

float GetColumnX(PlayerNumber pn, int iCol)
{
    return GAMESTATE->GetCurrentStyle()->m_Columns[pn][iCol].fXOffset;
}

// The note swings between the outermost of its neighbouring columns.
float GetTornadoShift(PlayerNumber pn, int iCol, float fYOffset)
{
    const int iNumCols = GAMESTATE->GetCurrentStyle()->m_iColsPerPlayer;
    const int iReach = iNumCols < 5 ? 3 : 2;
    const float fOwnX = GetColumnX(pn, iCol);
    float fMinX = fOwnX, fMaxX = fOwnX;
    for (int i = std::max(iCol - iReach, 0); i <= std::min(iCol + iReach, iNumCols - 1); ++i)
    {
        fMinX = std::min(fMinX, GetColumnX(pn, i));
        fMaxX = std::max(fMaxX, GetColumnX(pn, i));
    }
    // Equal bounds leave no range to scale from, as with a single column.
    if (fMinX == fMaxX)
        return 0;

    // The angle starts where the column itself lies in the swing, so the shift is 0 at offset 0
    // and the note meets its own receptor.
    const float fAngle = std::acos(ScaleRange(fOwnX, fMinX, fMaxX, -1, 1)) + fYOffset * 6 / SCREEN_HEIGHT;
    return ScaleRange(std::cos(fAngle), -1, 1, fMinX, fMaxX) - fOwnX;
}

// From -1 to 1: a jolt that peaks on the beat, to alternate sides. Fast songs skip beats.
float GetBeatJolt()
{
    // Below 300 BPM this is 1, a jolt on every beat; at 300 BPM it is 2.
    const float fBeatsPerJolt = std::max(1.f, std::trunc(GAMESTATE->m_fBeatsPerSecond * 60 / 150));
    const float fRise = 0.2f / fBeatsPerJolt;
    const float fLength = 0.5f / fBeatsPerJolt;
    const float fJolts = (GAMESTATE->m_fSongBeat + fRise) / fBeatsPerJolt;
    const float fInto = fJolts - std::trunc(fJolts);
    // At 120 BPM a jolt runs from beat 3.8 to 4.3: beat 4 gives 1, beat 4.15 gives 0.75 and beat 5
    // gives -1. Positions before the first jolt are negative and would give a negative fraction,
    // so they return 0.
    if (fJolts < 0 || fInto >= fLength)
        return 0;

    const auto Square = [](float f) { return f * f; };
    const float fAmount = fInto < fRise ? Square(fInto / fRise) : 1 - Square((fInto - fRise) / (fLength - fRise));
    return TruncateToInt(fJolts) % 2 ? -fAmount : fAmount;
}

float GetVisibilityWhileFading(PlayerNumber pn, int iCol, float fYOffset, float fFade, float fReverseOffset)
{
    // Any fade amount other than NOT_FADING overrides the modifiers: 0 is fully visible, 1 is
    // gone.
    return fFade == NOT_FADING ? GetPercentVisible(pn, iCol, fYOffset, fReverseOffset) : 1 - fFade;
}
} // namespace

float GetYOffset(PlayerNumber pn, float fNoteBeat)
{
    const PlayerOptions& options = Options(pn);
    const float y = GetSpacing(options, fNoteBeat);
    float fSpeed = options.m_fScrollSpeed;
    // Past the receptor only the scroll speed applies, without acceleration or Expand.
    if (y < 0)
        return y * fSpeed;

    // At full Expand the speed swings between 0.5 and 1.5 times its setting.
    if (const float fExpand = options.m_fAccels[ACCEL_EXPAND]; fExpand > 0)
        fSpeed *= 1 + fExpand * static_cast<float>(std::cos(3 * GetExpandSeconds())) / 2;
    return Accelerate(pn, y) * fSpeed;
}

float GetYPos(PlayerNumber pn, int iCol, float fYOffset, float fReverseOffset, bool bWithReverse)
{
    float y = fYOffset;
    if (bWithReverse)
    {
        const auto [fShift, fScale] = GetReverseShiftAndScale(pn, iCol, fReverseOffset);
        y = y * fScale + fShift;
    }
    // Added after the mirroring, so Tipsy moves a column the same way with or without reverse.
    return y + GetTipsyShift(pn, iCol * 1.8f);
}

float GetYOffsetFromYPos(PlayerNumber pn, int iCol, float fYPos, float fReverseOffset)
{
    const auto [fShift, fScale] = GetReverseShiftAndScale(pn, iCol, fReverseOffset);
    const float y = fYPos - GetTipsyShift(pn, iCol * 2.0f) - fShift;
    // Scale is 0 when reverse is 0.5, where dividing is impossible.
    return fScale != 0 ? y / fScale : y;
}

float GetXPos(PlayerNumber pn, int iCol, float fYOffset)
{
    const auto& effects = Options(pn).m_fEffects;
    float x = 0;
    if (effects[EFFECT_TORNADO] > 0)
        x += effects[EFFECT_TORNADO] * GetTornadoShift(pn, iCol, fYOffset);
    if (effects[EFFECT_DRUNK] > 0)
    {
        const float fPhase = CoreTimer::GetTimeSinceStart() + iCol * 0.2f + fYOffset * 10 / SCREEN_HEIGHT;
        x += effects[EFFECT_DRUNK] * std::cos(fPhase) * ARROW_SIZE / 2;
    }
    // Full Flip moves a column at -96 by 192, to 96 on the other side.
    if (effects[EFFECT_FLIP] > 0)
        x += effects[EFFECT_FLIP] * -2 * GetColumnX(pn, iCol);
    // The cosine makes notes at different distances jolt in opposite directions.
    if (effects[EFFECT_BEAT] > 0)
        x += effects[EFFECT_BEAT] * 20 * GetBeatJolt() * std::cos(fYOffset / 15);
    return x;
}

float GetZPos(PlayerNumber pn, int /*iCol*/, float fYOffset)
{
    return NeedsZBuffer(pn) ? Options(pn).m_fEffects[EFFECT_BUMPY] * std::sin(fYOffset / 16) * 40 : 0;
}

bool NeedsZBuffer(PlayerNumber pn)
{
    return Options(pn).m_fEffects[EFFECT_BUMPY] > 0;
}

float GetRotation(PlayerNumber pn, float fNoteBeat)
{
    const float fDizzy = Options(pn).m_fEffects[EFFECT_DIZZY];
    // Zero when the note is due, so it arrives upright; one beat ahead at Dizzy 1 is one radian,
    // about 57 degrees.
    return fDizzy > 0 ? std::fmod(fDizzy * (fNoteBeat - GAMESTATE->m_fSongBeat), 2 * PI) * (180 / PI) : 0;
}

float GetPercentVisible(PlayerNumber pn, int iCol, float fYOffset, float fReverseOffset)
{
    // Measured without reverse, so the fades lie equally far from the receptor in both scroll
    // directions. A note past the receptor is shown in full, even under Stealth.
    const float y = GetYPos(pn, iCol, fYOffset, fReverseOffset, false);
    if (y < 0)
        return 1;

    const auto& appearances = Options(pn).m_fAppearances;
    const float fBelowCenter = y - GetCenterLine(pn);
    // Together, Hidden and Sudden move apart to leave a gap in which the note can be read.
    const float fGap = FADE_DISTANCE * 0.25f * GetHiddenSudden(pn);

    // Hidden alone fades a note from 160 down to 120, so at 140 it is half visible. With Sudden
    // also full, the gap is 10: Sudden fades in from 210 to 170, Hidden fades out from 150 to 110,
    // and between 170 and 150 the note is clear.
    float fVisible = 1;
    if (appearances[APPEARANCE_HIDDEN] > 0)
        fVisible += appearances[APPEARANCE_HIDDEN] * std::clamp((fGap + fBelowCenter) / FADE_DISTANCE, -1.f, 0.f);
    if (appearances[APPEARANCE_SUDDEN] > 0)
        fVisible += appearances[APPEARANCE_SUDDEN] * std::clamp((fGap - fBelowCenter) / FADE_DISTANCE, -1.f, 0.f);
    if (appearances[APPEARANCE_STEALTH] > 0)
        fVisible -= appearances[APPEARANCE_STEALTH];
    // The strength of Blink isn't used; any positive value turns it on in full.
    if (appearances[APPEARANCE_BLINK] > 0)
        fVisible += Quantize(std::sin(CoreTimer::GetTimeSinceStart() * 10), 0.3333f) - 1;
    if (appearances[APPEARANCE_RANDOMVANISH] > 0)
        fVisible += appearances[APPEARANCE_RANDOMVANISH] * ScaleRange(std::abs(fBelowCenter), 80, 160, -1, 0);
    return std::clamp(fVisible, 0.f, 1.f);
}

float GetAlpha(PlayerNumber pn, int iCol, float fYOffset, float fFade, float fReverseOffset)
{
    return GetVisibilityWhileFading(pn, iCol, fYOffset, fFade, fReverseOffset) > 0.5f ? 1 : 0;
}

float GetGlow(PlayerNumber pn, int iCol, float fYOffset, float fFade, float fReverseOffset)
{
    // Peaks at 1.3 when visibility is 0.5, just where GetAlpha switches, and falls to 0 at both 0
    // and 1.
    return 1.3f - std::abs(GetVisibilityWhileFading(pn, iCol, fYOffset, fFade, fReverseOffset) - 0.5f) * 2.6f;
}

float GetBrightness(PlayerNumber /*pn*/, float fNoteBeat)
{
    return GAMESTATE->m_bInEditor ? 1 : std::clamp(fNoteBeat - GAMESTATE->m_fSongBeat + 1, 0.f, 1.f);
}

float GetZoom(PlayerNumber /*pn*/)
{
    const bool bZoomOut = GAMESTATE->GetCurrentStyle()->m_bZoomOutWithTwoPlayers &&
                          (GAMESTATE->GetNumSidesJoined() == 2 || GAMESTATE->AnyPlayersAreCpu());
    return bZoomOut ? 0.6f : 1;
}

float GetDrawDistance(PlayerNumber pn)
{
    // Accelerate uses this as its height too, so changing it also reshapes Boost and Brake.
    return SCREEN_HEIGHT + 200 * std::abs(Options(pn).m_fPerspectiveTilt);
}
} // namespace ArrowEffects
