#pragma once

#include "actor/BGAnimation.h"
#include "actor/Quad.h"
#include "gameplay/BrightnessOverlay.h"
#include "rules/PlayerNumber.h"
#include "song/BackgroundChange.h"

#include <deque>
#include <map>
#include <memory>

class DancingCharacters;
class Song;
class TimingData;

// What lies behind the notes: the song's picture, its own changes or random movies, switched by the music's position;
// over that the danger and dead layers, the dancers and the dimming. Whatever a song names that is missing or broken
// is replaced, never fatal. With the preference BGBrightness at 0 nothing is loaded or drawn.
class Background : public ActorFrame
{
public:
    Background();
    ~Background() override;

    // The song must stay until the next load or Unload. The players' dancers come with it.
    virtual void LoadFromSong(const Song* pSong);
    // Shows one animation folder throughout.
    void LoadFromAniDir(const CStdStr& sDir);
    // Shows nothing, and no dancers, as while the beginner helper stands in for the song's background.
    virtual void Unload();

    // Sorted by beat, with the random ones resolved.
    const std::vector<BackgroundChange>& GetChanges() const { return m_aBGChanges; }
    BrightnessOverlay& GetBrightnessOverlay() { return m_Brightness; }
    // Null when none are shown.
    DancingCharacters* GetDancingCharacters() { return m_bShowDancers ? m_pDancingCharacters.get() : nullptr; }

    void Update(float fDeltaTime) override;
    void DrawPrimitives() override;

private:
    static constexpr int NO_CHANGE = -1;
    static constexpr float NO_MUSIC_SECONDS = -9999;

    void AddStaticBackground();
    void AddSongChanges();
    void ExpandRandomChanges();
    void AddRandomChanges(float fFirstBeat, float fLastBeat, const TimingData& timing);
    std::unique_ptr<BGAnimation> CreateBackgroundFromName(const CStdStr& sName) const;
    CStdStr MakeRandomMovieBGA();
    void FitLayersToEdges();
    void ShowDancers();

    int FindChangeIndexForBeat(float fBeat) const;
    void UpdateCurrentChange(float fCurrentTime);
    void SwitchToChange(int iIndex);
    void UpdateFade(float fDeltaTime);
    void EndFade();

    template <typename Visitor>
    void ForEachVisibleSideLayer(Visitor visit);

    RectF m_Area;
    const Song* m_pSong = nullptr;
    std::map<CStdStr, std::unique_ptr<BGAnimation>> m_BGAnimations;
    std::vector<BackgroundChange> m_aBGChanges;
    std::deque<CStdStr> m_RandomBGAnimations; // in the order of their next turns
    std::vector<CStdStr> m_asUnusedMovies;    // shuffled

    int m_iCurBGChangeIndex = NO_CHANGE;
    BGAnimation* m_pCurrentBGA = nullptr;
    BGAnimation* m_pFadingBGA = nullptr;
    float m_fFadingAlpha = 0;
    float m_fLastMusicSeconds = NO_MUSIC_SECONDS;

    BGAnimation m_DangerAll;
    PerPlayer<BGAnimation> m_Danger;
    PerPlayer<BGAnimation> m_Dead;
    std::unique_ptr<DancingCharacters> m_pDancingCharacters;
    bool m_bShowDancers = false;
    std::array<Quad, 4> m_quadEdges;
    BrightnessOverlay m_Brightness;
};
