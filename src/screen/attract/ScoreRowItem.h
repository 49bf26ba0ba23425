#pragma once

#include "actor/ActorFrame.h"
#include "actor/BitmapText.h"
#include "actor/Sprite.h"
#include "rules/Difficulty.h"
#include "rules/StepsType.h"

#include <map>

class Course;
class Song;
struct HighScoreList;

// A row of a scrolling ranking page: a title, and the machine's best result at each of some difficulties.
class ScoreRowItem : public ActorFrame
{
public:
    // Lays the row out for a page of that screen, and starts its "On" commands.
    void Show(const CStdStr& sScreen, StepsType st, const CoreColor& scoreColor);

protected:
    // What the theme calls the row's parts: the actors' names, then their files.
    struct Elements
    {
        const char* szFrame;
        const char* szTitle;
        const char* szScore;
        const char* szFrameGraphic;
        const char* szTitleFont;
        const char* szScoreFont;
    };

    ScoreRowItem(const Elements& elements, const CStdStr& sTitle, const std::vector<Difficulty>& vDifficulties);

private:
    // Null when there is nothing to play.
    virtual const HighScoreList* GetScores(StepsType st, Difficulty dc) const = 0;

    Sprite m_sprFrame;
    BitmapText m_textTitle;
    std::map<Difficulty, BitmapText> m_textScores;
};

class SongScoreRowItem : public ScoreRowItem
{
public:
    SongScoreRowItem(const Song& song, const std::vector<Difficulty>& vDifficulties);

private:
    const HighScoreList* GetScores(StepsType st, Difficulty dc) const override;

    const Song& m_Song;
};

class CourseScoreRowItem : public ScoreRowItem
{
public:
    CourseScoreRowItem(const Course& course, const std::vector<CourseDifficulty>& vDifficulties);

private:
    const HighScoreList* GetScores(StepsType st, CourseDifficulty cd) const override;

    const Course& m_Course;
};
