/*
 * Holds one sprite for each tap score and shows the one that was judged. Load gives each sprite
 * its graphic, and Step then hides the others and runs the score's command.
 */
#include "gameplay/GhostArrow.h"

#include "theme/NoteSkinManager.h"

GhostArrow::GhostArrow()
{
    for (Sprite& sprite : m_Sprites)
    {
        sprite.SetHidden(true);
        AddChild(&sprite);
    }
}

void GhostArrow::Load(const CStdStr& sNoteSkin, const CStdStr& sButton, const CStdStr& sElement)
{
    for (TapNoteScore tns : EnumRange(NUM_TAP_NOTE_SCORES))
    {
        // A score without a graphic of its own gets the element's common one.
        const CStdStr sOwn = NOTESKIN->GetPathTo(sNoteSkin, sButton, sElement + " " + TapNoteScoreToString(tns), true);
        m_Sprites[tns].Load(sOwn.empty() ? NOTESKIN->GetPathTo(sNoteSkin, sButton, sElement) : sOwn);
    }
    // The commands are looked up by the actor's name, so SetName must come before Load.
    m_sScoreCommand = LoadScoreCommands(sNoteSkin, GetName());
}

void GhostArrow::Step(TapNoteScore score)
{
    for (TapNoteScore tns : EnumRange(NUM_TAP_NOTE_SCORES))
    {
        // Leaves a mine's explosion to finish.
        if (tns == TNS_HIT_MINE && score != TNS_HIT_MINE)
            continue;
        m_Sprites[tns].StopTweening();
        m_Sprites[tns].SetHidden(tns != score);
    }
    m_Sprites[score].RunCommands(m_sScoreCommand[score]);
}

void GhostArrow::CopyTweening(const GhostArrow& from)
{
    Actor::CopyTweening(from);
    for (TapNoteScore tns : EnumRange(NUM_TAP_NOTE_SCORES))
    {
        m_Sprites[tns].CopyTweening(from.m_Sprites[tns]);
        m_Sprites[tns].SetHidden(from.m_Sprites[tns].GetHidden());
    }
}
