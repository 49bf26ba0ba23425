// What the results screens show. Metrics come from the screen's own group; most graphics are shared by all of them.
#include "screen/stage/ScreenEvaluation.h"

#include "core/CoreLog.h"
#include "core/MathUtil.h"
#include "core/StringUtil.h"
#include "rules/GameState.h"
#include "song/Song.h"
#include "theme/ThemeManager.h"

#include <algorithm>

namespace
{
// Indexed by JudgeLine, so the order must match that enum. The name also builds theme names:
// "Perfect" gives the metric "ShowPerfect" and the elements "PerfectLabel" and "PerfectNumberP1".
constexpr const char* JUDGE_LINE_NAMES[] = {"Marvelous", "Perfect", "Great",    "Good",      "Boo",
                                            "Miss",      "OK",      "MaxCombo", "TotalError"};
// These are least widths, not limits: a shorter number is padded with blanks on the left, and a
// longer one is shown whole.
constexpr int JUDGE_DIGITS = 4;
constexpr int SCORE_DIGITS = 9;
constexpr int TOTAL_SCORE_DIGITS = 11;
// A little under 1, so that a share which rounding left just short of full still gets the command
// for a full bar.
constexpr float FULL_BAR = 0.99999f;

// The group is fixed and doesn't follow m_sName, so a screen with another name still finds these
// pictures.
CStdStr SharedGraphic(const CStdStr& sElement)
{
    return THEME->GetPathG("ScreenEvaluation", sElement);
}

CStdStr GradeGraphic(Grade grade)
{
    return SharedGraphic("grade " + GradeToString(grade));
}

// Zero shows no digit.
CStdStr FormatScore(int iScore, int iDigits)
{
    // A precision of 0 makes printf write nothing for the value 0, while the width still pads. A
    // score of 0 in 9 places is therefore nine blanks, and 1500 is five blanks and "1500".
    return FormatString("%*.0i", iDigits, iScore);
}

int SumPlayedScores(PlayerNumber pn)
{
    // Summed in 64 bits and cut to the int range only at the end, so the sum can't wrap on the
    // way. Two stages of 2,000,000,000 points give 2,147,483,647.
    int64_t iSum = 0;
    for (const StageStats& stats : g_vPlayedStageStats)
        iSum += stats.iScore[pn];
    return static_cast<int>(std::min<int64_t>(iSum, std::numeric_limits<int>::max()));
}
} // namespace

// Reads m_Stats, m_EarnedGrade and m_Honours, so AwardGrades and CommitScores have to run first;
// called earlier, it would show default grades and no records or awards.
void ScreenEvaluation::BuildLayout()
{
    m_bgOverlay.LoadFromAniDir(THEME->GetPathB(m_sName, "overlay"));
    m_Layout.Add(m_bgOverlay, 1);
    m_ConditionalBGA.Load(m_sName);

    AddTitles();
    if (THEME->GetMetricB(m_sName, "ShowBannerArea"))
        AddBannerArea();

    // Each row pairs the metric that switches an area on with the method that builds it for one
    // player. Areas are added in the order of the rows, for all enabled players before the next
    // row. A new area per player needs only a method and a row here.
    static constexpr std::pair<const char*, void (ScreenEvaluation::*)(PlayerNumber)> PLAYER_AREAS[] = {
        {"ShowGraphArea", &ScreenEvaluation::AddGraphArea}, {"ShowComboArea", &ScreenEvaluation::AddComboArea},
        {"ShowGradeArea", &ScreenEvaluation::AddGradeArea}, {"ShowPointsArea", &ScreenEvaluation::AddPointsArea},
        {"ShowBonusArea", &ScreenEvaluation::AddBonusArea}, {"ShowSurvivedArea", &ScreenEvaluation::AddSurvivedArea},
        {"ShowWinArea", &ScreenEvaluation::AddWinArea},
    };
    for (const auto& [szMetric, AddArea] : PLAYER_AREAS)
        if (THEME->GetMetricB(m_sName, szMetric))
            for (PlayerNumber pn : EnabledPlayers())
                (this->*AddArea)(pn);

    // Where marvelouses aren't shown, the range starts one line later and the theme isn't even
    // asked for "ShowMarvelous".
    for (JudgeLine line : EnumRange(GAMESTATE->ShowMarvelous() ? JUDGE_MARVELOUS : JUDGE_PERFECT, NUM_JUDGE_LINES))
        AddJudgeLine(line);
    // These categories are shown as numbers; those below RADAR_TAPS are the bars of AddBonusArea.
    for (RadarCategory rc : EnumRange(RADAR_JUMPS, NUM_RADAR_CATEGORIES))
        AddStatsLine(rc);
    AddTotals();
    // Sides without a player need no test, since default Honours hold no place and no award and so
    // add nothing. In screen test mode CommitScores gives both sides first places, and then the
    // records appear for an absent player too.
    for (PlayerNumber pn : ALL_PLAYERS)
        AddHonours(pn);
}

void ScreenEvaluation::AddTitles()
{
    for (PlayerNumber pn : EnabledPlayers())
        m_Layout.ShowText(THEME->GetPathF(m_sName, "PlayerName"), GAMESTATE->GetPlayerDisplayName(pn),
                          ForPlayer("PlayerNameP", pn));

    // Without a current song the title is still placed, with an empty text.
    const Song* pSong = GAMESTATE->m_pCurSong;
    m_Layout.ShowText(THEME->GetPathF("ScreenStage Title"), pSong ? pSong->m_sMainTitle : CStdStr(), "SongTitle");
}

// The caller loads the picture first. Large and small banners share the two size metrics, so a
// theme can only tell them apart by the commands and positions of their names.
void ScreenEvaluation::AddBanner(Banner& banner, const CStdStr& sName, const CStdStr& sFrameName)
{
    banner.ScaleToClipped(THEME->GetMetricF(m_sName, "BannerWidth"), THEME->GetMetricF(m_sName, "BannerHeight"));
    m_Layout.Show(banner, sName);
    m_Layout.ShowGraphic(SharedGraphic("banner frame"), sFrameName);
}

void ScreenEvaluation::AddBannerArea()
{
    // A summary shows the first songs only: of seven, five get a banner; of three, three do. Names
    // count from 1, and banner and frame share one, so the same metrics place both. The early
    // return also leaves out the charts, options and disqualified marks, which belong to a single
    // stage or course.
    if (m_Type == EvaluationType::summary)
    {
        for (int i = 0; i < std::min<int>(std::ssize(m_Stats.vpSongs), NUM_SMALL_BANNERS); ++i)
        {
            const CStdStr sName = FormatString("SmallBanner%d", i + 1);
            m_SmallBanner[i].LoadFromSong(m_Stats.vpSongs[i]);
            AddBanner(m_SmallBanner[i], sName, sName);
        }
        return;
    }

    if (m_Type == EvaluationType::stage)
        m_LargeBanner.LoadFromSong(GAMESTATE->m_pCurSong);
    else
        m_LargeBanner.LoadFromCourse(GAMESTATE->m_pCurCourse);
    AddBanner(m_LargeBanner, "LargeBanner", "LargeBannerFrame");
    if (m_Type == EvaluationType::stage)
        m_Layout.ShowGraphic(SharedGraphic("stage " + GAMESTATE->GetStageText()), "Stage");

    for (PlayerNumber pn : EnabledPlayers())
        AddChart(pn);
}

// Needs the player's current steps for a stage, or the current trail for a course.
void ScreenEvaluation::AddChart(PlayerNumber pn)
{
    DifficultyIcon& icon = m_DifficultyIcon[pn];
    DifficultyMeter& meter = m_DifficultyMeter[pn];
    icon.Load(SharedGraphic("difficulty icons"));
    meter.SetName(ForPlayer("ScreenEvaluation DifficultyMeterP", pn));
    meter.Load();
    if (m_Type == EvaluationType::stage)
    {
        icon.SetFromSteps(pn, GAMESTATE->m_pCurSteps[pn]);
        meter.SetFromSteps(GAMESTATE->m_pCurSteps[pn]);
    }
    else
    {
        icon.SetFromTrail(pn, GAMESTATE->m_pCurTrail[pn]);
        meter.SetFromCourse(GAMESTATE->m_pCurTrail[pn]);
    }
    m_Layout.Show(icon, ForPlayer("DifficultyIconP", pn));
    m_Layout.Show(meter, ForPlayer("DifficultyMeterP", pn));

    CStdStr sOptions = GAMESTATE->m_PlayerOptions[pn].GetThemedString();
    // The options come joined by ", ", which the theme may replace with its own separator. With
    // "|" the text "a, b" becomes "a|b".
    StringReplaceAll(sOptions, ", ", THEME->GetMetric(m_sName, "PlayerOptionsSeparator"));
    m_textPlayerOptions[pn].LoadFromFont(THEME->GetPathF("Common normal"));
    m_Layout.Show(m_textPlayerOptions[pn], ForPlayer("PlayerOptionsP", pn));
    m_textPlayerOptions[pn].SetText(sOptions);

    if (GAMESTATE->IsDisqualified(pn))
        m_Layout.ShowGraphic(SharedGraphic("disqualified"), ForPlayer("DisqualifiedP", pn));
}

void ScreenEvaluation::AddGraphArea(PlayerNumber pn)
{
    m_Layout.ShowGraphic(SharedGraphic(ForPlayer("graph frame p", pn)), ForPlayer("GraphFrameP", pn));
    m_Graph[pn].Load(m_Layout.GetGraphic(ForPlayer("graph p", pn)), THEME->GetMetricF(m_sName, "GraphStartHeight"));
    m_Graph[pn].LoadFromStageStats(m_Stats, pn);
    m_Layout.Show(m_Graph[pn], ForPlayer("GraphP", pn));
}

void ScreenEvaluation::AddComboArea(PlayerNumber pn)
{
    const CStdStr sName = ForPlayer("ComboP", pn);
    m_Combo[pn].SetName(sName);
    // This name is fixed, whatever the screen is called, while the element name "ComboP1" places
    // the graph by the screen's own metrics.
    m_Combo[pn].Load(ForPlayer("ScreenEvaluationStage combo p", pn), m_Stats, pn);
    m_Layout.Show(m_Combo[pn], sName);
}

void ScreenEvaluation::AddGradeArea(PlayerNumber pn)
{
    // So that a theme's author hears of a missing grade without having to earn it.
    for (Grade grade : EnumRange(NUM_GRADES))
        GradeGraphic(grade);

    m_Layout.ShowGraphic(SharedGraphic(ForPlayer("grade frame p", pn)), ForPlayer("GradeFrameP", pn));
    m_Grades[pn].Load(SharedGraphic("grades"));
    m_Grades[pn].SetGrade(pn, m_EarnedGrade[pn]);
    m_Layout.Show(m_Grades[pn], ForPlayer("GradeP", pn));
    if (THEME->GetMetricB(m_sName, "SpinGrades"))
        m_Grades[pn].Spin();
    // The second element with the name "GradeP1": m_Grades and this picture of the earned grade
    // are both driven by the same metrics, so changing them for one moves the other.
    m_Layout.ShowGraphic(GradeGraphic(m_EarnedGrade[pn]), ForPlayer("GradeP", pn));
}

void ScreenEvaluation::AddPointsArea(PlayerNumber pn)
{
    m_Layout.ShowGraphic(SharedGraphic(ForPlayer("percent frame p", pn)), ForPlayer("PercentFrameP", pn));

    // It keeps its name, which is its own metrics group, so the layout can't place it.
    const CStdStr sElement = ForPlayer("PercentP", pn);
    PercentageDisplay& percent = m_Percent[pn];
    percent.SetName("ScreenEvaluation Percent");
    // Reads g_CurStageStats by address, not the screen's m_Stats.
    percent.Load(pn, &g_CurStageStats, true);
    // m_Layout isn't told of this child, so its position and "OnCommand" are applied by hand here,
    // and TweenOffScreen has to run its "OffCommand" in the same way.
    percent.SetXY(THEME->GetMetricF(m_sName, sElement + "X"), THEME->GetMetricF(m_sName, sElement + "Y"));
    percent.RunCommands(THEME->GetMetric(m_sName, sElement + "OnCommand"));
    AddChild(&percent);
}

void ScreenEvaluation::AddBonusArea(PlayerNumber pn)
{
    m_Layout.ShowGraphic(SharedGraphic(ForPlayer("bonus frame p", pn)), ForPlayer("BonusFrameP", pn));
    // One pair of bars for each category below RADAR_TAPS, whose values are shares from 0 to 1 and
    // not counts. Element names count from 1, so the first category of the second player is
    // "BarPossible1P2".
    for (RadarCategory rc : EnumRange(RADAR_TAPS))
    {
        Sprite& possible = m_sprPossibleBar[pn][rc];
        possible.Load(SharedGraphic(ForPlayer("bar possible p", pn)));
        possible.SetWidth(possible.GetUnzoomedWidth() * m_Stats.radarPossible[pn][rc]);
        m_Layout.Show(possible, FormatString("BarPossible%dP%d", rc + 1, pn + 1));

        const float fShare = m_Stats.radarActual[pn][rc];
        Sprite& actual = m_sprActualBar[pn][rc];
        actual.Load(SharedGraphic(ForPlayer("bar actual p", pn)));
        actual.SetWidth(possible.GetUnzoomedWidth() * fShare);
        LOG->Trace("Radar bar %d of 5 - %f percent", rc, fShare * 100);
        m_Layout.Show(actual, FormatString("BarActual%dP%d", rc + 1, pn + 1));
        if (fShare > FULL_BAR)
            actual.RunCommands(THEME->GetMetric(m_sName, "BarActualMaxCommand"));
    }
}

void ScreenEvaluation::AddSurvivedArea(PlayerNumber pn)
{
    m_Layout.ShowGraphic(SharedGraphic(ForPlayer("survived frame p", pn)), ForPlayer("SurvivedFrameP", pn));
    BitmapText& number = m_textSurvivedNumber[pn];
    m_Layout.LoadFontWithoutShadow(number, "stage");
    // A song is counted when it starts, so the one a player failed in has to come off again.
    // Failing in the fourth song gives 4 - 1, shown as "03".
    number.SetText(FormatString("%02d", m_Stats.iSongsPlayed[pn] - (m_Stats.bFailed[pn] ? 1 : 0)));
    m_Layout.Show(number, ForPlayer("SurvivedNumberP", pn));
}

void ScreenEvaluation::AddWinArea(PlayerNumber pn)
{
    m_Layout.ShowGraphic(m_Layout.GetGraphic(ForPlayer("win frame p", pn)), ForPlayer("WinFrameP", pn));
    // The picture holds three frames, one above the other, and the value of the stage result picks
    // the one to show.
    m_Layout.ShowFrame(m_Layout.GetGraphic(FormatString("win p%d 1x3", pn + 1)), GAMESTATE->GetStageResult(pn),
                       ForPlayer("WinP", pn));
}

// Loading the font also marks the text as in use: SetJudgeNumber and SetScoreNumber leave a text
// without a font alone. The caller sets the text itself afterwards.
void ScreenEvaluation::AddNumber(BitmapText& text, const CStdStr& sFont, const CStdStr& sName, PlayerNumber pn)
{
    m_Layout.LoadFontWithoutShadow(text, sFont);
    text.SetDiffuse(PlayerNumberToColor(pn));
    m_Layout.Show(text, ForPlayer(sName + "NumberP", pn));
}

void ScreenEvaluation::AddJudgeLine(JudgeLine line)
{
    const CStdStr sLine = JUDGE_LINE_NAMES[line];
    if (!THEME->GetMetricB(m_sName, "Show" + sLine))
        return;

    // The line is also the frame number, so the frames of the label picture must follow JudgeLine.
    // Hiding a line doesn't shift the others: "Perfect" is frame 1 with or without marvelouses.
    m_Layout.ShowFrame(SharedGraphic("judge labels"), line, sLine + "Label");
    for (PlayerNumber pn : EnabledPlayers())
    {
        const auto& iTaps = m_Stats.iTapNoteScores[pn];
        // Must keep the order of JudgeLine. All values are plain ints, so the compiler would not
        // notice two that changed places.
        const int iValues[NUM_JUDGE_LINES] = {iTaps[TNS_MARVELOUS],
                                              iTaps[TNS_PERFECT],
                                              iTaps[TNS_GREAT],
                                              iTaps[TNS_GOOD],
                                              iTaps[TNS_BOO],
                                              iTaps[TNS_MISS],
                                              m_Stats.iHoldNoteScores[pn][HNS_OK],
                                              m_Stats.GetMaxCombo(pn).cnt,
                                              m_Stats.iTotalError[pn]};
        // Has to come before SetJudgeNumber, which would find no font and skip the value.
        AddNumber(m_textJudgeNumbers[line][pn], "judge", sLine, pn);
        SetJudgeNumber(line, pn, iValues[line]);
    }
}

void ScreenEvaluation::SetJudgeNumber(JudgeLine line, PlayerNumber pn, int iValue)
{
    BitmapText& text = m_textJudgeNumbers[line][pn];
    // AddJudgeLine loads fonts only for shown lines and enabled players, so this covers an absent
    // player as well as a line the theme left out.
    if (!text.GetFont())
        return;
    const int iDigits = line == JUDGE_MAX_COMBO ? THEME->GetMetricI(m_sName, "MaxComboNumDigits") : JUDGE_DIGITS;
    // With four places, 37 becomes two blanks and "37", which keeps the numbers right-aligned.
    text.SetText(FormatString("%*d", iDigits, iValue));
}

void ScreenEvaluation::SetScoreNumber(PlayerNumber pn, int iScore)
{
    // The font is there only if AddTotals found "ShowScoreArea" on and the player was enabled.
    if (m_textScore[pn].GetFont())
        m_textScore[pn].SetText(FormatScore(iScore, SCORE_DIGITS));
}

void ScreenEvaluation::AddStatsLine(RadarCategory rc)
{
    const CStdStr& sLine = RadarCategoryToString(rc);
    if (!THEME->GetMetricB(m_sName, "Show" + sLine))
        return;

    m_Layout.ShowGraphic(SharedGraphic("label " + sLine), sLine + "Label").EnableAnimation(false);
    for (PlayerNumber pn : EnabledPlayers())
    {
        // The array starts at RADAR_JUMPS, so a category below it would index in front of the
        // array.
        BitmapText& text = m_textStatsText[rc - RADAR_JUMPS][pn];
        text.LoadFromFont(THEME->GetPathF("ScreenEvaluation stats"));
        text.SetDiffuse(PlayerNumberToColor(pn));
        m_Layout.Show(text, ForPlayer(sLine + "TextP", pn));
        // For these categories the radar values are counts held as floats. 12 of 40 is shown as "
        // 12/ 40".
        text.SetText(FormatString("%3d/%3d", RoundToInt(m_Stats.radarActual[pn][rc]),
                                  RoundToInt(m_Stats.radarPossible[pn][rc])));
    }
}

void ScreenEvaluation::AddTotals()
{
    // Derives all theme names from sName: "TotalScore" asks for "ShowTotalScoreArea", uses the
    // graphic "totalscore label" and the font "totalscore", and places "TotalScoreLabel" and
    // "TotalScoreNumberP1". The texts of a line that is switched off stay without a font.
    const auto AddLine = [this](const CStdStr& sName, PerPlayer<BitmapText>& texts, auto GetText)
    {
        if (!THEME->GetMetricB(m_sName, "Show" + sName + "Area"))
            return;
        const CStdStr sElement = ToLowerCopy(sName);
        m_Layout.ShowGraphic(SharedGraphic(sElement + " label"), sName + "Label");
        for (PlayerNumber pn : EnabledPlayers())
        {
            AddNumber(texts[pn], sElement, sName, pn);
            texts[pn].SetText(GetText(pn));
        }
    };
    AddLine("Score", m_textScore, [this](PlayerNumber pn) { return FormatScore(m_Stats.iScore[pn], SCORE_DIGITS); });
    // The sum runs over the stored stages in g_vPlayedStageStats and doesn't look at m_Stats.
    AddLine("TotalScore", m_textTotalScore,
            [](PlayerNumber pn) { return FormatScore(SumPlayedScores(pn), TOTAL_SCORE_DIGITS); });
    AddLine("Time", m_textTime, [this](PlayerNumber pn) { return FormatMinSecCentis(m_Stats.fAliveSeconds[pn]); });
}

void ScreenEvaluation::AddHonours(PlayerNumber pn)
{
    const auto AddRecord = [&](const CStdStr& sKind, int iPlace)
    {
        if (iPlace == NO_PLACE)
            return;
        // Places count from 0 but graphics from 1, so place 0 loads "MachineRecord 01". Records
        // have no metric to hide them, unlike awards.
        const CStdStr sPath = SharedGraphic(sKind + FormatString(" %02d", iPlace + 1));
        m_Layout.ShowGraphic(sPath, ForPlayer(sKind + "P", pn)).EnableAnimation(false);
    };
    const auto AddAward = [&](const CStdStr& sKind, const CStdStr& sAward)
    {
        if (THEME->GetMetricB(m_sName, "Show" + sKind))
            m_Layout.ShowGraphic(m_Layout.GetGraphic(sKind + " " + sAward), ForPlayer(sKind + "P", pn));
    };

    const Honours& won = m_Honours[pn];
    AddRecord("MachineRecord", won.iMachinePlace);
    AddRecord("PersonalRecord", won.iPersonalPlace);
    if (won.difficultyAward != PER_DIFFICULTY_AWARD_INVALID)
        AddAward("PerDifficultyAward", PerDifficultyAwardToString(won.difficultyAward));
    if (won.comboAward != PEAK_COMBO_AWARD_INVALID)
        AddAward("PeakComboAward", PeakComboAwardToString(won.comboAward));
}

void ScreenEvaluation::TweenOffScreen()
{
    m_Layout.TweenOff();
    // The same metric decides in BuildLayout whether m_Percent is loaded; without the area there
    // is nothing here to tween.
    if (!THEME->GetMetricB(m_sName, "ShowPointsArea"))
        return;
    for (PlayerNumber pn : EnabledPlayers())
    {
        m_Percent[pn].RunCommands(THEME->GetMetric(m_sName, ForPlayer("PercentP", pn) + "OffCommand"));
        m_Percent[pn].TweenOffScreen();
    }
}
