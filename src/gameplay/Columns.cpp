/*
 * Works out which button name a column uses and where its receptor lies.
 */
#include "gameplay/Columns.h"

#include "gameplay/ArrowEffects.h"
#include "rules/Game.h"
#include "rules/GameState.h"

CStdStr GetSkinButtonName(const NoteFieldMode::PerColumn<CStdStr>& asOverrides, int iCol)
{
    return asOverrides[iCol].empty() ? GAMESTATE->GetCurrentGame()->ColToButtonName(iCol) : asOverrides[iCol];
}

void PlaceAtReceptor(Actor& actor, PlayerNumber pn, int iCol, float fReverseOffset)
{
    // The zero stands for no distance left to travel, which gives the spot where the notes arrive.
    actor.SetXY(ArrowEffects::GetXPos(pn, iCol, 0), ArrowEffects::GetYPos(pn, iCol, 0, fReverseOffset));
    actor.SetZ(ArrowEffects::GetZPos(pn, iCol, 0));
    actor.SetZoom(ArrowEffects::GetZoom(pn));
}
