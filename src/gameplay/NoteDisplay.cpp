/*
 * Draws the notes of one column: taps, mines and additions as single actors, and holds as a head,
 * a tail and strips of vertices that bend with the arrow effects. The graphics are shared between
 * columns through a map of weak pointers, so UpdateAll advances them centrally, and each draw sets
 * the frame, place and colour it needs anew. DrawHold works out the hold's ends and runs
 * DrawHoldPass twice, for colour and for glow. Most positions start from a beat, turned into an
 * offset and then a y; the parts of a hold go back from y to offset.
 */
#include "gameplay/NoteDisplay.h"

#include "actor/ActorFactory.h"
#include "actor/Sprite.h"
#include "core/MathUtil.h"
#include "display/CoreDisplay.h"
#include "gameplay/ArrowEffects.h"
#include "gameplay/Columns.h"
#include "notes/NoteDataWithScoring.h"
#include "rules/GameState.h"
#include "theme/NoteSkinManager.h"

#include <cmath>
#include <map>

using namespace ArrowEffects;

// A hold is drawn twice: in its colours, then as a glow.
struct NoteDisplay::HoldPass
{
    float fBeat;
    bool bHeld;
    // In screen order, whichever end the head is at.
    float fTopY, fBottomY;
    bool bFlipped; // the head is at the bottom
    float fBrightness;
    float fFade;
    bool bGlowOnly;
};

namespace
{
// Pixels between two rows of vertices. A bending hold needs them closer to look smooth.
constexpr int STRIP_STEP = 16;
constexpr int WAVY_STRIP_STEP = 4;
// Far off the screen. Strips are cut here, so that a hold of any length is drawn, and at a bounded cost.
constexpr float MAX_STRIP_Y = 2048;
constexpr int MAX_STRIP_VERTICES = 4096;

// By path, and by whether the file was loaded as a strip.
std::map<std::pair<CStdStr, bool>, std::weak_ptr<Actor>> g_SharedParts;

// Returns the one actor for a file for as long as someone holds it. The map itself keeps none
// alive, so a graphic is freed along with the last column that uses it and loaded again when next
// asked for.
std::shared_ptr<Actor> LoadSharedPart(const CStdStr& sPath, bool bIsStrip)
{
    std::weak_ptr<Actor>& entry = g_SharedParts[{sPath, bIsStrip}];
    std::shared_ptr<Actor> pPart = entry.lock();
    if (pPart)
        return pPart;

    if (bIsStrip)
    {
        // DrawHoldStrip casts its part to Sprite, so a strip must be made as one here and not by
        // the factory, which picks the type itself.
        auto pSprite = std::make_unique<Sprite>();
        pSprite->Load(sPath);
        pPart = std::move(pSprite);
    }
    else
        pPart = ActorUtil::MakeActor(sPath);
    entry = pPart;
    return pPart;
}

void SetActiveFrame(float fNoteBeat, Actor& actor, const NoteMetricCache::Part& metrics)
{
    const float fLength = metrics.fAnimationLengthInBeats;
    float fPhase = 0;
    // A length of 0 would divide by zero; such a part stays at the start of its animation.
    if (fLength != 0)
    {
        // At beat 6 a length of 4 gives 2 / 4 = 0.5.
        fPhase = std::fmod(GAMESTATE->m_fSongBeat, fLength) / fLength;
        // Vivid notes are also shifted by where they lie within their beat, in steps of one beat
        // of the animation, so notes of different fractions can show different frames at once.
        if (metrics.bVivid)
            fPhase += Quantize(fNoteBeat - std::trunc(fNoteBeat) - 0.25f / fLength, 1 / fLength);
    }
    // Before the song the beat is negative: beat -1 of 4 gives -0.25, which wraps to 0.75.
    actor.SetSecondsIntoAnimation(actor.GetAnimationLengthSeconds() * PositiveFmod(fPhase, 1));
}

void DrawPart(Actor& actor, bool bUseLighting)
{
    if (!bUseLighting)
        return actor.Draw();

    constexpr CoreColor WHITE(1, 1, 1, 1);
    DISPLAY->SetLighting(true);
    DISPLAY->SetLightDirectional(0, WHITE, WHITE, WHITE, {1, 0, 1});
    actor.Draw();
    DISPLAY->SetLightOff(0);
    DISPLAY->SetLighting(false);
}

// Where a strip runs, and the y at which the top of its picture lies.
struct StripSpan
{
    float fFirstY, fLastY, fPictureY;
    // At -1 the picture runs upwards from fPictureY, which turns it upside down.
    float fPictureDirection = 1;
};

void SetStripRenderStates(const Sprite& sprite, bool bRepeat, bool bGlowOnly, bool bWavy)
{
    DISPLAY->ClearAllTextures();
    DISPLAY->SetTexture(0, sprite.GetTexture());
    if (bGlowOnly)
        DISPLAY->SetTextureModeGlow();
    else
        DISPLAY->SetTextureModeModulate();
    // A body longer than its picture repeats it; a cap is shown once and must not wrap at its
    // edges.
    DISPLAY->SetTextureWrapping(bRepeat);
    DISPLAY->SetBlendMode(BLEND_NORMAL);
    DISPLAY->SetCullMode(CULL_NONE);
    // A strip that bends in depth can pass in front of others, so it tests and writes depth. A
    // flat one needs just the drawing order.
    DISPLAY->SetZTestMode(bWavy ? ZTEST_WRITE_ON_PASS : ZTEST_OFF);
    DISPLAY->SetZWrite(bWavy);
}
} // namespace

NoteDisplay::NoteDisplay(int iCol, PlayerNumber pn, const CStdStr& sNoteSkin, float fYReverseOffsetPixels)
    : m_iCol(iCol), m_PlayerNumber(pn), m_fYReverseOffsetPixels(fYReverseOffsetPixels)
{
    // Entries whose actors are gone would otherwise pile up with each new note skin.
    std::erase_if(g_SharedParts, [](const auto& entry) { return entry.second.expired(); });

    const CStdStr sButton = GetSkinButtonName(g_NoteFieldMode[pn].m_NoteButtonCommand, iCol);
    m_Metrics.Load(sNoteSkin, sButton);
    for (NotePart part : EnumRange(NUM_NOTE_PARTS))
    {
        m_Parts[part] = LoadPart(part, sNoteSkin, sButton, NOTE_PARTS[part].bOfHold ? " inactive" : "");
        // Only parts of a hold get a held version, so GetPart may be asked for bHeld with those
        // parts alone; for others the pointer is null.
        if (NOTE_PARTS[part].bOfHold)
            m_HeldParts[part] = LoadPart(part, sNoteSkin, sButton, " active");
    }
}

NoteDisplay::ByColor NoteDisplay::LoadPart(NotePart part, const CStdStr& sNoteSkin, const CStdStr& sButton,
                                           const char* szSuffix) const
{
    ByColor actors;
    for (int iColor = 0; iColor < NUM_NOTE_COLORS; ++iColor)
    {
        CStdStr sElement = CStdStr(NOTE_PARTS[part].szElement) + szSuffix;
        // Without colours the name is the same for each slot, so the slots all share one actor.
        if (m_Metrics.m_Parts[part].bNoteColor)
            sElement += " " + NoteTypeToString(static_cast<NoteType>(iColor));
        actors[iColor] = LoadSharedPart(NOTESKIN->GetPathTo(sNoteSkin, sButton, sElement), NOTE_PARTS[part].bIsStrip);
    }
    return actors;
}

// Goes over the shared graphics and not the columns, so one used by several columns advances once.
// It must be called once a frame, not once per column, or animations that run on time would go too
// fast.
void NoteDisplay::UpdateAll(float fDeltaTime)
{
    for (const auto& [key, entry] : g_SharedParts)
    {
        if (const std::shared_ptr<Actor> pPart = entry.lock())
            pPart->Update(fDeltaTime);
    }
}

// The actor returned is shared, and its frame, place and colour last only until someone else uses
// it: set it up and draw it before asking for the next.
Actor& NoteDisplay::GetPart(NotePart part, float fNoteBeat, bool bHeld) const
{
    // Note types finer than the last colour all take that colour.
    const int iColor = std::min<int>(BeatToNoteType(fNoteBeat), NUM_NOTE_COLORS - 1);
    Actor& actor = *(bHeld ? m_HeldParts : m_Parts)[part][iColor];
    SetActiveFrame(fNoteBeat, actor, m_Metrics.m_Parts[part]);
    return actor;
}

void NoteDisplay::Place(Actor& actor, float fY, float fYOffset) const
{
    actor.SetXY(GetXPos(m_PlayerNumber, m_iCol, fYOffset), fY);
    actor.SetZ(GetZPos(m_PlayerNumber, m_iCol, fYOffset));
    actor.SetZoom(GetZoom(m_PlayerNumber));
}

void NoteDisplay::DrawTap(TapNote note, float fBeat, bool bHoldBeginsOnRow, float fFade) const
{
    // A mine stays a mine and an addition an addition even when a hold begins on the row; only an
    // ordinary tap can be drawn as a hold head.
    NotePart part = PART_TAP_NOTE;
    if (note.type == TapNote::mine)
        part = PART_TAP_MINE;
    else if (note.source == TapNote::added)
        part = PART_TAP_ADDITION;
    else if (bHoldBeginsOnRow && m_Metrics.m_bDrawHoldHeadForTapsOnSameRow)
        part = PART_HOLD_HEAD;
    DrawActor(GetPart(part, fBeat), fBeat, fFade, m_Metrics.m_Parts[part].bUseLighting);
}

void NoteDisplay::DrawActor(Actor& actor, float fBeat, float fFade, bool bUseLighting) const
{
    const PlayerNumber pn = m_PlayerNumber;
    const float fYOffset = GetYOffset(pn, fBeat);
    const float fBrightness = GetBrightness(pn, fBeat);

    Place(actor, GetYPos(pn, m_iCol, fYOffset, m_fYReverseOffsetPixels), fYOffset);
    actor.SetRotationZ(GetRotation(pn, fBeat));
    // Alpha and glow both depend on the distance from the receptor, so they are set again for each
    // note along with the brightness.
    actor.SetDiffuse(
        {fBrightness, fBrightness, fBrightness, GetAlpha(pn, m_iCol, fYOffset, fFade, m_fYReverseOffsetPixels)});
    actor.SetGlow({1, 1, 1, GetGlow(pn, m_iCol, fYOffset, fFade, m_fYReverseOffsetPixels)});
    DrawPart(actor, bUseLighting);
}

void NoteDisplay::DrawHold(const HoldNote& hn, bool bHeld, bool bActive, const HoldNoteResult& result,
                           float fFade) const
{
    const PlayerNumber pn = m_PlayerNumber;
    const bool bReverse = GAMESTATE->m_ShownPlayerOptions[pn].GetReversePercentForColumn(m_iCol) > 0.5f;
    // An active hold starts right at the receptor, at offset 0. One that was let go starts at the
    // last row held, so the part already played stays gone while the rest scrolls on.
    const float fStartOffset = bActive ? 0 : GetYOffset(pn, NoteRowToBeat(result.iLastHeldRow));
    const float fStartY = GetYPos(pn, m_iCol, fStartOffset, m_fYReverseOffsetPixels);
    const float fEndY = GetYPos(pn, m_iCol, GetYOffset(pn, NoteRowToBeat(hn.iEndRow)), m_fYReverseOffsetPixels);

    // The glow goes second so that it lies over all the coloured parts, not just the ones drawn
    // before it.
    for (bool bGlowOnly : {false, true})
    {
        // With a gray of 0.5, a hold at half life is drawn at 0.75 brightness, and one at full
        // life at 1.
        DrawHoldPass({
            .fBeat = NoteRowToBeat(hn.iStartRow),
            .bHeld = bHeld,
            .fTopY = bReverse ? fEndY : fStartY,
            .fBottomY = bReverse ? fStartY : fEndY,
            .bFlipped = bReverse && m_Metrics.m_bFlipHeadAndTailWhenReverse,
            .fBrightness = bGlowOnly ? 1 : std::lerp(m_Metrics.m_fHoldNGGrayPercent, 1.f, result.fLife),
            .fFade = fFade,
            .bGlowOnly = bGlowOnly,
        });
    }
}

void NoteDisplay::DrawHoldPass(const HoldPass& pass) const
{
    // In reverse the tail is at the top; unless the skin flips the graphics, the head graphic is
    // still drawn there.
    const float fHeadY = pass.bFlipped ? pass.fBottomY : pass.fTopY;
    const float fTailY = pass.bFlipped ? pass.fTopY : pass.fBottomY;

    if (!m_Metrics.m_bHoldHeadIsAboveWavyParts)
        DrawHoldEnd(PART_HOLD_HEAD, fHeadY, pass);
    if (!m_Metrics.m_bHoldTailIsAboveWavyParts)
        DrawHoldEnd(PART_HOLD_TAIL, fTailY, pass);

    // Only the tail's side has a cap: the bottom normally, the top when flipped.
    if (!pass.bFlipped)
        DrawHoldStrip(PART_HOLD_BOTTOM_CAP, pass);
    DrawHoldStrip(PART_HOLD_BODY, pass);
    if (pass.bFlipped)
        DrawHoldStrip(PART_HOLD_TOP_CAP, pass);

    if (m_Metrics.m_bHoldTailIsAboveWavyParts)
        DrawHoldEnd(PART_HOLD_TAIL, fTailY, pass);
    if (m_Metrics.m_bHoldHeadIsAboveWavyParts)
        DrawHoldEnd(PART_HOLD_HEAD, fHeadY, pass);
}

void NoteDisplay::DrawHoldEnd(NotePart part, float fY, const HoldPass& pass) const
{
    // The offset is worked back from the y given, so that the end fades and bends just like the
    // strip at the same height.
    const float fYOffset = GetYOffsetFromYPos(m_PlayerNumber, m_iCol, fY, m_fYReverseOffsetPixels);
    const float fAmount =
        (pass.bGlowOnly ? GetGlow : GetAlpha)(m_PlayerNumber, m_iCol, fYOffset, pass.fFade, m_fYReverseOffsetPixels);
    if (fAmount <= 0)
        return;

    Actor& actor = GetPart(part, pass.fBeat, pass.bHeld);
    Place(actor, fY, fYOffset);
    actor.SetRotationZ(0); // the graphic may be shared with a tap that Dizzy has turned
    // The colour pass has no glow and the glow pass no colour, so neither is drawn twice.
    actor.SetDiffuse({pass.fBrightness, pass.fBrightness, pass.fBrightness, pass.bGlowOnly ? 0 : fAmount});
    actor.SetGlow({1, 1, 1, pass.bGlowOnly ? fAmount : 0});
    DrawPart(actor, m_Metrics.m_Parts[part].bUseLighting);
}

void NoteDisplay::DrawHoldStrip(NotePart part, const HoldPass& pass) const
{
    const PlayerNumber pn = m_PlayerNumber;
    // The cast holds only for parts that NOTE_PARTS marks as strips. GetPart has also set the
    // current frame, which the texture rectangle below depends on.
    const auto& sprite = static_cast<const Sprite&>(GetPart(part, pass.fBeat, pass.bHeld));
    const float fHalfWidth = sprite.GetUnzoomedWidth() / 2;
    const float fHeight = sprite.GetUnzoomedHeight();
    const RectF frame = sprite.GetCurrentTextureCoordRect();

    const float fBodyTop = pass.fTopY + m_Metrics.m_iStartDrawingHoldBodyOffsetFromHead;
    const float fBodyBottom = pass.fBottomY + m_Metrics.m_iStopDrawingHoldBodyOffsetFromTail;
    // The body's picture is anchored at the tail, so that it stands still while the head eats into it.
    StripSpan span{fBodyTop, fBodyBottom, fBodyBottom - fHeight};
    // A cap ends where the body begins. When the hold is shorter than the offsets, the cap is cut
    // at the hold's other end, but its picture keeps its place and so isn't squeezed. A flipped
    // body is anchored at the top instead, where the tail then lies, with the picture upside down.
    if (part == PART_HOLD_TOP_CAP)
        span = {fBodyTop - fHeight, std::min(fBodyTop, pass.fBottomY), fBodyTop - fHeight};
    else if (part == PART_HOLD_BOTTOM_CAP)
        span = {std::max(fBodyBottom, pass.fTopY), fBodyBottom + fHeight, fBodyBottom};
    else if (pass.bFlipped)
        span = {fBodyTop, fBodyBottom, fBodyTop + fHeight, -1};

    const float fFirstY = std::max(span.fFirstY, -MAX_STRIP_Y);
    const float fLastY = std::min(span.fLastY, MAX_STRIP_Y);
    // Written as a negation so that a position that is not a number also ends here: it would fail
    // any comparison and must not reach the count of steps.
    if (!(fFirstY < fLastY))
        return;

    // Filled and drawn within one call, so all strips can use the same array.
    static std::array<CoreSpriteVertex, MAX_STRIP_VERTICES> s_Vertices;
    // The closest spacing gives 4096 / 4 = 1024 steps, so 1025 rows and 2050 vertices.
    static_assert(2 * (2 * MAX_STRIP_Y / WAVY_STRIP_STEP + 1) <= MAX_STRIP_VERTICES);
    const bool bWavy = NeedsZBuffer(pn);
    const int iStep = bWavy ? WAVY_STRIP_STEP : STRIP_STEP;
    const int iNumSteps = static_cast<int>(std::ceil((fLastY - fFirstY) / iStep));
    int iNumVertices = 0;
    bool bAnyVisible = false;
    for (int i = 0; i <= iNumSteps; ++i)
    {
        // The last row lands exactly on the end: 40 pixels in steps of 16 give rows at 0, 16, 32
        // and 40.
        const float fY = std::min(fFirstY + i * iStep, fLastY);
        const float fYOffset = GetYOffsetFromYPos(pn, m_iCol, fY, m_fYReverseOffsetPixels);
        const float fX = GetXPos(pn, m_iCol, fYOffset);
        const float fZ = GetZPos(pn, m_iCol, fYOffset);
        // For a body of several picture heights this goes beyond the frame, which is why the body
        // is drawn with wrapping.
        const float fV =
            ScaleRange((fY - span.fPictureY) * span.fPictureDirection, 0, fHeight, frame.top, frame.bottom);
        const float fAlpha =
            (pass.bGlowOnly ? GetGlow : GetAlpha)(pn, m_iCol, fYOffset, pass.fFade, m_fYReverseOffsetPixels);
        const CoreVertexColor color = CoreColor(pass.fBrightness, pass.fBrightness, pass.fBrightness, fAlpha);

        s_Vertices[iNumVertices++] = {.p = {fX - fHalfWidth, fY, fZ}, .c = color, .t = {frame.left, fV}};
        s_Vertices[iNumVertices++] = {.p = {fX + fHalfWidth, fY, fZ}, .c = color, .t = {frame.right, fV}};
        bAnyVisible |= fAlpha > 0;
    }
    // Nothing has been sent to the display yet, so a wholly faded strip, or a glow pass without
    // glow, costs no change of state.
    if (!bAnyVisible)
        return;

    SetStripRenderStates(sprite, part == PART_HOLD_BODY, pass.bGlowOnly, bWavy);
    DISPLAY->DrawQuadStrip(s_Vertices.data(), iNumVertices);
}
