#pragma once

#include "core/CStdStr.h"

#include <array>

enum NotePart : int
{
    PART_TAP_NOTE,
    PART_TAP_ADDITION,
    PART_TAP_MINE,
    PART_HOLD_HEAD,
    PART_HOLD_TOP_CAP,
    PART_HOLD_BODY,
    PART_HOLD_BOTTOM_CAP,
    PART_HOLD_TAIL,
    NUM_NOTE_PARTS
};

struct NotePartInfo
{
    const char* szElement;
    const char* szMetricPrefix;
    bool bOfHold;  // has an "active" and an "inactive" graphic
    bool bIsStrip; // a sprite whose texture is bent along the column; the others may be any actor
};

inline constexpr std::array<NotePartInfo, NUM_NOTE_PARTS> NOTE_PARTS = {{
    {"tap note", "TapNote", false, false},
    {"tap addition", "TapAddition", false, false},
    {"tap mine", "TapMine", false, false},
    {"hold head", "HoldHead", true, false},
    {"hold topcap", "HoldTopCap", true, true},
    {"hold body", "HoldBody", true, true},
    {"hold bottomcap", "HoldBottomCap", true, true},
    {"hold tail", "HoldTail", true, false},
}};

// What a note skin says about drawing one button's notes.
struct NoteMetricCache
{
    struct Part
    {
        float fAnimationLengthInBeats = 0;
        bool bVivid = false;     // the animation's phase depends on the note's place in its beat
        bool bNoteColor = false; // there is a graphic for each note length
        bool bUseLighting = false;
    };

    void Load(const CStdStr& sNoteSkin, const CStdStr& sButton);

    std::array<Part, NUM_NOTE_PARTS> m_Parts;
    bool m_bDrawHoldHeadForTapsOnSameRow = false;
    bool m_bHoldHeadIsAboveWavyParts = false;
    bool m_bHoldTailIsAboveWavyParts = false;
    bool m_bFlipHeadAndTailWhenReverse = false;
    int m_iStartDrawingHoldBodyOffsetFromHead = 0;
    int m_iStopDrawingHoldBodyOffsetFromTail = 0;
    float m_fHoldNGGrayPercent = 0; // the brightness of a hold that has no life left
};
