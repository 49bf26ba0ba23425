#pragma once

#include "actor/ActorFrame.h"
#include "actor/BitmapText.h"
#include "actor/Quad.h"
#include "gameplay/ArrowEffects.h"
#include "gameplay/HoldIndex.h"
#include "notes/NoteDataWithScoring.h"

#include <map>

struct NoteDisplaySet;

// Draws one side's receptors, notes and explosions, each note in the note skin in force at its own beat. In the
// step editor it also draws the beat bars, the timing changes and the selection. A frame costs what is on screen.
//
// It needs the current style, the side's placement (NoteFieldPositioning::LoadForPlayer) and the side's note skins
// (GameState::ResetNoteSkins). An unloaded field draws nothing.
class NoteField : public ActorFrame
{
public:
    static constexpr float NO_MARKER = -1;

    NoteField();
    ~NoteField() override;

    // Copies the chart. Notes are drawn between the two distances from the receptors, negative being past them.
    virtual void Load(const NoteData& notes, PlayerNumber pn, int iStartDrawingPixel, int iEndDrawingPixel,
                      float fYReverseOffsetPixels);
    // Frees the note skins.
    virtual void Unload();

    void Update(float fDeltaTime) override;
    bool EarlyAbortDraw() override { return m_BeatToNoteDisplays.empty(); }
    void DrawPrimitives() override;

    // The receptor's reaction to a step, its look for one frame while the panel is down, and the explosion.
    void Step(int iCol, TapNoteScore score);
    void SetPressed(int iCol);
    void DidTapNote(int iCol, TapNoteScore score, bool bBright);
    // A hold that was stepped on is passing the receptor. Lasts until the next update.
    void SetHoldIsActive(const HoldNote& hn, bool bHeld);
    // The notes flash and vanish, until the next Load.
    void FadeToFail();
    // Call it after adding or removing holds. The editor need not.
    void OnHoldsChanged() { m_HoldIndex.Build(m_NoteData); }

    float GetWidth() const;
    static float FindFirstDisplayedBeat(PlayerNumber pn, int iFirstPixel);
    static float FindLastDisplayedBeat(PlayerNumber pn, int iLastPixel);

    // What is drawn. The player empties the cells that it has judged; the editor uses it as its working copy.
    NoteDataWithScoring m_NoteData;
    // The editor's selection, in beats.
    float m_fBeginMarker = NO_MARKER;
    float m_fEndMarker = NO_MARKER;

private:
    // What is on screen in this frame.
    struct View
    {
        int iFirstPixel, iLastPixel;
        float fFirstBeat, fLastBeat;
        int iFirstRow, iLastRow;
    };

    struct ActiveHold
    {
        int iEndRow = -1;
        bool bHeld = false;
    };

    NoteDisplaySet& CacheNoteSkin(const CStdStr& sNoteSkin);
    void CacheAllUsedNoteSkins();
    void RefreshBeatToNoteSkin();
    NoteDisplaySet& SearchForBeat(float fBeat) const;
    NoteDisplaySet& SearchForSongBeat() const;
    Sprite& GetAttackSprite(const CStdStr& sModifiers);

    View FindView() const;
    bool HasSelection() const { return m_fBeginMarker != NO_MARKER && m_fEndMarker != NO_MARKER; }
    float GetFade(int iStartRow, int iEndRow) const;
    bool DoesHoldBeginAt(int iRow) const;
    void DrawHolds(int iCol, const View& view);
    void DrawTaps(int iCol, const View& view);

    // NoteFieldEditing.cpp
    void LoadEditorMarks();
    void DrawEditorMarks(const View& view);
    void DrawTimingTexts(const View& view);
    float GetBeatY(float fBeat) const;
    void DrawBeatBar(int iSixteenth);
    void DrawText(const CStdStr& sText, float fBeat, float fX, const CoreColor& color, float fGlow);
    void DrawMarkerBar(float fBeat);
    void DrawAreaHighlight(float fStartBeat, float fEndBeat);

    PlayerNumber m_PlayerNumber = PLAYER_INVALID;
    int m_iStartDrawingPixel = 0;
    int m_iEndDrawingPixel = 0;
    float m_fYReverseOffsetPixels = 0;
    float m_fPercentFadeToFail = ArrowEffects::NOT_FADING;
    HoldIndex m_HoldIndex;
    std::array<ActiveHold, MAX_NOTE_TRACKS> m_ActiveHoldNotes;

    std::map<CStdStr, std::unique_ptr<NoteDisplaySet>> m_NoteDisplays;
    std::map<float, NoteDisplaySet*> m_BeatToNoteDisplays;
    int m_iLastSeenBeatToNoteSkinRev = -1;
    NoteDisplaySet* m_pCurDisplay = nullptr;
    std::map<CStdStr, Sprite> m_AttackSprites; // by modifier text

    Sprite m_sprBars;
    BitmapText m_textMeasureNumber;
    Quad m_rectMarkerBar;
    Quad m_rectAreaHighlight;
};
