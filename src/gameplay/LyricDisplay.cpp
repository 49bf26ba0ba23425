/*
 * Shows each lyric line with two texts on the same spot, one dimmed and one bright, whose crops
 * move together so that the bright one takes over from left to right. Update watches the music's
 * time and starts a line early by the length of its coming-in commands. The index of the next line
 * is the only progress kept, and Reset rewinds it when the music jumps back.
 */
#include "gameplay/LyricDisplay.h"

#include "display/CoreDisplay.h"
#include "rules/GameState.h"
#include "song/Song.h"
#include "theme/ThemeManager.h"
#include "theme/ThemeMetric.h"

#include <algorithm>

namespace
{
const ThemeMetric<CStdStr> IN_COMMAND("LyricDisplay", "InCommand");
const ThemeMetric<CStdStr> OUT_COMMAND("LyricDisplay", "OutCommand");
const ThemeMetric<CoreColor> WIPE_DIM_FACTOR("LyricDisplay", "WipeDimFactor");

constexpr float BEFORE_THE_SONG_SECONDS = -500;
constexpr float MAX_SHOW_SECONDS = 3;
constexpr float WIPE_SHARE = 0.75f;

// The line comes in with this much cut from one edge, and the wipe takes that edge to the other extreme.
void ShowLine(BitmapText& text, const CStdStr& sLyric, const CoreColor& color, void (Actor::*SetCrop)(float),
              float fStartCrop, float fSeconds)
{
    text.StopTweening();
    text.SetText(sLyric);
    // Undoes the last line's squeeze, which would otherwise count in the width measured next.
    text.SetZoomX(1);
    // Squeezes a line wider than the screen to fit and leaves others at 1. The added 1 keeps an
    // empty line from dividing by zero.
    text.SetZoomX(std::min(1.0f, CoreDisplay::VIRTUAL_WIDTH / (text.GetZoomedWidth() + 1)));
    text.SetDiffuse(color);
    (text.*SetCrop)(fStartCrop);
    text.RunCommands(IN_COMMAND);

    // Of 2 seconds, the wipe takes 1.5 and the finished line stands for 0.5 before it goes out.
    text.BeginTweening(fSeconds * WIPE_SHARE);
    (text.*SetCrop)(1 - fStartCrop);
    text.BeginTweening(fSeconds * (1 - WIPE_SHARE));
    text.RunCommands(OUT_COMMAND);
}
} // namespace

LyricDisplay::LyricDisplay()
{
    for (BitmapText* pText : {&m_textDim, &m_textBright})
    {
        pText->LoadFromFont(THEME->GetPathF("LyricDisplay text"));
        AddChild(pText);
    }
    LyricDisplay::Reset();
}

void LyricDisplay::Reset()
{
    m_textDim.SetText("");
    m_textBright.SetText("");
    m_iCurLyricNumber = 0;
    m_fInSeconds = GetCommandsLengthSeconds(IN_COMMAND);
    m_fOutSeconds = GetCommandsLengthSeconds(OUT_COMMAND);
    // Earlier than the music is expected to start, so the first update doesn't count as a jump
    // back.
    m_fLastSecond = BEFORE_THE_SONG_SECONDS;
}

void LyricDisplay::Update(float fDeltaTime)
{
    ActorFrame::Update(fDeltaTime);
    const Song* pSong = GAMESTATE->m_pCurSong;
    if (!pSong)
        return;

    const float fSecond = GAMESTATE->m_fMusicSeconds;
    if (fSecond < m_fLastSecond)
        Reset();
    // Has to follow Reset, which overwrites it.
    m_fLastSecond = fSecond;

    const std::vector<LyricSegment>& lyrics = pSong->m_LyricSegments;
    // One line at most is started per update, so after a jump forward the skipped lines are run
    // through one by one until the index has caught up.
    if (m_iCurLyricNumber < lyrics.size() && lyrics[m_iCurLyricNumber].m_fStartTime - m_fInSeconds <= fSecond)
        ShowNextLine(*pSong);
}

// Between coming in and going out.
float LyricDisplay::GetSecondsToShow(const Song& song) const
{
    const std::vector<LyricSegment>& lyrics = song.m_LyricSegments;
    const float fEnd = m_iCurLyricNumber + 1 < lyrics.size() ? lyrics[m_iCurLyricNumber + 1].m_fStartTime
                                                             : song.GetElapsedTimeFromBeat(song.m_fLastBeat);
    // For lines at 10 and 14 seconds, with half a second each for in and out, this is 3; at a
    // music rate of 1.5 the line then shows for 2. Lines too close together give 0, not a negative
    // time.
    const float fSpan = fEnd - lyrics[m_iCurLyricNumber].m_fStartTime - (m_fInSeconds + m_fOutSeconds);
    return std::clamp(fSpan, 0.0f, MAX_SHOW_SECONDS) / GAMESTATE->m_SongOptions.m_fMusicRate;
}

void LyricDisplay::ShowNextLine(const Song& song)
{
    const LyricSegment& lyric = song.m_LyricSegments[m_iCurLyricNumber];
    const float fSeconds = GetSecondsToShow(song);
    // The dim text loses its left side as the bright one gains it, so the two never cover the same
    // part during the wipe.
    ShowLine(m_textDim, lyric.m_sLyric, lyric.m_Color * WIPE_DIM_FACTOR.GetValue(), &Actor::SetCropLeft, 0, fSeconds);
    ShowLine(m_textBright, lyric.m_sLyric, lyric.m_Color, &Actor::SetCropRight, 1, fSeconds);
    ++m_iCurLyricNumber;
}
