#pragma once

#include "rules/PlayerNumber.h"

// What the modifiers look like: where and how a note is drawn, from the side's shown options and the song position.
//
// A "y offset" is the distance from the receptor along the scroll, positive for a note that is still to come. The
// "reverse offset" is the distance between the receptors of a normal and of a reversed field.
// These run for every visible note and hold segment in every frame, so they never allocate.
namespace ArrowEffects
{
// The side of a note, and the length of a beat at 1x.
inline constexpr float ARROW_SIZE = 64;
// As a fade amount: the notes are as visible as the modifiers make them.
inline constexpr float NOT_FADING = -1;

float GetYOffset(PlayerNumber pn, float fNoteBeat);
// Measured from the middle of the field; without reverse, from the receptor.
float GetYPos(PlayerNumber pn, int iCol, float fYOffset, float fReverseOffset, bool bWithReverse = true);
float GetYOffsetFromYPos(PlayerNumber pn, int iCol, float fYPos, float fReverseOffset);
// Measured from the column's own x, which NoteFieldMode::BeginDrawTrack applies.
float GetXPos(PlayerNumber pn, int iCol, float fYOffset);
float GetZPos(PlayerNumber pn, int iCol, float fYOffset);
bool NeedsZBuffer(PlayerNumber pn);
// In degrees.
float GetRotation(PlayerNumber pn, float fNoteBeat);

float GetPercentVisible(PlayerNumber pn, int iCol, float fYOffset, float fReverseOffset);
// A note is either shown or hidden, so the alpha is 1 or 0; the glow, up to 1.3, covers the change.
float GetAlpha(PlayerNumber pn, int iCol, float fYOffset, float fFade, float fReverseOffset);
float GetGlow(PlayerNumber pn, int iCol, float fYOffset, float fFade, float fReverseOffset);
// A note darkens over the beat after it has passed.
float GetBrightness(PlayerNumber pn, float fNoteBeat);

float GetZoom(PlayerNumber pn);
float GetDrawDistance(PlayerNumber pn);
} // namespace ArrowEffects
