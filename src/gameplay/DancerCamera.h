#pragma once

// The camera that watches the dancers. It stands still until the song's first beat, and from then on makes a new
// random sweep every eight beats.
class DancerCamera
{
public:
    void StandStillUntil(float fBeat);
    // Circles the dancers, for while the song is stopped.
    void Orbit(float fDeltaTime);
    void Update(float fSongBeat);
    // Makes it the display's camera.
    void Apply(float fSongBeat) const;

private:
    static constexpr float REST_HEIGHT = -9;

    void ChooseWideSweep();
    void ChooseCloseUp();

    float m_fDistance = 32;
    float m_fStartPan = 0; // degrees
    float m_fEndPan = 0;
    float m_fLookAtHeight = REST_HEIGHT;
    float m_fStartHeight = REST_HEIGHT;
    float m_fEndHeight = REST_HEIGHT;
    float m_fStartBeat = 0;
    float m_fEndBeat = 0;
};
