#pragma once

#include "actor/ActorFrame.h"
#include "actor/BitmapText.h"

class Song;

// The current song's lyrics, a line at a time. Each comes in dimmed and is wiped bright as it is sung.
// They start over when the music goes back.
class LyricDisplay : public ActorFrame
{
public:
    LyricDisplay();

    // Back to before the first line.
    void Reset() override;
    void Update(float fDeltaTime) override;

private:
    float GetSecondsToShow(const Song& song) const;
    void ShowNextLine(const Song& song);

    BitmapText m_textDim;
    BitmapText m_textBright;
    size_t m_iCurLyricNumber = 0; // the next to be shown
    float m_fLastSecond = 0;
    float m_fInSeconds = 0;
    float m_fOutSeconds = 0;
};
