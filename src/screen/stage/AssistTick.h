#pragma once

#include "sound/CoreSound.h"

class NoteData;
class Song;

// A click on every row of notes. Each is handed to the sound driver ahead of time, with the moment at which it is to
// be heard, so it keeps time whatever the frame rate.
class AssistTick
{
public:
    void Load(const CStdStr& sSoundPath) { m_sound.Load(sSoundPath); }
    void Update(const Song& song, const NoteData& notes);
    void Stop() { m_sound.Stop(); }

private:
    static constexpr int NO_ROW = -1;

    CoreSound m_sound;
    int m_iLastRow = NO_ROW;
};
