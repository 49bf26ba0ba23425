// The marks that a note field draws under its notes in the step editor.

#include "core/Assert.h"
#include "core/StringUtil.h"
#include "gameplay/NoteField.h"
#include "gameplay/SongRows.h"
#include "rules/GameState.h"
#include "song/Song.h"
#include "theme/ThemeManager.h"

#include <cmath>

namespace
{
constexpr int SIXTEENTHS_PER_BEAT = 4;
constexpr int SIXTEENTHS_PER_MEASURE = SIXTEENTHS_PER_BEAT * BEATS_PER_MEASURE;
constexpr float HALF_NOTE_HEIGHT = ArrowEffects::ARROW_SIZE / 2;

// The frames of the bars' graphic.
enum Bar
{
    // The order must match the graphic's frames from top to bottom, since DrawBeatBar computes the
    // texture position from the value.
    BAR_MEASURE,
    BAR_4TH,
    BAR_8TH,
    BAR_16TH,
    NUM_BARS
};

// Tests the coarsest bar first, because a measure's sixteenth would pass the finer tests as well.
// 6 gives BAR_8TH and 7 gives BAR_16TH.
Bar GetBar(int iSixteenth)
{
    if (iSixteenth % SIXTEENTHS_PER_MEASURE == 0)
        return BAR_MEASURE;
    if (iSixteenth % SIXTEENTHS_PER_BEAT == 0)
        return BAR_4TH;
    return iSixteenth % 2 == 0 ? BAR_8TH : BAR_16TH;
}

// The finer bars come in as the scroll speed makes room for them.
float GetBarAlpha(Bar bar, float fScrollSpeed)
{
    // Eighths fade in between speeds 1 and 2, sixteenths between 2 and 4: at 1.5 the eighths have
    // alpha 0.5 and the sixteenths 0, at 3 they have 1 and 0.5.
    if (bar == BAR_8TH)
        return std::clamp(fScrollSpeed - 1, 0.f, 1.f);
    return bar == BAR_16TH ? std::clamp((fScrollSpeed - 2) / 2, 0.f, 1.f) : 1;
}

CStdStr Describe(const BackgroundChange& change)
{
    // The name stands on the first line. A rate of 1.5 reads 150%, followed by the flags that are
    // set.
    return FormatString("%s\n%.0f%%%s%s%s", change.m_sBGName.c_str(), change.m_fRate * 100,
                        change.m_bFadeLast ? " Fade" : "", change.m_bRewindMovie ? " Rewind" : "",
                        change.m_bLoop ? " Loop" : "");
}
} // namespace

void NoteField::LoadEditorMarks()
{
    m_sprBars.Load(THEME->GetPathG("NoteField bars"));
    // DrawBeatBar picks the frame itself through the texture rectangle, so the sprite must not
    // advance on its own.
    m_sprBars.EnableAnimation(false);
    m_textMeasureNumber.LoadFromFont(THEME->GetPathF("Common normal"));
    m_textMeasureNumber.SetShadowLength(0);
    m_rectMarkerBar.SetEffectDiffuseShift(2, {1, 1, 1, 0.5f}, {0.5f, 0.5f, 0.5f, 0.5f});
    m_rectAreaHighlight.SetDiffuse({1, 0, 0, 0.3f});
}

void NoteField::DrawEditorMarks(const View& view)
{
    constexpr int ROWS_PER_SIXTEENTH = ROWS_PER_BEAT / SIXTEENTHS_PER_BEAT;
    const float fEnd = LimitToChartBeats(view.fLastBeat) * SIXTEENTHS_PER_BEAT;
    // Begins one bar early, as a bar just outside the view can still reach into it, but not before
    // the chart. With 12 rows to a sixteenth, first row 100 gives 100 / 12 - 1 = 7.
    for (int i = std::max(view.iFirstRow / ROWS_PER_SIXTEENTH - 1, 0); i < fEnd; ++i)
        DrawBeatBar(i);

    DrawTimingTexts(view);

    // Both markers make an area; a single one, whichever it is, shows as a bar.
    if (HasSelection())
        DrawAreaHighlight(m_fBeginMarker, m_fEndMarker);
    else if (m_fBeginMarker != NO_MARKER)
        DrawMarkerBar(m_fBeginMarker);
    else if (m_fEndMarker != NO_MARKER)
        DrawMarkerBar(m_fEndMarker);
}

void NoteField::DrawTimingTexts(const View& view)
{
    ASSERT(GAMESTATE->m_pCurSong);
    const Song& song = *GAMESTATE->m_pCurSong;
    const float fEdge = GetWidth() / 2;
    // Swings between 0 and 1 about every 3.1 seconds, in step for all texts.
    const float fGlow = (std::cos(2 * CoreTimer::GetTimeSinceStart()) + 1) / 2;
    const auto IsShown = [&](float fBeat) { return view.fFirstBeat <= fBeat && fBeat <= view.fLastBeat; };

    for (const auto& [fBeat, fBPM] : song.m_Timing.m_BPMSegments)
    {
        // Stands 50 pixels further out than the stops' texts, so that a tempo change and a stop on
        // one beat start at different places.
        if (IsShown(fBeat))
            DrawText(FormatString("%.2f", fBPM), fBeat, -fEdge - 60, {1, 0, 0, 1}, fGlow);
    }
    for (const auto& [fBeat, fSeconds] : song.m_Timing.m_StopSegments)
    {
        if (IsShown(fBeat))
            DrawText(FormatString("%.2f", fSeconds), fBeat, -fEdge - 10, {0.8f, 0.8f, 0, 1}, fGlow);
    }
    for (const BackgroundChange& change : song.m_BackgroundChanges)
    {
        if (IsShown(change.m_fStartBeat))
            DrawText(Describe(change), change.m_fStartBeat, fEdge, {0, 1, 0, 1}, fGlow);
    }
}

float NoteField::GetBeatY(float fBeat) const
{
    const float fYOffset = ArrowEffects::GetYOffset(m_PlayerNumber, fBeat);
    // Column 0 speaks for the whole field: the marks follow its position even where modifiers move
    // other columns differently.
    return ArrowEffects::GetYPos(m_PlayerNumber, 0, fYOffset, m_fYReverseOffsetPixels);
}

void NoteField::DrawBeatBar(int iSixteenth)
{
    const Bar bar = GetBar(iSixteenth);
    const float fBeat = static_cast<float>(iSixteenth) / SIXTEENTHS_PER_BEAT;
    // The same number stretches the sprite and repeats its texture, so the pattern tiles at its
    // natural size. A width of 256 over a graphic of 64 gives 4 repeats.
    const float fRepeats = GetWidth() / m_sprBars.GetUnzoomedWidth();
    constexpr float FRAME_HEIGHT = 1.f / static_cast<int>(NUM_BARS);
    // With four frames, BAR_8TH has the value 2 and covers 0.5 to 0.75 of the texture's height.
    const float fTop = FRAME_HEIGHT * static_cast<int>(bar);

    m_sprBars.SetXY(0, GetBeatY(fBeat));
    m_sprBars.SetDiffuse({1, 1, 1, GetBarAlpha(bar, GAMESTATE->m_ShownPlayerOptions[m_PlayerNumber].m_fScrollSpeed)});
    m_sprBars.SetCustomTextureRect({0, fTop, fRepeats, fTop + FRAME_HEIGHT});
    m_sprBars.SetZoomX(fRepeats);
    m_sprBars.Draw();

    // Measures count from 1: with 16 sixteenths to a measure, sixteenth 32 is labelled 3.
    if (bar == BAR_MEASURE)
        DrawText(FormatString("%d", iSixteenth / SIXTEENTHS_PER_MEASURE + 1), fBeat, -GetWidth() / 2, {1, 1, 1, 1}, 0);
}

// The text runs outward from fX, away from the notes.
void NoteField::DrawText(const CStdStr& sText, float fBeat, float fX, const CoreColor& color, float fGlow)
{
    // One text object serves all labels, so each call must set every property that differs between
    // them.
    m_textMeasureNumber.SetHorizAlign(fX < 0 ? HALIGN_RIGHT : HALIGN_LEFT);
    m_textMeasureNumber.SetText(sText);
    m_textMeasureNumber.SetDiffuse(color);
    m_textMeasureNumber.SetGlow({1, 1, 1, fGlow});
    m_textMeasureNumber.SetXY(fX, GetBeatY(fBeat));
    m_textMeasureNumber.Draw();
}

void NoteField::DrawMarkerBar(float fBeat)
{
    const float fY = GetBeatY(fBeat);
    // One arrow high and centred on the beat, so it covers a note lying there.
    m_rectMarkerBar.StretchTo(RectF{-GetWidth() / 2, fY - HALF_NOTE_HEIGHT, GetWidth() / 2, fY + HALF_NOTE_HEIGHT});
    m_rectMarkerBar.Draw();
}

void NoteField::DrawAreaHighlight(float fStartBeat, float fEndBeat)
{
    // Some renderers lose a quad that reaches very far off the screen.
    const float fTop = std::max(GetBeatY(fStartBeat), -1000.f) - HALF_NOTE_HEIGHT;
    // Limits the beat's position before adding the half arrow: a start at -4000 puts the top half
    // an arrow above -1000.
    const float fBottom = std::min(GetBeatY(fEndBeat), 5000.f) + HALF_NOTE_HEIGHT;
    m_rectAreaHighlight.StretchTo(RectF{-GetWidth() / 2, fTop, GetWidth() / 2, fBottom});
    m_rectAreaHighlight.Draw();
}
