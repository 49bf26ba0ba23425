#pragma once

#include "screen/ScreenWithMenuElements.h"
#include "screen/network/NetChatBox.h"
#include "screen/stage/StageLayout.h"
#include "sound/CoreSound.h"
#include "widget/DifficultyIcon.h"
#include "widget/DifficultyMeter.h"

class Song;

// The song selection of network play, with the chat. Start only proposes the highlighted song: the server decides
// what is played, and when. Without a connection Start plays it. With no songs or no style, the title menu is shown.
class ScreenNetSelectMusic : public ScreenWithMenuElements
{
public:
    explicit ScreenNetSelectMusic(const CStdStr& sName);

    void Update(float fDeltaTime) override;
    void Input(const ScreenInput& input) override;
    void HandleScreenMessage(ScreenMessage message) override;

    void MenuUp(PlayerNumber) override { MoveArea(-1); }
    void MenuDown(PlayerNumber) override { MoveArea(+1); }
    void MenuLeft(PlayerNumber pn) override { ChangeInArea(pn, -1); }
    void MenuRight(PlayerNumber pn) override { ChangeInArea(pn, +1); }
    void MenuStart(PlayerNumber pn) override;
    void MenuBack(PlayerNumber pn) override;

private:
    enum Area
    {
        AREA_GROUP,
        AREA_SONG,
        AREA_DIFFICULTY,
        AREA_OPTIONS,
        NUM_AREAS
    };

    void AddActors();
    void AddQuad(Quad& quad, const CStdStr& sName, const CStdStr& sMetric);
    void AddText(BitmapText& text, const CStdStr& sName, const CStdStr& sWidthMetric);

    // Null in a group without songs.
    Song* GetSong() const;
    void ListGroup(int iGroup);
    void ListAllSongs() { ListGroup(static_cast<int>(m_asGroups.size()) - 1); }
    // Moves to the first song that fits, and says whether there was one.
    template <typename Predicate>
    bool MoveToSong(Predicate Fits);
    void ShowSong();
    // Once a frame at most: a server may ask about many songs at once, and each would start its music.
    void PlaySampleSoon() { m_bSampleDue = true; }
    void PlaySample() const;
    void ShowChart(PlayerNumber pn);

    void MoveArea(int iDirection);
    void ChangeInArea(PlayerNumber pn, int iDirection);
    void ChangeChart(PlayerNumber pn, int iDirection);
    void OpenOptions();
    void OnOptionsClosed();
    void JumpToLetter(char cLetter);

    void HandleSongRequest();
    void StartSong();
    void TweenOffScreen();

    std::vector<CStdStr> m_asGroups; // the last stands for all songs
    std::vector<Song*> m_vpSongs;
    int m_iGroup = 0;
    int m_iSong = 0;
    int m_iGroupsShown = 0; // on each side of the current one
    int m_iSongsShown = 0;
    int m_iArea = AREA_GROUP;
    PerPlayer<Steps*> m_pChart{}; // null when the song has none for the style
    bool m_bSampleDue = false;

    StageLayout m_Layout{*this};
    NetChatBox m_Chat;
    Quad m_rectGroups;
    BitmapText m_textGroups;
    Quad m_rectSongs;
    BitmapText m_textSongs;
    Quad m_rectInfo;
    BitmapText m_textArtist;
    BitmapText m_textSubtitle;
    Sprite m_sprOptions;
    Quad m_rectDifficulty;
    PerPlayer<DifficultyIcon> m_DifficultyIcon;
    PerPlayer<DifficultyMeter> m_DifficultyMeter;
    Quad m_rectSelection;

    CoreSound m_soundChangeOption;
    CoreSound m_soundChangeArea;
};
