/*
 * Carries an actor through its queue of tweens, lays one periodic effect over the result and sets
 * the display's matrix for drawing. Setters write to the destination state; Update then moves the
 * current state towards the front target, running queued commands as their turn comes. Draw starts
 * from the current state, and an effect other than spin changes only a copy of it, so tweens and
 * effects do not disturb each other. The two tween queues must grow and shrink together, because
 * one holds the targets and the other their timing.
 */
#include "actor/Actor.h"

#include "core/Assert.h"
#include "core/CoreLog.h"
#include "core/MathUtil.h"
#include "core/RandomGenerator.h"
#include "core/StringUtil.h"
#include "display/CoreDisplay.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace
{
// A queued command may queue itself again with no time in between; the rest then waits for the next frame.
constexpr int MAX_QUEUED_COMMANDS_PER_UPDATE = 100;

// Shared by every actor on CLOCK_BGM. It has to be set before those actors are updated if they are
// to follow the song in the same frame.
float g_fSongBeat = 0;

// How far the state has moved when the fraction x of the time has passed.
float GetTweenWeight(TweenType type, float x)
{
    // About 1.001 at f = 0 and about 0 at f = 1, with a peak of 1.12 near f = 0.23. The small
    // error at the end does not last, as UpdateTweening copies the target once the time is up.
    const auto bounce = [](float f) { return std::sin(f * 2.0415926f + 1.1f) * 1.1235955f; };
    switch (type)
    {
    case TWEEN_LINEAR: return x;
    case TWEEN_ACCELERATE: return x * x;
    case TWEEN_DECELERATE: return 1 - (1 - x) * (1 - x);
    // Backs away first: near x = 0.23 the weight is about -0.12.
    case TWEEN_BOUNCE_BEGIN: return 1 - bounce(x);
    // The mirror image of the case above: it overshoots to about 1.12 near x = 0.77 and then
    // settles.
    case TWEEN_BOUNCE_END: return bounce(1 - x);
    // At x = 0.4 the cosine is -1 and the weight is 1 + 1 / 2.2, about 1.45. The growing divisor
    // damps the swings, and at x = 1 the cosine is 0, which lands on the target.
    case TWEEN_SPRING: return 1 - std::cos(x * 2.5f * PI) / (3 * x + 1);
    }
    FAIL_M("Unknown tween type");
}

template <typename T>
T Mix(const T& from, const T& to, float fWeight)
{
    // The weight is not clamped, so bounces and springs carry every mixed value, colours and crop
    // included, beyond its end points.
    return from + (to - from) * fWeight;
}

RectF Mix(const RectF& from, const RectF& to, float fWeight)
{
    return {Mix(from.left, to.left, fWeight), Mix(from.top, to.top, fWeight), Mix(from.right, to.right, fWeight),
            Mix(from.bottom, to.bottom, fWeight)};
}

// The glow mode cannot be mixed, and changes when the tween ends.
void MakeWeightedAverage(TweenState& out, const TweenState& from, const TweenState& to, float fWeight)
{
    out.pos = Mix(from.pos, to.pos, fWeight);
    out.rotation = Mix(from.rotation, to.rotation, fWeight);
    out.scale = Mix(from.scale, to.scale, fWeight);
    out.crop = Mix(from.crop, to.crop, fWeight);
    out.fade = Mix(from.fade, to.fade, fWeight);
    out.fadecolor = Mix(from.fadecolor, to.fadecolor, fWeight);
    out.glow = Mix(from.glow, to.glow, fWeight);
    for (int i = 0; i < NUM_CORNERS; ++i)
        out.diffuse[i] = Mix(from.diffuse[i], to.diffuse[i], fWeight);

    // Rounding must not turn "no rotation" into a matrix to multiply by.
    if (from.quat == to.quat)
        out.quat = to.quat;
    else
        QuaternionSlerp(out.quat, from.quat, to.quat, fWeight);
}

// Each corner keeps its own alpha, so a change of colour does not disturb a fade.
void SetRgb(TweenState& state, const CoreColor& color)
{
    for (CoreColor& corner : state.diffuse)
        corner = {color.r, color.g, color.b, corner.a};
}

CoreColor GetRainbowColor(float fPosition, float fAlpha)
{
    // The channels are a third of a turn apart. Position 0 gives red 1 with green and blue at
    // 0.25, and position 1 gives the same colour again.
    const auto channel = [&](int i) { return (std::cos((fPosition + i / 3.f) * 2 * PI) + 1) / 2; };
    return {channel(0), channel(1), channel(2), fAlpha};
}

// Rounds the sum of position and offset, so a fraction in the actor's own position goes too while
// a bounce or bob runs.
CoreVector3 RoundToPixels(const CoreVector3& v)
{
    return {std::round(v.x), std::round(v.y), std::round(v.z)};
}

// The words are listed in the order of the enumeration.
template <typename Enum>
std::optional<Enum> ParseWord(const CStdStr& sWord, std::initializer_list<CStdStr> asWords)
{
    // The index of the word found becomes the enumerator, so the enumeration must count up from 0
    // without gaps. "center" is at index 1, which is HALIGN_CENTER.
    const auto it = std::ranges::find_if(asWords, [&](const CStdStr& s) { return s.EqualsNoCase(sWord); });
    if (it != asWords.end())
        return static_cast<Enum>(it - asWords.begin());
    LOG->Warn("Actor: '%s' is none of %s.", sWord.c_str(), JoinStrings(", ", std::span(asWords)).c_str());
    return std::nullopt;
}
} // namespace

// Moves the values to keep into a new Actor and assigns that over this one. Only the Actor part is
// replaced, so a derived class must reset its own fields in its override.
void Actor::Reset()
{
    Actor fresh;
    fresh.m_sName = std::move(m_sName);
    fresh.m_sID = std::move(m_sID);
    fresh.m_fUnzoomedWidth = m_fUnzoomedWidth;
    fresh.m_fUnzoomedHeight = m_fUnzoomedHeight;
    fresh.m_bFirstUpdate = m_bFirstUpdate;
    *this = fresh;
    // The assignment copied a pointer into fresh, which is gone when this method returns.
    m_pDrawState = &m_CurState;
}

void Actor::SetName(const CStdStr& sName, const CStdStr& sID)
{
    m_sID = sID.empty() ? sName : sID;
    m_sName = sName;
}

void Actor::Update(float fDeltaTime)
{
    ASSERT_M(fDeltaTime >= 0, FormatString("%f", fDeltaTime));

    // While time remains, effects and tweens stand still and IsFirstUpdate stays true, so an actor
    // that starts in hibernation has its first update on waking.
    m_fHibernateSecondsLeft = std::max(0.f, m_fHibernateSecondsLeft - fDeltaTime);
    if (IsHibernating())
        return;

    // The clock goes before the tweens, so that an effect restarted by a queued command begins at
    // 0 and is not advanced by the frame that started it.
    UpdateEffectClock(fDeltaTime);
    UpdateTweening(fDeltaTime);
    m_bFirstUpdate = false;
}

void Actor::UpdateEffectClock(float fDeltaTime)
{
    // Vibration picks new random offsets at each draw and needs no clock.
    if (m_Effect == EFFECT_NONE || m_Effect == EFFECT_VIBRATE)
        return;

    if (m_Effect == EFFECT_SPIN)
    {
        // Spin turns the current state itself, so the actor keeps the angle it has reached when
        // the effect stops. At 180 degrees per second, a frame of 0.1 seconds adds 18.
        CoreVector3& rotation = m_CurState.rotation;
        rotation += m_vEffectMagnitude * fDeltaTime;
        for (float* pfAngle : {&rotation.x, &rotation.y, &rotation.z})
            wrap(*pfAngle, 360);
    }
    else if (m_EffectClock == CLOCK_BGM)
        m_fSecsIntoEffect = g_fSongBeat;
    else if (const float fCycle = m_fEffectPeriod + m_fEffectDelay; fCycle > 0)
        m_fSecsIntoEffect = PositiveFmod(m_fSecsIntoEffect + fDeltaTime, fCycle);
}

// Spends the frame's time on one tween after another. With tweens of 0.2 and 0.4 seconds queued, a
// frame of 0.5 ends the first and puts the second 0.3 seconds in, at x = 0.75.
void Actor::UpdateTweening(float fDeltaTime)
{
    int iCommandsRun = 0;
    // Even a tween of no length needs some time left: if the one before it uses up the frame
    // exactly, it waits for the next frame.
    while (!m_TweenStates.empty() && fDeltaTime > 0)
    {
        TweenState& target = m_TweenStates.front();
        TweenInfo& info = m_TweenInfo.front();
        // Equal times mark a tween that has not moved yet. The start is taken this late because
        // earlier tweens and commands may have changed the current state since the tween was
        // queued.
        if (info.m_fTimeLeft == info.m_fTweenTime)
            m_StartState = m_CurState;

        if (!target.command.empty())
        {
            // Counted before the command is taken out, so the one over the limit stays queued.
            // What is left of this frame's time is dropped.
            if (++iCommandsRun > MAX_QUEUED_COMMANDS_PER_UPDATE)
                return;
            // The command may change the queue, so look at its front afresh.
            HandleCommand(std::exchange(target.command, {}));
            // The command was emptied before it ran, so if its tween is still at the front, the
            // next round gives that tween time instead of running the command again.
            continue;
        }

        const float fStep = std::min(info.m_fTimeLeft, fDeltaTime);
        info.m_fTimeLeft -= fStep;
        fDeltaTime -= fStep;
        if (info.m_fTimeLeft > 0)
        {
            // Time can only be left over if the tween had a length, so this never divides by zero.
            const float fWeight = GetTweenWeight(info.m_TweenType, 1 - info.m_fTimeLeft / info.m_fTweenTime);
            MakeWeightedAverage(m_CurState, m_StartState, target, fWeight);
        }
        else
        {
            m_CurState = target;
            m_TweenStates.pop_front();
            m_TweenInfo.pop_front();
        }
    }
}

void Actor::Draw()
{
    if (m_bHidden || IsHibernating() || EarlyAbortDraw())
        return;
    // BeginDraw pushes a matrix and EndDraw pops it; an override of either has to keep that
    // balance.
    BeginDraw();
    DrawPrimitives();
    EndDraw();
}

void Actor::BeginDraw()
{
    DISPLAY->PushMatrix();
    m_pDrawState = &m_CurState;
    if (m_Effect != EFFECT_NONE)
    {
        // Applied to the current state directly, the offset of a bob or the zoom of a pulse would
        // add up from frame to frame.
        m_DrawState = m_CurState;
        ApplyEffect(m_DrawState);
        m_pDrawState = &m_DrawState;
    }
    ApplyTransform(*m_pDrawState);
}

void Actor::EndDraw()
{
    DISPLAY->PopMatrix();
}

// From 0 to 1 over the period; the delay holds 1. An effect without a period rests at 0.
float Actor::GetEffectCyclePosition() const
{
    const float fCycle = m_fEffectPeriod + m_fEffectDelay;
    if (!(m_fEffectPeriod > 0 && fCycle > 0))
        return 0;
    // With period 2, delay 1 and no offset, 0.5 seconds gives 0.25, while 2.5 seconds gives 1.25,
    // which is cut to 1 below.
    const float fPosition = PositiveFmod(m_fSecsIntoEffect + m_fEffectOffset, fCycle) / m_fEffectPeriod;
    return fPosition > 0 ? std::min(fPosition, 1.f) : 0;
}

void Actor::ApplyEffect(TweenState& state) const
{
    const float fPosition = GetEffectCyclePosition();
    // Positions 0 and 1 give the same value in each of these curves, so the hold during the delay
    // looks like rest. Halfway, fHump is 1 while fWave and fShift are 0.
    const float fHump = std::sin(fPosition * PI);
    const float fWave = std::sin(fPosition * 2 * PI);
    const float fShift = (std::cos(fPosition * 2 * PI) + 1) / 2;
    // Blinking shows colour 2 in the first half and colour 1 in the second, and holds colour 1
    // through the delay.
    const CoreColor blink = fPosition > 0.5f ? m_EffectColor1 : m_EffectColor2;
    const CoreColor shift = Mix(m_EffectColor2, m_EffectColor1, fShift);
    const float fAlpha = state.diffuse[CORNER_TOP_LEFT].a;
    const CoreVector3& m = m_vEffectMagnitude;

    switch (m_Effect)
    {
    // Blink and shift replace the alpha of all corners as well; the rainbow takes over the alpha
    // of the top left one.
    case EFFECT_DIFFUSE_BLINK: std::ranges::fill(state.diffuse, blink); break;
    case EFFECT_DIFFUSE_SHIFT: std::ranges::fill(state.diffuse, shift); break;
    case EFFECT_GLOW_BLINK: state.glow = blink * CoreColor(1, 1, 1, fAlpha); break;
    case EFFECT_GLOW_SHIFT: state.glow = shift * CoreColor(1, 1, 1, fAlpha); break;
    case EFFECT_RAINBOW: std::ranges::fill(state.diffuse, GetRainbowColor(fShift, fAlpha)); break;
    case EFFECT_WAG: state.rotation += m * fWave; break;
    case EFFECT_BOUNCE: state.pos = RoundToPixels(state.pos + m * fHump); break;
    case EFFECT_BOB: state.pos = RoundToPixels(state.pos + m * fWave); break;
    // The magnitude holds two zooms here, not a direction. With 0.5 and 1 the cycle starts at half
    // size, reaches full size in the middle and shrinks back.
    case EFFECT_PULSE: state.scale *= Mix(m.x, m.y, fHump); break;
    case EFFECT_VIBRATE:
        // The shake follows the destination's x zoom: at zoom 0.5, a magnitude of 10 moves the
        // actor by at most 5.
        state.pos +=
            CoreVector3{RandomFloat(-1, 1) * m.x, RandomFloat(-1, 1) * m.y, RandomFloat(-1, 1) * m.z} * GetZoomX();
        break;
    case EFFECT_SPIN: // turns the current state itself
    case EFFECT_NONE: break;
    }
}

void Actor::ApplyTransform(const TweenState& state) const
{
    DISPLAY->Translate(state.pos.x, state.pos.y, state.pos.z);
    DISPLAY->Scale(state.scale.x * m_vBaseZoom.x, state.scale.y * m_vBaseZoom.y, state.scale.z * m_vBaseZoom.z);
    RotateDisplay(state.rotation + m_vBaseRotation);
    // The comparison is exact, which is why MakeWeightedAverage copies equal quaternions instead
    // of interpolating them.
    if (state.quat != CoreQuaternion())
    {
        CoreMatrix rotation;
        MatrixFromQuaternion(rotation, state.quat);
        DISPLAY->MultMatrix(rotation);
    }
}

void Actor::RotateDisplay(const CoreVector3& vDegrees)
{
    if (vDegrees.x != 0)
        DISPLAY->RotateX(vDegrees.x);
    if (vDegrees.y != 0)
        DISPLAY->RotateY(vDegrees.y);
    if (vDegrees.z != 0)
        DISPLAY->RotateZ(vDegrees.z);
}

// Draw does not call this, so drawing code that depends on these modes has to see that they are
// set.
void Actor::SetGlobalRenderStates()
{
    DISPLAY->SetTextureWrapping(m_bTextureWrap);
    DISPLAY->SetBlendMode(m_BlendMode);
    DISPLAY->SetZWrite(m_bZWrite);
    DISPLAY->SetZTestMode(m_ZTestMode);
    if (m_bClearZBuffer)
        DISPLAY->ClearZBuffer();
    DISPLAY->SetCullMode(m_CullMode);
}

TweenState& Actor::GetLastTweenState()
{
    // Unlike DestTweenState, this does not fall back to the current state, so a tween must be
    // queued first.
    ASSERT(m_TweenStates.size() > 0);
    return m_TweenStates.back();
}

void Actor::SetXY(float fX, float fY)
{
    SetX(fX);
    SetY(fY);
}

void Actor::SetXInAllStates(float fX)
{
    // With start and targets all alike, a running tween mixes equal values: x holds still while
    // the other properties glide on.
    m_CurState.pos.x = m_StartState.pos.x = fX;
    for (TweenState& state : m_TweenStates)
        state.pos.x = fX;
}

void Actor::SetZoom(float f)
{
    SetZoomX(f);
    SetZoomY(f);
}

void Actor::StretchTo(const RectF& rect)
{
    SetXY(rect.GetCenterX(), rect.GetCenterY());
    // The unzoomed size must be set, and not zero, beforehand. An actor 50 wide gets zoom 4 for a
    // width of 200; the base zoom still multiplies that.
    ZoomToWidth(rect.GetWidth());
    ZoomToHeight(rect.GetHeight());
}

void Actor::StretchTo(const RectI& rect)
{
    StretchTo(RectF(rect.left, rect.top, rect.right, rect.bottom));
}

void Actor::ScaleTo(const RectI& rect, StretchType type)
{
    const RectF box(rect.left, rect.top, rect.right, rect.bottom);
    // A negative width asks for a mirror image, made by half a turn about the y axis. The zooms
    // below therefore use sizes without their sign.
    if (box.GetWidth() < 0)
        SetRotationY(180);
    if (box.GetHeight() < 0)
        SetRotationX(180);

    const float fZoomX = std::abs(box.GetWidth() / m_fUnzoomedWidth);
    const float fZoomY = std::abs(box.GetHeight() / m_fUnzoomedHeight);
    SetXY(box.GetCenterX(), box.GetCenterY());
    // For a 100 by 100 actor and a 200 by 100 rectangle the zooms are 2 and 1: COVER takes 2 and
    // overlaps the edges, FIT_INSIDE takes 1.
    SetZoom(type == COVER ? std::max(fZoomX, fZoomY) : std::min(fZoomX, fZoomY));
}

// Adds to the turn already there, where SetRotationX and its like replace an angle. The quaternion
// is kept apart from those angles, and ApplyTransform uses both.
void Actor::AddRotation(void (*makeRotation)(CoreQuaternion&, float), float fDegrees)
{
    CoreQuaternion rotation;
    makeRotation(rotation, fDegrees);
    QuaternionMultiply(DestTweenState().quat, DestTweenState().quat, rotation);
}

void Actor::SetDiffuse(const CoreColor& color)
{
    std::ranges::fill(DestTweenState().diffuse, color);
}

void Actor::SetDiffuseAlpha(float fAlpha)
{
    for (CoreColor& corner : DestTweenState().diffuse)
        corner.a = fAlpha;
}

void Actor::SetDiffuseColor(const CoreColor& color)
{
    SetRgb(DestTweenState(), color);
}

void Actor::SetDiffuseColorAllStates(const CoreColor& color)
{
    SetRgb(m_CurState, color);
    SetRgb(m_StartState, color);
    for (TweenState& state : m_TweenStates)
        SetRgb(state, color);
}

void Actor::SetEdge(Corner first, Corner second, const CoreColor& color)
{
    DestTweenState().diffuse[first] = DestTweenState().diffuse[second] = color;
}

void Actor::BeginTweening(float fSeconds, TweenType type)
{
    fSeconds = std::max(0.f, fSeconds);
    // Starting from a copy of the destination keeps every property still that no later setter
    // touches.
    m_TweenStates.push_back(DestTweenState());
    // A command copied from the previous tween would run a second time.
    m_TweenStates.back().command.clear();
    m_TweenInfo.push_back({type, fSeconds, fSeconds});
}

// The second tween takes the setters that follow, so that nothing glides during the pause.
void Actor::Sleep(float fSeconds)
{
    // After "Sleep(1); SetX(100)", x stays put for a second and then jumps, as only the empty
    // second tween has the new value.
    BeginTweening(fSeconds);
    BeginTweening(0);
}

void Actor::QueueCommand(ParsedCommand command)
{
    // The command rides on a tween of no length, so it runs once everything queued ahead of it is
    // done.
    BeginTweening(0);
    GetLastTweenState().command = std::move(command);
}

void Actor::StopTweening()
{
    // Commands still waiting are dropped with their tweens and do not run; FinishTweening drops
    // them too.
    m_TweenStates.clear();
    m_TweenInfo.clear();
}

void Actor::FinishTweening()
{
    m_CurState = DestTweenState();
    m_CurState.command.clear();
    StopTweening();
}

void Actor::HurryTweening(float fFactor)
{
    // The factor multiplies time, not speed: 0.5 halves what is left and 2 doubles it.
    fFactor = std::max(0.f, fFactor);
    for (TweenInfo& info : m_TweenInfo)
    {
        // Scaling both times alike keeps the progress of a running tween, and keeps the times
        // equal in one that has not started.
        info.m_fTimeLeft *= fFactor;
        info.m_fTweenTime *= fFactor;
    }
}

float Actor::GetTweenTimeLeft() const
{
    float fSeconds = m_fHibernateSecondsLeft;
    // Tweens that a waiting command will add when it runs are not counted.
    for (const TweenInfo& info : m_TweenInfo)
        fSeconds += info.m_fTimeLeft;
    return fSeconds;
}

// Takes over states and queues only; effects, base zoom and drawing modes stay this actor's own.
void Actor::CopyTweening(const Actor& from)
{
    m_CurState = from.m_CurState;
    m_StartState = from.m_StartState;
    m_TweenStates = from.m_TweenStates;
    m_TweenInfo = from.m_TweenInfo;
}

void Actor::RestartEffect(ActorEffect effect, float fPeriod)
{
    m_Effect = effect;
    m_fEffectPeriod = fPeriod;
    // This sets only the actor's own timer back. On CLOCK_BGM the next update puts the song's beat
    // here again.
    m_fSecsIntoEffect = 0;
}

void Actor::SetColorEffect(ActorEffect effect, float fPeriod, const CoreColor& color1, const CoreColor& color2)
{
    // The period is taken only when the effect changes, so repeated calls can alter the colours
    // without a jump in the cycle. SetEffectPeriod changes it on a running effect.
    if (m_Effect != effect)
        RestartEffect(effect, fPeriod);
    m_EffectColor1 = color1;
    m_EffectColor2 = color2;
}

void Actor::SetEffectDiffuseBlink(float fPeriod, const CoreColor& color1, const CoreColor& color2)
{
    SetColorEffect(EFFECT_DIFFUSE_BLINK, fPeriod, color1, color2);
}

void Actor::SetEffectDiffuseShift(float fPeriod, const CoreColor& color1, const CoreColor& color2)
{
    SetColorEffect(EFFECT_DIFFUSE_SHIFT, fPeriod, color1, color2);
}

void Actor::SetEffectGlowBlink(float fPeriod, const CoreColor& color1, const CoreColor& color2)
{
    SetColorEffect(EFFECT_GLOW_BLINK, fPeriod, color1, color2);
}

void Actor::SetEffectGlowShift(float fPeriod, const CoreColor& color1, const CoreColor& color2)
{
    SetColorEffect(EFFECT_GLOW_SHIFT, fPeriod, color1, color2);
}

void Actor::SetEffectRainbow(float fPeriod)
{
    RestartEffect(EFFECT_RAINBOW, fPeriod);
}

void Actor::SetEffectWag(float fPeriod, const CoreVector3& vMagnitude)
{
    RestartEffect(EFFECT_WAG, fPeriod);
    m_vEffectMagnitude = vMagnitude;
}

void Actor::SetEffectBounce(float fPeriod, const CoreVector3& vMagnitude)
{
    RestartEffect(EFFECT_BOUNCE, fPeriod);
    m_vEffectMagnitude = vMagnitude;
}

void Actor::SetEffectBob(float fPeriod, const CoreVector3& vMagnitude)
{
    if (m_Effect != EFFECT_BOB || m_fEffectPeriod != fPeriod)
        RestartEffect(EFFECT_BOB, fPeriod);
    m_vEffectMagnitude = vMagnitude;
}

void Actor::SetEffectPulse(float fPeriod, float fMinZoom, float fMaxZoom)
{
    m_Effect = EFFECT_PULSE;
    m_fEffectPeriod = fPeriod;
    m_vEffectMagnitude.x = fMinZoom;
    m_vEffectMagnitude.y = fMaxZoom;
}

void Actor::SetEffectSpin(const CoreVector3& vDegreesPerSecond)
{
    m_Effect = EFFECT_SPIN;
    m_vEffectMagnitude = vDegreesPerSecond;
}

void Actor::SetEffectVibrate(const CoreVector3& vMagnitude)
{
    m_Effect = EFFECT_VIBRATE;
    m_vEffectMagnitude = vMagnitude;
}

void Actor::SetSongBeatForEffects(float fBeat)
{
    g_fSongBeat = fBeat;
}

void Actor::SetUseZBuffer(bool b)
{
    // Both calls are virtual, so a derived class that passes these modes on sees them here too.
    SetZTestMode(b ? ZTEST_WRITE_ON_PASS : ZTEST_OFF);
    SetZWrite(b);
}

void Actor::SetHorizAlign(const CStdStr& sWord)
{
    // The call below picks the overload for the enumeration, which is virtual, so an override also
    // takes effect when the alignment comes as a word.
    if (const auto align = ParseWord<HorizAlign>(sWord, {"left", "center", "right"}))
        SetHorizAlign(*align);
}

void Actor::SetVertAlign(const CStdStr& sWord)
{
    if (const auto align = ParseWord<VertAlign>(sWord, {"top", "middle", "bottom"}))
        SetVertAlign(*align);
}

void Actor::SetBlendMode(const CStdStr& sWord)
{
    if (const auto mode = ParseWord<BlendMode>(sWord, {"normal", "add", "noeffect"}))
        SetBlendMode(*mode);
}

void Actor::SetZTestMode(const CStdStr& sWord)
{
    if (const auto mode = ParseWord<ZTestMode>(sWord, {"off", "writeonpass", "writeonfail"}))
        SetZTestMode(*mode);
}

void Actor::SetCullMode(const CStdStr& sWord)
{
    if (const auto mode = ParseWord<CullMode>(sWord, {"back", "front", "none"}))
        SetCullMode(*mode);
}

void Actor::SetGlowMode(const CStdStr& sWord)
{
    if (const auto mode = ParseWord<GlowMode>(sWord, {"brighten", "whiten"}))
        SetGlowMode(*mode);
}

void Actor::SetEffectClock(const CStdStr& sWord)
{
    if (const auto clock = ParseWord<EffectClock>(sWord, {"timer", "bgm"}))
        SetEffectClock(*clock);
}
