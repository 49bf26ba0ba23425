/*
 * Writes a small set of song and course files, starts a game on them, then looks up the objects
 * that tests record scores for. Members initialise in declaration order, and that order matters:
 * the folder comes first, then the game, then the pointers found through SONGMAN.
 */
#pragma once

#include "core/PrefsManager.h"
#include "course/Course.h"
#include "profile/CryptManager.h"
#include "profile/ProfileManager.h"
#include "song/Song.h"
#include "song/SongManager.h"
#include "song/Steps.h"
#include "support/GameRoot.h"
#include "support/LibraryFixture.h"
#include "support/TestGame.h"

#include <gmock/gmock.h>

// A game with two songs, each with an easy chart and an edit, and a course of the first.
struct ProfileFixture : testing::Test
{
    static constexpr StepsType SINGLE = STEPS_TYPE_DANCE_SINGLE;

    static const GameRoot& AddContent(const GameRoot& root)
    {
        for (const std::string sTitle : {"One", "Two"})
        {
            root.WriteFile("Songs/Group/" + sTitle + "/song.vk",
                           "#TITLE:" + sTitle +
                               ";\n#BPMS:0=120;\n"
                               "#NOTES:dance-single::Easy:3:0,0,0,0,0:\n1000\n0100\n0010\n0001\n;\n"
                               "#NOTES:dance-single:Ann's & Bob's:Edit:5:0,0,0,0,0:\n0001\n0010\n0100\n1000\n;\n");
            root.WriteFile("Songs/Group/" + sTitle + "/music.wav", MakeSilence(3));
        }
        root.WriteFile("Courses/tour.crs", "#COURSE:Tour;\n#SONG:Group/One:Easy:;\n");
        return root;
    }

    static HighScore MakeScore(int iScore, float fPercent = 0.75f)
    {
        HighScore hs;
        hs.iScore = iScore;
        hs.fPercentDP = fPercent;
        hs.grade = GRADE_TIER03;
        return hs;
    }

    // The preference is set before the CryptManager is constructed. The object itself goes at the
    // end of the call; the key files it makes stay under Data/.
    static void TurnSigningOn()
    {
        PREFSMAN->m_bSignProfileData = true;
        const CryptManager makesKeys;
    }

    GameRoot root;
    // AddContent runs as the argument, so the files exist before the game's constructor starts.
    TestGame game{AddContent(root)};
    Song* pSong = SONGMAN->FindSong("Group/One");
    Steps* pEasy = pSong->GetStepsByDifficulty(SINGLE, DIFFICULTY_EASY);
    Steps* pEdit = pSong->GetStepsByDifficulty(SINGLE, DIFFICULTY_EDIT);
    Course* pCourse = SONGMAN->FindCourse("Tour");
    Trail* pTrail = pCourse->GetTrail(SINGLE);
    // Results of the score calls: a position counted from 0, or -1 for no place.
    int iPersonal = -1;
    int iMachine = -1;
};
