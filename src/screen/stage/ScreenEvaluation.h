#pragma once

#include "actor/Banner.h"
#include "actor/BitmapText.h"
#include "actor/ConditionalBGA.h"
#include "core/CoreTimer.h"
#include "gameplay/PercentageDisplay.h"
#include "profile/HighScore.h"
#include "rules/Awards.h"
#include "rules/RankingCategory.h"
#include "rules/StageStats.h"
#include "screen/ScreenWithMenuElements.h"
#include "screen/stage/ResultsLayout.h"
#include "sound/CoreSound.h"
#include "widget/ComboGraph.h"
#include "widget/DifficultyIcon.h"
#include "widget/DifficultyMeter.h"
#include "widget/GradeDisplay.h"
#include "widget/GraphDisplay.h"

enum class EvaluationType
{
    stage,
    summary,
    course
};

// The results of a stage, of a course or of the whole game, as the metric "Type" says. Making the screen records the
// players' scores, once; leaving it decides whether the game goes on.
//
// ScreenEvaluation.cpp holds the flow, ScreenEvaluationScores.cpp the records and awards, and
// ScreenEvaluationLayout.cpp what is shown.
class ScreenEvaluation : public ScreenWithMenuElements
{
public:
    explicit ScreenEvaluation(const CStdStr& sName);

    void Update(float fDeltaTime) override;
    void DrawPrimitives() override;
    void Input(const ScreenInput& input) override;
    void HandleScreenMessage(ScreenMessage message) override;
    void MenuStart(PlayerNumber pn) override;
    void MenuBack(PlayerNumber pn) override { MenuStart(pn); }

    // Runs the "Off" command of everything that m_Layout has shown.
    virtual void TweenOffScreen();

protected:
    enum JudgeLine
    {
        JUDGE_MARVELOUS,
        JUDGE_PERFECT,
        JUDGE_GREAT,
        JUDGE_GOOD,
        JUDGE_BOO,
        JUDGE_MISS,
        JUDGE_OK,
        JUDGE_MAX_COMBO,
        JUDGE_TOTAL_ERROR,
        NUM_JUDGE_LINES
    };

    // For showing another result on a player's side. Both do nothing where the theme leaves the number out.
    void SetJudgeNumber(JudgeLine line, PlayerNumber pn, int iValue);
    void SetScoreNumber(PlayerNumber pn, int iScore);

    ResultsLayout m_Layout{*this};
    // These stay unloaded where the theme leaves their area out.
    PerPlayer<GradeDisplay> m_Grades;
    PerPlayer<DifficultyIcon> m_DifficultyIcon;
    PerPlayer<BitmapText> m_textPlayerOptions;

private:
    static constexpr int NO_PLACE = -1;
    static constexpr int NUM_SMALL_BANNERS = 5;

    // What a player has won. Places count from 0.
    struct Honours
    {
        int iPersonalPlace = NO_PLACE;
        int iMachinePlace = NO_PLACE;
        RankingCategory category = RANKING_INVALID;
        PerDifficultyAward difficultyAward = PER_DIFFICULTY_AWARD_INVALID;
        PeakComboAward comboAward = PEAK_COMBO_AWARD_INVALID;
    };

    struct EvalSoundSequence
    {
        float fSeconds = 0; // -1 once it has been played
        CoreSound sound;
    };

    void AwardGrades();
    void CommitScores();
    void RecordScore(PlayerNumber pn);
    int FindMachinePlace(PlayerNumber pn) const;
    void HandOutDifficultyAward(PlayerNumber pn);
    void HandOutComboAward(PlayerNumber pn);

    void BuildLayout();
    void AddTitles();
    void AddBanner(Banner& banner, const CStdStr& sName, const CStdStr& sFrameName);
    void AddBannerArea();
    void AddChart(PlayerNumber pn);
    void AddGraphArea(PlayerNumber pn);
    void AddComboArea(PlayerNumber pn);
    void AddGradeArea(PlayerNumber pn);
    void AddPointsArea(PlayerNumber pn);
    void AddBonusArea(PlayerNumber pn);
    void AddSurvivedArea(PlayerNumber pn);
    void AddWinArea(PlayerNumber pn);
    void AddJudgeLine(JudgeLine line);
    void AddStatsLine(RadarCategory rc);
    void AddTotals();
    void AddHonours(PlayerNumber pn);
    void AddNumber(BitmapText& text, const CStdStr& sFont, const CStdStr& sName, PlayerNumber pn);

    void LoadSounds();
    void OfferExtraStage();
    void Announce();
    CStdStr GetComment(Grade bestGrade) const;
    void PlayTimedSounds();
    void CountUpBonus(PlayerNumber pn);
    bool TakeScreenshot(PlayerNumber pn);
    bool IsLastStage() const;
    void EndScreen();
    void GoToNextScreen();

    EvaluationType m_Type;
    StageStats m_Stats;
    bool m_bFailed = false;
    bool m_bTryExtraStage = false;
    PerPlayer<Grade> m_EarnedGrade{};
    PerPlayer<HighScore> m_HighScore;
    PerPlayer<Honours> m_Honours;
    PerPlayer<bool> m_bSavedScreenshot{};

    BGAnimation m_bgOverlay;
    ConditionalBGA m_ConditionalBGA;
    Banner m_LargeBanner;
    std::array<Banner, NUM_SMALL_BANNERS> m_SmallBanner;
    PerPlayer<DifficultyMeter> m_DifficultyMeter;
    PerPlayer<GraphDisplay> m_Graph;
    PerPlayer<ComboGraph> m_Combo;
    PerPlayer<PercentageDisplay> m_Percent;
    PerPlayer<std::array<Sprite, RADAR_TAPS>> m_sprPossibleBar;
    PerPlayer<std::array<Sprite, RADAR_TAPS>> m_sprActualBar;
    PerPlayer<BitmapText> m_textSurvivedNumber;
    std::array<PerPlayer<BitmapText>, NUM_JUDGE_LINES> m_textJudgeNumbers;
    std::array<PerPlayer<BitmapText>, NUM_RADAR_CATEGORIES - RADAR_JUMPS> m_textStatsText;
    PerPlayer<BitmapText> m_textScore;
    PerPlayer<BitmapText> m_textTotalScore;
    PerPlayer<BitmapText> m_textTime;

    CoreSound m_soundStart;
    CoreSound m_sndPassFail;
    bool m_bPassFailTriggered = false;
    std::vector<EvalSoundSequence> m_SoundSequences;
    CoreTimer m_timerSoundSequences; // runs from the end of the constructor
};
