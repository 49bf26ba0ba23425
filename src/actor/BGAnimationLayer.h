#pragma once

#include "actor/ActorFrame.h"

#include <initializer_list>
#include <map>

class IniFile;
class Sprite;
struct CoreTextureID;

enum LayerType
{
    TYPE_SPRITE,
    TYPE_PARTICLES,
    TYPE_TILES
};

// One layer of a BGAnimation: a single actor, a swarm of drifting particles, or a grid of scrolling tiles. It keeps
// named commands and runs them on its children. Every load replaces the children, and throws CoreException for
// whatever is wrong with the files.
class BGAnimationLayer : public ActorFrame
{
public:
    explicit BGAnimationLayer(bool bGeneric) : m_bGeneric(bGeneric) {}

    // These three stretch the picture over the screen.
    void LoadFromStaticGraphic(const CStdStr& sPath);
    void LoadFromMovie(const CStdStr& sPath);
    void LoadFromVisualization(const CStdStr& sPath);
    // Words in the path, such as "tilescrollleft", choose the effect.
    void LoadFromAniLayerFile(const CStdStr& sPath);
    // From a section of a BGAnimation.ini. The layer stays empty when its player or its condition says so.
    void LoadFromIni(const IniFile& ini, const CStdStr& sLayer);

    // Evaluates the first of the keys that the section has; true when it has none.
    static bool IsConditionMet(const IniFile& ini, const CStdStr& sSection, std::initializer_list<const char*> keys);
    // A path as an animation's file gives it, relative to the folder.
    static CStdStr ResolvePath(const CStdStr& sAniDir, const CStdStr& sRelativePath);

    bool EarlyAbortDraw() override;
    void DrawPrimitives() override;
    void Update(float fDeltaTime) override;
    void GainFocus(float fRate, bool bRewindMovie, bool bLoop) override;
    void LoseFocus() override;
    void PlayCommand(const CStdStr& sName) override;

private:
    static constexpr float NOT_SET = -1;

    // What every load starts afresh.
    struct Settings
    {
        LayerType m_Type = TYPE_SPRITE;
        float m_fRepeatCommandEverySeconds = NOT_SET;
        float m_fSecondsUntilNextCommand = 0;
        float m_fUpdateRate = 1;
        float m_fFOV = NOT_SET;
        bool m_bLighting = false;
        float m_fTexCoordVelocityX = 0;
        float m_fTexCoordVelocityY = 0;
        float m_fZoomMin = 1;
        float m_fZoomMax = 1;

        float m_fVelocityXMin = 10;
        float m_fVelocityXMax = 10;
        float m_fVelocityYMin = 0;
        float m_fVelocityYMax = 0;
        float m_fVelocityZMin = 0;
        float m_fVelocityZMax = 0;
        float m_fOverrideSpeed = 0;
        int m_iNumParticles = 10;
        bool m_bParticlesBounce = false;

        int m_iNumTilesWide = 0;
        int m_iNumTilesHigh = 0;
        float m_fTilesStartX = 0;
        float m_fTilesStartY = 0;
        float m_fTilesSpacingX = NOT_SET;
        float m_fTilesSpacingY = NOT_SET;
        float m_fTileVelocityX = 0;
        float m_fTileVelocityY = 0;
    };

    void Init();
    Sprite& AddSprite(const CoreTextureID& id);
    Sprite& LoadStretched(const CStdStr& sPath);
    void AddTiles(const CoreTextureID& id, int iWide, int iHigh);
    void StartOnRandomFrames();
    void RequireFullScreen(const CStdStr& sPath) const;

    void ReadCommands(const IniFile& ini, const CStdStr& sLayer);
    void ReadSettings(const IniFile& ini, const CStdStr& sLayer);
    void AddParticlesFromSettings(const CStdStr& sPath);
    void AddTilesFromSettings(const CStdStr& sPath);

    void AddNamedParticles(const CStdStr& sPath, const CoreVector3& vVelocity);
    void AddNamedTiles(const CStdStr& sPath);
    void ApplyNamedModifiers(const CStdStr& sLowerPath);

    void ScrollTextures(float fDeltaTime);
    void MoveParticles(float fDeltaTime);
    void PlaceTiles();
    void RepeatCommand(float fDeltaTime);
    void TellMovie(const CStdStr& sCommands);

    bool m_bGeneric;
    Settings m_Settings;
    std::vector<CoreVector3> m_vParticleVelocity; // one for each child
    std::map<CStdStr, CStdStr> m_mapNameToCommand;
    CStdStr m_sDrawCond;
    CStdStr m_sIniPath;
    bool m_bDrawCondBroken = false;
};
