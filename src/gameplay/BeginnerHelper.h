#pragma once

#include "actor/ActorFrame.h"
#include "actor/Sprite.h"
#include "notes/NoteData.h"
#include "rules/PlayerNumber.h"

#include <memory>

class Model;

// Takes the background's place for beginners: a dance pad on which each one's character steps out the coming notes,
// a little early. Add the sides, then initialise it; Unload before the next song. It is laid out in screen units.
class BeginnerHelper : public ActorFrame
{
public:
    enum PadKind
    {
        NO_PAD,
        ONE_PAD,
        TWO_PADS
    };

    BeginnerHelper();
    ~BeginnerHelper() override;

    // Its files are installed and the style allows it.
    static bool CanUse();
    // The preference is on and this is a human playing a Beginner chart.
    static bool IsWantedBy(PlayerNumber pn);
    static bool WillBeShown();

    // Does nothing when it can't be used or the side's character has no model.
    void AddPlayer(PlayerNumber pn, const NoteData* pSteps);
    // False when there is nobody to show.
    bool Initialize(PadKind pad);
    // As newly built.
    void Unload();

    // The panels are StepDancer's.
    void Step(PlayerNumber pn, unsigned iPanels);

    void Update(float fDeltaTime) override;
    bool EarlyAbortDraw() override { return !m_bInitialized; }
    void DrawPrimitives() override;

    bool m_bShowBackground = true;

private:
    struct Pupil;

    bool LoadDancer(PlayerNumber pn);
    void LoadPad(PadKind pad);
    void Flash();

    bool m_bInitialized = false;
    PerPlayer<std::unique_ptr<Pupil>> m_Pupils;
    std::unique_ptr<Model> m_pPad;
    Sprite m_sprBackground;
    Sprite m_sprFlash;
    int m_iNextRowToShow = 0;
};
