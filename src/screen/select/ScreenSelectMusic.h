#pragma once

#include "screen/ScreenWithMenuElements.h"
#include "screen/select/SelectionPreview.h"
#include "widget/BPMDisplay.h"
#include "widget/CourseContentsList.h"
#include "widget/DifficultyDisplay.h"
#include "widget/DifficultyIcon.h"
#include "widget/DifficultyList.h"
#include "widget/DifficultyMeter.h"
#include "widget/GrooveGraph.h"
#include "widget/GrooveRadar.h"
#include "widget/MusicSortDisplay.h"
#include "widget/MusicWheel.h"
#include "widget/OptionIconRow.h"
#include "widget/PaneDisplay.h"

// Where the players choose a song or a course on the music wheel, and a chart each. The game state follows the
// selection all the time, so it is complete whenever the screen is left. Start pressed again on the way out leads
// to the options.
//
// ScreenSelectMusic.cpp holds the input and the flow, ScreenSelectMusicSelection.cpp what follows from the wheel's
// selection, and ScreenSelectMusicElements.cpp how the actors are made and how they come and go.
class ScreenSelectMusic : public ScreenWithMenuElements
{
public:
    // Throws CoreException unless a style and a play mode have been chosen.
    explicit ScreenSelectMusic(const CStdStr& sName);

    void Update(float fDeltaTime) override;
    void DrawPrimitives() override;
    void Input(const ScreenInput& input) override;
    void HandleScreenMessage(ScreenMessage message) override;

    using Screen::MenuBack;
    using Screen::MenuStart;
    void MenuStart(PlayerNumber pn) override;
    void MenuBack(PlayerNumber pn) override;

private:
    enum DisplayMode
    {
        DISPLAY_SONGS,
        DISPLAY_COURSES,
        DISPLAY_MENU
    };

    // What a human player has on the screen.
    struct Side
    {
        Sprite sprDifficultyFrame;
        DifficultyIcon difficultyIcon;
        Sprite sprAutogen;
        OptionIconRow optionIcons;
        Sprite sprMeterFrame;
        PaneDisplay pane;
        DifficultyMeter meter;
        Sprite sprScoreFrame;
        BitmapText textScore;
    };

    static constexpr int NO_CHART = -1;

    void AskForOptions(const ScreenInput& input);
    void MoveWheel(const ScreenInput& input);
    bool HandleCodes(GameController controller, PlayerNumber pn);
    void ChooseSong();
    void ChooseCourse();
    void Leave();
    void OnTimeOut();
    void OnSortChanging();
    void OnSortChanged();
    void ServePreview();

    void AfterMusicChange();
    SelectionPreview::Request DescribeSelection();
    SelectionPreview::Request DescribeSong(const Song* pSong);
    SelectionPreview::Request DescribeCourse(const Course* pCourse);
    SelectionPreview::Request DescribeNothing(const char* szMusic);
    void PickNearestCharts();
    void ChangeDifficulty(PlayerNumber pn, int iDirection);
    bool StepChart(PlayerNumber pn, int iDirection);
    void ShowPlayerChoice(PlayerNumber pn);
    void ShowPlayerChart(PlayerNumber pn);
    void ShowPlayerTrail(PlayerNumber pn);
    void RefreshOptionTexts();

    void LoadElements();
    void LoadCharacterIcons();
    void LoadUnlockNotice();
    void LoadBannerArea();
    void LoadSummary();
    void LoadSide(PlayerNumber pn);
    void LoadOverlays();
    void Place(Actor& actor, const CStdStr& sName, std::vector<Actor*>* pGroup);
    void PlaceSprite(Sprite& sprite, const CStdStr& sName, const CStdStr& sGraphic, std::vector<Actor*>* pGroup);
    void PlaceFile(AutoActor& actor, const CStdStr& sName, const CStdStr& sGraphic, std::vector<Actor*>* pGroup);
    void PlaceText(BitmapText& text, const CStdStr& sName, const CStdStr& sFontPath);
    void TweenOnScreen();
    void TweenOffScreen();
    void TweenSongPartsOnScreen();
    void TweenSongPartsOffScreen();
    static DisplayMode GetDisplayModeOfSort();
    void SetDisplayMode(DisplayMode mode);
    void ReloadStageGraphic();
    void ShowBalloon(const Song* pSong);
    void ShowOrHide(Actor& actor, bool bShow);

    const bool m_bShowDifficultyList;
    const bool m_bShowPanes;
    const float m_fFov;
    const float m_fFovCenterX;
    const float m_fFovCenterY;

    DisplayMode m_DisplayMode = DISPLAY_SONGS;
    std::vector<Steps*> m_vpCharts; // of the selected song
    std::vector<Trail*> m_vpTrails; // of the selected course
    PerPlayer<int> m_iChartIndex{NO_CHART, NO_CHART};
    bool m_bMadeChoice = false;
    bool m_bGoToOptions = false;
    bool m_bOptionsAllowed = false;
    bool m_bOptionsRepeatAllowed = false;

    // Those that come and go with the screen, and those that do so with the songs.
    std::vector<Actor*> m_vpCommonParts;
    std::vector<Actor*> m_vpSongParts;

    PerPlayer<Sprite> m_sprCharacterIcon;
    BitmapText m_textUnlockLabel;
    BitmapText m_textUnlockName;
    AutoActor m_WheelUnder;
    MusicWheel m_MusicWheel;
    Sprite m_sprBannerMask;
    AutoActor m_Explanation;
    SelectionPreview m_Preview;
    AutoActor m_BannerFrame;
    BPMDisplay m_BPMDisplay;
    DifficultyDisplay m_DifficultyDisplay;
    Sprite m_sprStage;
    GrooveRadar m_GrooveRadar;
    GrooveGraph m_GrooveGraph;
    BitmapText m_textSongOptions;
    BitmapText m_textNumSongs;
    BitmapText m_textTotalTime;
    CourseContentsList m_CourseContents;
    BitmapText m_textMachineRank;
    DifficultyList m_DifficultyList;
    PerPlayer<Side> m_Sides;
    MusicSortDisplay m_SortIcon;
    Sprite m_sprBalloon;
    AutoActor m_CourseHasMods;
    PerPlayer<Sprite> m_sprNonPresence;
    BGAnimation m_Overlay;

    // These three are drawn over all children.
    Sprite m_sprOptionsMessage;
    Transition m_OptionsOut;
    Transition m_NoOptionsOut;

    CoreSound m_soundEasier;
    CoreSound m_soundHarder;
    CoreSound m_soundOptions;
    CoreSound m_soundLocked;
};
