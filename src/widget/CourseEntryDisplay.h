#pragma once

#include "actor/ActorFrame.h"
#include "actor/BitmapText.h"
#include "actor/Sprite.h"
#include "rules/PlayerNumber.h"
#include "widget/TextBanner.h"

struct TrailEntry;

// One song of a course: its number, title, meter and modifiers on a bar, whose size it takes.
// Its name is its metrics group.
class CourseEntryDisplay : public ActorFrame
{
public:
    void Load();
    // A player may have no entry. Without the master player's, nothing changes.
    void LoadFromTrailEntry(int iNumber, const PerPlayer<const TrailEntry*>& entries);
    // Nothing happens for a player who has no meter here.
    void SetDifficulty(PlayerNumber pn, const CStdStr& sText, const CoreColor& color);

private:
    void AddPart(Actor& actor, const CStdStr& sName);
    bool HasMeter(PlayerNumber pn) const;

    Sprite m_sprBar;
    BitmapText m_textNumber;
    TextBanner m_TextBanner;
    PerPlayer<BitmapText> m_textFoot;
    PerPlayer<BitmapText> m_textDifficulty;
    BitmapText m_textModifiers;
    bool m_bSeparateMeters = false;
};
