#pragma once

#include "screen/ScreenWithMenuElements.h"
#include "sound/CoreSound.h"
#include "widget/DifficultyRating.h"
#include "widget/ModeSwitcher.h"
#include "widget/MusicBannerWheel.h"

#include <optional>

class Steps;

// Picks a song from a carousel, in place of the music wheel: no sections, sorts or courses. Button codes change the
// difficulty, the modifiers and the group. The game state's song and charts follow the selection. It needs a style.
class ScreenEz2SelectMusic : public ScreenWithMenuElements
{
public:
    explicit ScreenEz2SelectMusic(const CStdStr& sName);

    void Update(float fDeltaTime) override;
    void Input(const ScreenInput& input) override;
    void HandleScreenMessage(ScreenMessage message) override;
    void MenuLeft(PlayerNumber, InputEventType) override { Move(&MusicBannerWheel::BannersLeft); }
    void MenuRight(PlayerNumber, InputEventType) override { Move(&MusicBannerWheel::BannersRight); }
    void MenuStart(PlayerNumber pn) override;
    void MenuBack(PlayerNumber pn) override;

private:
    static constexpr int NUM_OPTION_ICONS = 5;

    struct Side
    {
        std::vector<Steps*> vpSteps; // of the selected song, the easiest first
        int iSteps = 0;
        std::array<Sprite, NUM_OPTION_ICONS> optionIcons;
    };

    void LoadSounds();
    void LoadOptionIcons(PlayerNumber pn);
    void LoadSongDetails();
    // The position is that of the metrics sPlace + "X" and "Y".
    void AddSprite(Sprite& sprite, const CStdStr& sElement, const CStdStr& sPlace);
    void AddText(BitmapText& text, const CStdStr& sFont, const CStdStr& sName);

    // True when the press is used up.
    bool HandleCodes(GameController controller);
    void TrackHold(bool bFirstPress);
    void Move(void (MusicBannerWheel::*pMove)());
    void ChangeDifficulty(PlayerNumber pn, int iStep);
    void CancelConfirm();
    void ChooseForTimer();
    void ReportNoSongs();

    void AfterMusicChange();
    void UpdateBalloon();
    void UpdateStepsList(PlayerNumber pn);
    void UpdateDifficulty(PlayerNumber pn);
    void UpdateOptions(PlayerNumber pn);
    void TweenOffScreen();

    ModeSwitcher m_ModeSwitcher; // not shown
    MusicBannerWheel m_Wheel;
    Sprite m_sprListFrame;
    Sprite m_sprListHighlight;
    Sprite m_sprGuide;
    Sprite m_sprInfoFrame;
    Sprite m_sprDifficultyFrame;
    Sprite m_sprBalloon;
    BitmapText m_textDifficulty;
    BitmapText m_textGroupName;
    BitmapText m_textTitle;
    BitmapText m_textSubTitle;
    BitmapText m_textArtist;
    DifficultyRating m_DifficultyRating;
    PerPlayer<Side> m_Sides;

    CoreSound m_soundOptions;
    CoreSound m_soundChange;
    CoreSound m_soundCycle;
    CoreSound m_soundMusic;
    CoreSound m_soundButtonPress;

    std::optional<float> m_fSecondsRepeating; // while the last input was a repeat
    float m_fSecondsSinceInput = 0;
    int m_iExtraSteps = 0; // of the carousel, for each repeat
    bool m_bPreviewConfirmed = false;
    bool m_bChosen = false;
    bool m_bNoSongsShown = false;
};
