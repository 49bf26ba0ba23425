/*
 * Fills a layer with children from a single picture or movie, from a section of an INI file, or
 * from a file whose path contains effect keywords. A load first drops the old children and
 * settings through Init. The settings that particles and tiles depend on are written before these
 * are made, because their number, place and speed come from there. The type and velocities left
 * behind steer Update afterwards. An absent player or a false condition leaves the layer empty,
 * while a missing File or too many children throw.
 */
#include "actor/ActorFactory.h"
#include "actor/BGAnimationLayer.h"
#include "actor/Sprite.h"
#include "core/Assert.h"
#include "core/CoreException.h"
#include "core/CoreLog.h"
#include "core/LuaHelpers.h"
#include "core/MathUtil.h"
#include "core/PathUtil.h"
#include "core/RandomGenerator.h"
#include "core/StringUtil.h"
#include "display/CoreDisplay.h"
#include "display/CoreTexture.h"
#include "file/IniFile.h"
#include "rules/GameState.h"

#include <algorithm>

namespace
{
constexpr RectI SCREEN(0, 0, CoreDisplay::VIRTUAL_WIDTH, CoreDisplay::VIRTUAL_HEIGHT);
// It is 1040 by 880, larger than the screen, so that the corners stay covered while the picture
// turns.
constexpr RectI SCREEN_WHILE_SPINNING(-200, -200, 840, 680);

// More particles or tiles than this are a mistake in the file, and would stall the game.
constexpr int MAX_CHILDREN = 20000;
// This is 22 x 17, the number of tiles that the two limits below allow together.
constexpr int MAX_NAMED_PARTICLES = 374;
constexpr int MAX_NAMED_TILES_WIDE = 22;
constexpr int MAX_NAMED_TILES_HIGH = 17;

enum class Motion
{
    CENTER,
    STRETCH,
    STRETCH_SPIN,
    PARTICLES,
    PARTICLES_BOUNCE,
    TILES,
    TILES_SPIN,
    TILES_PULSE
};

struct NamedEffect
{
    const char* szKeyword;
    Motion motion;
    // The unit depends on the motion: texture coordinates per second for STRETCH, screen units per
    // second for PARTICLES and TILES, and whatever SetEffectSpin takes for the spins. The other
    // motions ignore it.
    CoreVector3 vVelocity{};
};

// Of several keywords in a path, the one listed last wins.
constexpr NamedEffect NAMED_EFFECTS[] = {
    {"center", Motion::CENTER},
    {"stretchstill", Motion::STRETCH},
    {"stretchscrollleft", Motion::STRETCH, {0.5f, 0, 0}},
    {"stretchscrollright", Motion::STRETCH, {-0.5f, 0, 0}},
    {"stretchscrollup", Motion::STRETCH, {0, 0.5f, 0}},
    {"stretchscrolldown", Motion::STRETCH, {0, -0.5f, 0}},
    {"stretchwater", Motion::STRETCH},
    {"stretchbubble", Motion::STRETCH},
    {"stretchtwist", Motion::STRETCH},
    {"stretchspin", Motion::STRETCH_SPIN, {0, 0, 60}},
    {"particlesspiralout", Motion::PARTICLES, {0, -300, 0}},
    {"particlesspiralin", Motion::PARTICLES, {0, 300, 0}},
    {"particlesfloatup", Motion::PARTICLES, {0, -300, 0}},
    {"particlesfloatdown", Motion::PARTICLES, {0, 300, 0}},
    {"particlesfloatleft", Motion::PARTICLES, {-300, 0, 0}},
    {"particlesfloatright", Motion::PARTICLES, {300, 0, 0}},
    {"particlesbounce", Motion::PARTICLES_BOUNCE},
    {"tilestill", Motion::TILES},
    {"tilescrollleft", Motion::TILES, {-300, 0, 0}},
    {"tilescrollright", Motion::TILES, {300, 0, 0}},
    {"tilescrollup", Motion::TILES, {0, -300, 0}},
    {"tilescrolldown", Motion::TILES, {0, 300, 0}},
    {"tileflipx", Motion::TILES_SPIN, {2, 0, 0}},
    {"tileflipy", Motion::TILES_SPIN, {0, 2, 0}},
    {"tilepulse", Motion::TILES_PULSE},
};

const NamedEffect& FindNamedEffect(const CStdStr& sLowerPath)
{
    // The first entry is the fallback, so a path without a keyword gives a centred picture. The
    // loop must run to the end: a path with both stretchspin and tilepulse gives pulsing tiles.
    const NamedEffect* pFound = NAMED_EFFECTS;
    for (const NamedEffect& effect : NAMED_EFFECTS)
        if (sLowerPath.Find(effect.szKeyword) != -1)
            pFound = &effect;
    return *pFound;
}

CoreTextureID StretchedID(const CStdStr& sPath)
{
    CoreTextureID id(sPath);
    id.bStretch = true;
    return id;
}

// Never less than 1 x 1, since counts are found by dividing by it.
CoreVector2 MeasureImage(const CoreTextureID& id)
{
    Sprite sprite;
    sprite.Load(id);
    return {std::max(1.f, sprite.GetUnzoomedWidth()), std::max(1.f, sprite.GetUnzoomedHeight())};
}

// Two more than fit, so that the screen stays covered while they scroll.
int CountTiles(float fScreenSize, float fSpacing, int iMax)
{
    // A screen of 640 with tiles 64 apart gives 2 + 10 = 12. With tiles 1 apart and a limit of 22
    // it gives 2 + 20 = 22, so the limit includes the two extra tiles.
    return 2 + std::min(TruncateToInt(fScreenSize / fSpacing), iMax - 2);
}

CoreVector3 WithLength(CoreVector3 v, float fLength)
{
    // A zero vector has no direction and stays zero; dividing by its length would give NaN. (3, 4,
    // 0) with length 10 becomes (6, 8, 0).
    if (Vec3Dot(v, v) > 0)
        Vec3Normalize(v, v);
    return v * fLength;
}

// Files count players from 1, so Player=2 means PlayerNumber 1. A layer without the key is for
// everybody, and one with a number out of range is kept after a warning.
bool IsForAbsentPlayer(const IniFile& ini, const CStdStr& sLayer)
{
    int iPlayer = 0;
    if (!ini.GetValue(sLayer, "Player", iPlayer))
        return false;
    if (iPlayer >= 1 && iPlayer <= NUM_PLAYERS)
        return !GAMESTATE->IsPlayerEnabled(static_cast<PlayerNumber>(iPlayer - 1));

    LOG->Warn("BGA \"%s\" %s has an invalid Player field", GetPathDirName(ini.GetPath()).c_str(), sLayer.c_str());
    return false;
}

LayerType ReadType(const IniFile& ini, const CStdStr& sLayer, bool& bStretchOut)
{
    CStdStr sType;
    ini.GetValue(sLayer, "Type", sType);
    ini.GetValue(sLayer, "Stretch", bStretchOut);

    // The type may be a word or a number: 1 is a stretched sprite, 2 particles, 3 tiles, and
    // anything else a plain sprite. Type=1 stretches even when Stretch is 0.
    const int iNumber = StringToInt(sType);
    bStretchOut |= iNumber == 1;
    if (sType.EqualsNoCase("particles") || iNumber == 2)
        return TYPE_PARTICLES;
    return sType.EqualsNoCase("tiles") || iNumber == 3 ? TYPE_TILES : TYPE_SPRITE;
}
} // namespace

bool BGAnimationLayer::IsConditionMet(const IniFile& ini, const CStdStr& sSection,
                                      std::initializer_list<const char*> keys)
{
    for (const char* szKey : keys)
        if (CStdStr sCondition; ini.GetValue(sSection, szKey, sCondition))
            return LuaHelpers::RunExpression(sCondition);
    return true;
}

CStdStr BGAnimationLayer::ResolvePath(const CStdStr& sAniDir, const CStdStr& sRelativePath)
{
    // No slash is put between the two, so the folder must end in one. From Songs/A/ the path
    // ../B/x.png leads to Songs/B/x.png.
    CStdStr sPath = ConvertBackslashesCopy(sAniDir + sRelativePath);
    CollapsePathDots(sPath);
    return sPath;
}

void BGAnimationLayer::Init()
{
    DeleteAllChildren();
    // The velocities go with the children, since MoveParticles looks up a child for each of them
    // by index.
    m_vParticleVelocity.clear();
    m_Settings = {};
}

// Particles, tiles and named effects are laid out in screen coordinates, which don't fit a layer
// that lies around its own position.
void BGAnimationLayer::RequireFullScreen(const CStdStr& sPath) const
{
    if (m_bGeneric)
        CoreException::Throw("'%s' is used as a graphic, so it can't have particles, tiles or layers that are chosen "
                             "by file name.",
                             sPath.c_str());
}

Sprite& BGAnimationLayer::AddSprite(const CoreTextureID& id)
{
    auto pSprite = std::make_unique<Sprite>();
    pSprite->Load(id);
    return AddOwnedChild(std::move(pSprite));
}

// The spacing, start and velocity of the tiles must be set before this call, because PlaceTiles
// reads them. It is called here so that the tiles are in place before the first Update.
void BGAnimationLayer::AddTiles(const CoreTextureID& id, int iWide, int iHigh)
{
    m_Settings.m_Type = TYPE_TILES;
    m_Settings.m_iNumTilesWide = iWide;
    m_Settings.m_iNumTilesHigh = iHigh;
    for (int i = 0; i < iWide * iHigh; ++i)
        AddSprite(id).SetTextureWrapping(true);
    PlaceTiles();
}

void BGAnimationLayer::StartOnRandomFrames()
{
    for (Actor* pChild : m_SubActors)
        if (const int iNumStates = pChild->GetNumStates(); iNumStates > 0)
            pChild->SetState(RandomInt(0, iNumStates - 1));
}

Sprite& BGAnimationLayer::LoadStretched(const CStdStr& sPath)
{
    Init();
    Sprite& sprite = AddSprite(sPath);
    sprite.StretchTo(SCREEN);
    return sprite;
}

void BGAnimationLayer::LoadFromStaticGraphic(const CStdStr& sPath)
{
    LoadStretched(sPath);
}

void BGAnimationLayer::LoadFromMovie(const CStdStr& sPath)
{
    if (CoreTexture* pTexture = LoadStretched(sPath).GetTexture())
        pTexture->Pause();
}

void BGAnimationLayer::LoadFromVisualization(const CStdStr& sPath)
{
    // Adding the colours leaves the background unchanged where the movie is black.
    LoadStretched(sPath).SetBlendMode(BLEND_ADD);
}

void BGAnimationLayer::LoadFromIni(const IniFile& ini, const CStdStr& sLayer)
{
    Init();
    m_sIniPath = ini.GetPath();
    const CStdStr sAniDir = GetPathDirName(m_sIniPath);
    CHECKPOINT_M(FormatString("BGAnimationLayer::LoadFromIni \"%s\"::%s %s", sAniDir.c_str(), sLayer.c_str(),
                              m_bGeneric ? "(generic) " : ""));
    // This is decided once, at load time, while DrawCond is evaluated again for drawing.
    if (IsForAbsentPlayer(ini, sLayer) || !IsConditionMet(ini, sLayer, {"Cond", "Condition"}))
        return;

    bool bStretch = false;
    const LayerType type = ReadType(ini, sLayer, bStretch);
    ReadCommands(ini, sLayer);
    ReadSettings(ini, sLayer);

    if (type == TYPE_SPRITE)
    {
        Actor& actor = AddOwnedChild(ActorUtil::LoadFromActorFile(ini, sLayer));
        if (!m_bGeneric && bStretch)
            actor.StretchTo(SCREEN);
        else if (!m_bGeneric)
            actor.SetXY(SCREEN.GetCenterX(), SCREEN.GetCenterY());
    }
    else
    {
        RequireFullScreen(m_sIniPath);
        CStdStr sFile;
        if (!ini.GetValue(sLayer, "File", sFile) || sFile.empty())
            CoreException::Throw("The actor file '%s' layer %s is missing File", m_sIniPath.c_str(), sLayer.c_str());
        if (type == TYPE_PARTICLES)
            AddParticlesFromSettings(ResolvePath(sAniDir, sFile));
        else
            AddTilesFromSettings(ResolvePath(sAniDir, sFile));
    }

    if (bool bRandom; ini.GetValue(sLayer, "StartOnRandomFrame", bRandom) && bRandom)
        StartOnRandomFrames();
    // Last, so that it reaches children that are complete and on their starting frames. A generic
    // layer waits for its owner to play it.
    if (!m_bGeneric)
        PlayCommand("On");
}

void BGAnimationLayer::ReadCommands(const IniFile& ini, const CStdStr& sLayer)
{
    constexpr std::string_view SUFFIX = "command";
    const IniFile::KeyMap* pKeys = ini.GetSection(sLayer);
    if (!pKeys)
        return;

    for (const auto& [sKey, sCommands] : *pKeys)
    {
        // OnCommand is stored as "on" and GainFocusCommand as "gainfocus", the form in which
        // PlayCommand looks them up. A bare Command also counts as "on".
        CStdStr sName = ToLowerCopy(sKey);
        if (!sName.ends_with(SUFFIX))
            continue;
        sName.resize(sName.size() - SUFFIX.size());
        m_mapNameToCommand[sName.empty() ? "on" : sName] = sCommands;
    }
}

void BGAnimationLayer::ReadSettings(const IniFile& ini, const CStdStr& sLayer)
{
    Settings& s = m_Settings;
    // A missing key leaves the default from Settings. The two pairs of TexCoordVelocity names fill
    // the same fields, and the Stretch names win because they are read later.
    const std::pair<const char*, float*> floats[] = {
        {"CommandRepeatSeconds", &s.m_fRepeatCommandEverySeconds},
        {"FOV", &s.m_fFOV},
        {"TexCoordVelocityX", &s.m_fTexCoordVelocityX},
        {"TexCoordVelocityY", &s.m_fTexCoordVelocityY},
        {"StretchTexCoordVelocityX", &s.m_fTexCoordVelocityX},
        {"StretchTexCoordVelocityY", &s.m_fTexCoordVelocityY},
        {"ZoomMin", &s.m_fZoomMin},
        {"ZoomMax", &s.m_fZoomMax},
        {"VelocityXMin", &s.m_fVelocityXMin},
        {"VelocityXMax", &s.m_fVelocityXMax},
        {"VelocityYMin", &s.m_fVelocityYMin},
        {"VelocityYMax", &s.m_fVelocityYMax},
        {"VelocityZMin", &s.m_fVelocityZMin},
        {"VelocityZMax", &s.m_fVelocityZMax},
        {"OverrideSpeed", &s.m_fOverrideSpeed},
        {"TilesStartX", &s.m_fTilesStartX},
        {"TilesStartY", &s.m_fTilesStartY},
        {"TilesSpacingX", &s.m_fTilesSpacingX},
        {"TilesSpacingY", &s.m_fTilesSpacingY},
        {"TileVelocityX", &s.m_fTileVelocityX},
        {"TileVelocityY", &s.m_fTileVelocityY},
    };
    for (const auto& [szKey, pValue] : floats)
        ini.GetValue(sLayer, szKey, *pValue);
    s.m_fSecondsUntilNextCommand = s.m_fRepeatCommandEverySeconds;

    ini.GetValue(sLayer, "Lighting", s.m_bLighting);
    ini.GetValue(sLayer, "NumParticles", s.m_iNumParticles);
    ini.GetValue(sLayer, "ParticlesBounce", s.m_bParticlesBounce);
    if (ini.GetValue(sLayer, "DrawCond", m_sDrawCond))
        m_bDrawCondBroken = false;
}

void BGAnimationLayer::AddParticlesFromSettings(const CStdStr& sPath)
{
    const ActorUtil::NestedLoad nested(m_sIniPath);
    const Settings& s = m_Settings;
    if (s.m_iNumParticles > MAX_CHILDREN)
        CoreException::Throw("'%s' asks for too many particles.", m_sIniPath.c_str());

    m_Settings.m_Type = TYPE_PARTICLES;
    for (int i = 0; i < s.m_iNumParticles; ++i)
    {
        Actor& particle = AddOwnedChild(ActorUtil::MakeActor(sPath));
        particle.SetXY(RandomFloat(0, SCREEN.right), RandomFloat(0, SCREEN.bottom));
        particle.SetZoom(RandomFloat(s.m_fZoomMin, s.m_fZoomMax));

        const CoreVector3 vVelocity(RandomFloat(s.m_fVelocityXMin, s.m_fVelocityXMax),
                                    RandomFloat(s.m_fVelocityYMin, s.m_fVelocityYMax),
                                    RandomFloat(s.m_fVelocityZMin, s.m_fVelocityZMax));
        // MoveParticles relies on one velocity for each child, in the same order. With an
        // OverrideSpeed of 100, a random (30, 40, 0) becomes (60, 80, 0): the direction is kept
        // and the speed fixed.
        m_vParticleVelocity.push_back(s.m_fOverrideSpeed != 0 ? WithLength(vVelocity, s.m_fOverrideSpeed) : vVelocity);
    }
}

void BGAnimationLayer::AddTilesFromSettings(const CStdStr& sPath)
{
    const CoreTextureID id = StretchedID(sPath);
    const CoreVector2 vSize = MeasureImage(id);
    float& fSpacingX = m_Settings.m_fTilesSpacingX;
    float& fSpacingY = m_Settings.m_fTilesSpacingY;
    if (fSpacingX == NOT_SET)
        fSpacingX = vSize.x;
    if (fSpacingY == NOT_SET)
        fSpacingY = vSize.y;

    // Written as a negation so that NaN is refused too. CountTiles divides by the spacing, and
    // PlaceTiles wraps by it.
    if (!(fSpacingX > 0 && fSpacingY > 0))
        CoreException::Throw("The tile spacing in '%s' must be above 0.", m_sIniPath.c_str());
    const int iWide = CountTiles(SCREEN.right, fSpacingX, MAX_CHILDREN);
    const int iHigh = CountTiles(SCREEN.bottom, fSpacingY, MAX_CHILDREN);
    // Each count is at most 20000, so the product is at most 400 million and fits an int.
    if (iWide * iHigh > MAX_CHILDREN)
        CoreException::Throw("'%s' asks for too many tiles.", m_sIniPath.c_str());

    AddTiles(id, iWide, iHigh);
    for (Actor* pTile : m_SubActors)
        pTile->SetZoom(RandomFloat(m_Settings.m_fZoomMin, m_Settings.m_fZoomMax));
}

void BGAnimationLayer::LoadFromAniLayerFile(const CStdStr& sPath)
{
    RequireFullScreen(GetPathDirName(sPath));
    Init();
    const CStdStr sLowerPath = ToLowerCopy(sPath);
    // Such a file only stands for the song's background, so its own picture and the other keywords
    // in its path are ignored.
    if (sLowerPath.Find("usesongbg") != -1)
        return LoadFromStaticGraphic(ActorUtil::GetSongBackgroundPath());

    const auto& [szKeyword, motion, vVelocity] = FindNamedEffect(sLowerPath);
    switch (motion)
    {
    case Motion::CENTER: AddSprite(sPath).SetXY(SCREEN.GetCenterX(), SCREEN.GetCenterY()); break;
    case Motion::STRETCH:
    {
        Sprite& sprite = AddSprite(StretchedID(sPath));
        sprite.StretchTo(SCREEN);
        sprite.SetCustomTextureRect({0, 0, 1, 1});
        // The texture window moves the opposite way to the picture, hence the positive x for
        // stretchscrollleft. At 0.5 the picture goes round in 2 seconds.
        m_Settings.m_fTexCoordVelocityX = vVelocity.x;
        m_Settings.m_fTexCoordVelocityY = vVelocity.y;
        break;
    }
    case Motion::STRETCH_SPIN:
    {
        Sprite& sprite = AddSprite(sPath);
        sprite.ScaleTo(SCREEN_WHILE_SPINNING, COVER);
        sprite.SetEffectSpin(vVelocity);
        break;
    }
    case Motion::PARTICLES:
    case Motion::PARTICLES_BOUNCE:
        m_Settings.m_bParticlesBounce = motion == Motion::PARTICLES_BOUNCE;
        AddNamedParticles(sPath, vVelocity);
        break;
    case Motion::TILES:
        // Set before the tiles are made, since AddTiles places them at once by the clock and this
        // velocity.
        m_Settings.m_fTileVelocityX = vVelocity.x;
        m_Settings.m_fTileVelocityY = vVelocity.y;
        AddNamedTiles(sPath);
        break;
    case Motion::TILES_SPIN:
        AddNamedTiles(sPath);
        for (Actor* pTile : m_SubActors)
            pTile->SetEffectSpin(vVelocity);
        break;
    case Motion::TILES_PULSE:
        AddNamedTiles(sPath);
        for (Actor* pTile : m_SubActors)
            pTile->SetEffectPulse(1, 0.3f, 1);
        break;
    }
    ApplyNamedModifiers(sLowerPath);
}

// As many as would cover the screen. The larger ones move faster, as if they were nearer.
void BGAnimationLayer::AddNamedParticles(const CStdStr& sPath, const CoreVector3& vVelocity)
{
    const CoreVector2 vSize = MeasureImage(sPath);
    // On a 640 x 480 screen, a 64 x 64 picture gives 307200 / 4096 = 75. A picture with a larger
    // area than the screen gives 0, and then the loop doesn't run.
    const int iCount = std::min(SCREEN.right * SCREEN.bottom / TruncateToInt(vSize.x * vSize.y), MAX_NAMED_PARTICLES);

    m_Settings.m_Type = TYPE_PARTICLES;
    for (int i = 0; i < iCount; ++i)
    {
        Sprite& particle = AddSprite(sPath);
        const float fZoom = 0.7f + 0.6f * i / iCount;
        const CoreVector2 vRadius = vSize * (fZoom / 2);
        particle.SetXY(RandomFloat(vRadius.x, SCREEN.right - vRadius.x),
                       RandomFloat(vRadius.y, SCREEN.bottom - vRadius.y));

        const bool bBounce = m_Settings.m_bParticlesBounce;
        particle.SetZoom(bBounce ? 1 : fZoom);
        // A velocity of 300 becomes 210 at a zoom of 0.7. Bouncing ones share one size, and get a
        // random direction with a speed of 1.
        m_vParticleVelocity.push_back(bBounce ? WithLength({RandomFloat(-1, 1), RandomFloat(-1, 1), 0}, 1)
                                              : vVelocity * fZoom);
    }
}

void BGAnimationLayer::AddNamedTiles(const CStdStr& sPath)
{
    const CoreTextureID id = StretchedID(sPath);
    const CoreVector2 vSize = MeasureImage(id);
    // Half a picture as the start puts the edge of an unscrolled tile 0 at the edge of the screen:
    // for a width of 64, GetTilePosition gives 32 + 32 - 32 = 32 as its centre.
    m_Settings.m_fTilesStartX = vSize.x / 2;
    m_Settings.m_fTilesStartY = vSize.y / 2;
    m_Settings.m_fTilesSpacingX = vSize.x;
    m_Settings.m_fTilesSpacingY = vSize.y;
    AddTiles(id, CountTiles(SCREEN.right, vSize.x, MAX_NAMED_TILES_WIDE),
             CountTiles(SCREEN.bottom, vSize.y, MAX_NAMED_TILES_HIGH));
}

void BGAnimationLayer::ApplyNamedModifiers(const CStdStr& sLowerPath)
{
    // Looks through the whole lower-case path, folder names included, so a short word such as
    // "add" also matches inside a longer one.
    const auto Has = [&](const char* szKeyword) { return sLowerPath.Find(szKeyword) != -1; };
    if (Has("startonrandomframe"))
        StartOnRandomFrames();

    for (Actor* pChild : m_SubActors)
    {
        if (Has("cyclecolor"))
            pChild->SetEffectRainbow(5);
        if (Has("cyclealpha"))
            pChild->SetEffectDiffuseShift(2, {1, 1, 1, 1}, {1, 1, 1, 0});
        if (Has("dontanimate"))
            pChild->EnableAnimation(false);
        if (Has("add"))
            pChild->SetBlendMode(BLEND_ADD);
    }
}
