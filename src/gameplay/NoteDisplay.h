#pragma once

#include "gameplay/NoteMetricCache.h"
#include "notes/NoteTypes.h"
#include "rules/PlayerNumber.h"

#include <memory>

class Actor;
struct HoldNoteResult;

// Draws one column's notes in one note skin, as the side's modifiers place, colour and fade them. Each graphic is
// loaded once for the whole program, and lives while some display uses it. Drawing never allocates.
//
// A fade amount runs from 0 to 1, or is ArrowEffects::NOT_FADING.
class NoteDisplay
{
public:
    NoteDisplay(int iCol, PlayerNumber pn, const CStdStr& sNoteSkin, float fYReverseOffsetPixels);

    // Advances the graphics of all displays. Call it once a frame.
    static void UpdateAll(float fDeltaTime);

    void DrawTap(TapNote note, float fBeat, bool bHoldBeginsOnRow, float fFade) const;
    // An active hold, one that was stepped on and is passing, keeps its head on the receptor.
    void DrawHold(const HoldNote& hn, bool bHeld, bool bActive, const HoldNoteResult& result, float fFade) const;
    // Draws any actor as if it were a tap.
    void DrawActor(Actor& actor, float fBeat, float fFade, bool bUseLighting) const;

private:
    static constexpr int NUM_NOTE_COLORS = 8;
    using ByColor = std::array<std::shared_ptr<Actor>, NUM_NOTE_COLORS>;
    struct HoldPass;

    ByColor LoadPart(NotePart part, const CStdStr& sNoteSkin, const CStdStr& sButton, const char* szSuffix) const;
    // In the colour of the beat, showing the right frame of its animation.
    Actor& GetPart(NotePart part, float fNoteBeat, bool bHeld = false) const;
    void Place(Actor& actor, float fY, float fYOffset) const;
    void DrawHoldPass(const HoldPass& pass) const;
    void DrawHoldEnd(NotePart part, float fY, const HoldPass& pass) const;
    void DrawHoldStrip(NotePart part, const HoldPass& pass) const;

    int m_iCol;
    PlayerNumber m_PlayerNumber;
    float m_fYReverseOffsetPixels;
    NoteMetricCache m_Metrics;
    std::array<ByColor, NUM_NOTE_PARTS> m_Parts;
    std::array<ByColor, NUM_NOTE_PARTS> m_HeldParts;
};
