#pragma once

#include "actor/ActorFrame.h"
#include "rules/NoteScore.h"
#include "rules/PlayerNumber.h"

// A life meter that both sides share. The operations are LifeMeter's, with the side added.
class CombinedLifeMeter : public ActorFrame
{
public:
    virtual void OnSongEnded() {}

    virtual void ChangeLife(PlayerNumber pn, HoldNoteScore score, TapNoteScore headScore) = 0;
    virtual void ChangeLife(PlayerNumber pn, TapNoteScore score) = 0;
    virtual void ChangeLifeForMine(PlayerNumber pn) = 0;
    virtual void OnScoreChanged(PlayerNumber /*pn*/) {}

    virtual bool IsInDanger(PlayerNumber pn) const = 0;
    virtual bool IsHot(PlayerNumber pn) const = 0;
    virtual bool IsFailing(PlayerNumber pn) const = 0;

    // The announcer has made a comment.
    virtual void OnComment() {}
};
