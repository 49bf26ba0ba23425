#pragma once

#include "core/CStdStr.h"
#include "rules/Difficulty.h"
#include "rules/PlayMode.h"
#include "rules/PlayerNumber.h"

#include <map>
#include <vector>

class Character;
class Course;
class Song;
class Steps;
class Trail;
struct Game;
struct Style;

// A menu entry that changes the game state. Themes write one as commands, such as
// "style,versus;mod,1.5x;screen,ScreenSelectMusic"; screens may also fill in the fields themselves. What a choice
// leaves unset, applying it leaves alone. All pointers are borrowed.
class ModeChoice
{
public:
    CStdStr m_sName;
    bool m_bInvalid = true; // not loaded, or a command named something that doesn't exist
    CStdStr m_sInvalidReason;
    int m_iIndex = -1;
    const Game* m_pGame = nullptr;
    const Style* m_pStyle = nullptr;
    PlayMode m_PlayMode = PLAY_MODE_INVALID;
    Difficulty m_Difficulty = DIFFICULTY_INVALID;
    CourseDifficulty m_CourseDifficulty = DIFFICULTY_INVALID;
    CStdStr m_sAnnouncer;
    CStdStr m_sModifiers;
    CStdStr m_sScreen;
    Song* m_pSong = nullptr;
    Steps* m_pSteps = nullptr;
    Course* m_pCourse = nullptr;
    Trail* m_pTrail = nullptr;
    Character* m_pCharacter = nullptr;
    std::map<CStdStr, CStdStr> m_SetEnv;

    void Init() { *this = ModeChoice(); }
    void Load(int iIndex, const CStdStr& sCommands);
    bool IsEmpty() const;

    bool IsPlayable(CStdStr* pReasonOut = nullptr) const;
    // Does nothing for a player who isn't human. A style is paid for, and finalises the players.
    void Apply(PlayerNumber pn) const;
    // Also goes to the choice's screen.
    void ApplyToAllPlayers() const;
    bool DescribesCurrentMode(PlayerNumber pn) const;
    bool DescribesCurrentModeForAllPlayers() const;

    static int CreditsForStyle(const Style* pStyle);
    static int CreditsPaid();
    static bool IsStyleAllowedInMode(const Style* pStyle, PlayMode pm);

private:
    void LoadCommand(const CStdStr& sKeyword, const std::vector<CStdStr>& asBits);
    void LoadSteps(const CStdStr& sSteps);
    void Invalidate(const CStdStr& sReason);
    CStdStr FindObstacle() const;
    void ApplyStyle() const;
    void ApplySelection(PlayerNumber pn) const;
};
