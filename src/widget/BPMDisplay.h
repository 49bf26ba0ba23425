#pragma once

#include "actor/ActorFrame.h"
#include "actor/AutoActor.h"
#include "actor/BitmapText.h"

#include <vector>

class BpmRange;
class Course;
class Song;

// The tempo of a song or a course beside a label: one number, a range, or a number that counts from each tempo to
// the next. A hidden tempo flickers at random. Its name is its metrics group.
class BPMDisplay : public ActorFrame
{
public:
    void Load();
    void Update(float fDeltaTime) override;

    void SetBpmFromSong(const Song* pSong);
    // A course that can't be played in the current style is the same as NoBPM, and so is an empty range.
    void SetBpmFromCourse(const Course* pCourse);
    void SetBPMRange(const BpmRange& bpms);
    void CycleRandomly();
    void NoBPM();

private:
    void ShowRange(const std::vector<float>& vfBpms);
    void StartCycle(const std::vector<float>& vfBpms);
    void StartNextStep();

    BitmapText m_textBPM;
    AutoActor m_sprLabel;
    bool m_bCycle = false;
    float m_fBpmFrom = 0;
    float m_fBpmTo = 0;
    size_t m_iCurrentStep = 0;
    std::vector<float> m_vfCycle{0}; // where each step ends
    float m_fStepLeft = 0;           // from 1 down to 0
    float m_fStepSeconds = 1;
};
