#pragma once

#include "actor/ActorFrame.h"
#include "actor/AutoActor.h"
#include "actor/BitmapText.h"
#include "rules/PlayerNumber.h"

#include <array>

// A player's statistics of the chosen chart or course: step counts, best scores, play counts and ranks. They are
// grouped into panes, of which one has the focus; which can have it depends on whether the wheel lists songs or
// courses. Its name is its metrics group.
class PaneDisplay : public ActorFrame
{
public:
    static constexpr int NUM_CONTENTS = 29;

    enum Pane
    {
        PANE_SONG,
        PANE_SONG_PROFILE,
        PANE_SONG_MACHINE,
        PANE_BATTLE,
        PANE_COURSE,
        PANE_COURSE_PROFILE,
        NUM_PANES,
        PANE_NONE
    };

    enum Mode
    {
        MODE_SONGS,
        MODE_BATTLE,
        MODE_COURSES,
        NUM_MODES
    };

    void Load(PlayerNumber pn);
    // Call whenever the wheel or the player's chart has changed.
    // Like Load, it throws CoreException for a malformed level in the theme.
    void SetFromGameState();

private:
    void LoadCover(AutoActor& cover, const char* szElement, const char* szName);
    void RunOnContent(int iContent, const CStdStr& sCommandName);
    void SetFocus(Pane pane);
    Pane GetNext(Pane pane, int iDirection) const;
    bool PaneIsValid(Pane pane) const;
    Mode GetMode() const;
    void SetContent(int iContent);
    void ApplyLevel(int iContent, float fValue);

    AutoActor m_sprUnder;
    AutoActor m_sprOver;
    std::array<BitmapText, NUM_CONTENTS> m_textContents;
    std::array<AutoActor, NUM_CONTENTS> m_Labels;
    ActorFrame m_ContentsFrame;
    Pane m_CurPane = PANE_NONE;
    Mode m_CurMode = MODE_SONGS;
    PlayerNumber m_PlayerNumber = PLAYER_1;
    std::array<Pane, NUM_MODES> m_PreferredPane{PANE_SONG, PANE_BATTLE, PANE_COURSE};
};
