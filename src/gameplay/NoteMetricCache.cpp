/*
 * Reads one button's metrics of a note skin into plain members, so that users of the cache need
 * not ask the skin manager by name again. Settings of a single part are found through its prefix,
 * the others by a fixed name.
 */
#include "gameplay/NoteMetricCache.h"

#include "rules/EnumRange.h"
#include "theme/NoteSkinManager.h"

void NoteMetricCache::Load(const CStdStr& sNoteSkin, const CStdStr& sButton)
{
    const auto Flag = [&](const CStdStr& sName) { return NOTESKIN->GetMetricB(sNoteSkin, sButton, sName); };
    const auto Pixels = [&](const CStdStr& sName) { return NOTESKIN->GetMetricI(sNoteSkin, sButton, sName); };
    const auto Amount = [&](const CStdStr& sName) { return NOTESKIN->GetMetricF(sNoteSkin, sButton, sName); };

    for (NotePart part : EnumRange(NUM_NOTE_PARTS))
    {
        const CStdStr sPrefix = NOTE_PARTS[part].szMetricPrefix;
        // The initialisers must keep the order in which the members are declared. For strips
        // bUseLighting is false, and the && stops before the skin is asked for that metric.
        m_Parts[part] = {
            .fAnimationLengthInBeats = Amount(sPrefix + "AnimationLengthInBeats"),
            .bVivid = Flag(sPrefix + "AnimationIsVivid"),
            .bNoteColor = Flag(sPrefix + "AnimationIsNoteColor"),
            .bUseLighting = !NOTE_PARTS[part].bIsStrip && Flag(sPrefix + "UseLighting"),
        };
    }

    m_bDrawHoldHeadForTapsOnSameRow = Flag("DrawHoldHeadForTapsOnSameRow");
    m_bHoldHeadIsAboveWavyParts = Flag("HoldHeadIsAboveWavyParts");
    m_bHoldTailIsAboveWavyParts = Flag("HoldTailIsAboveWavyParts");
    m_bFlipHeadAndTailWhenReverse = Flag("FlipHeadAndTailWhenReverse");
    m_iStartDrawingHoldBodyOffsetFromHead = Pixels("StartDrawingHoldBodyOffsetFromHead");
    m_iStopDrawingHoldBodyOffsetFromTail = Pixels("StopDrawingHoldBodyOffsetFromTail");
    m_fHoldNGGrayPercent = Amount("HoldNGGrayPercent");
}
