#pragma once

#include "actor/ActorFrame.h"
#include "gameplay/DancerCamera.h"
#include "gameplay/DancerState.h"
#include "rules/PlayerNumber.h"

#include <memory>

class BGAnimation;
class Character;
class Model;

// The sides' characters behind the notes: a model that dances to the beat under a moving camera, 2D animations that
// react to the play, or both. A character whose files are broken is warned about and stays away.
class DancingCharacters : public ActorFrame
{
public:
    DancingCharacters();
    ~DancingCharacters() override;

    void LoadNextSong();
    // The reaction to a step passes a second after the last step.
    void Change2DAnimState(PlayerNumber pn, DancerState state);

    void Update(float fDeltaTime) override;
    void DrawPrimitives() override;

    bool m_bDrawDangerLight = false;

private:
    struct Dancer
    {
        std::unique_ptr<Model> pModel;
        std::array<std::unique_ptr<BGAnimation>, NUM_DANCER_STATES> animations;
        DancerState state = DANCER_IDLE;
        float fReactionSeconds = 0; // how long the current reaction has shown

        void Load2D(const Character& character, PlayerNumber pn);
        void LoadModel(const Character& character, PlayerNumber pn);
        void Update2D(float fDeltaTime);
    };

    void PlayOnModels(const char* szAnimation);
    void UpdateModels(float fDeltaTime);
    void DrawModel(Model& model, PlayerNumber pn) const;

    PerPlayer<Dancer> m_Dancers;
    DancerCamera m_Camera;
    bool m_bWasPastIntro = false;
    float m_fLastBeat = 0;
};
