#pragma once

#include "actor/ActorCommands.h"
#include "core/CStdStr.h"
#include "core/CoreColor.h"
#include "core/CoreMath.h"
#include "core/Rect.h"
#include "display/RenderModes.h"

#include <deque>

enum TweenType
{
    TWEEN_LINEAR,
    TWEEN_ACCELERATE,
    TWEEN_DECELERATE,
    TWEEN_BOUNCE_BEGIN,
    TWEEN_BOUNCE_END,
    TWEEN_SPRING
};

enum ActorEffect
{
    EFFECT_NONE,
    EFFECT_DIFFUSE_BLINK,
    EFFECT_DIFFUSE_SHIFT,
    EFFECT_GLOW_BLINK,
    EFFECT_GLOW_SHIFT,
    EFFECT_RAINBOW,
    EFFECT_WAG,
    EFFECT_BOUNCE,
    EFFECT_BOB,
    EFFECT_PULSE,
    EFFECT_SPIN,
    EFFECT_VIBRATE
};

enum EffectClock
{
    CLOCK_TIMER,
    CLOCK_BGM // counts the song's beats, so period, delay and offset are in beats
};

enum HorizAlign
{
    HALIGN_LEFT,
    HALIGN_CENTER,
    HALIGN_RIGHT
};

enum VertAlign
{
    VALIGN_TOP,
    VALIGN_MIDDLE,
    VALIGN_BOTTOM
};

enum StretchType
{
    FIT_INSIDE,
    COVER
};

// Indices into TweenState::diffuse.
enum Corner
{
    CORNER_TOP_LEFT,
    CORNER_TOP_RIGHT,
    CORNER_BOTTOM_LEFT,
    CORNER_BOTTOM_RIGHT,
    NUM_CORNERS
};

// Everything about an actor that can be animated.
struct TweenState
{
    CoreVector3 pos{0, 0, 0};
    CoreVector3 rotation{0, 0, 0}; // degrees
    CoreQuaternion quat{0, 0, 0, 1};
    CoreVector3 scale{1, 1, 1};
    RectF crop{0, 0, 0, 0}; // fractions of the size, cut from each edge
    RectF fade{0, 0, 0, 0}; // fractions of the size, over which each edge fades to fadecolor
    CoreColor fadecolor{1, 1, 1, 0};
    CoreColor diffuse[NUM_CORNERS]{{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}};
    CoreColor glow{1, 1, 1, 0};
    GlowMode glowmode = GLOW_WHITEN;
    ParsedCommand command; // runs once, when the tween into this state starts
};

struct TweenInfo
{
    TweenType m_TweenType;
    float m_fTimeLeft;
    float m_fTweenTime;
};

// The base of everything that is drawn: a state, a queue of tweens that move it, and one periodic effect.
//
// The plain setters and getters work on the destination state: the target of the last queued tween, or the current
// state when none is queued. So "BeginTweening(1); SetX(100);" glides, and SetX alone jumps.
// The owner calls Update and then Draw in every frame. Main thread only.
class Actor
{
public:
    Actor() = default;
    Actor(const Actor&) = default;
    Actor& operator=(const Actor&) = default;
    virtual ~Actor() = default;

    // Back to a new actor, but for the name, the ID, the unzoomed size and IsFirstUpdate.
    virtual void Reset();

    // Metrics address an actor by its ID, which is its name unless one is given.
    void SetName(const CStdStr& sName, const CStdStr& sID = "");
    const CStdStr& GetName() const { return m_sName; }
    const CStdStr& GetID() const { return m_sID; }

    // Frames
    virtual void Update(float fDeltaTime);
    bool IsFirstUpdate() const { return m_bFirstUpdate; }
    void SetFirstUpdate(bool b) { m_bFirstUpdate = b; }
    void Draw();
    virtual bool EarlyAbortDraw() { return false; }
    virtual void BeginDraw();
    virtual void SetGlobalRenderStates();
    virtual void DrawPrimitives() {}
    virtual void EndDraw();

    // States
    const TweenState& GetCurrentState() const { return m_CurState; }
    TweenState& DestTweenState() { return m_TweenStates.empty() ? m_CurState : m_TweenStates.back(); }
    const TweenState& DestTweenState() const { return m_TweenStates.empty() ? m_CurState : m_TweenStates.back(); }
    TweenState& GetLastTweenState();

    // Position
    float GetX() const { return DestTweenState().pos.x; }
    float GetY() const { return DestTweenState().pos.y; }
    float GetZ() const { return DestTweenState().pos.z; }
    float GetCurrentX() const { return m_CurState.pos.x; }
    float GetCurrentY() const { return m_CurState.pos.y; }
    void SetX(float f) { DestTweenState().pos.x = f; }
    void SetY(float f) { DestTweenState().pos.y = f; }
    void SetZ(float f) { DestTweenState().pos.z = f; }
    void SetXY(float fX, float fY);
    void AddX(float f) { DestTweenState().pos.x += f; }
    void AddY(float f) { DestTweenState().pos.y += f; }
    void AddZ(float f) { DestTweenState().pos.z += f; }
    void SetXInAllStates(float fX);

    // Size and zoom
    float GetUnzoomedWidth() const { return m_fUnzoomedWidth; }
    float GetUnzoomedHeight() const { return m_fUnzoomedHeight; }
    float GetZoomedWidth() const { return m_fUnzoomedWidth * m_vBaseZoom.x * GetZoomX(); }
    float GetZoomedHeight() const { return m_fUnzoomedHeight * m_vBaseZoom.y * GetZoomY(); }
    void SetWidth(float f) { m_fUnzoomedWidth = f; }
    void SetHeight(float f) { m_fUnzoomedHeight = f; }
    float GetZoomX() const { return DestTweenState().scale.x; }
    float GetZoomY() const { return DestTweenState().scale.y; }
    float GetZoomZ() const { return DestTweenState().scale.z; }
    void SetZoom(float f); // x and y
    void SetZoomX(float f) { DestTweenState().scale.x = f; }
    void SetZoomY(float f) { DestTweenState().scale.y = f; }
    void SetZoomZ(float f) { DestTweenState().scale.z = f; }
    void ZoomToWidth(float f) { SetZoomX(f / m_fUnzoomedWidth); }
    void ZoomToHeight(float f) { SetZoomY(f / m_fUnzoomedHeight); }
    const CoreVector3& GetBaseZoom() const { return m_vBaseZoom; }
    void SetBaseZoomX(float f) { m_vBaseZoom.x = f; }
    void SetBaseZoomY(float f) { m_vBaseZoom.y = f; }
    void SetBaseZoomZ(float f) { m_vBaseZoom.z = f; }
    // Both centre the actor on the rectangle; ScaleTo keeps the aspect ratio.
    void StretchTo(const RectF& rect);
    void StretchTo(const RectI& rect);
    void ScaleTo(const RectI& rect, StretchType type);

    // Rotation, in degrees
    float GetRotationX() const { return DestTweenState().rotation.x; }
    float GetRotationY() const { return DestTweenState().rotation.y; }
    float GetRotationZ() const { return DestTweenState().rotation.z; }
    void SetRotationX(float f) { DestTweenState().rotation.x = f; }
    void SetRotationY(float f) { DestTweenState().rotation.y = f; }
    void SetRotationZ(float f) { DestTweenState().rotation.z = f; }
    const CoreVector3& GetBaseRotation() const { return m_vBaseRotation; }
    void SetBaseRotationX(float f) { m_vBaseRotation.x = f; }
    void SetBaseRotationY(float f) { m_vBaseRotation.y = f; }
    void SetBaseRotationZ(float f) { m_vBaseRotation.z = f; }
    void AddRotationH(float fDegrees) { AddRotation(QuaternionFromRotationY, fDegrees); }
    void AddRotationP(float fDegrees) { AddRotation(QuaternionFromRotationX, fDegrees); }
    void AddRotationR(float fDegrees) { AddRotation(QuaternionFromRotationZ, fDegrees); }

    // Crop and fade
    void SetCropLeft(float f) { DestTweenState().crop.left = f; }
    void SetCropTop(float f) { DestTweenState().crop.top = f; }
    void SetCropRight(float f) { DestTweenState().crop.right = f; }
    void SetCropBottom(float f) { DestTweenState().crop.bottom = f; }
    void SetFadeLeft(float f) { DestTweenState().fade.left = f; }
    void SetFadeTop(float f) { DestTweenState().fade.top = f; }
    void SetFadeRight(float f) { DestTweenState().fade.right = f; }
    void SetFadeBottom(float f) { DestTweenState().fade.bottom = f; }
    void SetFadeColor(const CoreColor& color) { DestTweenState().fadecolor = color; }

    // Colour
    CoreColor GetDiffuse() const { return DestTweenState().diffuse[CORNER_TOP_LEFT]; }
    virtual void SetDiffuse(const CoreColor& color);
    virtual void SetDiffuseAlpha(float fAlpha);
    void SetDiffuseColor(const CoreColor& color); // keeps the alphas
    void SetDiffuseColorAllStates(const CoreColor& color);
    void SetDiffuseLeftEdge(const CoreColor& color) { SetEdge(CORNER_TOP_LEFT, CORNER_BOTTOM_LEFT, color); }
    void SetDiffuseRightEdge(const CoreColor& color) { SetEdge(CORNER_TOP_RIGHT, CORNER_BOTTOM_RIGHT, color); }
    void SetDiffuseTopEdge(const CoreColor& color) { SetEdge(CORNER_TOP_LEFT, CORNER_TOP_RIGHT, color); }
    void SetDiffuseBottomEdge(const CoreColor& color) { SetEdge(CORNER_BOTTOM_LEFT, CORNER_BOTTOM_RIGHT, color); }
    CoreColor GetGlow() const { return DestTweenState().glow; }
    void SetGlow(const CoreColor& color) { DestTweenState().glow = color; }
    void SetGlowMode(GlowMode mode) { DestTweenState().glowmode = mode; }

    // Tweens
    void BeginTweening(float fSeconds, TweenType type = TWEEN_LINEAR);
    void Sleep(float fSeconds);
    void QueueCommand(ParsedCommand command);
    void StopTweening();           // stays where it is
    virtual void FinishTweening(); // jumps to the destination
    virtual void HurryTweening(float fFactor);
    virtual float GetTweenTimeLeft() const; // hibernation included
    void CopyTweening(const Actor& from);

    // Effects. Repeating a colour effect or a bob that is already running does not restart it.
    void SetEffectDiffuseBlink(float fPeriod = 1, const CoreColor& color1 = {0.5f, 0.5f, 0.5f, 1},
                               const CoreColor& color2 = {1, 1, 1, 1});
    void SetEffectDiffuseShift(float fPeriod = 1, const CoreColor& color1 = {0, 0, 0, 1},
                               const CoreColor& color2 = {1, 1, 1, 1});
    void SetEffectGlowBlink(float fPeriod = 1, const CoreColor& color1 = {1, 1, 1, 0.2f},
                            const CoreColor& color2 = {1, 1, 1, 0.8f});
    void SetEffectGlowShift(float fPeriod = 1, const CoreColor& color1 = {1, 1, 1, 0.2f},
                            const CoreColor& color2 = {1, 1, 1, 0.8f});
    void SetEffectRainbow(float fPeriod = 2);
    void SetEffectWag(float fPeriod = 2, const CoreVector3& vMagnitude = {0, 0, 20});
    void SetEffectBounce(float fPeriod = 2, const CoreVector3& vMagnitude = {0, 0, 20});
    void SetEffectBob(float fPeriod = 2, const CoreVector3& vMagnitude = {0, 0, 20});
    void SetEffectPulse(float fPeriod = 2, float fMinZoom = 0.5f, float fMaxZoom = 1);
    void SetEffectSpin(const CoreVector3& vDegreesPerSecond = {0, 0, 180});
    void SetEffectVibrate(const CoreVector3& vMagnitude = {10, 10, 10});
    void StopEffect() { m_Effect = EFFECT_NONE; }
    ActorEffect GetEffect() const { return m_Effect; }
    void SetEffectClock(EffectClock clock) { m_EffectClock = clock; }
    void SetEffectPeriod(float f) { m_fEffectPeriod = f; }
    void SetEffectDelay(float f) { m_fEffectDelay = f; }
    void SetEffectOffset(float f) { m_fEffectOffset = f; }
    void SetEffectColor1(const CoreColor& color) { m_EffectColor1 = color; }
    void SetEffectColor2(const CoreColor& color) { m_EffectColor2 = color; }
    void SetEffectMagnitude(const CoreVector3& v) { m_vEffectMagnitude = v; }
    // The clock of every actor that uses CLOCK_BGM.
    static void SetSongBeatForEffects(float fBeat);

    // How it is drawn. A hidden actor is still updated; a hibernating one is neither updated nor drawn.
    bool GetHidden() const { return m_bHidden; }
    void SetHidden(bool b) { m_bHidden = b; }
    bool IsHibernating() const { return m_fHibernateSecondsLeft > 0; }
    void SetHibernate(float fSeconds) { m_fHibernateSecondsLeft = fSeconds; }
    int GetDrawOrder() const { return m_iDrawOrder; }
    void SetDrawOrder(int i) { m_iDrawOrder = i; }
    void SetShadowLength(float f) { m_fShadowLength = f; }
    virtual void SetHorizAlign(HorizAlign align) { m_HorizAlign = align; }
    virtual void SetVertAlign(VertAlign align) { m_VertAlign = align; }
    void SetBlendMode(BlendMode mode) { m_BlendMode = mode; }
    void SetTextureWrapping(bool b) { m_bTextureWrap = b; }
    void SetClearZBuffer(bool b) { m_bClearZBuffer = b; }
    void SetUseZBuffer(bool b);
    virtual void SetZTestMode(ZTestMode mode) { m_ZTestMode = mode; }
    virtual void SetZWrite(bool b) { m_bZWrite = b; }
    virtual void SetCullMode(CullMode mode) { m_CullMode = mode; }

    // The same by the words that themes use. An unknown word is logged and changes nothing.
    void SetHorizAlign(const CStdStr& sWord);
    void SetVertAlign(const CStdStr& sWord);
    void SetBlendMode(const CStdStr& sWord);
    void SetZTestMode(const CStdStr& sWord);
    void SetCullMode(const CStdStr& sWord);
    void SetGlowMode(const CStdStr& sWord);
    void SetEffectClock(const CStdStr& sWord);

    // An animation of the actor's own: a sprite's frames, a movie.
    virtual void EnableAnimation(bool b) { m_bAnimate = b; }
    virtual int GetNumStates() const { return 1; }
    virtual void SetState(int /*iState*/) {}
    virtual float GetAnimationLengthSeconds() const { return 0; }
    virtual void SetSecondsIntoAnimation(float /*fSeconds*/) {}
    virtual void GainFocus(float /*fRate*/, bool /*bRewindMovie*/, bool /*bLoop*/) {}
    virtual void LoseFocus() {}

    // Commands (see ActorCommands.h). A class adds its own by overriding HandleCommand.
    void RunCommands(const CStdStr& sCommands);
    virtual void HandleCommand(const ParsedCommand& command);
    // Runs a command that the actor knows by name, such as an animation layer's "on".
    virtual void PlayCommand(const CStdStr& /*sName*/) {}
    static float GetCommandsLengthSeconds(const CStdStr& sCommands);

protected:
    // Turns the display's world matrix; a vertex goes about z first, then y, then x.
    static void RotateDisplay(const CoreVector3& vDegrees);

    CStdStr m_sName;
    CStdStr m_sID;
    CoreVector3 m_vBaseRotation{0, 0, 0};
    CoreVector3 m_vBaseZoom{1, 1, 1};
    float m_fUnzoomedWidth = 1;
    float m_fUnzoomedHeight = 1;

    TweenState m_CurState;
    TweenState m_StartState;
    std::deque<TweenState> m_TweenStates;
    std::deque<TweenInfo> m_TweenInfo; // in step with m_TweenStates
    TweenState m_DrawState;
    // What DrawPrimitives draws: the current state with the effect applied. Valid from BeginDraw to EndDraw.
    const TweenState* m_pDrawState = &m_CurState;
    bool m_bFirstUpdate = true;

    HorizAlign m_HorizAlign = HALIGN_CENTER;
    VertAlign m_VertAlign = VALIGN_MIDDLE;

    ActorEffect m_Effect = EFFECT_NONE;
    float m_fSecsIntoEffect = 0;
    float m_fEffectPeriod = 1;
    float m_fEffectDelay = 0;
    float m_fEffectOffset = 0;
    EffectClock m_EffectClock = CLOCK_TIMER;
    CoreColor m_EffectColor1{1, 1, 1, 1};
    CoreColor m_EffectColor2{1, 1, 1, 1};
    CoreVector3 m_vEffectMagnitude{0, 0, 10};

    bool m_bHidden = false;
    float m_fHibernateSecondsLeft = 0;
    float m_fShadowLength = 0;
    bool m_bAnimate = true;
    int m_iDrawOrder = 0;
    bool m_bTextureWrap = false;
    BlendMode m_BlendMode = BLEND_NORMAL;
    bool m_bClearZBuffer = false;
    ZTestMode m_ZTestMode = ZTEST_OFF;
    bool m_bZWrite = false;
    CullMode m_CullMode = CULL_NONE;

private:
    void SetEdge(Corner first, Corner second, const CoreColor& color);
    void AddRotation(void (*makeRotation)(CoreQuaternion&, float), float fDegrees);
    void SetColorEffect(ActorEffect effect, float fPeriod, const CoreColor& color1, const CoreColor& color2);
    void RestartEffect(ActorEffect effect, float fPeriod);
    void UpdateEffectClock(float fDeltaTime);
    void UpdateTweening(float fDeltaTime);
    float GetEffectCyclePosition() const;
    void ApplyEffect(TweenState& state) const;
    void ApplyTransform(const TweenState& state) const;
};
