/*
 * Keeps one set of graphics per note skin and picks among them by beat: a note takes the set for
 * its own beat, the receptors and explosions the one for the song beat. Load copies the chart,
 * indexes its holds and fills the caches. In each frame Update clears the active holds and follows
 * skin changes, SetHoldIsActive may then mark holds anew, and DrawPrimitives finds the visible
 * range and draws column by column. m_NoteDisplays owns the sets; m_BeatToNoteDisplays and
 * m_pCurDisplay only point into it.
 */
#include "gameplay/NoteField.h"

#include "core/Assert.h"
#include "core/CoreLog.h"
#include "core/MathUtil.h"
#include "gameplay/Columns.h"
#include "gameplay/GhostArrowRow.h"
#include "gameplay/NoteDisplay.h"
#include "gameplay/ReceptorArrowRow.h"
#include "gameplay/SongRows.h"
#include "rules/GameState.h"
#include "theme/ThemeManager.h"

#include <cmath>

// Everything that one note skin draws for a side.
struct NoteDisplaySet
{
    // Indexed by track, which is why Load insists on as many tracks as the style has columns.
    std::vector<NoteDisplay> columns;
    ReceptorArrowRow receptors;
    GhostArrowRow explosions;
};

namespace
{
constexpr float FAIL_FADE_SECONDS = 1.5f;
} // namespace

NoteField::NoteField()
{
    // Runs for every field, in the editor or not, so the theme must be available before a field is
    // constructed.
    LoadEditorMarks();
}

// Defined here because destroying the unique_ptrs needs the complete NoteDisplaySet, which the
// header only declares.
NoteField::~NoteField() = default;

void NoteField::Load(const NoteData& notes, PlayerNumber pn, int iStartDrawingPixel, int iEndDrawingPixel,
                     float fYReverseOffsetPixels)
{
    ASSERT(notes.GetNumTracks() == GAMESTATE->GetCurrentStyle()->m_iColsPerPlayer);

    // Kept until the new sets exist, so that the next song of a course finds its graphics still loaded.
    const auto previousDisplays = std::move(m_NoteDisplays);
    // Also drops the pointers into the sets just moved away, which are destroyed when Load
    // returns. The side and the reverse offset must be set before any CacheNoteSkin, which builds
    // them into the new set.
    Unload();
    m_PlayerNumber = pn;
    m_iStartDrawingPixel = iStartDrawingPixel;
    m_iEndDrawingPixel = iEndDrawingPixel;
    m_fYReverseOffsetPixels = fYReverseOffsetPixels;
    m_fPercentFadeToFail = ArrowEffects::NOT_FADING;
    m_ActiveHoldNotes = {};

    // Starts from a fresh object so that no hold result of an earlier chart remains: DrawHolds
    // leaves out holds whose result is HNS_OK.
    NoteDataWithScoring unjudged;
    unjudged.CopyAll(notes);
    m_NoteData = std::move(unjudged);
    OnHoldsChanged();

    // Loads the attack graphics and all used note skins now, so that drawing and later skin
    // changes find them cached.
    for (const auto& [iIndex, attack] : m_NoteData.GetAttackMap())
        GetAttackSprite(attack.sModifiers);
    CacheAllUsedNoteSkins();
    RefreshBeatToNoteSkin();
}

void NoteField::Unload()
{
    m_pCurDisplay = nullptr;
    m_BeatToNoteDisplays.clear();
    // With the old revision kept, RefreshBeatToNoteSkin could return early after a reload and
    // leave the map empty, and then nothing would be drawn.
    m_iLastSeenBeatToNoteSkinRev = -1;
    m_NoteDisplays.clear();
    m_AttackSprites.clear();
}

// The reference stays valid until the sets are cleared, as each set has its own allocation that
// further insertions do not move.
NoteDisplaySet& NoteField::CacheNoteSkin(const CStdStr& sNoteSkin)
{
    if (const auto it = m_NoteDisplays.find(sNoteSkin); it != m_NoteDisplays.end())
        return *it->second;

    LOG->Trace("NoteField::CacheNoteSkin: cache %s", sNoteSkin.c_str());
    auto pSet = std::make_unique<NoteDisplaySet>();
    for (int iCol = 0; iCol < GAMESTATE->GetCurrentStyle()->m_iColsPerPlayer; ++iCol)
        pSet->columns.emplace_back(iCol, m_PlayerNumber, sNoteSkin, m_fYReverseOffsetPixels);
    pSet->receptors.Load(m_PlayerNumber, sNoteSkin, m_fYReverseOffsetPixels);
    pSet->explosions.Load(m_PlayerNumber, sNoteSkin, m_fYReverseOffsetPixels);
    return *(m_NoteDisplays[sNoteSkin] = std::move(pSet));
}

void NoteField::CacheAllUsedNoteSkins()
{
    for (const CStdStr& sNoteSkin : GAMESTATE->GetAllUsedNoteSkins())
        CacheNoteSkin(sNoteSkin);
}

void NoteField::RefreshBeatToNoteSkin()
{
    if (m_iLastSeenBeatToNoteSkinRev == GAMESTATE->m_iNoteSkinRevision)
        return;
    m_iLastSeenBeatToNoteSkinRev = GAMESTATE->m_iNoteSkinRevision;

    ASSERT(!GAMESTATE->m_BeatToNoteSkin[m_PlayerNumber].empty());
    m_BeatToNoteDisplays.clear();
    for (const auto& [fBeat, sNoteSkin] : GAMESTATE->m_BeatToNoteSkin[m_PlayerNumber])
        m_BeatToNoteDisplays[fBeat] = &CacheNoteSkin(sNoteSkin);
}

// Takes the last entry that lies strictly before the beat, or the first entry if there is none.
// With entries at 0 and 16, beat 20 gets the set of 16, beat 16 still that of 0, and beat -2 also
// that of 0.
NoteDisplaySet& NoteField::SearchForBeat(float fBeat) const
{
    ASSERT(!m_BeatToNoteDisplays.empty());
    const auto it = m_BeatToNoteDisplays.lower_bound(fBeat);
    return *(it == m_BeatToNoteDisplays.begin() ? it : std::prev(it))->second;
}

NoteDisplaySet& NoteField::SearchForSongBeat() const
{
    return SearchForBeat(GAMESTATE->m_fSongBeat);
}

Sprite& NoteField::GetAttackSprite(const CStdStr& sModifiers)
{
    // One lookup both finds and inserts, so attacks with the same text share a sprite, which is
    // loaded only once.
    const auto [it, bNew] = m_AttackSprites.try_emplace(sModifiers);
    if (bNew)
    {
        // The text comes from the chart, so no theme can foresee it.
        const CStdStr sPath = sModifiers.empty() ? "" : THEME->GetPathG("NoteField", "attack " + sModifiers, true);
        it->second.Load(sPath.empty() ? THEME->GetPathG("_missing") : sPath);
    }
    return it->second;
}

void NoteField::Step(int iCol, TapNoteScore score)
{
    SearchForSongBeat().receptors.Step(iCol, score);
}

void NoteField::SetPressed(int iCol)
{
    SearchForSongBeat().receptors.SetPressed(iCol);
}

void NoteField::DidTapNote(int iCol, TapNoteScore score, bool bBright)
{
    SearchForSongBeat().explosions.DidTapNote(iCol, score, bBright);
}

void NoteField::SetHoldIsActive(const HoldNote& hn, bool bHeld)
{
    // Holds one entry per column. DrawHolds recognises the hold by its end row; the default of -1
    // stands for no active hold. Call this after Update, which clears the entries, and before
    // drawing.
    m_ActiveHoldNotes[hn.iTrack] = {hn.iEndRow, bHeld};
}

void NoteField::FadeToFail()
{
    // Starts the fade at 0, from where Update carries it on. A fade already under way, say at 0.4,
    // is not set back.
    m_fPercentFadeToFail = std::max(0.f, m_fPercentFadeToFail);
}

float NoteField::GetWidth() const
{
    float fMinX, fMaxX;
    GAMESTATE->GetCurrentStyle()->GetMinAndMaxColX(m_PlayerNumber, fMinX, fMaxX);
    // The outermost columns each reach half an arrow beyond their X, which adds up to one arrow.
    return fMaxX - fMinX + ArrowEffects::ARROW_SIZE;
}

void NoteField::Update(float fDeltaTime)
{
    ActorFrame::Update(fDeltaTime);
    if (m_BeatToNoteDisplays.empty())
        return;
    m_rectMarkerBar.Update(fDeltaTime);
    m_ActiveHoldNotes = {};
    // Must come before the search below, which would otherwise still use the old skins in the
    // frame of a change.
    RefreshBeatToNoteSkin();

    NoteDisplaySet& set = SearchForSongBeat();
    // When the song beat crosses into another skin, the new set takes over the running animations,
    // so that a receptor's reaction or an explosion does not break off.
    if (m_pCurDisplay && m_pCurDisplay != &set)
    {
        set.explosions.CopyTweening(m_pCurDisplay->explosions);
        set.receptors.CopyTweening(m_pCurDisplay->receptors);
    }
    m_pCurDisplay = &set;
    set.receptors.Update(fDeltaTime);
    set.explosions.Update(fDeltaTime);

    // Values below 0 mean no fade. Otherwise 0.75 seconds bring it from 0 to 0.5, and it stays at
    // 1 once there.
    if (m_fPercentFadeToFail >= 0)
        m_fPercentFadeToFail = std::min(m_fPercentFadeToFail + fDeltaTime / FAIL_FADE_SECONDS, 1.f);

    // All fields share the notes' graphics, which must advance only once.
    if (m_PlayerNumber == GAMESTATE->m_MasterPlayer)
        NoteDisplay::UpdateAll(fDeltaTime);
}

// Walks forward from 4 beats back until a beat is no longer before the first pixel, then returns
// one step earlier as a margin. If that happens 10 steps back, the result is the song beat - 1.1;
// it lies between 4.1 and 0.1 beats back.
float NoteField::FindFirstDisplayedBeat(PlayerNumber pn, int iFirstPixel)
{
    constexpr float STEP_BEATS = 0.1f;
    int iStepsBack = 40;
    while (iStepsBack > 0 &&
           ArrowEffects::GetYOffset(pn, GAMESTATE->m_fSongBeat - iStepsBack * STEP_BEATS) < iFirstPixel)
        --iStepsBack;
    return GAMESTATE->m_fSongBeat - (iStepsBack + 1) * STEP_BEATS;
}

float NoteField::FindLastDisplayedBeat(PlayerNumber pn, int iLastPixel)
{
    // The accelerations have no inverse, so the beat is found by halving.
    constexpr int NUM_HALVINGS = 20;
    // The steps of 10, 5, 2.5 and so on add up to nearly 20, so from its start at 10 beats ahead
    // the search can reach almost 30 beats ahead, but no further.
    float fStep = 10;
    float fBeat = GAMESTATE->m_fSongBeat + fStep;
    for (int i = 0; i < NUM_HALVINGS; ++i, fStep /= 2)
        fBeat += ArrowEffects::GetYOffset(pn, fBeat) > iLastPixel ? -fStep : fStep;
    return fBeat;
}

NoteField::View NoteField::FindView() const
{
    const PlayerOptions& options = GAMESTATE->m_ShownPlayerOptions[m_PlayerNumber];
    const NoteFieldMode& mode = g_NoteFieldMode[m_PlayerNumber];
    // From centred receptors, a boomerang's notes come from the far side.
    const float fBehind = std::trunc(options.m_fScrolls[SCROLL_CENTERED] * options.m_fAccels[ACCEL_BOOMERANG] * 240);
    // Tilted or resized notes need a longer range. A tilt of 1 gives 1.5 and a mini of 1 gives 2,
    // together 3 times the distance.
    const float fScale =
        (1 + 0.5f * std::abs(options.m_fPerspectiveTilt)) * (1 + std::abs(options.m_fEffects[EFFECT_MINI]));

    View view;
    view.iFirstPixel = TruncateToInt((m_iStartDrawingPixel - fBehind) * mode.m_fPixelsDrawAheadScale * fScale);
    view.iLastPixel = TruncateToInt(m_iEndDrawingPixel * mode.m_fPixelsDrawBehindScale * fScale);
    view.fFirstBeat = FindFirstDisplayedBeat(m_PlayerNumber, view.iFirstPixel);
    view.fLastBeat = FindLastDisplayedBeat(m_PlayerNumber, view.iLastPixel);
    // Before the song's start the beat is negative, but rows begin at 0.
    view.iFirstRow = std::max(GetNearestRow(view.fFirstBeat), 0);
    view.iLastRow = GetNearestRow(view.fLastBeat);
    return view;
}

void NoteField::DrawPrimitives()
{
    NoteDisplaySet& set = SearchForSongBeat();
    set.receptors.Draw();

    const View view = FindView();
    GAMESTATE->m_fLastDrawnBeat[m_PlayerNumber] = view.fLastBeat;
    if (GAMESTATE->m_bInEditor)
    {
        // The editor changes m_NoteData directly, so the index is rebuilt in each frame before
        // DrawHolds reads it.
        OnHoldsChanged();
        DrawEditorMarks(view);
    }

    for (int iCol = 0; iCol < m_NoteData.GetNumTracks(); ++iCol)
    {
        // Lives until the end of the iteration, so it covers both calls. Holds go first, which
        // puts the column's taps on top of them.
        const ColumnPlacement placement(m_PlayerNumber, iCol);
        DrawHolds(iCol, view);
        DrawTaps(iCol, view);
    }

    set.explosions.Draw();
}

// The selection is shown by starting to fade its notes, which makes them glow.
float NoteField::GetFade(int iStartRow, int iEndRow) const
{
    // Both ends must lie inside the selection: with markers at 4 and 8, a hold from 6 to 9 is not
    // marked. The value swings between 0.1 and 0.3 about every 3.1 seconds and takes precedence
    // over the fail fade.
    if (HasSelection() && BeatToNoteRow(m_fBeginMarker) <= iStartRow && iEndRow <= BeatToNoteRow(m_fEndMarker))
        return ScaleRange(std::cos(2 * CoreTimer::GetTimeSinceStart()), -1, 1, 0.1f, 0.3f);
    return m_fPercentFadeToFail;
}

void NoteField::DrawHolds(int iCol, const View& view)
{
    for (const HoldNote& hn : m_HoldIndex.Find(iCol, view.iFirstRow, view.iLastRow))
    {
        const HoldNoteResult result = std::as_const(m_NoteData).GetHoldNoteResult(hn);
        if (result.hns == HNS_OK)
            continue;

        const float fStartBeat = NoteRowToBeat(hn.iStartRow);
        const float fStart = ArrowEffects::GetYOffset(m_PlayerNumber, fStartBeat);
        const float fEnd = ArrowEffects::GetYOffset(m_PlayerNumber, NoteRowToBeat(hn.iEndRow));
        // An acceleration can place the end nearer than the start, so both are compared by their
        // extremes.
        if (std::max(fStart, fEnd) < view.iFirstPixel || std::min(fStart, fEnd) > view.iLastPixel)
            continue;

        const ActiveHold& active = m_ActiveHoldNotes[iCol];
        const bool bActive = active.iEndRow == hn.iEndRow;
        if (bActive)
            SearchForSongBeat().explosions.SetHoldIsActive(iCol);
        // The skin at the start beat serves the whole hold, even if the skin changes before its
        // end.
        SearchForBeat(fStartBeat)
            .columns[iCol]
            .DrawHold(hn, bActive && active.bHeld, bActive, result, GetFade(hn.iStartRow, hn.iEndRow));
    }
}

// Looks at all columns, because a tap's look may depend on a hold that begins beside it on the
// same row.
bool NoteField::DoesHoldBeginAt(int iRow) const
{
    for (int iCol = 0; iCol < m_NoteData.GetNumTracks(); ++iCol)
    {
        if (m_NoteData.GetTapNote(iCol, iRow).type == TapNote::hold_head)
            return true;
    }
    return false;
}

void NoteField::DrawTaps(int iCol, const View& view)
{
    // Backwards, so that the note to step on next lies on top.
    for (int iRow = view.iLastRow; iRow >= view.iFirstRow; --iRow)
    {
        const TapNote note = m_NoteData.GetTapNote(iCol, iRow);
        // Hold heads are drawn by DrawHolds together with their bodies.
        if (note.type == TapNote::empty || note.type == TapNote::hold_head)
            continue;

        const float fBeat = NoteRowToBeat(iRow);
        const float fYOffset = ArrowEffects::GetYOffset(m_PlayerNumber, fBeat);
        // The row range is only approximate, and accelerations can bend offsets within it, so each
        // note is checked by pixel too.
        if (fYOffset < view.iFirstPixel || fYOffset > view.iLastPixel)
            continue;

        const NoteDisplay& display = SearchForBeat(fBeat).columns[iCol];
        const float fFade = GetFade(iRow, iRow);
        if (note.type == TapNote::attack)
            display.DrawActor(GetAttackSprite(m_NoteData.GetAttackAt(iCol, iRow).sModifiers), fBeat, fFade, false);
        else
            display.DrawTap(note, fBeat, DoesHoldBeginAt(iRow), fFade);
    }
}
