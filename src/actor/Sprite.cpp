/*
 * Loads a picture, or a sprite file that names one, and draws it as quads that can be cropped,
 * faded, shadowed and glowing. Both kinds of load go through LoadFromTexture, which swaps the
 * texture, makes one state for each frame and applies a remembered clip size; a sprite file may
 * then put its own states in their place. Update moves time through the states, and the current
 * one picks the texture coordinates unless custom ones are on. DrawPrimitives splits a faded
 * sprite into up to five DrawQuad calls, each on a changed copy of the draw state.
 */
#include "actor/Sprite.h"

#include "actor/BaseTransform.h"
#include "actor/Shading.h"
#include "arch/Dialog/Dialog.h"
#include "core/Assert.h"
#include "core/CoreException.h"
#include "core/CoreLog.h"
#include "core/PathUtil.h"
#include "core/StringUtil.h"
#include "display/CoreDisplay.h"
#include "display/CoreTexture.h"
#include "display/SharedTexture.h"
#include "file/CoreFileManager.h"
#include "file/IniFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace
{
constexpr const char* SPRITE_SECTION = "Sprite";
constexpr float DEFAULT_FRAME_SECONDS = 0.1f;

// The corners of a band that climbs from lower left to upper right. Its long side spans 0.76 both
// ways and its short side 0.2, so it is 3.8 times as long as wide, close to the 4 to 1 of the size
// below.
constexpr TexCoords DIAGONAL_BANNER_COORDS = {0.02f, 0.78f, 0.22f, 0.98f, 0.98f, 0.22f, 0.78f, 0.02f};
constexpr CoreVector2 DIAGONAL_BANNER_SIZE(256, 64);

// One edge's strip of a faded sprite.
struct FadeEdge
{
    // Pointers to members let one loop serve all four edges: the same pointer picks an edge out of
    // the crop, the fade and the fitted sizes.
    float RectF::*pEdge;
    float RectF::*pOpposite;
    std::array<float RectF::*, 2> apSides;
    // These lie on the sprite's rim and get the full fade colour; the strip's other two corners
    // get the inner one.
    std::array<Corner, 2> outerCorners;
};

constexpr FadeEdge FADE_EDGES[] = {
    {&RectF::left, &RectF::right, {&RectF::top, &RectF::bottom}, {CORNER_TOP_LEFT, CORNER_BOTTOM_LEFT}},
    {&RectF::right, &RectF::left, {&RectF::top, &RectF::bottom}, {CORNER_TOP_RIGHT, CORNER_BOTTOM_RIGHT}},
    {&RectF::top, &RectF::bottom, {&RectF::left, &RectF::right}, {CORNER_TOP_LEFT, CORNER_TOP_RIGHT}},
    {&RectF::bottom, &RectF::top, {&RectF::left, &RectF::right}, {CORNER_BOTTOM_LEFT, CORNER_BOTTOM_RIGHT}},
};

TexCoords ToCorners(const RectF& r)
{
    return {r.left, r.top, r.left, r.bottom, r.right, r.bottom, r.right, r.top};
}

// The point that lies the fractions x and y across and down between four corners.
CoreVector2 PointBetween(const TexCoords& corners, float x, float y)
{
    // The top and bottom edges are walked separately, so tilted corners, such as the diagonal
    // banner's, are cropped along their own axes.
    const auto corner = [&](int i) { return CoreVector2(corners[2 * i], corners[2 * i + 1]); };
    const CoreVector2 top = corner(0) + (corner(3) - corner(0)) * x;
    const CoreVector2 bottom = corner(1) + (corner(2) - corner(1)) * x;
    return top + (bottom - top) * y;
}

// Empty when it is missing and the user chose to go on without it.
CStdStr ReadSpriteFile(const CStdStr& sSpritePath, IniFile& ini)
{
    // A retry flushes the directory caches first, so that a file added in the meantime can be
    // found, and reads the sprite file afresh.
    for (;; FlushAllDirCaches())
    {
        ini.Reset();
        if (!ini.ReadFile(sSpritePath))
            CoreException::Throw("Error opening Sprite file '%s'.", sSpritePath.c_str());
        CStdStr sTexture;
        if (!ini.GetValue(SPRITE_SECTION, "Texture", sTexture) || sTexture.empty())
            break;

        CStdStr sDir, sName, sExtension;
        SplitPathParts(sSpritePath, sDir, sName, sExtension);
        const CStdStr sTexturePath = sDir + sTexture;
        std::vector<CStdStr> asMatches;
        // The entry may leave off the extension, as whatever begins with the name matches. So
        // "arrow" is ambiguous when both arrow.png and arrow2.png are there.
        ListDirectory(sTexturePath + "*", asMatches, false, true);
        if (asMatches.size() == 1)
            return asMatches.front();
        if (asMatches.size() > 1)
            CoreException::Throw("There is more than one file that matches '%s'.  Please remove all but one of these "
                                 "matches.",
                                 sTexturePath.c_str());

        const Dialog::Result answer = Dialog::AbortRetryIgnore(
            "The sprite file '" + sSpritePath + "' points to a texture '" + sTexturePath + "' which doesn't exist.");
        if (answer == Dialog::ignore)
            return "";
        // Abort ends in the same exception as a missing or empty entry.
        if (answer != Dialog::retry)
            break;
    }
    CoreException::Throw("Error reading value 'Texture' from %s.", sSpritePath.c_str());
}

// Reads the pairs Frame0000 and Delay0000, Frame0001 and Delay0001 and so on, up to the first gap.
// A frame without its delay is dropped, and whatever follows a gap is not read. When the result is
// empty, the caller keeps the states made from the texture's frames.
std::vector<SpriteState> ReadStates(const IniFile& ini, const CoreTexture& texture)
{
    std::vector<SpriteState> states;
    for (int i = 0;; ++i)
    {
        const CStdStr sFrameKey = FormatString("Frame%04d", i);
        CStdStr sFrame;
        SpriteState state{};
        if (!ini.GetValue(SPRITE_SECTION, sFrameKey, sFrame) ||
            std::sscanf(sFrame.c_str(), "%d", &state.iFrameIndex) != 1)
            return states;
        if (state.iFrameIndex < 0 || state.iFrameIndex >= texture.GetNumFrames())
            CoreException::Throw("In '%s', %s is %d, but the texture %s only has %d frames.", ini.GetPath().c_str(),
                                 sFrameKey.c_str(), state.iFrameIndex, texture.GetID().filename.c_str(),
                                 texture.GetNumFrames());
        if (!ini.GetValue(SPRITE_SECTION, FormatString("Delay%04d", i), state.fDelay))
            return states;
        // AdvanceState takes delays off the elapsed time, so a negative one would add to it.
        state.fDelay = std::max(0.f, state.fDelay);
        states.push_back(state);
    }
}

template <void (CoreTexture::*SET)(float)>
void TellTextureFloat(Sprite& sprite, CommandArgs& args)
{
    // Read before the test, so the argument is fetched even when no texture is loaded.
    const float f = args.GetArgFloat(1);
    if (CoreTexture* pTexture = sprite.GetTexture())
        (pTexture->*SET)(f);
}

template <void (CoreTexture::*ACT)()>
void TellTexture(Sprite& sprite, CommandArgs&)
{
    if (CoreTexture* pTexture = sprite.GetTexture())
        (pTexture->*ACT)();
}

template <void (Sprite::*SET)(float, float)>
void WithTwoFloats(Sprite& sprite, CommandArgs& args)
{
    (sprite.*SET)(args.GetArgFloat(1), args.GetArgFloat(2));
}
} // namespace

bool IsDiagonalBanner(int iWidth, int iHeight)
{
    // One pixel of difference is allowed: 256 x 255 counts, while 99 x 99 is too small.
    return iWidth >= 100 && std::abs(iWidth - iHeight) <= 1;
}

CoreTextureID Sprite::MakeBannerTextureID(CoreTextureID id)
{
    id.bHotPinkColorKey = true;
    id.iColorDepth = 32;
    id.Policy = TEXPOL_VOLATILE;
    return id;
}

bool Sprite::LoadAsBackground(const CoreTextureID& id)
{
    CoreTextureID background = id;
    background.bMipMaps = true;
    background.iAlphaBits = 0;
    background.bDither = true;
    background.Policy = TEXPOL_VOLATILE;
    // Goes through the virtual Load, so a sprite file works here too and hands these settings on
    // to its texture.
    return Load(background);
}

bool Sprite::Load(const CoreTextureID& id)
{
    return id.filename.ends_with(".sprite") ? LoadFromSpriteFile(id) : LoadFromTexture(id);
}

bool Sprite::LoadFromTexture(const CoreTextureID& id)
{
    LOG->Trace("Sprite::LoadFromTexture( %s )", id.filename.c_str());

    // The old texture goes last: the new one may be the same, and the ID may be its own.
    std::shared_ptr<CoreTexture> pTexture = LoadSharedTexture(id);
    if (ReplaceExtension(GetPathBaseName(id.filename), "").EqualsNoCase("_blank"))
        m_bHidden = true;
    if (pTexture != m_pTexture)
    {
        UnloadTexture();
        m_pTexture = std::move(pTexture);
    }

    m_fUnzoomedWidth = m_pTexture->GetSourceFrameWidth();
    m_fUnzoomedHeight = m_pTexture->GetSourceFrameHeight();

    std::vector<SpriteState> states;
    for (int i = 0; i < m_pTexture->GetNumFrames(); ++i)
        states.push_back({i, DEFAULT_FRAME_SECONDS});
    ReplaceStates(std::move(states));

    // Must follow the plain size set above, which it overwrites with the clipped one.
    if (m_fRememberedClipWidth != NO_CLIP_SIZE && m_fRememberedClipHeight != NO_CLIP_SIZE)
        ScaleToClipped(m_fRememberedClipWidth, m_fRememberedClipHeight);
    return true;
}

bool Sprite::LoadFromSpriteFile(const CoreTextureID& id)
{
    LOG->Trace("Sprite::LoadFromSpriteFile(%s)", id.filename.c_str());
    m_sSpritePath = id.filename;

    IniFile ini;
    const CStdStr sTexturePath = ReadSpriteFile(m_sSpritePath, ini);
    // The previous texture and states stay in use, though m_sSpritePath already names the new
    // file.
    if (sTexturePath.empty())
        return false;

    // A copy of the whole ID, so that the caller's colour key, depth and other settings apply to
    // the texture that the sprite file names.
    CoreTextureID textureID = id;
    textureID.SetFilename(sTexturePath);
    LoadFromTexture(textureID);
    if (std::vector<SpriteState> states = ReadStates(ini, *m_pTexture); !states.empty())
        ReplaceStates(std::move(states));
    ReadBaseTransform(*this, ini, SPRITE_SECTION);
    return true;
}

// Keeps the current state if the new list still has it, so loading the same picture again need not
// restart its animation. From state 5, a list of 8 carries on at 5, and a list of 4 goes back to
// 0. The list should not be empty, or SetState reports an error.
void Sprite::ReplaceStates(std::vector<SpriteState> states)
{
    m_States = std::move(states);
    if (m_iCurState >= GetNumStates())
        SetState(0);
}

void Sprite::UnloadTexture()
{
    if (!m_pTexture)
        return;
    m_pTexture.reset();
    // m_States is left as it was, so index 0 is still in range and raises no dialog.
    SetState(0);
}

CStdStr Sprite::GetTexturePath() const
{
    return m_pTexture ? m_pTexture->GetID().filename : "";
}

void Sprite::SetState(int iState)
{
    if (iState < 0 || iState >= GetNumStates())
    {
        const CStdStr sMessage =
            m_pTexture ? FormatString("The Sprite '%s' (\"%s\") tried to set state index %d, but it has only %d states",
                                      GetTexturePath().c_str(), m_sName.c_str(), iState, GetNumStates())
                       : FormatString("A Sprite (\"%s\") tried to set state index %d but no texture is loaded.",
                                      m_sName.c_str(), iState);
        Dialog::OK(sMessage);
    }
    // Without any states the upper limit is -1, which the outer max turns into 0.
    m_iCurState = std::max(0, std::min(iState, GetNumStates() - 1));
    m_fSecsIntoState = 0;
}

float Sprite::GetAnimationLengthSeconds() const
{
    float fSeconds = 0;
    for (const SpriteState& state : m_States)
        fSeconds += state.fDelay;
    return fSeconds;
}

void Sprite::SetSecondsIntoAnimation(float fSeconds)
{
    // SetState clears the time, so it has to come first. With four states of 0.1 seconds, a time
    // of 0.25 ends in state 2, 0.05 seconds into it.
    SetState(0);
    m_fSecsIntoState = fSeconds;
    AdvanceState();
}

void Sprite::AdvanceState()
{
    if (m_States.size() < 2 || m_fSecsIntoState <= m_States[m_iCurState].fDelay)
        return;

    // Whole rounds change nothing, and would take without end if they took no time.
    const float fRound = Sprite::GetAnimationLengthSeconds();
    // With four states of 0.1 seconds a round takes 0.4. A time of 1.45 is cut to 0.25 + 0.4 =
    // 0.65, which is six steps instead of fourteen, and both end two states further on. When the
    // round takes no time, the zero set here also stops the loop below at once.
    if (fRound == 0)
        m_fSecsIntoState = 0;
    else if (m_fSecsIntoState > 2 * fRound)
        m_fSecsIntoState = std::fmod(m_fSecsIntoState, fRound) + fRound;

    // The time has to pass the delay, not just reach it. States with no delay are stepped over
    // while any time is left.
    while (m_fSecsIntoState > m_States[m_iCurState].fDelay)
    {
        m_fSecsIntoState -= m_States[m_iCurState].fDelay;
        m_iCurState = (m_iCurState + 1) % static_cast<int>(m_States.size());
    }
}

void Sprite::EnableAnimation(bool b)
{
    Actor::EnableAnimation(b);
    // This reaches the shared texture itself, so copies of this sprite are affected as well.
    if (m_pTexture && b)
        m_pTexture->Play();
    else if (m_pTexture)
        m_pTexture->Pause();
}

void Sprite::Update(float fDeltaTime)
{
    Actor::Update(fDeltaTime);
    if (!m_bAnimate || !m_pTexture)
        return;

    m_fSecsIntoState += fDeltaTime;
    AdvanceState();
    // The first scroll turns the coordinates of the frame then showing into custom ones, so later
    // changes of state are not seen until the custom ones are switched off.
    if (m_fTexCoordVelocityX != 0 || m_fTexCoordVelocityY != 0)
        StretchTexCoords(fDeltaTime * m_fTexCoordVelocityX, fDeltaTime * m_fTexCoordVelocityY);
}

RectF Sprite::GetCurrentTextureCoordRect() const
{
    if (!m_pTexture)
        return {};
    ASSERT_M(m_iCurState < std::ssize(m_States), FormatString("%d, %zu", m_iCurState, m_States.size()));
    return *m_pTexture->GetTextureCoordRect(m_States[m_iCurState].iFrameIndex);
}

TexCoords Sprite::GetActiveTextureCoords() const
{
    return m_bUsingCustomTexCoords ? m_CustomTexCoords : ToCorners(GetCurrentTextureCoordRect());
}

void Sprite::SetCustomTextureRect(const RectF& rect)
{
    SetCustomTextureCoords(ToCorners(rect));
}

void Sprite::SetCustomTextureCoords(const TexCoords& coords)
{
    m_CustomTexCoords = coords;
    m_bUsingCustomTexCoords = true;
    // Custom coordinates may leave the range 0 to 1, as scrolling ones do in time.
    m_bTextureWrap = true;
}

void Sprite::SetCustomImageRect(const RectF& rect)
{
    SetCustomImageCoords(ToCorners(rect));
}

void Sprite::SetCustomImageCoords(TexCoords coords)
{
    // A picture 640 wide in a texture 1024 wide turns a u of 1 into 0.625. Without a texture the
    // numbers are kept as they are.
    for (size_t i = 0; m_pTexture && i < coords.size(); i += 2)
    {
        coords[i] *= float(m_pTexture->GetImageWidth()) / m_pTexture->GetTextureWidth();
        coords[i + 1] *= float(m_pTexture->GetImageHeight()) / m_pTexture->GetTextureHeight();
    }
    SetCustomTextureCoords(coords);
}

void Sprite::StretchTexCoords(float fDeltaU, float fDeltaV)
{
    TexCoords coords = GetActiveTextureCoords();
    for (size_t i = 0; i < coords.size(); i += 2)
    {
        coords[i] += fDeltaU;
        coords[i + 1] += fDeltaV;
    }
    SetCustomTextureCoords(coords);
}

void Sprite::SetTexCoordVelocity(float fX, float fY)
{
    m_fTexCoordVelocityX = fX;
    m_fTexCoordVelocityY = fY;
}

void Sprite::ScaleToClipped(float fWidth, float fHeight)
{
    // Stored before the test for a texture, so that a size given early is applied by the load.
    m_fRememberedClipWidth = fWidth;
    m_fRememberedClipHeight = fHeight;
    if (!m_pTexture)
        return;

    const bool bHasSize = fWidth != NO_CLIP_SIZE && fHeight != NO_CLIP_SIZE;
    // A diagonal banner has its art cut out even without a size, and then becomes 256 x 64. Other
    // pictures without a size keep the size and coordinates they have.
    if (IsDiagonalBanner(m_pTexture->GetSourceWidth(), m_pTexture->GetSourceHeight()))
        SetCustomImageCoords(DIAGONAL_BANNER_COORDS);
    else if (!bHasSize)
        return;
    else if (GetTexturePath().Find("(was rotated)") != -1) // the banner cache has cut it out already
        StopUsingCustomCoords();
    else
        CropImageToCover(fWidth, fHeight);

    m_fUnzoomedWidth = bHasSize ? fWidth : DIAGONAL_BANNER_SIZE.x;
    m_fUnzoomedHeight = bHasSize ? fHeight : DIAGONAL_BANNER_SIZE.y;
    // An earlier zoom would otherwise multiply the size just set.
    SetZoom(1);
}

void Sprite::CropImageToCover(float fWidth, float fHeight)
{
    // The two aspect ratios, brought to one denominator.
    const float fImage = m_pTexture->GetSourceFrameWidth() * fHeight;
    const float fBox = m_pTexture->GetSourceFrameHeight() * fWidth;
    // A 400 x 300 picture for a 200 x 200 box gives 80000 against 60000, so an eighth is cut off
    // at the left and at the right, leaving 300 x 300. The larger product is the divisor, and
    // equal ones cut nothing.
    const float fCutX = fImage > fBox ? (1 - fBox / fImage) / 2 : 0;
    const float fCutY = fBox > fImage ? (1 - fImage / fBox) / 2 : 0;
    SetCustomImageRect({fCutX, fCutY, 1 - fCutX, 1 - fCutY});
}

void Sprite::DrawPrimitives()
{
    if (HasFade(*m_pDrawState))
        DrawFaded(*m_pDrawState);
    else
        DrawQuad(*m_pDrawState);
}

// The centre and one strip for each edge. The squares where two strips would meet stay empty.
void Sprite::DrawFaded(const TweenState& state)
{
    TweenState centre = state;
    // Takes the fades as given, not as shrunk: where opposite ones fill the whole width or height,
    // the centre is cropped away.
    for (const FadeEdge& edge : FADE_EDGES)
        centre.crop.*edge.pEdge += state.fade.*edge.pEdge;
    DrawQuad(centre);

    const RectF sizes = GetFadeSizes(state);
    for (const FadeEdge& edge : FADE_EDGES)
    {
        const float fSize = sizes.*edge.pEdge;
        if (fSize <= MIN_FADE_SIZE)
            continue;

        TweenState strip = state;
        // With a left crop of 0.1 and a left fade of 0.2, the right crop becomes 0.7 and the strip
        // runs from 0.1 to 0.3.
        strip.crop.*edge.pOpposite = 1 - (state.crop.*edge.pEdge + fSize);
        for (float RectF::*pSide : edge.apSides)
            strip.crop.*pSide += state.fade.*pSide;
        // Without any crop, left and right fades of 0.8 are each shrunk to 0.5. The inner tint
        // then lies 1 - 0.5 / 0.8 = 0.375 of the way from white to the fade colour.
        const CoreColor inner = GetInnerFadeColor(state, fSize, state.fade.*edge.pEdge);
        for (Corner corner : QUAD_CORNERS)
            strip.diffuse[corner] *= std::ranges::count(edge.outerCorners, corner) ? state.fadecolor : inner;
        DrawQuad(strip);
    }
}

void Sprite::DrawQuad(const TweenState& state)
{
    if (IsCroppedAway(state))
        return;

    // A negative crop counts as none.
    const auto unit = [](float f) { return std::clamp(f, 0.f, 1.f); };
    const TexCoords visible = ToCorners(
        {unit(state.crop.left), unit(state.crop.top), 1 - unit(state.crop.right), 1 - unit(state.crop.bottom)});
    const TexCoords texCoords = m_pTexture ? GetActiveTextureCoords() : TexCoords{};
    const CoreVector2 anchor = GetAnchor(m_HorizAlign, m_VertAlign);

    CoreSpriteVertex vertices[NUM_CORNERS];
    for (int i = 0; i < NUM_CORNERS; ++i)
    {
        const float x = visible[2 * i];
        const float y = visible[2 * i + 1];
        // The same fractions place the vertex and pick its texture point, so a crop cuts the
        // picture instead of squeezing it. With a left crop of 0.25, a centred sprite 100 wide
        // starts at -25, a quarter of the way into its coordinates.
        vertices[i].p = {(x - anchor.x) * m_fUnzoomedWidth, (y - anchor.y) * m_fUnzoomedHeight, 0};
        vertices[i].t = PointBetween(texCoords, x, y);
    }
    // Overwrites the colour of all the vertices, so the corner colours are filled in after the
    // shadow has been drawn.
    const auto drawIn = [&](const CoreColor& color)
    {
        for (CoreSpriteVertex& vertex : vertices)
            vertex.c = color;
        DISPLAY->DrawQuads(vertices, NUM_CORNERS);
    };

    DISPLAY->ClearAllTextures();
    DISPLAY->SetTexture(0, m_pTexture.get());
    SetGlobalRenderStates();

    // One visible corner is enough. When there is none, the shadow is skipped too, but the glow
    // below may still be drawn.
    if (std::ranges::any_of(state.diffuse, [](const CoreColor& c) { return c.a > 0; }))
    {
        DISPLAY->SetTextureModeModulate();
        if (m_fShadowLength != 0)
        {
            DISPLAY->PushMatrix();
            DISPLAY->TranslateWorld(m_fShadowLength, m_fShadowLength, 0);
            drawIn(GetShadowColor(state));
            DISPLAY->PopMatrix();
        }
        for (int i = 0; i < NUM_CORNERS; ++i)
            vertices[i].c = state.diffuse[QUAD_CORNERS[i]];
        DISPLAY->DrawQuads(vertices, NUM_CORNERS);
    }

    if (state.glow.a > MIN_GLOW_ALPHA)
    {
        DISPLAY->SetTextureModeGlow(state.glowmode);
        drawIn(state.glow);
    }
}

void Sprite::HandleCommand(const ParsedCommand& command)
{
    static const CommandTable<Sprite> COMMANDS = {
        {"customtexturerect",
         [](Sprite& sprite, CommandArgs& args) { sprite.SetCustomTextureRect(args.GetArgRect(1)); }},
        {"texcoordvelocity", WithTwoFloats<&Sprite::SetTexCoordVelocity>},
        {"scaletoclipped", WithTwoFloats<&Sprite::ScaleToClipped>},
        {"stretchtexcoords", WithTwoFloats<&Sprite::StretchTexCoords>},
        {"position", TellTextureFloat<&CoreTexture::SetPosition>},
        {"rate", TellTextureFloat<&CoreTexture::SetPlaybackRate>},
        {"play", TellTexture<&CoreTexture::Play>},
        {"pause", TellTexture<&CoreTexture::Pause>},
        {"loop", [](Sprite&, CommandArgs& args) { args.GetArgBool(1); }}, // movies always loop
    };
    // Names that are not in the table are left to the base class.
    if (!RunCommandFromTable(COMMANDS, *this, command))
        Actor::HandleCommand(command);
}
