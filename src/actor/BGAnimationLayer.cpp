/*
 * Runs a loaded layer from frame to frame. Update waits out any hibernation, scales the time by
 * the rate that GainFocus set, updates the children, moves them in the way of the layer's type,
 * and may replay the On command. Focus changes reach a movie as text commands to the first child,
 * and the other children as named commands. Drawing is skipped when the layer's condition fails,
 * and otherwise happens under the layer's own camera and lighting, if it has them.
 */
#include "actor/BGAnimationLayer.h"

#include "actor/Sprite.h"
#include "core/CoreException.h"
#include "core/CoreLog.h"
#include "core/LuaHelpers.h"
#include "core/MathUtil.h"
#include "core/StringUtil.h"
#include "display/CoreDisplay.h"

#include <algorithm>

// What a layer does once it is loaded. Loading is in BGAnimationLayerLoading.cpp.

namespace
{
// The particle's centre is at fPos on one axis of the screen, and its edges are fRadius away.
void Bounce(float& fPos, float& fVelocity, float fRadius, float fScreenSize)
{
    // With a radius of 10, a particle at 5 that moves at -30 is put back at 10 and moves at 30.
    // Left outside, it could turn round again in the next frame.
    if (fPos < fRadius)
    {
        fVelocity = -fVelocity;
        fPos = fRadius;
    }
    if (fPos > fScreenSize - fRadius)
    {
        fVelocity = -fVelocity;
        fPos = fScreenSize - fRadius;
    }
}

void WrapAround(float& fPos, float& fVelocity, float fRadius, float fScreenSize)
{
    // The direction is checked too, so a particle that has just been put beyond one edge drifts in
    // and isn't thrown back to the other.
    if (fVelocity < 0 && fPos < -fRadius)
        fPos = fScreenSize + fRadius;
    else if (fVelocity > 0 && fPos > fScreenSize + fRadius)
        fPos = -fRadius;
}

float GetTilePosition(int iIndex, int iCount, float fSpacing, float fOffset)
{
    // The tiles wrap round as a ring. With 8 tiles 100 apart and an offset of 60, tile 0 is at 60,
    // and tile 7 is at (60 + 750) mod 800 - 50 = -40, so it has moved from the far end to the near
    // one.
    return PositiveFmod(fOffset + (iIndex + 0.5f) * fSpacing, iCount * fSpacing) - fSpacing / 2;
}
} // namespace

void BGAnimationLayer::Update(float fDeltaTime)
{
    if (IsHibernating())
    {
        m_fHibernateSecondsLeft = std::max(0.f, m_fHibernateSecondsLeft - fDeltaTime);
        return;
    }

    fDeltaTime *= m_Settings.m_fUpdateRate;
    for (Actor* pChild : m_SubActors)
        pChild->Update(fDeltaTime);

    if (m_Settings.m_Type == TYPE_SPRITE)
        ScrollTextures(fDeltaTime);
    else if (m_Settings.m_Type == TYPE_PARTICLES)
        MoveParticles(fDeltaTime);
    else
        PlaceTiles();
    RepeatCommand(fDeltaTime);
}

void BGAnimationLayer::ScrollTextures(float fDeltaTime)
{
    const Settings& s = m_Settings;
    if (s.m_fTexCoordVelocityX == 0 && s.m_fTexCoordVelocityY == 0)
        return;
    for (Actor* pChild : m_SubActors)
        if (auto* pSprite = dynamic_cast<Sprite*>(pChild))
            pSprite->StretchTexCoords(s.m_fTexCoordVelocityX * fDeltaTime, s.m_fTexCoordVelocityY * fDeltaTime);
}

void BGAnimationLayer::MoveParticles(float fDeltaTime)
{
    const auto KeepOnScreen = m_Settings.m_bParticlesBounce ? Bounce : WrapAround;
    for (size_t i = 0; i < m_vParticleVelocity.size(); ++i)
    {
        // Velocity i belongs to child i, so children and velocities must be added and removed
        // together.
        Actor& particle = *m_SubActors[i];
        CoreVector3& vPos = particle.DestTweenState().pos;
        CoreVector3& vVelocity = m_vParticleVelocity[i];
        vPos += vVelocity * fDeltaTime;
        KeepOnScreen(vPos.x, vVelocity.x, particle.GetZoomedWidth() / 2, CoreDisplay::VIRTUAL_WIDTH);
        KeepOnScreen(vPos.y, vVelocity.y, particle.GetZoomedHeight() / 2, CoreDisplay::VIRTUAL_HEIGHT);
    }
}

// By the program's clock, so that the same tiles on the next screen carry on without a jump.
void BGAnimationLayer::PlaceTiles()
{
    const Settings& s = m_Settings;
    const float fSeconds = CoreTimer::GetTimeSinceStart();
    const float fOffsetX = s.m_fTilesStartX + s.m_fTileVelocityX * fSeconds;
    const float fOffsetY = s.m_fTilesStartY + s.m_fTileVelocityY * fSeconds;
    // Tiles are stored row by row: with 5 in a row, tile 7 is in column 2 of row 1.
    for (int i = 0; i < std::ssize(m_SubActors); ++i)
        m_SubActors[i]->SetXY(GetTilePosition(i % s.m_iNumTilesWide, s.m_iNumTilesWide, s.m_fTilesSpacingX, fOffsetX),
                              GetTilePosition(i / s.m_iNumTilesWide, s.m_iNumTilesHigh, s.m_fTilesSpacingY, fOffsetY));
}

void BGAnimationLayer::RepeatCommand(float fDeltaTime)
{
    // With a period of 2, a countdown of 0.3 and a step of 0.5, it reaches -0.2; the command plays
    // and is next due in 1.8, which keeps the rhythm. A step over several periods plays it once. A
    // period of 0 plays it at every call.
    const float fPeriod = m_Settings.m_fRepeatCommandEverySeconds;
    float& fCountdown = m_Settings.m_fSecondsUntilNextCommand;
    if (fPeriod == NOT_SET || (fCountdown -= fDeltaTime) > 0)
        return;

    PlayCommand("On");
    // Never back to 0, which would play it again in the very next frame.
    fCountdown = fPeriod > 0 ? fPeriod - PositiveFmod(-fCountdown, fPeriod) : 0;
}

// Only a sprite can be a movie; a model would take "play" for a command of its own.
void BGAnimationLayer::TellMovie(const CStdStr& sCommands)
{
    if (auto* pSprite = dynamic_cast<Sprite*>(m_SubActors.front()))
        pSprite->RunCommands(sCommands);
}

void BGAnimationLayer::GainFocus(float fRate, bool bRewindMovie, bool bLoop)
{
    m_Settings.m_fUpdateRate = std::max(0.f, fRate);
    if (m_SubActors.empty())
        return;

    if (bRewindMovie)
        TellMovie("position,0");
    TellMovie(FormatString("loop,%i;play;rate,%f", bLoop, m_Settings.m_fUpdateRate));

    // A repeating layer gets its On command from the countdown, so only the others restart here.
    if (m_Settings.m_fRepeatCommandEverySeconds == NOT_SET)
    {
        RunCommandsOnChildren("stoptweening");
        PlayCommand("On");
    }
    PlayCommand("GainFocus");
}

void BGAnimationLayer::LoseFocus()
{
    if (m_SubActors.empty())
        return;
    TellMovie("pause");
    PlayCommand("LoseFocus");
}

void BGAnimationLayer::PlayCommand(const CStdStr& sName)
{
    const CStdStr sKey = ToLowerCopy(sName);
    ActorFrame::PlayCommand(sKey);
    if (const auto it = m_mapNameToCommand.find(sKey); it != m_mapNameToCommand.end())
        RunCommandsOnChildren(it->second);
}

bool BGAnimationLayer::EarlyAbortDraw()
{
    if (m_sDrawCond.empty())
        return false;
    // A condition that has failed isn't evaluated again, so its warning doesn't come back in every
    // frame.
    if (m_bDrawCondBroken)
        return true;

    try
    {
        return !LuaHelpers::RunExpression(m_sDrawCond);
    }
    catch (const CoreException& e)
    {
        // A mistake that came with a song or a character must not end the game.
        if (ToLowerCopy(m_sIniPath).starts_with("themes/"))
            throw;
        LOG->Warn("A layer of \"%s\" is not drawn, because its DrawCond failed: %s", m_sIniPath.c_str(), e.what());
        m_bDrawCondBroken = true;
        return true;
    }
}

void BGAnimationLayer::DrawPrimitives()
{
    constexpr CoreColor WHITE(1, 1, 1, 1);
    const bool bOwnCamera = m_Settings.m_fFOV != NOT_SET;
    // The push here and the pop below must stay paired, or later drawing would use this layer's
    // camera.
    if (bOwnCamera)
    {
        DISPLAY->CameraPushMatrix();
        DISPLAY->LoadMenuPerspective(m_Settings.m_fFOV);
    }
    if (m_Settings.m_bLighting)
    {
        DISPLAY->SetLighting(true);
        DISPLAY->SetLightDirectional(0, WHITE, WHITE, WHITE, {0, 0, 1});
    }

    ActorFrame::DrawPrimitives();

    if (bOwnCamera)
        DISPLAY->CameraPopMatrix();
    if (m_Settings.m_bLighting)
    {
        DISPLAY->SetLightOff(0);
        DISPLAY->SetLighting(false);
    }
}
