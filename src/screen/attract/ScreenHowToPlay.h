#pragma once

#include "actor/Model.h"
#include "notes/NoteData.h"
#include "screen/attract/ScreenAttract.h"
#include "song/Song.h"

class LifeMeterBar;
class PlayerWithNoteField;

// Teaches the game with a chart from the theme, on a clock of its own. The computer and a dancer take the first
// "NumPerfects" steps and miss the rest, so that the life bar rises and falls. The theme may leave out any of them.
class ScreenHowToPlay : public ScreenAttract
{
public:
    explicit ScreenHowToPlay(const CStdStr& sName);
    ~ScreenHowToPlay() override;

    void Update(float fDeltaTime) override;
    void HandleScreenMessage(ScreenMessage message) override;

private:
    // Draws a model in the stage's light, but leaves updating it to the screen. An unloaded one draws nothing.
    struct LitModel : Actor
    {
        void DrawPrimitives() override;
        Model model;
    };

    void LoadChart();
    void LoadLifeMeter();
    void AddPlayer();
    void AddPad();
    void AddDancer();
    void CountSteps();
    void Step();

    BGAnimation m_Overlay;
    Song m_Song;
    NoteData m_NoteData;
    std::unique_ptr<LifeMeterBar> m_pLifeMeter;
    std::unique_ptr<PlayerWithNoteField> m_pPlayer;
    LitModel m_Pad;
    LitModel m_Dancer;

    int m_iPerfects = 0; // the steps that have passed, missed ones too
    int m_iNumPerfects = 0;
    float m_fFakeSeconds = 0;
    int m_iNextRowToCount = 0;
    int m_iNextRowToDance = 0;
};
