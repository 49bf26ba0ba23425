#pragma once

#include "actor/BitmapText.h"
#include "actor/Sprite.h"
#include "gameplay/ActiveAttackList.h"
#include "gameplay/PlayerWithNoteField.h"
#include "rules/GameState.h"
#include "song/StepsUtil.h"
#include "widget/DifficultyIcon.h"
#include "widget/DifficultyMeter.h"

#include <memory>

class StageLayout;

// One enabled side of the gameplay screen: its charts for the stage, its player, and the meters, scorers and labels
// that follow that player. The Add functions build its parts, in the order in which they are to be drawn.
class GameplaySide
{
public:
    // Queues the side's current chart, or its trail's. The songs are the stage's, and are borrowed like the layout.
    GameplaySide(PlayerNumber pn, const std::vector<Song*>& vSongQueue, StageLayout& layout);
    ~GameplaySide();

    // Of the kind that the song options ask for.
    static std::unique_ptr<LifeMeter> MakeLifeMeter(PlayerNumber pn);

    void CreateScoreKeepers();
    void AddPlayer();
    void AddLifeMeter();
    void ShareLifeMeter(CombinedLifeMeter& meter) { m_pCombinedLifeMeter = &meter; }
    void AddScoreDisplays();
    void AddLabels();
    void AddOptions();
    void AddDifficulty();

    PlayerNumber GetPlayerNumber() const { return m_PlayerNumber; }
    Player& GetPlayer() { return m_Player; }
    // Null in Battle and Rave.
    LifeMeter* GetLifeMeter() const { return m_pLifeMeter.get(); }

    // Makes a song's chart current and gives it to the player, with the course's modifiers in force at once.
    void SetupSong(int iIndex);
    // The same for a song that is really played: the meters, scorers and labels follow.
    void BeginSong(int iIndex, bool bDemonstration);
    // Adds what the song offered and what was achieved to the stage's radar values.
    void AddRadarValues(float fSongSeconds) const;
    void RefreshAttackList() { m_ActiveAttackList.Refresh(); }
    // Reading a song again replaces its charts; these two carry the queue across that.
    std::vector<StepsID> GetChartIDs() const;
    void FindCharts(const std::vector<StepsID>& ids);

    HealthState GetHealthState() const;
    // By every meter that it has, and by any.
    bool AllMetersAreFailing() const;
    bool AnyMeterIsFailing() const;
    // Marks it failed or counts the song as passed.
    void JudgeSong() const;
    // Takes the side out while the stage goes on.
    void KnockOut();

private:
    CStdStr Numbered(const char* szName) const;
    float GetCenterX() const;
    void ResetOniGameOver();
    void ShowOniGameOver();
    void ApplyProgressiveLifebar(bool bDemonstration) const;
    void ShowDifficulty();
    void ChooseController(bool bDemonstration) const;

    const PlayerNumber m_PlayerNumber;
    const std::vector<Song*>& m_vSongQueue;
    StageLayout& m_Layout;
    std::vector<Steps*> m_vpStepsQueue;
    std::vector<AttackArray> m_vAttackQueue;

    PlayerWithNoteField m_Player;
    std::unique_ptr<LifeMeter> m_pLifeMeter;
    CombinedLifeMeter* m_pCombinedLifeMeter = nullptr;
    std::unique_ptr<ScoreDisplay> m_pPrimaryScoreDisplay;
    std::unique_ptr<ScoreDisplay> m_pSecondaryScoreDisplay;
    std::unique_ptr<ScoreKeeper> m_pPrimaryScoreKeeper;
    std::unique_ptr<ScoreKeeper> m_pSecondaryScoreKeeper;

    Sprite m_sprOniGameOver;
    BitmapText m_textCourseSongNumber;
    BitmapText m_textPlayerName;
    BitmapText m_textStepsDescription;
    BitmapText m_textPlayerOptions;
    ActiveAttackList m_ActiveAttackList;
    DifficultyIcon m_DifficultyIcon;
    DifficultyMeter m_DifficultyMeter;
};

// Whether the side's notes scroll down the screen.
bool IsReversed(PlayerNumber pn);
